// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The key view on the main page: what a real click on a key does in each function mode, the
// page-wide operations on the key buttons, and the lighting preview's layers.
TestCase {
    id: testCase
    name: "KeyView"

    property var window
    property var page
    property var keyView
    property var buttons
    readonly property bool fullSize: TestBoard.model() === "NR22A"

    Component {
        id: codeField
        MyBorderText {}
    }

    function initTestCase() {
        TestBoard.recordMessages()
        const component = Qt.createComponent("qrc:/App.qml")
        window = component.createObject(null)
        verify(window, component.errorString())
        page = findChild(window.contentItem, "mainPage")
        keyView = findChild(page, "myRightKeyboard")
        buttons = page.keyButtonList
        // The multi-code editor registers its six fields; stand in for it until it is there.
        for (let k = page.keycodes.length; k < 6; ++k)
            page.keycodes.push(codeField.createObject(page))
        waitForRendering(page)
    }

    function cleanupTestCase() {
        window.destroy()
    }

    function init() {
        // What the start read (the NR22A's travels) lands before the keys are reset.
        TestBoard.settle()
        window.currentFun = MyFun.Fun.BacklitConfig
        page.currentTouchValue = 2.0
        page.resetAllKey()
        const keys = Keyboard.usKeyList
        for (let i = 0; i < keys.length; ++i)
            keys[i].keyMode = 1
        TestBoard.clear()
    }

    function click(index) {
        const b = buttons[index]
        mouseClick(b, b.keyX + b.keyW / 2, b.keyY + b.keyH / 2)
        TestBoard.settle()
    }

    function frame(index) { return findChild(buttons[index], "frame") }
    function travel(index) { TestBoard.settle(); return findChild(buttons[index], "travel").text }

    // Index → "red" or "orange" for every framed key.
    function framed() {
        TestBoard.settle()
        const out = {}
        for (let i = 0; i < buttons.length; ++i) {
            const f = frame(i)
            if (f.visible)
                out[i] = String(f.border.color) === "#ff0000" ? "red" : "orange"
        }
        return out
    }

    function test_travel_mode_clicks() {
        window.currentFun = MyFun.Fun.TouchConfig
        click(1)
        compare(framed(), { 1: "red" })
        compare(travel(1), "2.00")
        click(2)
        compare(framed(), { 1: "orange", 2: "red" }, "the new key is current, the old one stays framed")
        page.currentTouchValue = 1.5
        click(3)
        compare(travel(3), "1.50")
        compare(travel(2), "2.00", "a key keeps the travel it was given")
        click(3)
        compare(framed(), { 1: "orange", 2: "orange" }, "clicking the red key hides its frame")
        compare(travel(3), "1.50", "but leaves its travel text")
        verify(buttons[3].isCurrentSelect, "it stays the current key, unframed")
        compare(TestBoard.frames(), [], "travel mode only selects")
    }

    function test_glow_follows_the_frame() {
        compare(buttons[6].glow, null, "no glow made before the key is first selected")
        buttons[6].selectKey(true)
        const glow = buttons[6].glow
        verify(glow && glow.visible)
        compare(String(glow.color), "#ffffe0")
        compare([glow.radius, glow.samples, glow.spread], [4, 8, 0.2])
        compare(glow.source, frame(6))
        buttons[6].selectKey(false)
        compare(glow.visible, false)
        buttons[6].selectKey(true)
        compare(buttons[6].glow, glow, "made once")
        verify(glow.visible)
    }

    function test_free_selection_data() {
        return [
            { tag: "lighting", fun: MyFun.Fun.BacklitConfig },
            { tag: "favourites", fun: MyFun.Fun.FavouriteConfig },
            { tag: "other settings", fun: MyFun.Fun.OtherConfig },
            { tag: "rapid trigger", fun: MyFun.Fun.RtConfig },
            { tag: "calibration", fun: MyFun.Fun.AdjustConfig },
        ]
    }

    function test_free_selection(data) {
        window.currentFun = data.fun
        click(0)
        click(10)
        click(30)
        compare(framed(), { 0: "orange", 10: "orange", 30: "orange" })
        click(10)
        compare(framed(), { 0: "orange", 30: "orange" })
        compare(travel(0), "")
        compare(travel(30), "")
        compare(TestBoard.frames(), [])
    }

    function test_multicode_mode_clicks() {
        const keys = Keyboard.usKeyList
        keys[5].keyMode = 3
        keys[20].keyMode = 3
        const target = 7
        TestBoard.setMultiCodes(keys[target].scanCode,
                                [Keyboard.KEY_A, 0, Keyboard.KEY_ESC, Keyboard.KEY_B, 0, Keyboard.KEY_C, Keyboard.KEY_D])
        for (let k = 0; k < 6; ++k)
            page.keycodes[k].content = "old"
        buttons[30].selectKey(true)
        buttons[40].isCurrentSelect = true
        window.currentFun = MyFun.Fun.AdvancedConfig
        click(target)
        compare(framed(), { 5: "orange", 7: "red", 20: "orange" },
                "one red frame, orange on every multi-code key, the rest cleared")
        verify(!buttons[40].isCurrentSelect)
        const hex = ("0" + keys[target].scanCode.toString(16)).slice(-2)
        compare(TestBoard.frames(), ["68 " + hex], "one query for the clicked key's codes")
        const shown = []
        for (let k = 0; k < 6; ++k)
            shown.push(page.keycodes[k].content)
        compare(shown, ["A", "", "Escape", "B", "", "C"], "NoEvent slots empty; the seventh has no field")
        // The toggle turned it off, the rule selects it again.
        click(target)
        compare(framed(), { 5: "orange", 7: "red", 20: "orange" })
        // A multi-code key clicked is current, the other one stays orange.
        click(20)
        compare(framed(), { 5: "orange", 20: "red" })
    }

    function test_reset_all_key_clears_every_frame_and_travel() {
        window.currentFun = MyFun.Fun.TouchConfig
        click(0)
        click(4)
        buttons[9].selectKey(true)
        buttons[12].touchValue = "0.00"
        page.resetAllKey()
        compare(framed(), {})
        for (let i = 0; i < buttons.length; ++i) {
            compare(travel(i), "", "key " + i)
            verify(!buttons[i].isCurrentSelect)
            verify(!buttons[i].isSelected)
        }
        compare(TestBoard.frames(), [], "nothing is sent")
    }

    function test_get_multi_code_key_frames_exactly_the_mode_3_keys() {
        TestBoard.setKeyMode(3, 3)
        TestBoard.setKeyMode(9, 3)
        buttons[9].isCurrentSelect = true
        buttons[9].selectKey(true)
        buttons[12].selectKey(true)
        page.getMultiCodeKey()
        compare(framed(), { 3: "orange", 9: "orange", 12: "orange" },
                "mode-3 keys framed, the red mark cleared, keys framed before left so")
        compare(TestBoard.frames()[0].slice(0, 2), "66", "the modes come from the board")
    }

    function test_get_touch_deep_value_shows_each_travel() {
        TestBoard.setTravel(0, 150)
        TestBoard.setTravel(buttons.length - 1, 35)
        page.getTouchDeepValue()
        compare(travel(0), "1.50")
        compare(travel(buttons.length - 1), "0.35")
    }

    function test_mode_badges_data() {
        return [
            { tag: "rapid trigger", mode: Protocol.KeyMode.RapidTrigger, letter: "快", word: "快速触发" },
            { tag: "multi-code", mode: Protocol.KeyMode.MultiCode, letter: "多", word: "磁轴高级键" },
            { tag: "plain travel", mode: Protocol.KeyMode.Travel, letter: "", word: "" },
            { tag: "anti-shake", mode: Protocol.KeyMode.Shake, letter: "", word: "" },
        ]
    }

    // What the board reports for a key's mode shows on the key and is read out with its name,
    // beside the selection frame and the travel text, which stay as they were.
    function test_mode_badges(data) {
        const index = 4
        const b = buttons[index]
        TestBoard.setKeyMode(index, data.mode)
        page.getMultiCodeKey()
        TestBoard.settle()
        compare(Keyboard.usKeyList[index].keyMode, data.mode, "the mode read from the board")
        TestBoard.setKeyMode(index, Protocol.KeyMode.Travel)
        b.touchValue = "2.00"
        b.selectKey(false)
        const badge = findChild(b, "modeBadge")
        if (data.letter === "") {
            verify(!badge || !badge.visible, "no badge on a key of plain travel")
            compare(b.spokenName, b.legend + ", 2.00 mm")
            return
        }
        verify(badge && badge.visible)
        compare(badge.text, data.letter)
        // On the hit area's bottom-right corner, no further out than the keycap reaches.
        const right = b.keyX + b.keyW, bottom = b.keyY + b.keyH
        verify(badge.x > b.keyX + b.keyW / 2 && badge.y > b.keyY + b.keyH / 2
               && badge.x + badge.width > right && badge.x + badge.width <= right + 3
               && badge.y + badge.height > bottom && badge.y + badge.height <= bottom + 3,
               "at the key's bottom-right corner: " + [badge.x, badge.y, badge.width, badge.height])
        compare(b.spokenName, b.legend + ", " + data.word + ", 2.00 mm")
        b.selectKey(true)
        compare(b.spokenName, b.legend + ", 已选中, " + data.word + ", 2.00 mm")
        compare(travel(index), "2.00", "the travel text stays")
        verify(frame(index).visible, "and the frame")

        // The other mode shows in another colour; back to plain travel the badge goes.
        const colour = String(badge.color)
        Keyboard.usKeyList[index].keyMode = data.mode === Protocol.KeyMode.RapidTrigger
                ? Protocol.KeyMode.MultiCode : Protocol.KeyMode.RapidTrigger
        verify(String(badge.color) !== colour, "rapid trigger and multi-code differ at a glance")
        verify(badge.text !== data.letter)
        Keyboard.usKeyList[index].keyMode = Protocol.KeyMode.Travel
        verify(!badge.visible)
        compare(b.spokenName, b.legend + ", 已选中, 2.00 mm")
    }

    function test_travel_text_zero_is_blank_data() {
        return [
            { tag: "0", value: "0", shown: "" },
            { tag: "0.00", value: "0.00", shown: "0.00" },
            { tag: "empty", value: "", shown: "" },
            { tag: "3.50", value: "3.50", shown: "3.50" },
        ]
    }

    function test_travel_text_zero_is_blank(data) {
        buttons[2].touchValue = data.value
        compare(travel(2), data.shown)
    }

    function test_preview_layers() {
        const view = keyView.boardView
        verify(!view.lightPreview || !view.lightPreview.visible, "the unlit board at first")
        keyView.isShowStaticImage = false
        keyView.backgroundColor = "#ff0000"
        const preview = view.lightPreview
        const wash = findChild(view, "wash")
        verify(preview.visible)
        verify(findChild(view, "veil").opacity > 0, "the keys darken while a light is chosen")
        compare(String(wash.color), "#ff0000")
        verify(wash.opacity > 0.5)
        if (!fullSize)
            compare(preview.maskSource, view.picture, "masked by the picture's keycaps, so the gaps stay as they are")
        if (!fullSize)
            compare(findChild(view, "staticPicture").visible, true)

        keyView.isTwinkleEffect = true
        tryCompare(wash, "opacity", 0, 1500, "blinking goes dark")
        tryVerify(function () { return wash.opacity > 0.5 }, 1500, "and lights again")
        keyView.isTwinkleEffect = false
        verify(wash.opacity > 0.5)

        keyView.isBreathEffect = true
        tryVerify(function () { return wash.opacity < 0.2 }, 3000, "breathing fades")
        keyView.isBreathEffect = false
        verify(wash.opacity > 0.5)

        const effect = findChild(view, "effectAnimation")
        const colour = findChild(view, "colourAnimation")
        keyView.effectImgPath = "qrc:/images/tx11a/random.gif"
        keyView.colorEffectImgPath = "qrc:/images/tx11a/cycle.gif"
        verify(effect.playing && colour.playing)
        compare(effect.width, view.width)
        compare(colour.x, 6)
        compare(colour.width, view.width - 12)
        compare(colour.height, view.height - 12)

        keyView.backgroundColor = "transparent"
        keyView.effectImgPath = ""
        keyView.colorEffectImgPath = ""
        keyView.isShowStaticImage = true
        compare(preview.visible, false)
    }
}
