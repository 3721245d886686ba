// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// The mark of a key's mode in the key view's bottom-right corner (see MyKeyButton).
Rectangle {
    property alias text: label.text

    width: Math.max(height, label.implicitWidth + 4)
    height: label.implicitHeight
    radius: 3

    Text {
        id: label
        anchors.centerIn: parent
        color: MySkin.markText
        font.pixelSize: MySkin.smallestText
        font.bold: true
    }
}
