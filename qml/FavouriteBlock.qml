import QtQuick 2.15

// One rich-text block of a profile slot's description.
Text {
    width: parent ? parent.width : 0
    color: MySkin.dimText
    font.pixelSize: MySkin.detailSize
    textFormat: Text.RichText
    wrapMode: Text.WrapAnywhere
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
