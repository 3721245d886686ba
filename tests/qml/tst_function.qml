// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The function area's tab bar and performance page on the real window: what each click and
// each typed value sends to the simulated board, and what the message dialog then says.
FunctionTestCase {
    name: "Function"

    property var freshState

    function initTestCase() {
        TestBoard.recordMessages()
        freshState = TestBoard.state()
        openWindow()
    }

    function cleanupTestCase() {
        closeWindow()
    }

    // Every test starts on the performance tab with nothing selected and the start values.
    function init() {
        closeDialog()
        if (item("ckbRt").checked)
            click("ckbRt")
        if (item("ckbAjust").checked)
            click("ckbAjust")
        TestBoard.setState(freshState)
        item("touchSlider").currentValue = 2.0
        item("rtDownDeepSlider").value = 1.0
        item("rtUpDeepSlider").value = 1.0
        click("tabPerformance")
        TestBoard.clear()
    }

    function reopenPage() {
        TestBoard.clear()
        reloadMainPage()
    }

    function test_start_tab() {
        reopenPage()
        const tabBar = item("tabBar")
        if (fullSize) {
            compare(tabBar.currentIndex, 1, "NR22A opens on the performance tab")
            verify(!item("tabLighting").enabled)
            verify(!item("lightingPage").enabled)
            compare(item("touchSlider").maxValue, 3.8)
            compare(item("rtDownDeepSlider").from, 0.1)
            compare(item("rtUpDeepSlider").from, 0.1)
        } else {
            compare(tabBar.currentIndex, 0)
            compare(window.currentFun, MyFun.Fun.BacklitConfig)
            verify(item("tabLighting").enabled)
            compare(item("touchSlider").maxValue, 3.5)
            compare(item("rtDownDeepSlider").from, 0.01)
        }
        const frames = TestBoard.frames()
        compare(frames.filter(f => f === "59 00" || f === "60 00").length, 2,
                "the performance page asks for anti-shake and report rate once each")
        compare(frames.indexOf("67") >= 0, fullSize, "travels read at start only on NR22A")
    }

    // NR22A starts as if its performance tab had been clicked: the keys show the board's
    // travels, and a key clicked and set goes out with the travel it then shows.
    function test_nr22a_start_shows_and_sends_the_board_travels() {
        if (!fullSize)
            skip("NR22A only")
        const state = JSON.parse(JSON.stringify(freshState))
        state.current.travels[5] = 150
        TestBoard.setState(state)
        reopenPage()
        compare(window.currentFun, MyFun.Fun.TouchConfig)
        compare(buttons[5].touchValue, "1.50", "the travel read from the board")
        compare(buttons[6].touchValue, "2.00")
        compare(selectedKeys(), [])
        TestBoard.clear()
        clickKey(5)
        compare(buttons[5].touchValue, "2.00", "the slider's travel, as on the performance tab")
        click("btnSetTravel")
        compare(message(), "设置成功")
        compare(TestBoard.frames(), [modeFrame(1, [5]), travelFrame({ 5: 2.0 })])
    }

    function test_tab_actions_data() {
        return [
            { tag: "lighting", tab: "tabLighting", fun: MyFun.Fun.BacklitConfig, frames: ["67"] },
            { tag: "performance", tab: "tabPerformance", fun: MyFun.Fun.TouchConfig, frames: ["67"] },
            { tag: "advanced", tab: "tabAdvanced", fun: MyFun.Fun.AdvancedConfig, frames: ["66", "67"] },
            { tag: "favourites", tab: "tabFavourites", fun: MyFun.Fun.FavouriteConfig, frames: ["67", "66"] },
            { tag: "other", tab: "tabOther", fun: MyFun.Fun.OtherConfig, frames: ["67"] },
        ]
    }

    function test_tab_actions(data) {
        if (fullSize && data.tab === "tabLighting")
            skip("the lighting tab is disabled on NR22A")
        clickKey(3)
        buttons[7].isCurrentSelect = true
        TestBoard.clear()
        click(data.tab)
        compare(window.currentFun, data.fun)
        compare(TestBoard.frames(), data.frames)
        compare(selectedKeys(), [], "the selection is cleared")
        verify(!buttons[7].isCurrentSelect)
        compare(buttons[3].touchValue, "2.00", "travels shown again from the board")
        const logged = TestBoard.messages().indexOf("currentFun: " + data.fun) >= 0
        compare(logged, data.fun === MyFun.Fun.TouchConfig || data.fun === MyFun.Fun.AdvancedConfig)
    }

    function test_lighting_tab_cannot_be_chosen_on_nr22a() {
        if (!fullSize)
            skip("NR22A only")
        mouseClick(item("tabLighting"))
        compare(item("tabBar").currentIndex, 1)
        compare(window.currentFun, MyFun.Fun.TouchConfig)
        compare(TestBoard.frames(), [])
    }

    function test_set_without_a_selected_key_sends_nothing() {
        click("btnSetTravel")
        compare(message(), "请先选择要设置的键")
        compare(TestBoard.frames(), [])
        closeDialog()
        click("ckbRt")
        TestBoard.clear()
        click("btnSetRt")
        compare(message(), "请先选择要设置的键")
        compare(TestBoard.frames(), [])
    }

    function test_keys_keep_their_own_travels_in_one_frame() {
        typeValue("travelValue", "1.5")
        clickKey(1)
        typeValue("travelValue", "3.0")
        clickKey(16)
        compare(buttons[1].touchValue, "1.50", "a key keeps the travel it was clicked with")
        compare(buttons[16].touchValue, "3.00")
        click("btnSetTravel")
        compare(message(), "设置成功")
        compare(TestBoard.lines().filter(l => l.startsWith("xfer") || l.startsWith("pause")).map(l => l.startsWith("pause") ? l : l.split(" -> ")[0]),
                ["xfer " + modeFrame(1, [1, 16]), "pause 100", "xfer " + travelFrame({ 1: 1.5, 16: 3.0 })])
        const keys = Keyboard.usKeyList
        compare([keys[1].allowTouchConfig, keys[1].deep, keys[16].deep, keys[2].allowTouchConfig, keys[2].deep],
                [true, "1.50", "3.00", false, "0"])
    }

    function test_failed_set_says_so() {
        clickKey(4)
        TestBoard.failExchange(1)
        click("btnSetTravel")
        compare(message(), "设置失败")
        compare(TestBoard.frames(), [modeFrame(1, [4])], "a failed key-mode frame ends the command")
    }

    function test_select_all_gives_every_key_the_slider_travel() {
        const box = item("ckbSelectDeepTouch")
        mouseClick(box)
        compare(selectedKeys().length, keyCount)
        verify(TestBoard.messages().indexOf("keys: " + keyCount) >= 0, TestBoard.messages())
        typeValue("travelValue", "1.2")
        mouseClick(box)
        verify(!box.checked)
        compare(selectedKeys(), [], "unticking deselects every key")
        compare(travelTexts().filter(t => t !== "1.20"), [], "yet every key shows the slider's travel")
        click("btnSetTravel")
        compare(message(), "请先选择要设置的键")
        compare(TestBoard.frames(), [])
    }

    // From the start the switch sits where the slider's 2.00 mm puts it.
    function test_switch_picture_starts_at_the_slider_value() {
        reopenPage()
        const upper = item("mySwitch").children[1]
        compare(upper.y, item("touchSlider").currentValue * 7.7)
    }

    function test_slider_moves_the_switch_picture() {
        typeValue("travelValue", "3")
        compare(page.currentTouchValue, 3)
        compare(item("mySwitch").position, 3 * 7.7)
        compare(findChild(item("travelValue"), "valueText").text, "3.00mm")
    }

    function test_typed_values_data() {
        // accepted: on the 68-key boards, then on NR22A.
        return [
            { tag: "travel 3.7", field: "travelValue", text: "3.7", value: 3.7, accepted: [false, true] },
            { tag: "travel 4", field: "travelValue", text: "4", value: 4, accepted: [false, false] },
            { tag: "travel 2.57 unsnapped", field: "travelValue", text: "2.57", value: 2.57, accepted: [true, true] },
            { tag: "travel 0.05", field: "travelValue", text: "0.05", value: 0.05, accepted: [false, false] },
            { tag: "travel empty", field: "travelValue", text: "", accepted: [false, false] },
            { tag: "travel not a number", field: "travelValue", text: "1.5mm", accepted: [false, false] },
            { tag: "press 0.05", field: "pressValue", text: "0.05", value: 0.05, accepted: [true, false] },
            { tag: "press 0.5", field: "pressValue", text: "0.5", value: 0.5, accepted: [true, true] },
            { tag: "press 1.2", field: "pressValue", text: "1.2", value: 1.2, accepted: [false, false] },
            { tag: "release 0.01", field: "releaseValue", text: "0.01", value: 0.01, accepted: [true, false] },
            { tag: "release not a number", field: "releaseValue", text: "x", accepted: [false, false] },
        ]
    }

    function test_typed_values(data) {
        const sliders = { travelValue: "touchSlider", pressValue: "rtDownDeepSlider", releaseValue: "rtUpDeepSlider" }
        const slider = item(sliders[data.field])
        if (data.field !== "travelValue")
            click("ckbRt")
        const before = slider.value
        typeValue(data.field, data.text)
        const accepted = data.accepted[fullSize ? 1 : 0]
        compare(slider.value, accepted ? data.value : before)
        if (data.field === "travelValue") {
            compare(page.currentTouchValue, accepted ? data.value : before)
        } else if (!accepted && data.text !== "") {
            compare(findChild(item(data.field), "valueField").text, "", "a dropped sensitivity is emptied")
        }
        compare(TestBoard.frames(), [], "typing sends nothing")
    }

    // A field opens on the slider's value, whatever was typed into it before, so Return alone
    // leaves the slider where it is.
    function test_reopened_field_shows_the_slider_value_data() {
        return [
            { tag: "travel", field: "travelValue", slider: "touchSlider", typed: "3", moved: 1.5, shown: "1.50" },
            { tag: "press", field: "pressValue", slider: "rtDownDeepSlider", typed: "0.5", moved: 0.25, shown: "0.25" },
            { tag: "release dropped", field: "releaseValue", slider: "rtUpDeepSlider", typed: "7", moved: 0.8, shown: "0.80" },
        ]
    }

    function test_reopened_field_shows_the_slider_value(data) {
        if (data.field !== "travelValue")
            click("ckbRt")
        const slider = item(data.slider)
        typeValue(data.field, data.typed)
        if (data.field === "travelValue")
            slider.currentValue = data.moved
        else
            slider.value = data.moved
        const typed = item(data.field)
        mouseClick(findChild(typed, "valueText"))
        const field = findChild(typed, "valueField")
        tryVerify(() => field.activeFocus, 1000)
        compare(field.text, data.shown)
        keyClick(Qt.Key_Return)
        verify(!field.visible)
        compare(slider.value, data.moved)
        compare(findChild(typed, "valueText").text, data.shown + "mm")
    }

    function test_rapid_trigger_box() {
        click("ckbRt")
        compare(window.currentFun, MyFun.Fun.RtConfig)
        verify(item("colRt").visible)
        verify(!item("touchDeepRec").enabled)
        verify(!item("performanceRec").enabled)
        verify(item("rtRec").enabled)
        verify(TestBoard.messages().indexOf("快速触发true") >= 0)
        compare(TestBoard.frames(), [])
        page.currentTouchValue = 1.1
        clickKey(2)
        verify(buttons[2].isSelected)
        compare(buttons[2].touchValue, "2.00", "a click only selects in rapid-trigger mode")
        verify(!buttons[2].isCurrentSelect)
        click("ckbRt")
        compare(window.currentFun, MyFun.Fun.TouchConfig)
        verify(!item("colRt").visible)
        verify(item("touchDeepRec").enabled)
        verify(item("performanceRec").enabled)
        compare(TestBoard.frames(), ["67"], "travels read again")
        verify(TestBoard.messages().indexOf("快速触发") >= 0)
    }

    function test_rapid_trigger_set() {
        click("ckbRt")
        clickKey(16)
        clickKey(1)
        typeValue("pressValue", "0.5")
        typeValue("releaseValue", "0.3")
        TestBoard.clear()
        click("btnSetRt")
        compare(message(), "设置成功")
        const perKey = i => ["63 " + scan(i) + " " + count(0.5) + " " + count(0.3),
                             "70 " + scan(i) + " " + count(1.0) + " 00 00"]
        compare(TestBoard.frames(), [modeFrame(4, [1, 16])].concat(perKey(1), perKey(16)),
                "the key-mode frame, then per key in key-list order the sensitivities and the 1.00 dead zone")
        compare(Keyboard.usKeyList[1].deep, "2.00", "deep is left alone")
    }

    function test_anti_shake_and_report_rate_read_back() {
        const state = JSON.parse(JSON.stringify(freshState))
        state.current.antiShake = 2
        state.current.reportRate = 3
        TestBoard.setState(state)
        reopenPage()
        const antiShake = item("cboAntiShake")
        const reportRate = item("cboReportRate")
        compare(antiShake.displayText, "中")
        compare(reportRate.displayText, "1K", "an unknown rate leaves the first entry")
        verify(!antiShake.ignoreCurrentIndexChanged && !reportRate.ignoreCurrentIndexChanged)
        const sent = TestBoard.frames().filter(f => /^(59|60) /.test(f))
        compare(sent, ["60 00", "59 00"], "the first readings are not sent back")
        click("tabPerformance")
        TestBoard.clear()
        choose(antiShake, "高")
        choose(reportRate, "8K")
        compare(TestBoard.frames(), ["59 23", "60 28"])
        compare(message(), "", "results are not shown")
    }

    // Every level and rate of the shared tables, as the board reports it, shows as its entry.
    function test_every_table_choice_reads_back_data() {
        const rows = []
        for (const c of SettingValues.antiShake)
            rows.push({ tag: "anti-shake " + c.word, box: "cboAntiShake", field: "antiShake", choice: c })
        for (const c of SettingValues.reportRates)
            rows.push({ tag: "report rate " + c.word, box: "cboReportRate", field: "reportRate", choice: c })
        return rows
    }

    function test_every_table_choice_reads_back(data) {
        const state = JSON.parse(JSON.stringify(freshState))
        state.current[data.field] = data.choice.reported
        TestBoard.setState(state)
        reopenPage()
        compare(item(data.box).displayText, data.choice.label)
    }

    function test_failed_anti_shake_read_shows_no_entry() {
        reopenPage()
        const atCreation = TestBoard.frames()
        TestBoard.failExchange(atCreation.indexOf("59 00") + 1)
        reopenPage()
        verify(TestBoard.lines().indexOf("xfer 59 00 -> fail") >= 0)
        const antiShake = item("cboAntiShake")
        compare(antiShake.currentIndex, -1)
        compare(antiShake.displayText, "")
        click("tabPerformance")
        TestBoard.clear()
        choose(antiShake, "低")
        compare(TestBoard.frames(), ["59 21"])
    }

    // Opens the list box and clicks the entry with the given text.
    function choose(box, text) {
        mouseClick(box)
        tryCompare(box.popup, "opened", true)
        const list = box.popup.contentItem
        // The popup places itself when first drawn; a click before that misses it.
        waitForRendering(list)
        for (let i = 0; i < box.count; ++i) {
            const entry = list.itemAtIndex(i)
            if (entry && entry.text === text) {
                mouseClick(entry)
                tryCompare(box.popup, "visible", false)
                compare(box.displayText, text)
                return
            }
        }
        fail("no entry " + text)
    }
}
