// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The favourites tab on the real window: the configuration summary rendered into slot 1's
// blocks, the four slot panels over the profile store, save and apply on the wire.
FunctionTestCase {
    name: "Favourites"

    property var freshState
    property var freshBlocks: []
    readonly property var slots: [1, 2, 3, 4]

    function initTestCase() {
        TestBoard.recordMessages()
        freshState = TestBoard.state()
        openWindow()
        // The program runs in an empty folder: no profile store yet.
        for (const n of slots)
            freshBlocks.push(perform(n), adv(n))
    }

    function cleanupTestCase() {
        closeWindow()
    }

    function init() {
        closeDialog()
        TestBoard.setState(freshState)
        TestBoard.clear()
    }

    function perform(n) { TestBoard.settle(); return item("txtFavouritePerformance" + n).text }
    function adv(n) { TestBoard.settle(); return item("txtFavouriteAdv" + n).text }

    // change(settings, state): edits a copy of the fresh board, the current settings first.
    function boardWith(change) {
        const state = JSON.parse(JSON.stringify(freshState))
        change(state.current, state)
        TestBoard.setState(state)
    }

    function openFavourites() {
        click("tabFavourites")
        compare(window.currentFun, MyFun.Fun.FavouriteConfig)
    }

    function legends(indices) {
        const keys = Keyboard.usKeyList
        return indices.map(i => keys[i].legend).join("，")
    }

    function test_fresh_installation_shows_not_set_everywhere() {
        compare(freshBlocks, ["未设定", "未设定", "未设定", "未设定", "未设定", "未设定", "未设定", "未设定"])
        for (const n of slots)
            compare(findChild(item("favourite" + n), "btnSave" + n).text, "保存")
    }

    // Esc, 1 and 2 at 1.50; every other key, Q among them, at 2.00; A sends B at 0.5 mm and C
    // at 1.5 mm.
    function test_summary_of_travels_and_a_multi_code_key() {
        const a = Keyboard.usKeyList.findIndex(k => k.scanCode === Keyboard.KEY_A)
        boardWith(s => {
            s.travels[0] = 150
            s.travels[1] = 150
            s.travels[2] = 150
            s.keyModes[a] = 3
        })
        TestBoard.setMultiCodes(Keyboard.KEY_A, [Keyboard.KEY_B, 0, Keyboard.KEY_C])
        TestBoard.clear()
        openFavourites()
        compare(legends([0, 1, 2]), "Esc，1，2")
        const rest = []
        for (let i = 3; i < keyCount; ++i)
            rest.push(i)
        compare(perform(1), "<b>1.50mm：</b>Esc，1，2<br/><b>2.00mm：</b>" + legends(rest) + "<br/>")
        compare(adv(1), "<b>A：</b>0.5mm（B）1.5mm（C）<br/>")
        const frames = TestBoard.frames()
        compare(frames.slice(0, 3), ["67", "66", "68 " + hex(Keyboard.KEY_A)],
                "travels read before the summary, which asks for the modes, then A's codes")
        const messages = TestBoard.messages()
        verify(messages.indexOf("Key: 1.50 Value: Esc，1，2") >= 0, messages)
        verify(messages.indexOf("Key: A Value: 0.5mm（B）1.5mm（C）") >= 0, messages)
    }

    function test_multi_code_key_with_a_digit_legend_lands_in_the_performance_block() {
        boardWith(s => { s.keyModes[1] = 3 })
        TestBoard.setMultiCodes(Keyboard.KEY_1, [Keyboard.KEY_B])
        openFavourites()
        verify(perform(1).indexOf("<b>1mm：</b>0.5mm（B）<br/>") >= 0, perform(1))
        compare(adv(1), "未设定")
    }

    function test_empty_key_list_renders_not_set_twice() {
        const keys = Keyboard.usKeyList
        Keyboard.usKeyList = []
        try {
            compare(Keyboard.usKeyList.length, 0)
            area.loadCurFavourite()
            compare(perform(1), "未设定")
            compare(adv(1), "未设定")
            compare(TestBoard.frames(), ["66"], "the key modes are still asked for")
        } finally {
            Keyboard.usKeyList = keys
        }
        compare(Keyboard.usKeyList.length, keyCount)
    }

    // Slot 1's summary of a fresh board breaks its lines only after a separator, never inside
    // a key name such as "Caps Lock"; the block's text stays the summary as rendered.
    function test_summary_wraps_between_key_names() {
        openFavourites()
        const block = item("txtFavouritePerformance1")
        verify(block.text.indexOf("Caps Lock") >= 0)
        const shown = findChild(block, "shownText")
        const plain = shown.getText(0, shown.length)
        let breaks = 0
        for (let p = 1; p < plain.length; ++p) {
            if (shown.positionToRectangle(p).y <= shown.positionToRectangle(p - 1).y)
                continue
            ++breaks
            verify("，）：\u200b\u2028\n".indexOf(plain[p - 1]) >= 0,
                   "a line starts inside " + JSON.stringify(plain.slice(p - 8, p + 8)))
        }
        verify(breaks > 2, breaks + " line breaks")
    }

    function test_save_stores_slot_1s_summary() {
        openFavourites()
        const shown = [perform(1), adv(1)]
        TestBoard.clear()
        click("btnSave3")
        compare(TestBoard.frames(), ["65 03 11"])
        const stored = Keyboard.getUserFavourite(3)
        compare([stored.perform, stored.adv], [shown[0].trim(), shown[1].trim()])
        compare([perform(3), adv(3)], [stored.perform, stored.adv], "slot 3's panel shows what it stored")
        const slot1 = Keyboard.getUserFavourite(1)
        compare([slot1.perform, slot1.adv], ["未设定", "未设定"], "slot 1's own description is untouched")
        compare(message(), "", "nothing is shown")
    }

    function test_save_trims_what_slot_1_shows() {
        openFavourites()
        item("txtFavouritePerformance1").text = "  <b>1.00mm：</b>Q<br/>\n"
        click("btnSave2")
        compare(Keyboard.getUserFavourite(2).perform, "<b>1.00mm：</b>Q<br/>")
        compare(perform(2), "<b>1.00mm：</b>Q<br/>")
    }

    function test_save_that_fails_keeps_the_old_description_data() {
        return [
            { tag: "board refuses the slot", fail: 1, store: true, text: "设置失败" },
            { tag: "store cannot be written", fail: 0, store: false, text: "无法写入档案说明文件 UserFavourite.ini" },
        ]
    }

    function test_save_that_fails_keeps_the_old_description(data) {
        verify(Keyboard.saveUserFavourite(2, "old perform", "old adv"))
        item("favourite2").load()
        openFavourites()
        TestBoard.clear()
        TestBoard.failExchange(data.fail)
        verify(TestBoard.setStoreWritable(data.store))
        try {
            click("btnSave2")
        } finally {
            verify(TestBoard.setStoreWritable(true))
        }
        compare(TestBoard.frames(), ["65 02 11"])
        compare(message(), data.text)
        compare([perform(2), adv(2)], ["old perform", "old adv"], "the panel")
        const stored = Keyboard.getUserFavourite(2)
        compare([stored.perform, stored.adv], ["old perform", "old adv"], "the store")
    }

    TextEdit {
        id: richReader
        visible: false
        textFormat: TextEdit.RichText
    }

    // What a rich-text block shows, line by line.
    function shown(rich) {
        richReader.text = rich
        return richReader.getText(0, richReader.length).split(/[\u2028\u2029\n]/).filter(l => l !== "")
    }

    // Key names and legends made of "<", ">" and "&" read as they were bound, in slot 1's
    // blocks and in the slot they are saved to; the debug lines keep the real characters.
    function test_summary_shows_names_that_look_like_markup() {
        const keys = Keyboard.usKeyList
        const a = keys.findIndex(k => k.scanCode === Keyboard.KEY_A)
        const q = keys.findIndex(k => k.scanCode === Keyboard.KEY_Q)
        boardWith(s => {
            s.keyModes[a] = 3
            s.travels[q] = 120
        })
        TestBoard.setMultiCodes(Keyboard.KEY_A, [Keyboard.KEY_COMMA, Keyboard.KEY_DOT, Keyboard.KEY_7])
        const legend = keys[q].legend
        keys[q].legend = "<Q&>"
        try {
            openFavourites()
            compare(adv(1), "<b>A：</b>0.5mm（,&lt;）1.0mm（.&gt;）1.5mm（7&amp;）<br/>")
            compare(shown(adv(1)), ["A：0.5mm（,<）1.0mm（.>）1.5mm（7&）"])
            compare(shown(perform(1))[0], "1.20mm：<Q&>")
            const messages = TestBoard.messages()
            verify(messages.indexOf("Key: A Value: 0.5mm（,<）1.0mm（.>）1.5mm（7&）") >= 0, messages)
            click("btnSave3")
            compare(shown(adv(3)), ["A：0.5mm（,<）1.0mm（.>）1.5mm（7&）"])
            compare(shown(perform(3))[0], "1.20mm：<Q&>")
        } finally {
            keys[q].legend = legend
        }
    }

    // Nothing from a read that failed: slot 1's blocks stay empty rather than list every key at
    // the travel it had before (or at 0.00), until the board answers again.
    function test_summary_not_filled_from_a_failed_read_data() {
        return [
            { tag: "travels", nth: 1, frames: ["67", "66"] },
            { tag: "key modes", nth: 2, frames: ["67", "66"] },
            { tag: "a binding", nth: 3, mode: 3, frames: ["67", "66", "68"] },
        ]
    }

    function test_summary_not_filled_from_a_failed_read(data) {
        if (data.mode)
            TestBoard.setKeyMode(16, data.mode)
        TestBoard.clear()
        TestBoard.failExchange(data.nth)
        openFavourites()
        compare(TestBoard.frames(), data.frames.map(f => f === "68" ? "68 " + scan(16) : f))
        compare([perform(1), adv(1)], ["", ""])
        openFavourites()
        verify(perform(1) !== "" && adv(1) !== "", "filled once the board answers")
    }

    function test_apply_switches_slot_and_reads_travels() {
        openFavourites()
        const summary = perform(1)
        boardWith((s, state) => { state.profiles[3].travels[4] = 120; state.profiles[3].keyModes[6] = 4 })
        TestBoard.clear()
        click("btnApply4")
        compare(TestBoard.frames(), ["65 04 12", "67", "66"])
        compare(buttons[4].touchValue, "1.20", "the key view shows slot 4's travels, read again")
        compare(Keyboard.usKeyList[6].keyMode, 4, "and its key modes")
        compare(perform(1), summary, "slot 1 keeps the summary from when the tab was opened")
    }

    // Applying asks only when this window sent a setting since the last save or apply.
    function test_apply_asks_after_a_change_from_this_window_data() {
        return [{ tag: "escape" }, { tag: "cancel" }]
    }

    function test_apply_asks_after_a_change_from_this_window(data) {
        openFavourites()
        click("btnApply2")
        closeDialog()
        click("tabPerformance")
        clickKey(5)
        click("btnSetTravel")
        closeDialog()
        openFavourites()
        TestBoard.clear()
        click("btnApply2")
        tryCompare(confirmation(), "opened", true)
        compare(question(), "应用自定义档案2会替换键盘上现在的设置，在本窗口中做的、还没有保存到档案的更改将丢失。")
        compare(["applyConfirm", "applyCancel"].map(n => findChild(confirmation().footer, n).text), ["应用", "取消"])
        dismiss(data.tag, "applyCancel")
        compare(TestBoard.frames(), [], "nothing sent")

        click("btnApply2")
        answer("applyConfirm")
        compare(TestBoard.frames(), ["65 02 12", "67", "66"])
        TestBoard.clear()
        click("btnApply3")
        compare(TestBoard.frames(), ["65 03 12", "67", "66"], "no change since: at once")
        verify(!confirmation().visible)
    }

    function test_save_clears_the_change() {
        openFavourites()
        page.noteSettingSent()
        click("btnSave2")
        TestBoard.clear()
        click("btnApply2")
        verify(!confirmation().visible)
        compare(TestBoard.frames(), ["65 02 12", "67", "66"])
    }

    function test_hover_border_takes_the_accent_colour() {
        openFavourites()
        const panel = item("favourite2")
        mouseMove(item("favourite1"), 20, 30)
        tryVerify(() => Qt.colorEqual(panel.border.color, "#999"), 1000, "grey before the pointer comes")
        compare(String(panel.border.color), "#999999")
        mouseMove(panel, panel.width / 2, 30)
        tryVerify(() => Qt.colorEqual(panel.border.color, MySkin.bgColor), 1000, "accent while hovered")
        mouseMove(item("favourite1"), 20, 30)
        tryVerify(() => Qt.colorEqual(panel.border.color, "#999"), 1000, "grey again when left")
        compare(panel.radius, 10)
    }
}
