// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The calibration block at the foot of the performance page: switching it on and off, its
// select-all box, and the start frame with the reminder shown before it goes out.
FunctionTestCase {
    name: "Calibration"

    function initTestCase() {
        TestBoard.recordMessages()
        openWindow()
    }

    function cleanupTestCase() {
        closeWindow()
    }

    function init() {
        closeDialog()
        if (item("ckbRt").checked)
            click("ckbRt")
        if (item("ckbAjust").checked)
            click("ckbAjust")
        click("tabPerformance")
        TestBoard.clear()
    }

    function switchOn() {
        click("ckbAjust")
        compare(window.currentFun, MyFun.Fun.AdjustConfig)
        // The row places the controls just shown when it is next drawn.
        waitForRendering(item("performanceRec"))
    }

    function test_switching_on_changes_only_the_page() {
        mouseClick(item("ckbSelectDeepTouch"))
        switchOn()
        verify(item("btnAjustAxoplast").visible)
        verify(item("ckbSelectAdjust").visible)
        verify(!item("ckbSelectAdjust").checked)
        verify(!item("ckbSelectDeepTouch").checked)
        verify(!item("rtRec").enabled)
        verify(!item("touchDeepRec").enabled)
        verify(item("ckbRt").enabled, "rapid trigger can still be chosen")
        compare(TestBoard.frames(), [])
        clickKey(3)
        compare(buttons[3].touchValue, "2.00", "a click only toggles the frame")
        verify(!buttons[3].isCurrentSelect)
    }

    function test_start_names_the_keys_in_key_list_order() {
        switchOn()
        for (const i of [30, 2, 16])
            clickKey(i)
        let framesAtOpen = null
        const d = dialog()
        const recordOpen = () => { framesAtOpen = TestBoard.frames().slice() }
        d.aboutToShow.connect(recordOpen)
        try {
            click("btnAjustAxoplast")
        } finally {
            d.aboutToShow.disconnect(recordOpen)
        }
        const start = ["64", scan(2), scan(16), scan(30)].join(" ")
        compare(TestBoard.frames(), [start])
        compare(framesAtOpen, [], "the reminder opens before the start frame goes out")
        compare(message(), "温馨提示：为了使键盘达到更好的稳定性与一致性，点击校准按键后需手动按下按键，保持每个按键稳定按压1秒钟，重复2-3次。")
        verify(dialog().visible, "and stays open after it")
        const keys = Keyboard.usKeyList
        compare([keys[2].allowTouchConfig, keys[16].allowTouchConfig, keys[30].allowTouchConfig, keys[3].allowTouchConfig],
                [true, true, true, false])
    }

    // The board did not start: the user is told so instead of being left pressing keys, and the
    // block is as before, so the same keys can be started again.
    function test_start_the_board_refuses() {
        switchOn()
        for (const i of [16, 2])
            clickKey(i)
        TestBoard.failExchange(1)
        click("btnAjustAxoplast")
        const start = ["64", scan(2), scan(16)].join(" ")
        compare(TestBoard.lines().filter(l => l.startsWith("xfer ")), ["xfer " + start + " -> fail"])
        compare(message(), "开始校准失败")
        compare(selectedKeys(), [2, 16])
        compare(window.currentFun, MyFun.Fun.AdjustConfig)
        verify(item("ckbAjust").checked)
        verify(item("btnAjustAxoplast").visible && item("ckbSelectAdjust").visible)
        verify(!item("rtRec").enabled && !item("touchDeepRec").enabled)

        closeDialog()
        TestBoard.clear()
        click("btnAjustAxoplast")
        compare(TestBoard.frames(), [start])
        compare(message(), "温馨提示：为了使键盘达到更好的稳定性与一致性，点击校准按键后需手动按下按键，保持每个按键稳定按压1秒钟，重复2-3次。")
    }

    function test_start_without_keys_asks_for_them() {
        switchOn()
        click("btnAjustAxoplast")
        compare(message(), "请先选择要校准的键")
        compare(TestBoard.frames(), [])
    }

    function test_switching_off_deselects_and_unmarks_every_key() {
        switchOn()
        clickKey(5)
        clickKey(40)
        click("btnAjustAxoplast")
        closeDialog()
        TestBoard.clear()
        click("ckbAjust")
        compare(window.currentFun, MyFun.Fun.TouchConfig)
        compare(selectedKeys(), [])
        compare(Keyboard.usKeyList.filter(k => k.allowTouchConfig).length, 0)
        verify(!item("btnAjustAxoplast").visible)
        verify(!item("ckbSelectAdjust").visible)
        verify(item("rtRec").enabled && item("touchDeepRec").enabled)
        compare(TestBoard.frames(), ["67"], "travels read again; nothing ends the board's calibration")
    }

    function test_rapid_trigger_switches_calibration_off() {
        switchOn()
        clickKey(5)
        mouseClick(item("ckbSelectAdjust"))
        compare(selectedKeys().length, keyCount)
        TestBoard.clear()
        click("ckbRt")
        verify(!item("ckbAjust").checked)
        verify(!item("ckbSelectAdjust").checked && !item("ckbSelectAdjust").visible)
        verify(!item("btnAjustAxoplast").visible)
        compare(selectedKeys(), [], "calibration's own switch-off ran")
        compare(TestBoard.frames(), ["67"])
        verify(item("colRt").visible)
        verify(item("rtRec").enabled)
        verify(!item("touchDeepRec").enabled && !item("performanceRec").enabled)
    }

    // The page stays in the mode of the box ticked last (rapid trigger unticks calibration),
    // also when the tab is left and opened again, and a key click then only toggles its frame.
    function test_mode_of_the_ticked_box_outlasts_tab_changes_data() {
        return [
            { tag: "calibration", boxes: ["ckbAjust"], fun: MyFun.Fun.AdjustConfig },
            { tag: "rapid trigger after calibration", boxes: ["ckbAjust", "ckbRt"], fun: MyFun.Fun.RtConfig },
        ]
    }

    function test_mode_of_the_ticked_box_outlasts_tab_changes(data) {
        for (const box of data.boxes)
            click(box)
        compare(window.currentFun, data.fun)
        click("tabFavourites")
        click("tabPerformance")
        compare(window.currentFun, data.fun, "the same mode after the tab is opened again")
        page.currentTouchValue = 1.1
        clickKey(3)
        verify(buttons[3].isSelected)
        verify(!buttons[3].isCurrentSelect)
        compare(buttons[3].touchValue, "2.00", "a click gives no travel")
        page.currentTouchValue = 2.0
    }

    function test_select_all() {
        switchOn()
        item("touchSlider").currentValue = 1.3
        const box = item("ckbSelectAdjust")
        mouseClick(box)
        compare(selectedKeys().length, keyCount)
        verify(TestBoard.messages().indexOf("keys: " + keyCount) >= 0)
        mouseClick(box)
        compare(selectedKeys(), [])
        compare(travelTexts().filter(t => t !== "1.30"), [], "every key shows the slider's travel")
        compare(TestBoard.frames(), [])
        item("touchSlider").currentValue = 2.0
    }

    function test_worker_script_is_loaded_and_idle() {
        const worker = item("workerScript")
        compare(String(worker.source), "qrc:/js/adjustAxoplast.js")
        tryVerify(() => worker.ready, 2000, "the script loads")
        compare(TestBoard.messages().filter(m => m.startsWith("Received message from worker:")), [])
    }
}
