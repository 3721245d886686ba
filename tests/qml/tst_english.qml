// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The window in English (run with the English translation loaded): texts and messages
// translated, the configuration summary built from translated pieces, and the word for an empty
// profile block kept as written in the store, so that backups and the Chinese window read it.
FunctionTestCase {
    name: "English"

    property var freshState

    function initTestCase() {
        freshState = TestBoard.state()
        openWindow()
    }

    function cleanupTestCase() {
        closeWindow()
    }

    function init() {
        closeDialog()
        TestBoard.setState(freshState)
        TestBoard.clear()
    }

    function block(name) {
        return findChild(item(name), "shownText")
    }

    function openFavourites() {
        click("tabFavourites")
        compare(window.currentFun, MyFun.Fun.FavouriteConfig)
        // Laid out before anything in it is clicked.
        waitForRendering(window.contentItem)
    }

    function test_tabs_and_messages() {
        compare(["tabLighting", "tabPerformance", "tabAdvanced", "tabFavourites", "tabOther"].map(t => item(t).text),
                ["Lighting", "Performance", "Advanced", "Profiles", "Other settings"])
        click("tabPerformance")
        click("btnSetTravel")
        compare(message(), "Select the keys to set first")
    }

    // Units and names spaced as English writes them; the file dialogs' filters in English.
    function test_units_and_names_spaced() {
        compare(findChild(page, "deviceName").text, TestBoard.model() + " (USB)")
        click("tabPerformance")
        compare(findChild(item("travelValue"), "valueText").text, "2.00 mm")
        compare(item("fileDialog").nameFilters, ["Firmware files (*.bin)"])
        tryVerify(() => findChild(page, "restoreDialog") !== null, 5000, "the device column's dialogs")
        compare(findChild(page, "restoreDialog").nameFilters, ["Backup files (*.json)"])
    }

    // The brightness in the steps the board has, not as a share: 66 % is no setting of it.
    function test_brightness_in_steps() {
        click("tabLighting")
        const slider = item("brightnessSlider")
        compare(item("brightnessLabel").text, "3 / 6")
        for (const v of [0, 4, 6]) {
            slider.value = v
            compare(item("brightnessLabel").text, v + " / 6")
        }
        slider.value = 3
    }

    // Esc, 1 and 2 at 1.50, the rest at 2.00; A sends B at 0.5 mm and C at 1.5 mm.
    function test_summary_in_english() {
        const a = Keyboard.usKeyList.findIndex(k => k.scanCode === Keyboard.KEY_A)
        const state = JSON.parse(JSON.stringify(freshState))
        state.current.travels[0] = state.current.travels[1] = state.current.travels[2] = 150
        state.current.keyModes[a] = 3
        TestBoard.setState(state)
        TestBoard.setMultiCodes(Keyboard.KEY_A, [Keyboard.KEY_B, 0, Keyboard.KEY_C])
        openFavourites()
        const perform = item("txtFavouritePerformance1").text
        verify(perform.startsWith("<b>1.50 mm: </b>Esc · 1 · 2<br/><b>2.00 mm: </b>"), perform)
        compare(item("txtFavouriteAdv1").text, "<b>A: </b>0.5 mm (B) 1.5 mm (C) <br/>")
    }

    function test_not_set_is_stored_as_written_and_shown_in_english() {
        openFavourites()
        compare(item("txtFavouriteAdv1").text, "未设定")
        compare(block("txtFavouriteAdv1").getText(0, 100), "Not set")
        click("btnSave3")
        const stored = Keyboard.getUserFavourite(3)
        compare(stored.adv, "未设定")
        verify(stored.perform.startsWith("<b>2.00 mm: </b>Esc · 1 · 2 · "), stored.perform)
        compare(block("txtFavouriteAdv3").getText(0, 100), "Not set")
        compare(item("txtFavouriteAdv3").Accessible.name, "Not set")
    }

    // Lines break only after a separator, never inside a name such as "Caps Lock".
    function test_summary_wraps_between_key_names() {
        openFavourites()
        const shown = block("txtFavouritePerformance1")
        const plain = shown.getText(0, shown.length)
        verify(plain.indexOf("Caps\u00a0Lock") >= 0, plain)
        let breaks = 0
        for (let p = 1; p < plain.length; ++p) {
            if (shown.positionToRectangle(p).y <= shown.positionToRectangle(p - 1).y)
                continue
            ++breaks
            verify("\u200b\u2028\n".indexOf(plain[p - 1]) >= 0,
                   "a line starts inside " + JSON.stringify(plain.slice(p - 8, p + 8)))
        }
        verify(breaks > 2, breaks + " line breaks")
    }
}
