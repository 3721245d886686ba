// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The lighting panel after the commands that change the board's lighting behind its back: a
// profile applied, the factory settings, a restore from a file. It shows what the host record
// then holds (what the board holds), and sends nothing for it.
FunctionTestCase {
    name: "LightingRecord"

    property var freshState
    property var panel
    readonly property string backupUrl: TestBoard.fileUrl("lighting-backup.json")
    // What a start without a record shows.
    readonly property var startShown: ["没有效果", "#00FF80", "50%", "50%"]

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
    }

    // A new main page, as a start would make it, over a board whose lighting this computer
    // set and recorded: lighting as the record's (colour "r,g,b", brightness 0-6, speed 0-2).
    function startWith(lighting) {
        const state = JSON.parse(JSON.stringify(freshState))
        state.current.effect = lighting.effect
        state.current.colour = lighting.colour.split(",").map(Number)
        state.current.brightness = 0x30 + lighting.brightness
        state.current.speed = [0x21, 0x22, 0x24][lighting.speed]
        verify(TestBoard.setState(state))
        verify(TestBoard.setRecordedLighting(lighting))
        reloadMainPage()
        panel = area.myBacklit
        verify(panel, "the lighting panel")
        TestBoard.clear()
    }

    // The effect checked, the swatch, the brightness and the speed, as the panel shows them.
    function shown() {
        TestBoard.settle()
        const checked = panel.lampEffectButtonList.filter(b => b.checked).map(b => b.text)
        return [checked.join(","), findChild(panel, "colorSwatchText").text,
                findChild(panel, "brightnessLabel").text, findChild(panel, "speedLabel").text]
    }

    function lightFrames() {
        return TestBoard.frames().filter(f => f.startsWith("61 ") || f.startsWith("62 "))
    }

    function clickEffect(text) {
        const b = panel.lampEffectButtonList.find(button => button.text === text)
        verify(b, "no effect " + text)
        const flick = findChild(panel, "effectArea")
        const pos = b.mapToItem(flick.contentItem, 0, 0)
        flick.contentY = Math.max(0, Math.min(pos.y - 10, flick.contentHeight - flick.height))
        mouseClick(b)
        TestBoard.settle()
    }

    // A click at the top of the ring; the effect frame it sends with a colour-taking effect.
    function clickRingTop(effect) {
        const picker = findChild(panel, "colorPicker")
        mouseClick(picker, picker.width / 2, 40)
        TestBoard.settle()
        const hex = n => (n < 16 ? "0" : "") + n.toString(16)
        return ["62"].concat(picker.pickerColor.split(",").map(c => hex(Number(c))), [hex(effect)]).join(" ")
    }

    function menuItem(name) {
        let found = null
        tryVerify(() => (found = findChild(page, name)) !== null, 5000, "no item " + name)
        return found
    }

    function choose(button, dialogName, url) {
        mouseClick(menuItem(button))
        const d = menuItem(dialogName)
        tryCompare(d, "visible", true)
        d.currentFile = url
        d.accept()
        tryCompare(d, "visible", false)
    }

    function test_profile_apply_data() {
        return [
            { tag: "a slot saved with other lighting", slot: 2,
              shown: ["单色下雨", "#FF0000", "83%", "100%"],
              board: { effect: 0x29, colour: [255, 0, 0], brightness: 0x35, speed: 0x24 },
              ring: 0x29 },
            // The board's slot holds what this computer does not know: shown as a start without
            // a record shows it, not sent.
            { tag: "a slot never saved from here", slot: 3, shown: startShown, ring: 0 },
        ]
    }

    function test_profile_apply(data) {
        startWith({ effect: 0x29, colour: "255,0,0", brightness: 5, speed: 2 })
        click("tabFavourites")
        click("btnSave2")
        // Then other lighting, sent as the user sends it.
        click("tabLighting")
        clickEffect("全闪")
        const picked = clickRingTop(0x21)
        findChild(panel, "brightnessSlider").value = 1
        findChild(panel, "speedSlider").value = 0
        compare(lightFrames(), ["62 ff 00 00 21", picked, "61 00 31", "61 21 00"])
        compare(shown()[0], "全闪")

        click("tabFavourites")
        TestBoard.clear()
        click("btnApply" + data.slot)
        answer("applyConfirm")
        compare(TestBoard.frames(), ["65 0" + data.slot + " 12", "67", "66"])
        compare(shown(), data.shown)
        if (data.board) {
            const now = TestBoard.state().current
            compare([now.effect, now.colour, now.brightness, now.speed],
                    [data.board.effect, data.board.colour, data.board.brightness, data.board.speed])
        }
        // The effect shown is the active one, as after a click on it.
        click("tabLighting")
        TestBoard.clear()
        const frame = clickRingTop(data.ring)
        compare(TestBoard.frames(), data.ring ? [frame] : [])
    }

    // A real board's factory lighting is not known here: the panel shows what a first start shows,
    // sends nothing for it, and the record no longer claims a lighting; the next start is a
    // first start.
    function test_factory_restore_forgets_the_lighting() {
        startWith({ effect: 0x24, colour: "0,64,255", brightness: 6, speed: 0 })
        compare(shown(), ["彩虹", "#0040FF", "100%", "0%"])
        click("tabOther")
        TestBoard.clear()
        click("btnFactory")
        answer("factoryRestore")
        compare(message(), "恢复出厂设置完成")
        compare(TestBoard.frames(), ["65 01 13", "80 5a a5", "67", "66"])
        compare(shown(), startShown)
        compare(Keyboard.recordedLighting(), {})

        closeDialog()
        TestBoard.clear()
        reloadMainPage()
        panel = area.myBacklit
        compare(lightFrames(), ["61 00 33", "61 22 00"], "a start without a record, as the first")
        compare(shown(), startShown)
    }

    function test_restore_from_a_file_shows_the_files_lighting() {
        startWith({ effect: 0x22, colour: "255,0,0", brightness: 1, speed: 2 })
        choose("btnBackup", "backupDialog", backupUrl)
        verify(message().startsWith("配置已备份到 "), message())
        closeDialog()

        startWith({ effect: 0x20, colour: "0,64,255", brightness: 5, speed: 0 })
        // The key view previews the effect clicked.
        clickEffect("全亮")
        const keyView = findChild(page, "myRightKeyboard")
        compare(String(keyView.backgroundColor), "#0040ff")
        TestBoard.clear()
        choose("btnRestore", "restoreDialog", backupUrl)
        const confirm = menuItem("restoreConfirm")
        tryCompare(confirm, "visible", true)
        waitForRendering(confirm.contentItem)
        mouseClick(findChild(confirm.footer, "restoreConfirmOk"))
        tryCompare(confirm, "visible", false)
        verify(message().startsWith("恢复配置完成"), message())
        // The restore's own lighting frames, and none from the panel after it.
        compare(lightFrames(), ["62 ff 00 00 22", "61 00 31", "61 24 00"])
        compare(TestBoard.frames().slice(-2), ["67", "66"])
        compare(shown(), ["单色呼吸", "#FF0000", "17%", "100%"])
        // The preview of the click before is gone; the restored effect is the active one.
        compare(keyView.backgroundColor, Qt.rgba(0, 0, 0, 0))
        compare(keyView.isShowStaticImage, true)
        closeDialog()
        TestBoard.clear()
        const f = clickRingTop(0x22)
        compare(TestBoard.frames(), [f])
    }
}
