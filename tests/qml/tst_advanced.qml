// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The multi-code editor in the real window: fields picked by click, chips, "新建" and "下载"
// against the real Keyboard and the simulated board, and what the board got.
TestCase {
    id: testCase
    name: "AdvancedConfig"

    property var window
    property var page
    property var editor
    property var dialog
    property var buttons
    property var fields

    // Keys by scan code, and their positions in the attached board's list.
    readonly property int scanEsc: 0x29
    readonly property int scanA: 0x04
    readonly property int scanB: 0x05
    property int keyEsc
    property int keyA
    property int keyB

    function positionOf(scanCode) {
        const keys = Keyboard.usKeyList
        for (let i = 0; i < keys.length; ++i)
            if (keys[i].scanCode === scanCode)
                return i
        fail("no key with scan code " + scanCode)
    }

    function initTestCase() {
        const component = Qt.createComponent("qrc:/App.qml")
        window = component.createObject(null)
        verify(window, component.errorString())
        page = findChild(window.contentItem, "mainPage")
        verify(page)
        const area = findChild(page, "rightFunction")
        tryVerify(() => area.pagesBuilt, 5000, "every page of the function area built")
        editor = findChild(page, "advancedConfig")
        verify(editor, "the editor sits in the advanced page")
        dialog = findChild(page, "myDialog")
        verify(dialog, "the function area's message dialog")
        buttons = page.keyButtonList
        keyEsc = positionOf(scanEsc)
        keyA = positionOf(scanA)
        keyB = positionOf(scanB)
        fields = []
        for (let k = 1; k <= 6; ++k)
            fields.push(findChild(editor, "keycode" + k + "a"))
        waitForRendering(page)
    }

    function cleanupTestCase() {
        window.destroy()
    }

    // Every case starts on a board without multi-code keys, as a user who has just chosen the
    // advanced tab.
    function init() {
        if (dialog.opened)
            dialog.close()
        tryCompare(dialog, "visible", false)
        const st = TestBoard.state()
        st.current.keyModes = st.current.keyModes.map(() => 1)
        st.current.multiCodes = {}
        verify(TestBoard.setState(st))
        for (const f of fields)
            f.content = ""
        clickItem(findChild(page, "tabAdvanced"))
        compare(window.currentFun, MyFun.Fun.AdvancedConfig)
        TestBoard.clear()
    }

    function clickItem(item) {
        verify(item)
        mouseClick(item)
        TestBoard.settle()
    }

    function clickKey(index) {
        const b = buttons[index]
        mouseClick(b, b.keyX + b.keyW / 2, b.keyY + b.keyH / 2)
        TestBoard.settle()
    }

    // The chip list scrolls; bring the chip into view before clicking it.
    function clickChip(label) {
        const chip = findChild(editor, "chip:" + label)
        verify(chip, "chip " + label)
        const area = findChild(editor, "chipArea")
        const pos = chip.mapToItem(area.contentItem, 0, 0)
        area.contentY = Math.max(-area.topMargin, Math.min(pos.y - 10, area.contentHeight - area.height))
        mouseClick(chip)
        TestBoard.settle()
    }

    function contents() {
        return fields.map(f => f.content)
    }

    function hex(n) {
        return (n < 16 ? "0" : "") + n.toString(16)
    }

    // The expected 0x58 frame: codes by slot, "" for an empty slot; slot 7 is always the
    // filled slot of code 0 the editor's binding leaves it.
    function bindingFrame(scanCode, codes) {
        const depths = ["00 32", "00 64", "00 96", "00 c8", "00 fa", "01 2c"]
        const out = ["58", hex(scanCode)]
        for (let k = 0; k < 6; ++k)
            out.push(codes[k] === "" ? "00 00 00" : hex(codes[k]) + " " + depths[k])
        out.push("00 01 5e")
        return out.join(" ")
    }

    // The 0x56 frame of a download: mode 3 at the given positions, 0xFF elsewhere.
    function modeFrame(multiPositions) {
        const out = ["56"]
        for (let i = 0; i < buttons.length; ++i)
            out.push(multiPositions.indexOf(i) >= 0 ? "03" : "ff")
        return out.join(" ")
    }

    function test_a_and_space_in_slots_one_and_three() {
        clickKey(keyA)
        clickItem(fields[0])
        clickChip("A")
        clickItem(fields[2])
        clickChip("Space")
        compare(contents(), ["A", "", "Space", "", "", ""])

        const map = editor.downloadMap()
        compare(map, { aimKey: scanA,
                       key1: "A", key2: "0", key3: "Space", key4: "0", key5: "0", key6: "0",
                       key1Deep: "50", key2Deep: "100", key3Deep: "150",
                       key4Deep: "200", key5Deep: "250", key6Deep: "300" })

        TestBoard.clear()
        clickItem(findChild(editor, "btnDown"))
        const frames = TestBoard.frames()
        compare(frames[0], modeFrame([keyA]))
        compare(frames[1], bindingFrame(scanA, [0x04, "", 0x2C, "", "", ""]))
        compare(frames[2], "66", "then the modes are read back")
        compare(frames.length, 3)
        tryCompare(dialog, "visible", true)
        compare(dialog.content, "下载成功")
    }

    function test_new_then_download_leaves_empty_slots_in_mode_three() {
        TestBoard.setMultiCodes(scanB, [0x29, 0x04])
        clickKey(keyB)
        compare(contents(), ["Escape", "A", "", "", "", ""])
        clickItem(fields[3])
        clickItem(findChild(editor, "btnNew"))
        compare(contents(), ["", "", "", "", "", ""])
        verify(fields[0].isSelected, "the focus goes back to slot 1")
        verify(!fields[3].isSelected)

        TestBoard.clear()
        clickItem(findChild(editor, "btnDown"))
        const frames = TestBoard.frames()
        compare(frames[0], modeFrame([keyB]))
        compare(frames[1], bindingFrame(scanB, ["", "", "", "", "", ""]))
        const board = TestBoard.state().current
        compare(board.keyModes[keyB], 3)
        compare(board.multiCodes[String(scanB)], [0, 0, 0, 0, 0, 0, 0])
        tryCompare(dialog, "visible", true)
        compare(dialog.content, "下载成功")
        verify(buttons[keyB].isSelected, "the key is framed as a multi-code key")
    }

    function test_download_keeps_other_multi_code_keys() {
        TestBoard.setKeyMode(keyEsc, 3)
        clickItem(findChild(page, "tabAdvanced"))   // reads the modes again
        clickKey(keyA)
        TestBoard.clear()
        clickItem(findChild(editor, "btnDown"))
        compare(TestBoard.frames()[0], modeFrame([keyEsc, keyA]))
    }

    function test_download_before_any_key_asks_for_one() {
        clickItem(findChild(editor, "btnDown"))
        tryCompare(dialog, "visible", true)
        compare(dialog.content, "请先选择要设置的键")
        compare(TestBoard.frames(), [])
    }

    function test_failed_download_says_so() {
        clickKey(keyA)
        TestBoard.clear()
        TestBoard.failExchange(2)   // the binding frame
        clickItem(findChild(editor, "btnDown"))
        tryCompare(dialog, "visible", true)
        compare(dialog.content, "下载失败")
        compare(TestBoard.frames().length, 2, "no read-back after a failure")
    }

    function test_binding_shows_the_tables_names() {
        TestBoard.setMultiCodes(scanA, [0x29, 0, 0x4F, 0xE3])
        clickKey(keyA)
        compare(contents(), ["Escape", "", "→", "Win(Left)", "", ""])
    }

    // Every chip, by the code its name reaches the board as; six chips per download.
    readonly property var normalChips: [
        ["A", 0x04], ["B", 0x05], ["C", 0x06], ["D", 0x07], ["E", 0x08], ["F", 0x09],
        ["G", 0x0A], ["H", 0x0B], ["I", 0x0C], ["J", 0x0D], ["K", 0x0E], ["L", 0x0F],
        ["M", 0x10], ["N", 0x11], ["O", 0x12], ["P", 0x13], ["Q", 0x14], ["R", 0x15],
        ["S", 0x16], ["T", 0x17], ["U", 0x18], ["V", 0x19], ["W", 0x1A], ["X", 0x1B],
        ["Y", 0x1C], ["Z", 0x1D], ["1!", 0x1E], ["2@", 0x1F], ["3#", 0x20], ["4$", 0x21],
        ["5%", 0x22], ["6^", 0x23], ["7&", 0x24], ["8*", 0x25], ["9(", 0x26], ["0)", 0x27],
        ["-_", 0x2D], ["=+", 0x2E], ["[{", 0x2F], ["]}", 0x30], [";:", 0x33], ["'\"", 0x34],
        ["\\|", 0x31], [",<", 0x36], [".>", 0x37], ["/?", 0x38], ["`~", 0x35]]
    readonly property var specialChips: [
        ["F1", 0x3A], ["F2", 0x3B], ["F3", 0x3C], ["F4", 0x3D], ["F5", 0x3E], ["F6", 0x3F],
        ["F7", 0x40], ["F8", 0x41], ["F9", 0x42], ["F10", 0x43], ["F11", 0x44], ["F12", 0x45],
        ["Esc", 0x29], ["Backspace", 0x2A], ["Ins", 0x49], ["Del", 0x4C], ["PgUp", 0x4B],
        ["PgDn", 0x4E], ["Home", 0x4A], ["End", 0x4D], ["Tab", 0x2B], ["CapsLock", 0x39],
        ["Enter", 0x28], ["Space", 0x2C], ["←", 0x50], ["↑", 0x52], ["↓", 0x51], ["→", 0x4F],
        ["LShift", 0xE1], ["RShift", 0xE5], ["LCtrl", 0xE0], ["RCtrl", 0xE4], ["LAlt", 0xE2],
        ["RAlt", 0xE6], ["Win", 0xE3]]

    function test_every_chip_sends_its_code_data() {
        const all = normalChips.concat(specialChips)
        const rows = []
        for (let i = 0; i < all.length; i += 6)
            rows.push({ tag: all[i][0] + " to " + all[Math.min(i + 5, all.length - 1)][0],
                        chips: all.slice(i, i + 6) })
        return rows
    }

    function test_every_chip_sends_its_code(data) {
        clickKey(keyA)
        clickItem(findChild(editor, "btnNew"))   // the key's last binding was loaded
        const codes = ["", "", "", "", "", ""]
        for (let k = 0; k < data.chips.length; ++k) {
            clickItem(fields[k])
            clickChip(data.chips[k][0])
            codes[k] = data.chips[k][1]
        }
        TestBoard.clear()
        clickItem(findChild(editor, "btnDown"))
        compare(TestBoard.frames()[1], bindingFrame(scanA, codes))
    }

    function test_chip_lists_hold_exactly_these_chips() {
        const labels = list => list.map(c => c[0])
        const shown = flow => {
            const out = []
            for (let i = 0; i < flow.children.length; ++i)
                if (flow.children[i].content !== undefined)
                    out.push(flow.children[i].content)
            return out
        }
        const flowOf = label => findChild(editor, "chip:" + label).parent
        compare(shown(flowOf("A")), labels(normalChips))
        compare(shown(flowOf("F1")), labels(specialChips))
    }

    function test_chip_with_no_field_selected_does_nothing() {
        fields[1].content = "B"
        // Downloading moves the focus to the button, so no field is selected afterwards.
        clickItem(findChild(editor, "btnDown"))
        dialog.close()
        tryCompare(dialog, "visible", false)
        verify(fields.every(f => !f.isSelected))
        clickChip("Tab")
        compare(contents(), ["", "B", "", "", "", ""])
    }

    function test_second_chip_replaces_and_typing_does_nothing() {
        clickItem(fields[4])
        clickChip("F5")
        clickChip("F6")
        compare(contents(), ["", "", "", "", "F6", ""])
        keyClick(Qt.Key_X)
        keyClick(Qt.Key_Backspace)
        compare(contents(), ["", "", "", "", "F6", ""], "a field cannot be typed into")
    }

    function test_tab_choice_selects_slot_one() {
        clickItem(fields[5])
        verify(fields[5].isSelected)
        clickItem(findChild(page, "tabPerformance"))
        clickItem(findChild(page, "tabAdvanced"))
        verify(fields[0].isSelected)
        verify(fields.slice(1).every(f => !f.isSelected))
    }
}
