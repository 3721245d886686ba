// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import com.velmora.keyboard 1.0
import "js/MainPageDocuments.js" as Documents

// The on-screen keyboard: the logo, the board view of the attached model, and the lighting
// preview the lighting panel writes.
Item {
    id: keyView
    objectName: "myRightKeyboard"

    property color backgroundColor: "transparent"
    property bool isTwinkleEffect: false
    property bool isBreathEffect: false
    property string effectImgPath: ""
    property string colorEffectImgPath: ""
    property bool isShowStaticImage: true

    readonly property Item boardView: boardLoader.item
    // The logo and the board's pictures are decoded (or failed): the key view is drawn whole.
    readonly property bool picturesShown: logo.status !== Image.Loading && !!boardView && boardView.picturesShown

    Image {
        id: logo
        objectName: "logo"
        width: 180
        fillMode: Image.PreserveAspectFit
        source: "images/shown/TX11AmagHElogo.png"
        asynchronous: true
    }

    // Centred; only a window too narrow for both moves the board right, off the logo.
    Loader {
        id: boardLoader
        x: Math.max((keyView.width - width) / 2, logo.width + 8)
        anchors.verticalCenter: parent.verticalCenter
    }

    // Loaded once: the main page, and so the board on screen, stays while its board does. The
    // keys' modes are read first, for the marks on the keys.
    Component.onCompleted: {
        CommandRunner.run("getPressKeyModel")
        boardLoader.source = Documents.boardView(Keyboard.mode)
    }
}
