// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import com.velmora.keyboard 1.0

// The performance page: travel, rapid trigger, anti-shake level, report rate and switch
// calibration. Commands take no key list: before each call the page marks the keys it means on
// the key objects (allowTouchConfig, and deep for travel) from the selection the key view holds.
Item {
    id: performancePage
    objectName: "performancePage"

    // The rapid-trigger command has no control for the dead zone; the board gets this one.
    readonly property real deadZone: 1.00
    readonly property real columnsWidth: width - 2

    // The columns' controls that the functions below work on.
    readonly property Item touchSlider: touchDeepRec.slider
    readonly property Item ckbSelectDeepTouch: touchDeepRec.selectAll
    readonly property Item colRt: rtRec.sensitivities
    readonly property Item rtDownDeepSlider: rtRec.pressSlider
    readonly property Item rtUpDeepSlider: rtRec.releaseSlider
    readonly property Item ckbAjust: performanceRec.calibrationBox
    readonly property Item ckbSelectAdjust: performanceRec.selectAll
    readonly property Item btnAjustAxoplast: performanceRec.startButton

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
        noteSettingSent()
        CommandRunner.run("triggleDepthCommand", [], function (ok) {
            functionArea.showMessage(ok ? qsTr("设置成功") : qsTr("设置失败"))
        })
    }

    function setRapidTrigger() {
        if (!markSelectedKeys(false)) {
            functionArea.showMessage(qsTr("请先选择要设置的键"))
            return
        }
        noteSettingSent()
        const values = [Number(rtDownDeepSlider.value).toFixed(2), Number(rtUpDeepSlider.value).toFixed(2),
                        deadZone.toFixed(2)]
        CommandRunner.run("setRtModeCommand", values, function (ok) {
            const got = Keyboard.lastProgress()
            if (!ok && got.boardGone)
                functionArea.showOutcome(qsTr("键盘已断开：快速触发只设置了 %2 个键中的 %1 个").arg(got.done).arg(got.total))
            else
                functionArea.showOutcome(ok ? qsTr("设置成功") : qsTr("设置失败"))
        })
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
        CommandRunner.run("setAdjustAxoplast", [], function (ok) {
            if (!ok)
                functionArea.showMessage(qsTr("开始校准失败"))
        })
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

        PerformanceTravel {
            id: touchDeepRec
            objectName: "touchDeepRec"
            width: performancePage.columnsWidth * 0.35
            height: parent.height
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

        PerformanceRapidTrigger {
            id: rtRec
            objectName: "rtRec"
            width: performancePage.columnsWidth * 0.35
            height: parent.height
        }

        Rectangle {
            width: 1
            height: parent.height
            color: MySkin.line
        }

        PerformanceSettings {
            id: performanceRec
            objectName: "performanceRec"
            width: performancePage.columnsWidth * 0.3
            height: parent.height
        }
    }
}
