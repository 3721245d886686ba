// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import com.velmora.keyboard 1.0
import "js/CommonFunction.js" as Common

// The lighting page: effect, colour, brightness and speed, each sent to the board as soon as
// it is chosen, with the chosen effect mirrored in the key view's preview properties.
Item {
    id: root
    objectName: "myBacklit"

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    property var colorR: "0"
    property var colorG: "0"
    property var colorB: "0"
    property var lampEffectButtonList: []
    // The swatch colour as "#RRGGBB"; also the colour of the preview wash.
    property string pickedHex: ""
    // False while creation sends the start settings, which are no change of the user's.
    property bool started: false
    // True while the panel shows what the host record holds (at creation, and after the
    // commands that change the lighting behind it): the board has it already.
    property bool showingRecord: false

    // A setting the user chose went to the board.
    signal settingSent()

    // How each effect of the shared table previews in the key view, by the effect's word: a wash
    // of the picked colour, twinkling or breathing, and the animations it plays.
    readonly property var previews: ({
        static: { wash: true },
        flash: { wash: true, twinkle: true },
        breathing: { wash: true, breath: true },
        cycle: { colourAnimation: "cycle.gif" },
        rainbow: { colourAnimation: "rainbow.gif" },
        raindrops: { effectAnimation: "random.gif" },
        jitter: { effectAnimation: "dittering.gif" },
        carousel: { colourAnimation: "spin.gif" },
        scroll: { colourAnimation: "roller.gif" },
        rain: { wash: true, effectAnimation: "raindrop.gif" },
        diagonal: { wash: true, effectAnimation: "dia.gif" },
        explosion: { wash: true, effectAnimation: "explosion.gif" }
    })

    // The effect table with each effect's button text and preview.
    readonly property var effects: SettingValues.effects.map(function (effect) {
        return Object.assign({ text: qsTranslate(SettingValues.labelContext, effect.label) },
                             effect, previews[effect.word])
    })

    function animationPath(name) {
        return "qrc:/images/tx11a/" + name
    }

    function clearPreview(showStatic) {
        myRightKeyboard.backgroundColor = "transparent"
        myRightKeyboard.effectImgPath = ""
        myRightKeyboard.colorEffectImgPath = ""
        myRightKeyboard.isTwinkleEffect = false
        myRightKeyboard.isBreathEffect = false
        myRightKeyboard.isShowStaticImage = showStatic
    }

    // Called by the tab bar on every tab that shows the key view; the board keeps its effect.
    function clearBacklitEffect() {
        clearPreview(true)
    }

    function cancelAllEffects() {
        for (var i = 0; i < lampEffectButtonList.length; ++i)
            lampEffectButtonList[i].isChecked = false
        clearPreview(false)
    }

    function applyEffect(index) {
        var effect = effects[index]
        if (effect.colour !== "sent")
            lampEffectButtonList[index].isChecked = true
        if (effect.wash)
            myRightKeyboard.backgroundColor = pickedHex
        if (effect.twinkle)
            myRightKeyboard.isTwinkleEffect = true
        if (effect.breath)
            myRightKeyboard.isBreathEffect = true
        if (effect.effectAnimation)
            myRightKeyboard.effectImgPath = animationPath(effect.effectAnimation)
        if (effect.colourAnimation)
            myRightKeyboard.colorEffectImgPath = animationPath(effect.colourAnimation)
        settingSent()
        if (effect.colour === "none") {
            myRightKeyboard.isShowStaticImage = true
            CommandRunner.run("setBacklitEffect", [effect.code, 0, 0, 0])
        } else {
            CommandRunner.run("setBacklitEffect", [effect.code, Number(colorR), Number(colorG), Number(colorB)])
        }
    }

    function colourPicked() {
        var parts = colorPicker.pickerColor.split(",")
        pickedHex = Common.rgb2Hex(colorPicker.pickerColor)
        colorR = parts[0]
        colorG = parts[1]
        colorB = parts[2]
        // A colour the board already has is shown, not sent.
        if (showingRecord)
            return
        for (var i = 0; i < lampEffectButtonList.length; ++i) {
            if (lampEffectButtonList[i].isChecked && effects[i].colour === "taken") {
                applyEffect(i)
                return
            }
        }
    }

    T.ButtonGroup {
        id: effectGroup
        exclusive: true
    }

    Row {
        id: heading
        y: 5
        width: parent.width
        height: 30

        Repeater {
            model: [
                { text: qsTr("颜色"), share: 0.30 },
                { text: qsTr("按键灯效"), share: 0.40 },
                { text: qsTr("灯效设置"), share: 0.35 }
            ]
            Text {
                width: root.width * modelData.share
                height: heading.height
                text: modelData.text
                color: MySkin.label
                font.pixelSize: MySkin.titleSize
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Rectangle {
        id: headingLine
        anchors.top: heading.bottom
        width: parent.width
        height: 1
        color: MySkin.line
    }

    Row {
        id: body
        anchors.top: headingLine.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Item {
            id: colourColumn
            width: root.width * 0.30
            height: body.height

            Column {
                anchors.horizontalCenter: parent.horizontalCenter

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 10
                    padding: 10

                    Rectangle {
                        objectName: "colorSwatch"
                        width: 120
                        height: 30
                        radius: 10
                        color: root.pickedHex === "" ? "transparent" : root.pickedHex

                        Text {
                            objectName: "colorSwatchText"
                            anchors.centerIn: parent
                            text: root.pickedHex
                            color: MySkin.text
                            font.bold: true
                        }
                    }

                    Repeater {
                        model: [
                            { letter: qsTr("R"), name: "colorRLabel" },
                            { letter: qsTr("G"), name: "colorGLabel" },
                            { letter: qsTr("B"), name: "colorBLabel" }
                        ]
                        Row {
                            height: 30
                            spacing: 4

                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.letter
                                color: MySkin.text
                            }
                            Text {
                                objectName: modelData.name
                                anchors.verticalCenter: parent.verticalCenter
                                text: [root.colorR, root.colorG, root.colorB][index]
                                color: MySkin.colourValue
                            }
                        }
                    }
                }

                MyColorPicker {
                    id: colorPicker
                    objectName: "colorPicker"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 220
                    circleWidth: 30
                    onCurColorChanged: root.colourPicked()
                }
            }
        }

        Rectangle {
            width: 1
            height: body.height
            color: MySkin.line
        }

        Item {
            id: effectsColumn
            width: root.width * 0.40
            height: body.height

            Flickable {
                id: effectArea
                objectName: "effectArea"
                width: parent.width
                height: parent.height * 0.95
                clip: true
                contentWidth: width
                contentHeight: effectGrid.height
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds

                // Scrolls `item` into sight, as the keyboard focus moving to it asks.
                function showItem(item) {
                    const top = item.mapToItem(contentItem, 0, 0).y
                    const margin = 10
                    if (top - margin < contentY)
                        contentY = Math.max(0, top - margin)
                    else if (top + item.height + margin > contentY + height)
                        contentY = Math.max(0, Math.min(contentHeight - height, top + item.height + margin - height))
                }
                T.ScrollBar.vertical: MyScrollBar {
                    Accessible.name: qsTr("按键灯效")
                }

                Grid {
                    id: effectGrid
                    width: effectArea.width
                    columns: 2
                    rowSpacing: 20
                    columnSpacing: 20
                    topPadding: 10
                    leftPadding: 10
                    rightPadding: 10
                    bottomPadding: 20

                    Repeater {
                        id: effectRepeater
                        model: root.effects

                        LampEffectButton {
                            objectName: "lampEffect" + index
                            width: effectGrid.width * 0.45
                            height: 40
                            text: modelData.text
                            font.pixelSize: MySkin.bodySize
                            isCheckable: true
                            isChecked: index === 0
                            T.ButtonGroup.group: effectGroup

                            onActiveFocusChanged: if (activeFocus) effectArea.showItem(this)
                            onCancelChecked: root.cancelAllEffects()
                            onClicked: root.applyEffect(index)
                        }

                        onItemAdded: {
                            var list = root.lampEffectButtonList
                            list[index] = item
                            root.lampEffectButtonList = list
                        }
                    }
                }
            }
        }

        Rectangle {
            width: 1
            height: body.height
            color: MySkin.line
        }

        Item {
            id: settingsColumn
            // Three shares of 30 %, 40 % and 35 % exceed the page; cut the last one at the page's
            // edge so both slider ends stay on screen.
            width: Math.min(root.width * 0.35, root.width - x)
            height: body.height

            Column {
                width: parent.width

                Row {
                    id: brightnessRow
                    height: 50

                    Text {
                        id: brightnessName
                        anchors.verticalCenter: parent.verticalCenter
                        // As wide as the longer of the two names, so both sliders start at one
                        // place whatever the language.
                        width: Math.max(implicitWidth, speedName.implicitWidth)
                        leftPadding: 10
                        text: qsTr("亮度")
                        color: MySkin.label
                        font.pixelSize: MySkin.bodySize
                    }
                    Item { width: 20; height: 1 }
                    Text {
                        objectName: "brightnessLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 30
                        // A pattern, not a number, so that each language shows the level in its
                        // own terms: the Chinese window as a share of full brightness.
                        //: The brightness readout: {percent} is 0 to 100, {step} the step
                        //: (0 to {steps}) the board is set to.
                        text: qsTr("{percent}%").replace("{percent}", Math.round(brightnessSlider.value * 16.6))
                                                .replace("{steps}", Math.round(brightnessSlider.to))
                                                .replace("{step}", Math.round(brightnessSlider.value))
                        color: MySkin.line
                    }
                    MyHSlider {
                        id: brightnessSlider
                        objectName: "brightnessSlider"
                        anchors.verticalCenter: parent.verticalCenter
                        width: settingsColumn.width - x - 20
                        minValue: 0
                        maxValue: SettingValues.maxBrightness
                        stepSize: 1
                        snapMode: T.Slider.SnapAlways
                        Accessible.name: qsTr("亮度")

                        onValueChanged: {
                            if (showingRecord)
                                return
                            if (started)
                                settingSent()
                            CommandRunner.run("setLampBrightnessSpeed", [SettingValues.brightnessBase + Math.round(value), 0])
                        }
                    }
                }

                Row {
                    id: speedRow
                    height: 50

                    Text {
                        id: speedName
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(implicitWidth, brightnessName.implicitWidth)
                        leftPadding: 10
                        text: qsTr("速度")
                        color: MySkin.label
                        font.pixelSize: MySkin.bodySize
                    }
                    Item { width: 20; height: 1 }
                    Text {
                        objectName: "speedLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 30
                        text: Math.round(speedSlider.value) + "%"
                        color: MySkin.line
                    }
                    MyHSlider {
                        id: speedSlider
                        objectName: "speedSlider"
                        anchors.verticalCenter: parent.verticalCenter
                        width: settingsColumn.width - x - 20
                        minValue: 0
                        maxValue: 100
                        // One step between neighbouring speed codes.
                        stepSize: maxValue / (SettingValues.speedCodes.length - 1)
                        snapMode: T.Slider.SnapAlways
                        Accessible.name: qsTr("速度")

                        onValueChanged: {
                            // Between positions, as a value set from outside may be, sends nothing.
                            var code = SettingValues.speedCodes[value / stepSize]
                            if (code === undefined || showingRecord)
                                return
                            if (started)
                                settingSent()
                            CommandRunner.run("setLampBrightnessSpeed", [0, code])
                        }
                    }
                }
            }
        }
    }

    // The board does not report its lighting. What this computer last set it to, as the host
    // record holds it, is shown and not sent again; a setting without a record starts as the
    // panel always did (the middle brightness and speed, sent; "没有效果" and #00FF80, not sent).
    readonly property int startBrightness: 3
    readonly property int startSpeed: 50

    // As a click would leave the buttons, without the command: colour-taking effects follow the ring.
    function showEffect(index) {
        for (let i = 0; i < lampEffectButtonList.length; ++i)
            lampEffectButtonList[i].isChecked = false
        lampEffectButtonList[index].checked = true
        if (effects[index].colour !== "sent")
            lampEffectButtonList[index].isChecked = true
    }

    function showRecorded(recorded) {
        showingRecord = true
        if (recorded.colour !== undefined)
            colorPicker.showColour(recorded.colour)
        if (recorded.brightness !== undefined)
            brightnessSlider.value = recorded.brightness
        if (recorded.speed !== undefined)
            speedSlider.value = recorded.speed * speedSlider.stepSize
        const index = recorded.effect === undefined ? -1 : effects.findIndex(e => e.code === recorded.effect)
        if (index >= 0)
            showEffect(index)
        showingRecord = false
    }

    // After a command that changed the board's lighting behind the panel's back (a profile
    // applied, the factory settings, a restore from a file): what the record holds now, shown
    // and not sent; what it no longer knows shows as at a start without a record, also unsent.
    function showRecordAgain() {
        const recorded = Keyboard.recordedLighting()
        const before = [pickedHex, effectGroup.checkedButton]
        showingRecord = true
        if (recorded.colour === undefined)
            colorPicker.setAngle(0)
        if (recorded.brightness === undefined)
            brightnessSlider.value = startBrightness
        if (recorded.speed === undefined)
            speedSlider.value = startSpeed
        if (recorded.effect === undefined)
            showEffect(0)
        showingRecord = false
        showRecorded(recorded)
        // The key view previews the click before, not what the board now shows.
        if (pickedHex !== before[0] || effectGroup.checkedButton !== before[1])
            clearBacklitEffect()
    }

    Component.onCompleted: {
        const recorded = Keyboard.recordedLighting()
        showRecorded(recorded)
        if (recorded.brightness === undefined)
            brightnessSlider.value = startBrightness
        if (recorded.speed === undefined)
            speedSlider.value = startSpeed
        started = true
    }
}
