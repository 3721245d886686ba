import QtQuick 2.15
import QtQuick.Controls 2.15
import com.velmora.keyboard 1.0
import "js/CommonFunction.js" as Common

// The performance page: travel, rapid trigger, anti-shake level, report rate and switch
// calibration. Commands take no key list: before each call the page marks the keys it means on
// the key objects (allowTouchConfig, and deep for travel) from the selection the key view holds.
Item {
    id: performancePage
    objectName: "performancePage"

    // The rapid-trigger command has no control for the dead zone; the board gets this one.
    readonly property real deadZone: 1.00
    readonly property real columnsWidth: width - 2

    // The mode the key view is in while this page is shown: rapid trigger and calibration
    // each keep theirs while their box is ticked. Read when asked: a box's own handler runs
    // before a binding on it would have caught up.
    function mode() {
        if (ckbRt.checked)
            return MyFun.Fun.RtConfig
        return ckbAjust.checked ? MyFun.Fun.AdjustConfig : MyFun.Fun.TouchConfig
    }

    // Marks the keys selected on screen for the next command, with their shown travel when
    // asked; false when no key is selected.
    function markSelectedKeys(withTravel) {
        const keys = Keyboard.usKeyList
        const count = Math.min(keys.length, keyButtonList.length)
        let any = false
        for (let i = 0; i < count; ++i) {
            const selected = keyButtonList[i].isSelected
            keys[i].allowTouchConfig = selected
            if (withTravel)
                keys[i].deep = selected ? keyButtonList[i].touchValue : "0"
            any = any || selected
        }
        return any
    }

    // Both select-all boxes: every key follows the box and shows the slider's travel, so
    // unticking still leaves each key the travel a following set would send.
    function selectAllKeys(selected) {
        console.log(Diagnostics.ui, "keys:", keyButtonList.length)
        const travel = Number(touchSlider.value).toFixed(2)
        for (let i = 0; i < keyButtonList.length; ++i) {
            keyButtonList[i].selectKey(selected)
            keyButtonList[i].touchValue = travel
        }
    }

    function setTravels() {
        if (!markSelectedKeys(true)) {
            functionArea.showMessage(qsTr("请先选择要设置的键"))
            return
        }
        functionArea.showMessage(Keyboard.triggleDepthCommand() ? qsTr("设置成功") : qsTr("设置失败"))
    }

    function setRapidTrigger() {
        if (!markSelectedKeys(false)) {
            functionArea.showMessage(qsTr("请先选择要设置的键"))
            return
        }
        const ok = Keyboard.setRtModeCommand(Number(rtDownDeepSlider.value).toFixed(2),
                                             Number(rtUpDeepSlider.value).toFixed(2),
                                             deadZone.toFixed(2))
        functionArea.showMessage(ok ? qsTr("设置成功") : qsTr("设置失败"))
    }

    function rapidTriggerOn() {
        console.log(Diagnostics.ui, "快速触发" + true)
        currentFun = MyFun.Fun.RtConfig
        colRt.visible = true
        // Runs the calibration box's own switch-off actions when it was ticked.
        ckbAjust.checked = false
        ckbSelectDeepTouch.checked = false
        ckbSelectAdjust.checked = false
        performanceRec.enabled = false
        touchDeepRec.enabled = false
    }

    function rapidTriggerOff() {
        console.log(Diagnostics.ui, "快速触发")
        currentFun = MyFun.Fun.TouchConfig
        getTouchDeepValue()
        colRt.visible = false
        touchDeepRec.enabled = true
        performanceRec.enabled = true
    }

    // Calibration only changes the page: the board is told nothing until the start button.
    function calibrationOn() {
        currentFun = MyFun.Fun.AdjustConfig
        btnAjustAxoplast.visible = true
        ckbSelectAdjust.checked = false
        ckbSelectAdjust.visible = true
        ckbSelectDeepTouch.checked = false
        ckbRt.checked = false
        rtRec.enabled = false
        touchDeepRec.enabled = false
    }

    // Nothing ends the board's calibration here; it runs by itself once started.
    function calibrationOff() {
        btnAjustAxoplast.visible = false
        ckbSelectAdjust.checked = false
        ckbSelectAdjust.visible = false
        rtRec.enabled = true
        touchDeepRec.enabled = true
        // Ticking rapid trigger unticks this box: the page then stays in rapid trigger.
        currentFun = mode()
        getTouchDeepValue()
        const keys = Keyboard.usKeyList
        for (let i = 0; i < keyButtonList.length; ++i) {
            keyButtonList[i].selectKey(false)
            if (i < keys.length)
                keys[i].allowTouchConfig = false
        }
    }

    function startCalibration() {
        if (!markSelectedKeys(false)) {
            functionArea.showMessage(qsTr("请先选择要校准的键"))
            return
        }
        // The reminder is up before the board starts: the user has to press the keys now.
        functionArea.showMessage(qsTr("温馨提示：为了使键盘达到更好的稳定性与一致性，点击校准按键后需手动按下按键，保持每个按键稳定按压1秒钟，重复2-3次。"))
        // A board that did not start calibrating must not leave the user pressing keys; the
        // block stays as it was, ready for another try.
        if (!Keyboard.setAdjustAxoplast())
            functionArea.showMessage(qsTr("开始校准失败"))
    }

    Item {
        id: header
        width: parent.width
        height: 30

        Text {
            x: 10
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("设置触发键程")
            color: MySkin.label
            font.pixelSize: MySkin.titleSize
        }

        Text {
            id: rtTitle
            x: touchDeepRec.width + 1 + 10
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("快速触发")
            color: MySkin.label
            font.pixelSize: MySkin.titleSize
        }

        Text {
            x: performanceRec.x + 10
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("性能")
            color: MySkin.label
            font.pixelSize: MySkin.titleSize
        }
    }

    Rectangle {
        id: headerLine
        anchors.top: header.bottom
        width: parent.width
        height: 1
        color: MySkin.line
    }

    Row {
        id: body
        anchors.top: headerLine.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Item {
            id: touchDeepRec
            objectName: "touchDeepRec"
            width: performancePage.columnsWidth * 0.35
            height: parent.height
            opacity: enabled ? 1 : 0.5

            Item {
                id: band
                width: parent.width
                height: 220

                Column {
                    anchors.centerIn: switchArea
                    spacing: 8

                    MySwitch {
                        id: mySwitch
                        objectName: "mySwitch"
                        width: 200
                        height: 147
                        position: touchSlider.currentValue * 7.7
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("轴体图片仅供参考")
                        color: MySkin.label
                        font.pixelSize: MySkin.captionSize
                    }
                }

                Item {
                    id: switchArea
                    width: parent.width * 0.7
                    height: parent.height
                }

                Item {
                    x: parent.width * 0.7
                    width: parent.width * 0.3
                    height: parent.height

                    MyVSlider {
                        id: touchSlider
                        objectName: "touchSlider"
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 10
                        height: 170
                        // NR22A's switches travel further.
                        minValue: SettingValues.limits(Keyboard.mode).minTravel
                        maxValue: SettingValues.limits(Keyboard.mode).maxTravel
                        step: 0.1
                        currentValue: 2.0
                        Accessible.name: qsTr("设置触发键程")
                        onCurrentValueChanged: currentTouchValue = currentValue
                    }

                    MyTypedValue {
                        id: travelValue
                        objectName: "travelValue"
                        anchors.top: touchSlider.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        value: currentTouchValue
                        minimum: touchSlider.minValue
                        maximum: touchSlider.maxValue
                        accessibleName: qsTr("设置触发键程")
                        onTypedValue: touchSlider.currentValue = value
                    }
                }
            }

            Row {
                id: antiShakeRow
                anchors.top: band.bottom
                anchors.topMargin: 6
                x: 10
                spacing: 0

                MyCheckBox {
                    id: ckbSelectDeepTouch
                    objectName: "ckbSelectDeepTouch"
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: MySkin.bodySize
                    text: qsTr("全键选中")
                    onClicked: performancePage.selectAllKeys(checked)
                }

                Item {
                    width: touchDeepRec.width * 0.2
                    height: 1
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    rightPadding: 10
                    text: qsTr("防抖等级")
                    color: MySkin.text
                    font.pixelSize: MySkin.bodySize
                }

                MyListBox {
                    id: cboAntiShake
                    objectName: "cboAntiShake"
                    Accessible.name: qsTr("防抖等级")
                    model: Common.choiceEntries(SettingValues.antiShake, SettingValues.labelContext)
                    // A failed read, 0, shows no entry.
                    Component.onCompleted: {
                        const level = Keyboard.getAntiShake()
                        currentIndex = model.findIndex(function (entry) { return entry.reported === level })
                        ignoreCurrentIndexChanged = false
                    }
                    onCurrentIndexChanged: {
                        if (!ignoreCurrentIndexChanged && currentIndex >= 0 && currentIndex < model.length)
                            Keyboard.setAntiShake(model[currentIndex].value)
                    }
                }
            }

            MyButton {
                objectName: "btnSetTravel"
                anchors.top: antiShakeRow.bottom
                anchors.topMargin: 14
                x: 10
                width: 100
                height: 30
                font.pixelSize: MySkin.bodySize
                text: qsTr("设置")
                onClicked: performancePage.setTravels()
            }
        }

        Rectangle {
            width: 1
            height: parent.height
            color: MySkin.line

            // Shown in the header, held here so that Tab reaches it after the travel column and
            // before the controls it shows; the line is never disabled, as the box must not be.
            MyCheckBox {
                id: ckbRt
                objectName: "ckbRt"
                x: rtTitle.x + rtTitle.width + 50 - parent.x
                y: header.y + (header.height - height) / 2 - body.y
                padding: 0
                Accessible.name: qsTr("快速触发")
                onCheckedChanged: checked ? performancePage.rapidTriggerOn() : performancePage.rapidTriggerOff()
            }
        }

        Item {
            id: rtRec
            objectName: "rtRec"
            width: performancePage.columnsWidth * 0.35
            height: parent.height
            opacity: enabled ? 1 : 0.5

            Column {
                anchors.fill: parent
                anchors.margins: 10
                spacing: 10

                Text {
                    width: parent.width
                    text: qsTr("快速触发将根据您按下或释放按键的意图动态地调整您的触发行程和重置行程")
                    color: MySkin.label
                    font.pixelSize: MySkin.captionSize
                    wrapMode: Text.WrapAnywhere
                }

                Column {
                    id: colRt
                    objectName: "colRt"
                    width: parent.width
                    spacing: 8
                    visible: false

                    Text {
                        text: qsTr("灵敏度")
                        color: MySkin.text
                        font.pixelSize: MySkin.titleSize
                    }

                    Text {
                        width: parent.width
                        text: qsTr("灵敏度决定了按键抬起（重置）和再次按下键（触发）所需的键程")
                        color: MySkin.dimText
                        font.pixelSize: MySkin.captionSize
                        wrapMode: Text.Wrap
                    }

                    Text {
                        text: qsTr("按下（触发）")
                        color: MySkin.text
                        font.pixelSize: MySkin.bodySize
                    }

                    Row {
                        spacing: 8

                        MyHSlider {
                            id: rtDownDeepSlider
                            objectName: "rtDownDeepSlider"
                            width: colRt.width * 0.8
                            // NR22A's sensitivities start coarser.
                            from: SettingValues.limits(Keyboard.mode).minSensitivity
                            to: SettingValues.limits(Keyboard.mode).maxSensitivity
                            stepSize: 0.01
                            value: 1.0
                            Accessible.name: qsTr("按下（触发）")
                        }

                        MyTypedValue {
                            id: pressValue
                            objectName: "pressValue"
                            anchors.verticalCenter: parent.verticalCenter
                            value: rtDownDeepSlider.value
                            minimum: rtDownDeepSlider.from
                            maximum: rtDownDeepSlider.to
                            emptyOnReject: true
                            accessibleName: qsTr("按下（触发）")
                            onTypedValue: rtDownDeepSlider.value = value
                        }
                    }

                    Text {
                        text: qsTr("抬起（重置）")
                        color: MySkin.text
                        font.pixelSize: MySkin.bodySize
                    }

                    Row {
                        spacing: 8

                        MyHSlider {
                            id: rtUpDeepSlider
                            objectName: "rtUpDeepSlider"
                            width: colRt.width * 0.8
                            // NR22A's sensitivities start coarser.
                            from: SettingValues.limits(Keyboard.mode).minSensitivity
                            to: SettingValues.limits(Keyboard.mode).maxSensitivity
                            stepSize: 0.01
                            value: 1.0
                            Accessible.name: qsTr("抬起（重置）")
                        }

                        MyTypedValue {
                            id: releaseValue
                            objectName: "releaseValue"
                            anchors.verticalCenter: parent.verticalCenter
                            value: rtUpDeepSlider.value
                            minimum: rtUpDeepSlider.from
                            maximum: rtUpDeepSlider.to
                            emptyOnReject: true
                            accessibleName: qsTr("抬起（重置）")
                            onTypedValue: rtUpDeepSlider.value = value
                        }
                    }

                    MyButton {
                        objectName: "btnSetRt"
                        width: 100
                        height: 30
                        font.pixelSize: MySkin.bodySize
                        text: qsTr("设置")
                        onClicked: performancePage.setRapidTrigger()
                    }
                }
            }
        }

        Rectangle {
            width: 1
            height: parent.height
            color: MySkin.line
        }

        Item {
            id: performanceRec
            objectName: "performanceRec"
            width: performancePage.columnsWidth * 0.3
            height: parent.height
            opacity: enabled ? 1 : 0.5

            Column {
                anchors.fill: parent
                anchors.margins: 10
                spacing: 12

                Item {
                    width: parent.width * 0.9
                    height: 30

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("轮询率")
                        color: MySkin.text
                        font.pixelSize: MySkin.bodySize
                    }

                    MyListBox {
                        id: cboReportRate
                        objectName: "cboReportRate"
                        anchors.right: parent.right
                        Accessible.name: qsTr("轮询率")
                        model: Common.choiceEntries(SettingValues.reportRates, SettingValues.labelContext)
                        // A rate the table does not know leaves the first entry.
                        Component.onCompleted: {
                            const rate = Keyboard.getReportRate()
                            currentIndex = Math.max(0, model.findIndex(function (entry) { return entry.reported === rate }))
                            ignoreCurrentIndexChanged = false
                        }
                        onCurrentIndexChanged: {
                            if (!ignoreCurrentIndexChanged && currentIndex >= 0)
                                Keyboard.setReportRate(model[currentIndex].value)
                        }
                    }
                }

                Item {
                    width: parent.width
                    height: 8
                }

                Item {
                    width: parent.width * 0.9
                    height: 30

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("轴体校准")
                        color: MySkin.text
                        font.pixelSize: MySkin.bodySize
                    }

                    MyCheckBox {
                        id: ckbAjust
                        objectName: "ckbAjust"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        padding: 0
                        Accessible.name: qsTr("轴体校准")
                        onCheckedChanged: checked ? performancePage.calibrationOn() : performancePage.calibrationOff()
                    }
                }

                Text {
                    width: parent.width * 0.9
                    text: qsTr("打开后将会实时上报行程数据，可能会导致设备性能下降，请校准完毕后关闭开关")
                    color: MySkin.hint
                    font.pixelSize: MySkin.captionSize
                    wrapMode: Text.WordWrap
                }

                Row {
                    width: parent.width
                    height: 30
                    spacing: 20

                    MyCheckBox {
                        id: ckbSelectAdjust
                        objectName: "ckbSelectAdjust"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: false
                        font.pixelSize: MySkin.bodySize
                        text: qsTr("全键选中")
                        onClicked: performancePage.selectAllKeys(checked)
                    }

                    WorkerScript {
                        id: workerScript
                        objectName: "workerScript"
                        source: "/js/adjustAxoplast.js"
                        onMessage: console.log(Diagnostics.ui, "Received message from worker:", messageObject)
                    }

                    MyButton {
                        id: btnAjustAxoplast
                        objectName: "btnAjustAxoplast"
                        width: 100
                        height: 30
                        visible: false
                        font.pixelSize: MySkin.bodySize
                        text: qsTr("开始校准")
                        onClicked: performancePage.startCalibration()
                    }
                }
            }
        }
    }
}
