// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The window without a pointer: the focus chain of each page and its focus marks, the tab
// bar's keys, the key view's cursor, slider and value keys, and the message dialog's focus.
FunctionTestCase {
    name: "Keyboard"
    when: windowShown

    readonly property var tabNames: ["tabLighting", "tabPerformance", "tabAdvanced", "tabFavourites", "tabOther"]

    function initTestCase() {
        openWindow()
    }

    function cleanupTestCase() {
        closeWindow()
    }

    // Every test starts on the opening tab with the start values and nothing selected.
    function init() {
        closeDialog()
        if (item("ckbRt").checked)
            click("ckbRt")
        item("touchSlider").currentValue = 2.0
        item("rtDownDeepSlider").value = 1.0
        click(tabNames[fullSize ? 1 : 0])
        TestBoard.clear()
    }

    function focused() {
        return window.activeFocusItem
    }

    function view() {
        return page.keyButtonList[0].parent
    }

    function keyIndex(name) {
        const index = buttons.findIndex(b => b.keyName === name)
        verify(index >= 0, "no key " + name)
        return index
    }

    // The frame of keyboard focus on an item: a control's own, or the key view's cursor.
    function focusFrame(target) {
        return findChild(target, target === view() ? "keyCursor" : "focusFrame")
    }

    function test_focus_chain_data() {
        const rows = [
            { tag: "performance", tab: 1, chain: ["touchSlider", "travelValue/valueText", "ckbSelectDeepTouch",
                                                  "cboAntiShake", "btnSetTravel", "ckbRt", "cboReportRate", "ckbAjust"] },
            { tag: "advanced", tab: 2, chain: ["btnDown", "btnNew", "keycode1a", "chip:A", "chip:B"] },
            { tag: "favourites", tab: 3, chain: ["btnSave1", "btnApply1", "btnSave2", "btnApply2", "btnSave3",
                                                 "btnApply3", "btnSave4", "btnApply4"] },
            { tag: "other", tab: 4, chain: ["btnUpdate", "btnRefreshVersion", "btnReset", "btnFactory"] },
        ]
        if (TestBoard.model() !== "NR22A") {
            const effects = []
            for (let i = 0; i < 13; ++i)
                effects.push("lampEffect" + i)
            rows.unshift({ tag: "lighting", tab: 0, chain: ["colorPicker"].concat(effects, ["brightnessSlider", "speedSlider"]) })
        }
        return rows
    }

    // Tab from the page's tab walks its controls in the order they are seen, each showing the
    // focus frame in the accent colour; a pointer click focuses without the frame.
    function test_focus_chain(data) {
        const tab = item(tabNames[data.tab])
        mouseClick(tab)
        // The advanced tab's click puts the focus into its first code field.
        tab.forceActiveFocus(Qt.MouseFocusReason)
        verify(!focusFrame(tab).visible, "no focus frame after a click")
        for (const name of data.chain) {
            keyClick(Qt.Key_Tab)
            const parts = name.split("/")
            const expected = parts.length === 2 ? findChild(item(parts[0]), parts[1]) : item(name)
            compare(focused(), expected, "Tab reaches " + name)
            const frame = focusFrame(expected)
            verify(frame && frame.visible, name + " shows the focus frame")
            compare(String(frame.border.color), String(MySkin.bgColor))
            // The light ring shows the frame on red faces, the accent alone would not.
            compare(String(findChild(frame, "focusRing").border.color), String(MySkin.focusRing))
        }
    }

    // The ring round the focus frame stands out from every red face a frame is drawn on.
    function test_focus_ring_shows_on_red_faces() {
        const luminance = function (c) {
            const lin = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b)
        }
        const contrast = (a, b) => (Math.max(luminance(a), luminance(b)) + 0.05) / (Math.min(luminance(a), luminance(b)) + 0.05)
        for (const face of [MySkin.bgColor, MySkin.hover, MySkin.tabChecked, MySkin.currentMark, MySkin.pageBackground])
            verify(contrast(MySkin.focusRing, face) >= 3, "ring against " + face + ": " + contrast(MySkin.focusRing, face))
    }

    // Focus moved to an effect below the fold scrolls it into sight.
    function test_focus_scrolls_effect_into_view() {
        if (fullSize)
            skip("no lighting on the NR22A")
        click("tabLighting")
        const area = item("effectArea")
        area.contentY = 0
        const last = item("lampEffect12")
        const shown = () => {
            const y = last.mapToItem(area, 0, 0).y
            return y >= 0 && y + last.height <= area.height
        }
        verify(!shown(), "the 13th effect starts below the fold")
        item("lampEffect10").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Tab)
        compare(focused(), last)
        verify(shown(), "scrolled into sight")
        last.forceActiveFocus(Qt.TabFocusReason)
        item("lampEffect0").forceActiveFocus(Qt.TabFocusReason)
        compare(area.contentY, 0, "and back up for the first")
    }

    // Arrows move between the enabled tabs, wrapping; Ctrl+Tab and Ctrl+Shift+Tab do so from
    // inside a page. Each runs the tab's actions as a click does.
    function test_tab_bar_keys() {
        const opening = fullSize ? 1 : 0
        const tab = item(tabNames[opening])
        tab.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Left)
        compare(focused(), item("tabOther"), "Left wraps round to the last tab")
        verify(item("tabOther").checked)
        compare(window.currentFun, MyFun.Fun.OtherConfig)
        keyClick(Qt.Key_Right)
        compare(focused(), tab, fullSize ? "Right skips the disabled lighting tab" : "Right wraps to the first tab")
        verify(focusFrame(tab).visible)

        item("btnSetTravel").forceActiveFocus(Qt.TabFocusReason)
        if (!fullSize)
            compare(window.currentFun, MyFun.Fun.BacklitConfig)
        TestBoard.clear()
        keyClick(Qt.Key_Tab, Qt.ControlModifier)
        const next = item(tabNames[opening + 1])
        compare(focused(), next)
        verify(next.checked)
        compare(window.currentFun, fullSize ? MyFun.Fun.AdvancedConfig : MyFun.Fun.TouchConfig)
        verify(TestBoard.frames().some(f => f.startsWith("67")), "the tab read the travels")
        // As X11 sends Ctrl+Shift+Tab: Backtab with both modifiers.
        keyClick(Qt.Key_Backtab, Qt.ControlModifier | Qt.ShiftModifier)
        compare(focused(), tab)
        verify(tab.checked)
    }

    function test_key_cursor_data() {
        const rows = fullSize ? [
            { tag: "Esc down", from: "ESC", keys: [Qt.Key_Down], to: "TILDE" },
            { tag: "F12 down to the wide Backspace", from: "F12", keys: [Qt.Key_Down], to: "BSP" },
            { tag: "keypad plus down", from: "KPLUS", keys: [Qt.Key_Down], to: "K6" },
            { tag: "stops at the row's end", from: "K6", keys: [Qt.Key_Right], to: "K6" },
            { tag: "stops at the top", from: "F1", keys: [Qt.Key_Up, Qt.Key_Left], to: "ESC" },
            { tag: "Home and End", from: "G", keys: [Qt.Key_End, Qt.Key_Up, Qt.Key_Home], to: "TAB" },
        ] : [
            { tag: "Esc down", from: "ESC", keys: [Qt.Key_Down], to: "TAB" },
            { tag: "Backspace right to Ins", from: "BSP", keys: [Qt.Key_Right], to: "INS" },
            { tag: "Ins down to Del, on to PgUp", from: "INS", keys: [Qt.Key_Down, Qt.Key_Down], to: "PGUP" },
            { tag: "space up", from: "SPACE", keys: [Qt.Key_Up], to: "B" },
            { tag: "stops at the bottom right", from: "RIGHT", keys: [Qt.Key_Right, Qt.Key_Down], to: "RIGHT" },
            { tag: "End of row 2 is Del", from: "Q", keys: [Qt.Key_End], to: "DEL" },
        ]
        return rows
    }

    // The key view is one stop; its arrows follow the layout's rows.
    function test_key_cursor(data) {
        const v = view()
        v.forceActiveFocus(Qt.TabFocusReason)
        v.cursorIndex = keyIndex(data.from)
        for (const key of data.keys)
            keyClick(key)
        compare(buttons[v.cursorIndex].keyName, data.to)
        verify(focusFrame(v).visible)
        compare(focused(), v, "the focus stays on the key view")
    }

    // Keyboard only: the performance tab, two keys chosen with the cursor and Space at two
    // travels, the set button, the dialog taking the focus and giving it back on Escape.
    function test_set_travel_by_keyboard() {
        const tab = item("tabPerformance")
        tab.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        compare(window.currentFun, MyFun.Fun.TouchConfig)
        const v = view()
        // Shift+Tab from the tab bar: the key view is the stop before it.
        keyClick(Qt.Key_Backtab)
        compare(focused(), v)
        v.cursorIndex = keyIndex("ESC")
        // Down to the row of Caps Lock (past the function keys on the full-size board).
        for (let i = 0; i < (fullSize ? 3 : 2); ++i)
            keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Right)
        compare(buttons[v.cursorIndex].keyName, "A")
        const a = v.cursorIndex
        keyClick(Qt.Key_Space)
        verify(buttons[a].isSelected && buttons[a].isCurrentSelect)
        compare(buttons[a].touchValue, "2.00")
        compare(v.Accessible.name, "A, 已选中, 2.00 mm")

        item("touchSlider").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        compare(currentTouchValueOf(), 1.8)
        v.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Right)
        const s = v.cursorIndex
        keyClick(Qt.Key_Return)
        compare(buttons[s].touchValue, "1.80")
        verify(!buttons[a].isCurrentSelect)

        const setButton = item("btnSetTravel")
        setButton.forceActiveFocus(Qt.TabFocusReason)
        TestBoard.clear()
        keyClick(Qt.Key_Space)
        const d = dialog()
        tryCompare(d, "opened", true)
        compare(message(), "设置成功")
        compare(focused(), findChild(d.footer, "myDialogOk"), "the dialog's OK has the focus")
        compare(TestBoard.frames(), [modeFrame(1, [a, s]), travelFrame({ [a]: 2.0, [s]: 1.8 })])
        keyClick(Qt.Key_Escape)
        tryCompare(d, "visible", false)
        compare(focused(), setButton, "the focus is back where it was")
        verify(focusFrame(setButton).visible)
    }

    // The code fields are one stop: the arrows choose the field, Tab goes on to the chips, and
    // a chip chosen with Space fills the field left last.
    function test_code_field_from_chips() {
        mouseClick(item("tabAdvanced"))
        const third = item("keycode3a")
        item("keycode1a").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(focused(), third)
        keyClick(Qt.Key_Tab)
        compare(focused(), item("chip:A"))
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Space)
        compare(third.content, "B")
        compare(item("keycode1a").content, "")
    }

    function currentTouchValueOf() {
        return page.currentTouchValue
    }

    // The arrows step, the page keys move a tenth of the range, both the way they point.
    function test_slider_keys() {
        mouseClick(item("tabPerformance"))
        const travel = item("touchSlider")
        travel.forceActiveFocus(Qt.TabFocusReason)
        const top = travel.visualPosition
        keyClick(Qt.Key_Up)
        compare(travel.currentValue, 1.9)
        verify(travel.visualPosition < top, "Up moves the handle up")
        keyClick(Qt.Key_PageDown)
        compare(travel.currentValue, fullSize ? 2.3 : 2.2)
        keyClick(Qt.Key_PageUp)
        keyClick(Qt.Key_Down)
        compare(travel.currentValue, 2.0)

        mouseClick(item("ckbRt"))
        const press = item("rtDownDeepSlider")
        press.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Left)
        compare(press.value.toFixed(2), "0.99")
        keyClick(Qt.Key_PageDown)
        compare(press.value.toFixed(2), fullSize ? "0.90" : "0.89")
    }

    // Return opens the value for typing and takes what was typed; Escape keeps the old value.
    function test_typed_value_keys() {
        mouseClick(item("tabPerformance"))
        const shown = findChild(item("travelValue"), "valueText")
        const field = findChild(item("travelValue"), "valueField")
        shown.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        verify(field.visible && field.activeFocus)
        field.selectAll()
        keyClick("1"); keyClick("."); keyClick("5")
        keyClick(Qt.Key_Return)
        compare(page.currentTouchValue, 1.5)
        compare(focused(), shown, "back on the value after Return")
        keyClick(Qt.Key_Space)
        verify(field.activeFocus)
        field.selectAll()
        keyClick("3")
        keyClick(Qt.Key_Escape)
        verify(!field.visible)
        compare(page.currentTouchValue, 1.5)
        compare(focused(), shown)
    }
}
