// SPDX-License-Identifier: GPL-3.0-or-later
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

    // Where Tab goes from this field, when its user wants the group left at once (the
    // arrows then move between the fields).
    property Item tabTarget: null
    Keys.onTabPressed: {
        if (tabTarget)
            tabTarget.forceActiveFocus(Qt.TabFocusReason)
        else
            event.accepted = false
    }
    Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
    Keys.onUpPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)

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
