// SPDX-License-Identifier: GPL-3.0-or-later
.pragma library
// The name chips of the multi-code editor, in the order they are shown.
// `label` is what the chip reads; `name` is what goes into a code field and must be a name of
// the key-name table (":/ini/KeyName_US.ini"), since the board gets the code of that name and
// a name missing from the table would be sent as code 0. `width` is given only for wide chips.
// There is no Fn chip: the table has no name for a Fn code, so such a chip could only send 0.

function chip(label, name, width) {
    return { label: label, name: name === undefined ? label : name, width: width === undefined ? 32 : width };
}

var normalKeys = (function () {
    var list = [];
    for (var c = 0; c < 26; ++c)
        list.push(chip(String.fromCharCode(65 + c)));
    ["1!", "2@", "3#", "4$", "5%", "6^", "7&", "8*", "9(", "0)",
     "-_", "=+", "[{", "]}", ";:", "'\"", "\\|", ",<", ".>", "/?", "`~"].forEach(function (label) {
        list.push(chip(label));
    });
    return list;
})();

var specialKeys = (function () {
    var list = [];
    for (var f = 1; f <= 12; ++f)
        list.push(chip("F" + f));
    list.push(chip("Esc", "Escape"));
    list.push(chip("Backspace", undefined, 80));
    list.push(chip("Ins", "Insert"));
    list.push(chip("Del"));
    // Hinted text rounds each letter up to whole pixels: these two no longer fit in 32.
    ["PgUp", "PgDn"].forEach(function (label) { list.push(chip(label, undefined, 40)); });
    // Home and End stand where the board's own list repeated "PgDn".
    list.push(chip("Home", undefined, 40));
    list.push(chip("End"));
    list.push(chip("Tab"));
    list.push(chip("CapsLock", undefined, 80));
    list.push(chip("Enter", undefined, 60));
    list.push(chip("Space", undefined, 60));
    ["←", "↑", "↓", "→"].forEach(function (label) { list.push(chip(label)); });
    ["LShift", "RShift", "LCtrl", "RCtrl", "LAlt", "RAlt"].forEach(function (label) {
        list.push(chip(label, undefined, 60));
    });
    list.push(chip("Win", "Win(Left)", 60));
    return list;
})();
