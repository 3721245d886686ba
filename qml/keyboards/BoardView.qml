// SPDX-License-Identifier: GPL-3.0-or-later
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

    // The key the arrows have moved to while the view has the keyboard focus.
    property int cursorIndex: 0
    // The keys by rows of the layout, top to bottom, each left to right (key-list indices).
    readonly property var rows: {
        const byY = {}
        for (let i = 0; i < keys.length; ++i)
            (byY[keys[i].y] = byY[keys[i].y] || []).push(i)
        return Object.keys(byY).map(Number).sort((a, b) => a - b)
            .map(y => byY[y].sort((a, b) => keys[a].x - keys[b].x))
    }

    readonly property alias picture: picture
    readonly property alias keyField: keyField
    // Both pictures decoded (or failed): the view is drawn whole.
    readonly property bool picturesShown: picture.status !== Image.Loading && staticPicture.status !== Image.Loading
    // The preview as shown, once a light has been chosen: masked to the keys, and on a
    // see-through picture to its keycaps.
    readonly property Item lightPreview: lightLayers.item ? lightLayers.item.shown : null

    width: board.width
    height: Math.round(board.width * board.sourceHeight / board.sourceWidth)

    function rowOf(index) {
        for (let r = 0; r < rows.length; ++r)
            if (rows[r].indexOf(index) >= 0)
                return r
        return 0
    }

    // Left and right along the row, up and down to the key of the next row nearest below or
    // above the middle of this one; the cursor stops at the edges.
    function moveCursor(key) {
        const r = rowOf(cursorIndex)
        const row = rows[r]
        const at = row.indexOf(cursorIndex)
        if (key === Qt.Key_Left || key === Qt.Key_Right) {
            cursorIndex = row[Math.max(0, Math.min(row.length - 1, at + (key === Qt.Key_Right ? 1 : -1)))]
        } else if (key === Qt.Key_Home || key === Qt.Key_End) {
            cursorIndex = row[key === Qt.Key_Home ? 0 : row.length - 1]
        } else {
            const next = rows[r + (key === Qt.Key_Down ? 1 : -1)]
            if (!next)
                return
            const middle = keys[cursorIndex].x + keys[cursorIndex].w / 2
            const distance = i => Math.abs(keys[i].x + keys[i].w / 2 - middle)
            cursorIndex = next.reduce((best, i) => distance(i) < distance(best) ? i : best)
        }
    }

    activeFocusOnTab: true
    Accessible.role: Accessible.Grouping
    // Focus stays on the view, so its name is the key under the cursor: a screen reader
    // reads it again whenever the cursor moves or the key changes.
    Accessible.name: keyField.count > cursorIndex ? keyField.itemAt(cursorIndex).spokenName : ""
    Accessible.description: qsTr("方向键移动到按键，空格键选择")

    Keys.onPressed: {
        switch (event.key) {
        case Qt.Key_Left: case Qt.Key_Right: case Qt.Key_Up: case Qt.Key_Down:
        case Qt.Key_Home: case Qt.Key_End:
            moveCursor(event.key)
            break
        case Qt.Key_Space: case Qt.Key_Return: case Qt.Key_Enter:
            if (!event.isAutoRepeat && cursorIndex < keyButtonList.length)
                keyButtonList[cursorIndex].activate()
            break
        default:
            return
        }
        event.accepted = true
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
                const multi = i < keyObjects.length && keyObjects[i].keyMode === Protocol.KeyMode.MultiCode
                keyButtonList[i].selectKey(multi)
                keyButtonList[i].isCurrentSelect = false
            }
            clicked.selectKey(true)
            clicked.isCurrentSelect = true
            CommandRunner.run("getMultiCodeValue", [index], function (codes) {
                const count = Math.min(codes.length, keycodes.length)
                for (let k = 0; k < count; ++k)
                    keycodes[k].content = codes[k] === "NoEvent" ? "" : codes[k]
            })
        }
    }

    // Both pictures decode on the image thread while the GUI thread builds the rest of the
    // main page. They are the originals as prepared at the size shown (images/shown/, with
    // @2x files Qt picks by the screen's pixel ratio), so decoding them is cheap.
    Image {
        id: staticPicture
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

    // Every key in one item: frames, glows, travel texts, mode badges and the hit areas. Its
    // buttons (keyButtonList) are the keys as the pages address them.
    KeyField {
        id: keyField
        objectName: "keyField"
        anchors.fill: parent
        keys: view.keys
        fnCode: view.fnCode
        selectionColor: MySkin.selection
        currentColor: MySkin.currentMark
        rapidTriggerColor: MySkin.rapidTriggerMark
        multiCodeColor: MySkin.multiCodeMark
        badgeTextColor: MySkin.markText
        smallestText: MySkin.legible(1)
        selectedWord: qsTr("已选中")
        travelWords: qsTr("%1 mm")
        // The modes as the panels name them.
        rapidTriggerName: qsTr("快速触发")
        multiCodeName: qsTr("磁轴高级键")
        // A letter as well as a colour, so the two tell apart without colour vision.
        rapidTriggerLetter: qsTr("快")
        multiCodeLetter: qsTr("多")
        onKeyClicked: view.onKeyClicked(selected, index)
    }

    // The key cursor: drawn only while the view has the keyboard focus, which a click on a
    // key never gives it.
    Rectangle {
        id: keyCursor
        objectName: "keyCursor"
        readonly property var key: view.keys[view.cursorIndex]
        x: key.x - 4
        y: key.y - 4
        width: key.w + 8
        height: key.h + 8
        radius: 4
        z: 3
        color: "transparent"
        border.width: 2
        border.color: MySkin.focusFrame
        visible: view.activeFocus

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

    Component.onCompleted: {
        keyField.follow(Keyboard.usKeyList)
        keyButtonList = keyField.buttons
    }
}
