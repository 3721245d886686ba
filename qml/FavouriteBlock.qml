// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// One rich-text block of a profile slot's description. `text` is the description as stored;
// it is shown with lines breaking only after the separators between key names, so that no
// name is split ("Caps Lock" stays whole).
Item {
    id: block

    property string text
    // An empty block's word as the store keeps it, in every language; shown translated.
    readonly property string notSet: "未设定"

    // Spaces inside names become non-breaking, and a break opportunity follows each separator
    // the summary puts between names, as written ("，", "）") and as translated. Tags are left
    // alone.
    function breakable(rich) {
        const nonBreaking = text => text.replace(/ /g, "\u00a0")
        const separators = ["，", "）", qsTranslate("Keyboard", "，"), qsTranslate("Keyboard", "）")]
            .map(nonBreaking).filter((s, i, all) => s !== "" && all.indexOf(s) === i)
        return rich.split(/(<[^>]*>)/).map(part => part.startsWith("<") ? part
            : separators.reduce((text, s) => text.split(s).join(s + "\u200b"), nonBreaking(part))).join("")
    }

    width: parent ? parent.width : 0
    implicitHeight: shown.implicitHeight
    height: implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: text === notSet ? qsTr("未设定") : shown.getText(0, shown.length)

    TextEdit {
        id: shown
        objectName: "shownText"
        width: parent.width
        readOnly: true
        selectByMouse: false
        activeFocusOnPress: false
        text: block.text === block.notSet ? qsTr("未设定") : block.breakable(block.text)
        color: MySkin.dimText
        font.pixelSize: MySkin.detailSize
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
    }
}
