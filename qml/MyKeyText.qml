// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// A chip offering one key name.
Item {
    id: root

    property string content: ""

    signal setKeyName(string keyName)

    width: 32
    height: 30

    Accessible.role: Accessible.Button
    Accessible.name: content
    activeFocusOnTab: true

    Keys.onSpacePressed: root.setKeyName(root.content)
    Keys.onReturnPressed: root.setKeyName(root.content)
    Keys.onEnterPressed: root.setKeyName(root.content)

    MyFocusFrame { shown: root.activeFocus }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: MySkin.chipBorder
        radius: 5
    }

    Text {
        anchors.centerIn: parent
        text: root.content
        color: MySkin.label
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.setKeyName(root.content)
    }
}
