// SPDX-License-Identifier: GPL-3.0-or-later
.pragma library

// "r,g,b" (decimal components, as the colour ring writes them) to "#RRGGBB".
function rgb2Hex(rgbStr) {
    var parts = String(rgbStr).split(",");
    var value = parseInt(parts[0], 10) * 65536 + parseInt(parts[1], 10) * 256 + parseInt(parts[2], 10);
    var hex = value.toString(16).toUpperCase();
    while (hex.length < 6)
        hex = "0" + hex;
    return "#" + hex;
}

// The entries of one of SettingValues' choice tables as a list box shows them: the label
// translated as text, the code to send as value, and the value the board reports back.
function choiceEntries(table, context) {
    return table.map(function (choice) {
        return { text: qsTranslate(context, choice.label), value: choice.code, reported: choice.reported };
    });
}
