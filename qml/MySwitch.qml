// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// A picture of the switch whose upper part slides down by `position` pixels.
Rectangle {
    id: root

    property double position: 0

    width: 80
    height: 100
    color: "transparent"

    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("轴体图片仅供参考")

    Image {
        id: body
        source: "images/shown/switch.png"
        asynchronous: true
        width: 250
        fillMode: Image.PreserveAspectFit
    }

    Image {
        id: upper
        source: "images/shown/switch_over.png"
        asynchronous: true
        width: 250
        fillMode: Image.PreserveAspectFit
    }

    // No `from`: a restart begins where the running movement has got to, so the part never jumps.
    NumberAnimation {
        id: slide
        target: upper
        property: "y"
        duration: 250
        easing.type: Easing.Linear
    }

    // The part starts where its first position puts it, without sliding there.
    Component.onCompleted: {
        slide.stop()
        upper.y = position
    }

    onPositionChanged: {
        slide.stop()
        slide.to = position
        slide.start()
    }
}
