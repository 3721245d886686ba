// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import ".."

// The lighting the panel has chosen, as it would look on the board: the keys darken as in a
// dark room, washed in the colour (blinking or breathing) and/or animated. The board view
// masks this to the keycaps, so the gaps between them keep their own colour.
Item {
    id: preview

    readonly property bool lit: !myRightKeyboard.isShowStaticImage
                                || washColour.a > 0
                                || myRightKeyboard.effectImgPath !== ""
                                || myRightKeyboard.colorEffectImgPath !== ""
    readonly property color washColour: myRightKeyboard.backgroundColor
    property real breath: 1
    property bool blinkOn: true

    Rectangle {
        objectName: "veil"
        anchors.fill: parent
        color: MySkin.veil
        opacity: myRightKeyboard.isShowStaticImage ? 0 : 0.45
    }

    Rectangle {
        id: wash
        objectName: "wash"
        anchors.fill: parent
        color: preview.washColour
        opacity: 0.55 * preview.breath * (preview.blinkOn ? 1 : 0)
    }

    AnimatedImage {
        objectName: "colourAnimation"
        anchors.fill: parent
        anchors.margins: 6
        fillMode: Image.Stretch
        source: myRightKeyboard.colorEffectImgPath
        playing: myRightKeyboard.colorEffectImgPath !== ""
    }

    AnimatedImage {
        objectName: "effectAnimation"
        anchors.fill: parent
        fillMode: Image.Stretch
        source: myRightKeyboard.effectImgPath
        playing: myRightKeyboard.effectImgPath !== ""
    }

    Timer {
        interval: 400
        repeat: true
        running: myRightKeyboard.isTwinkleEffect
        onTriggered: preview.blinkOn = !preview.blinkOn
        onRunningChanged: preview.blinkOn = true
    }

    SequentialAnimation {
        running: myRightKeyboard.isBreathEffect
        loops: Animation.Infinite
        onRunningChanged: if (!running) preview.breath = 1
        NumberAnimation { target: preview; property: "breath"; from: 1; to: 0.05; duration: 1500; easing.type: Easing.InOutSine }
        NumberAnimation { target: preview; property: "breath"; from: 0.05; to: 1; duration: 1500; easing.type: Easing.InOutSine }
    }
}
