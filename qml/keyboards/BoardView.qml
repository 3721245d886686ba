import QtQuick 2.15
import com.velmora.keyboard 1.0
import ".."

// A board picture with a key button on every key, placed from the key geometry, and the
// click rules of each function mode. PL33.qml and NR22A.qml give it their board.
Item {
    id: view

    property var board          // the board entry of KeyGeometry.js
    property var keys           // its key list, in key-list order
    // The unlit board beneath a picture whose gaps between keycaps are transparent.
    property url staticSource: ""
    property bool showStatic: false
    // Which key code the board's own Fn key carries, where it has one.
    property int fnCode: 0
    // The lighting preview covers each key's hit area grown by these margins: to the keycap's
    // edge, so the case stays dark. Where the picture's gaps are see-through it is also cut
    // by the picture's transparency, so the margins may reach into the gaps.
    property bool maskByPicture: true
    property real keyMarginX: 2
    property real keyMarginY: 2

    readonly property alias picture: picture
    readonly property alias keyRepeater: keyRepeater
    // The preview as shown, once a light has been chosen: masked to the keys, and on a
    // see-through picture to its keycaps.
    readonly property Item lightPreview: lightLayers.item ? lightLayers.item.shown : null

    width: board.width
    height: Math.round(board.width * board.sourceHeight / board.sourceWidth)

    function keyCodeOf(name) {
        if (name === "Fn" && fnCode !== 0)
            return fnCode
        const code = Keyboard["KEY_" + name]
        return code === undefined ? 0 : code
    }

    function onKeyClicked(selected, index) {
        const clicked = keyButtonList[index]
        if (currentFun === MyFun.Fun.TouchConfig) {
            for (let i = 0; i < keyButtonList.length; ++i)
                keyButtonList[i].isCurrentSelect = false
            clicked.isCurrentSelect = true
            clicked.touchValue = Number(currentTouchValue).toFixed(2)
        } else if (currentFun === MyFun.Fun.AdvancedConfig) {
            const keyObjects = Keyboard.usKeyList
            for (let i = 0; i < keyButtonList.length; ++i) {
                // No key object at a position (unknown model): an ordinary key.
                const multi = i < keyObjects.length && keyObjects[i].keyMode === 3
                keyButtonList[i].selectKey(multi)
                keyButtonList[i].isCurrentSelect = false
            }
            clicked.selectKey(true)
            clicked.isCurrentSelect = true
            const codes = Keyboard.getMultiCodeValue(index)
            const count = Math.min(codes.length, keycodes.length)
            for (let k = 0; k < count; ++k)
                keycodes[k].content = codes[k] === "NoEvent" ? "" : codes[k]
        }
    }

    // Both pictures decode on the image thread while the GUI thread builds the rest of the
    // main page. They are the originals as prepared at the size shown (images/shown/, with
    // @2x files Qt picks by the screen's pixel ratio), so decoding them is cheap.
    Image {
        objectName: "staticPicture"
        anchors.fill: parent
        source: view.staticSource
        asynchronous: true
        visible: view.showStatic && view.staticSource != ""
    }

    Image {
        id: picture
        objectName: "boardPicture"
        anchors.fill: parent
        source: "../images/shown/" + view.board.picture + ".png"
        asynchronous: true
    }

    Loader {
        id: lightLayers
        anchors.fill: parent
        active: false
        // By file name, so the graphical effects module is only loaded when needed.
        source: active ? "LightLayers.qml" : ""
        onLoaded: {
            item.keys = view.keys
            item.picture = picture
            item.maskByPicture = view.maskByPicture
            item.keyMarginX = view.keyMarginX
            item.keyMarginY = view.keyMarginY
        }
        // Stays once made: the panel switches lights often.
        readonly property bool wanted: !myRightKeyboard.isShowStaticImage
                                       || myRightKeyboard.backgroundColor.a > 0
                                       || myRightKeyboard.effectImgPath !== ""
                                       || myRightKeyboard.colorEffectImgPath !== ""
        onWantedChanged: if (wanted) active = true
    }

    Repeater {
        id: keyRepeater
        model: view.keys
        MyKeyButton {
            keyX: modelData.x
            keyY: modelData.y
            keyW: modelData.w
            keyH: modelData.h
            keyCode: view.keyCodeOf(modelData.key)
            keyName: modelData.key
        }
    }

    Component.onCompleted: {
        const buttons = []
        for (let i = 0; i < keyRepeater.count; ++i) {
            const button = keyRepeater.itemAt(i)
            button.keyIndex = i
            button.keyClicked.connect(view.onKeyClicked)
            buttons.push(button)
        }
        keyButtonList = buttons
    }
}
