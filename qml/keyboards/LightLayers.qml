// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtGraphicalEffects 1.15

// The lighting preview of a board view, cut to its keys (see BoardView). Made the first time
// a light is chosen, so a start without one pays nothing for it.
Item {
    id: layers

    property var keys
    property Item picture
    property bool maskByPicture: true
    property real keyMarginX: 2
    property real keyMarginY: 2

    // The preview as shown.
    readonly property Item shown: maskByPicture ? overKeysInPicture : overKeys

    LightPreview {
        id: light
        anchors.fill: parent
        visible: false
    }

    Item {
        id: keyMask
        anchors.fill: parent
        visible: false
        Repeater {
            model: layers.keys
            Rectangle {
                x: modelData.x - layers.keyMarginX
                y: modelData.y - layers.keyMarginY
                width: modelData.w + 2 * layers.keyMarginX
                height: modelData.h + 2 * layers.keyMarginY
                radius: 4
            }
        }
    }

    OpacityMask {
        id: overKeys
        anchors.fill: parent
        source: light
        maskSource: keyMask
        visible: !layers.maskByPicture && light.lit
    }

    OpacityMask {
        id: overKeysInPicture
        anchors.fill: parent
        source: overKeys
        maskSource: layers.picture
        visible: layers.maskByPicture && light.lit
    }
}
