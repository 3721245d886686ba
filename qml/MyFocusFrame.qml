// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// The mark of keyboard focus, drawn just outside the item it is placed in, in the theme's
// accent colour with a light ring round it. `shown` defaults to the control's visualFocus, which pointer clicks leave off.
Rectangle {
    objectName: "focusFrame"
    property bool shown: parent ? parent.visualFocus === true : false

    anchors.fill: parent
    anchors.margins: -3
    radius: 4
    color: "transparent"
    border.width: 2
    border.color: MySkin.focusFrame
    visible: shown
    z: 100

    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -2
        radius: parent.radius + 2
        color: "transparent"
        border.width: 2
        border.color: MySkin.focusRing
    }
}
