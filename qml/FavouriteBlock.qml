import QtQuick 2.15

// One rich-text block of a profile slot's description. `text` is the description as stored;
// it is shown with lines breaking only after the separators between key names, so that no
// name is split ("Caps Lock" stays whole).
Item {
    id: block

    property string text

    // Spaces inside names become non-breaking, and a break opportunity follows each separator.
    // Tags are left alone.
    function breakable(rich) {
        return rich.split(/(<[^>]*>)/).map(part => part.startsWith("<") ? part
            : part.replace(/ /g, "\u00a0").replace(/([，）])/g, "$1\u200b")).join("")
    }

    width: parent ? parent.width : 0
    implicitHeight: shown.implicitHeight
    height: implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    TextEdit {
        id: shown
        objectName: "shownText"
        width: parent.width
        readOnly: true
        selectByMouse: false
        activeFocusOnPress: false
        text: block.breakable(block.text)
        color: MySkin.dimText
        font.pixelSize: MySkin.detailSize
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
    }
}
