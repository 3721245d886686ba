// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import com.velmora.keyboard 1.0

// One key of the key view. The item sits at the board picture's origin; what it draws sits on
// the key's hit area at (keyX, keyY).
Item {
    id: keyButton

    property int keyX: 0
    property int keyY: 0
    property int keyW: 38
    property int keyH: 42
    property int keyIndex: -1
    property int keyCode: 0
    property string keyName: ""
    property string touchValue: ""
    property bool isSelected: false
    property bool isCurrentSelect: false
    // What the key is called aloud: the key object's legend, which the board view gives.
    property string legend: keyName
    // The mode the board reported for the key (the board view binds it to the key object).
    property int keyMode: Protocol.KeyMode.Travel
    // The mode as the panels name it; plain travel (and anything else) goes unnamed.
    readonly property string modeName: keyMode === Protocol.KeyMode.RapidTrigger ? qsTr("快速触发")
                                     : keyMode === Protocol.KeyMode.MultiCode ? qsTr("磁轴高级键") : ""
    // The key as a screen reader announces it: legend, selection, mode and travel.
    readonly property string spokenName: [legend, isSelected ? qsTr("已选中") : "", modeName,
                                          travel.text !== "" ? qsTr("%1 mm").arg(travel.text) : ""]
                                         .filter(part => part !== "").join(", ")

    signal keyClicked(bool selected, int index)

    function selectKey(isSelect) {
        isSelected = isSelect
    }

    // A click: the key toggles, then tells the board view.
    function activate() {
        selectKey(!isSelected)
        keyClicked(isSelected, keyIndex)
    }

    Rectangle {
        id: frame
        objectName: "frame"
        x: keyButton.keyX
        y: keyButton.keyY
        width: keyButton.keyW
        height: keyButton.keyH
        color: "transparent"
        border.width: 1
        border.color: keyButton.isCurrentSelect ? MySkin.currentMark : MySkin.selection
        visible: keyButton.isSelected
    }

    Text {
        id: travel
        objectName: "travel"
        x: keyButton.keyX + 2
        y: keyButton.keyY + 1
        color: "lightgray"
        // The application's face, small enough to leave the keycap's legend readable.
        font.pixelSize: MySkin.legible(Math.round(Math.min(keyButton.keyH, keyButton.keyW + 6) * 0.27))
        text: keyButton.touchValue === "0" ? "" : keyButton.touchValue
    }

    // Made on the first selection: a glow on every key would cost start-up time for nothing.
    property Item glow: null

    onIsSelectedChanged: {
        if (isSelected && !glow) {
            glow = Qt.createComponent("MyKeyGlow.qml").createObject(keyButton, {
                source: frame, x: frame.x, y: frame.y, width: frame.width, height: frame.height, z: 1
            })
            glow.visible = Qt.binding(function () { return frame.visible })
        }
    }

    // The mode badge, made the first time the key has a mode to show: most keys never do.
    property Item badge: null

    function showMode() {
        if (modeName !== "" && !badge) {
            badge = Qt.createComponent("MyKeyBadge.qml").createObject(keyButton, { objectName: "modeBadge", z: 1 })
            badge.x = Qt.binding(function () { return keyButton.keyX + keyButton.keyW - badge.width - 2 })
            badge.y = Qt.binding(function () { return keyButton.keyY + keyButton.keyH - badge.height - 2 })
            badge.visible = Qt.binding(function () { return keyButton.modeName !== "" })
            badge.color = Qt.binding(function () {
                return keyButton.keyMode === Protocol.KeyMode.RapidTrigger ? MySkin.rapidTriggerMark : MySkin.multiCodeMark
            })
            // A letter as well as a colour, so the two tell apart without colour vision.
            badge.text = Qt.binding(function () {
                return keyButton.keyMode === Protocol.KeyMode.RapidTrigger ? qsTr("快") : qsTr("多")
            })
        }
    }
    onModeNameChanged: showMode()
    Component.onCompleted: showMode()

    // A plain mouse area rather than a control: a hundred keys of controls, each resolving its
    // font and palette, cost the start several milliseconds for nothing they draw.
    MouseArea {
        id: hitArea
        objectName: "hitArea"
        z: 2
        x: keyButton.keyX
        y: keyButton.keyY
        width: keyButton.keyW
        height: keyButton.keyH
        Accessible.role: Accessible.Button
        Accessible.name: keyButton.spokenName
        Accessible.checkable: true
        Accessible.checked: keyButton.isSelected
        Accessible.onPressAction: if (enabled) keyButton.activate()
        onClicked: keyButton.activate()
    }
}
