import QtQuick 2.15

// A one-line field the page selects by giving it focus; it takes none by itself and cannot be
// typed into.
Rectangle {
    id: root

    property string borderColor: "orange"
    property alias content: label.text
    property bool isSelected: focus

    signal clicked()

    width: 60
    height: 30
    color: "#2C2D31"
    radius: 5
    border.width: 1
    border.color: focus ? borderColor : "#666"

    Accessible.role: Accessible.EditableText
    Accessible.name: content

    Text {
        id: label
        anchors.centerIn: parent
        font.pixelSize: 14
        color: "#bbb"
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
