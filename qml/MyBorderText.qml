import QtQuick 2.15

// A one-line field the page selects by giving it focus; it takes none by itself and cannot be
// typed into.
Rectangle {
    id: root

    property string borderColor: MySkin.selection
    property alias content: label.text
    property bool isSelected: focus

    signal clicked()

    width: 60
    height: 30
    color: MySkin.fieldBackground
    radius: 5
    border.width: 1
    border.color: focus ? borderColor : MySkin.line

    Accessible.role: Accessible.EditableText
    Accessible.name: content
    activeFocusOnTab: true

    // Focus given by the field's own click is shown by the border alone.
    property bool focusByPointer: false
    onActiveFocusChanged: if (!activeFocus) focusByPointer = false

    MyFocusFrame { shown: root.activeFocus && !root.focusByPointer }

    Text {
        id: label
        anchors.centerIn: parent
        font.pixelSize: MySkin.bodySize
        color: MySkin.fieldText
    }

    MouseArea {
        anchors.fill: parent
        onClicked: {
            root.focusByPointer = true
            root.clicked()
            if (!root.activeFocus)
                root.focusByPointer = false
        }
    }
}
