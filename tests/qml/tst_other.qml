// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The other-settings tab on the real window: the version text, reset and factory restore with
// their messages, and the firmware update through the real flasher (RO_USB_FD beside this
// program), which refuses an image or identifier that is not the attached board's.
FunctionTestCase {
    name: "OtherSettings"

    property var freshState
    property string startVersion
    readonly property var pids: ({ TX11A: 0x0D68, TX11B: 0x0C68, PL33: 0x2201, NR22A: 0x0C08 })
    // The sample images the build makes in <build>/firmware; this program runs from <build>/bin.
    readonly property string firmwareDir: {
        const program = Qt.application.arguments[0]
        return program.substring(0, program.lastIndexOf("/bin/")) + "/firmware/"
    }
    readonly property string sampleVersion: "V1.0.4"

    function initTestCase() {
        TestBoard.recordMessages()
        freshState = TestBoard.state()
        openWindow()
        startVersion = version()
    }

    function cleanupTestCase() {
        closeWindow()
    }

    function init() {
        // An update's version read, still to come, would open its message in the next test.
        item("delayTimer").stop()
        closeDialog()
        TestBoard.setState(freshState)
        click("tabOther")
        TestBoard.clear()
    }

    function version() {
        return item("txtFirmwareVer").text
    }

    function boardVersion(text) {
        const state = JSON.parse(JSON.stringify(freshState))
        state.version = text
        TestBoard.setState(state)
    }

    function imageUrl(name) {
        return "file://" + firmwareDir + name
    }

    // Chooses a file in the update's file dialog as the user would, and accepts it; the
    // question that follows is left open.
    function chooseImage(name) {
        click("btnUpdate")
        const dialog = item("fileDialog")
        tryCompare(dialog, "visible", true)
        compare(dialog.title, "请选择要更新的固件文件")
        compare(dialog.nameFilters, ["固件文件 (*.bin)"])
        dialog.currentFile = imageUrl(name)
        TestBoard.clear()
        dialog.accept()
        tryCompare(dialog, "visible", false)
        tryCompare(confirmation(), "opened", true)
    }

    function update(name) {
        chooseImage(name)
        answer("updateConfirm")
    }

    // Before anything is written it names the board, its version and the file's; unanswered it
    // runs nothing.
    function test_update_asks_first_data() {
        const model = TestBoard.model()
        const other = model === "NR22A" ? "TX11A" : "NR22A"
        return [
            { tag: "escape", file: model + "-" + sampleVersion + ".bin", inFile: "文件：" + model + " 的固件 " + sampleVersion },
            { tag: "cancel, image for another board", file: other + "-" + sampleVersion + ".bin", inFile: "文件：" + other + " 的固件 " + sampleVersion },
            { tag: "cancel, damaged image", file: "corrupt.bin", inFile: "文件：无法读取其型号和版本" },
        ]
    }

    function test_update_asks_first(data) {
        chooseImage(data.file)
        compare(question(), "键盘：" + TestBoard.model() + "，现在的版本 " + version() + "\n" + data.inFile + "\n更新期间请勿拔出键盘。")
        compare(["updateConfirm", "updateCancel"].map(n => findChild(confirmation().footer, n).text), ["更新", "取消"])
        // The file dialog is a window of its own; the window manager would give the focus back.
        window.requestActivate()
        tryVerify(() => window.activeFocusItem === findChild(confirmation().footer, "updateConfirm"), 2000,
                  "the window active again, the focus on the first answer")
        dismiss(data.tag === "escape" ? "escape" : "cancel", "updateCancel")
        compare(TestBoard.lines().filter(l => !l.startsWith("find -> ")), [])
        verify(TestBoard.messages().indexOf("flag: true") < 0 && TestBoard.messages().indexOf("flag: false") < 0,
               "the flasher did not run")
        compare(message(), "")
    }

    function test_version_read_at_creation_and_on_refresh() {
        compare(startVersion, freshState.version)
        const shown = version()
        boardVersion("V9.9.9")
        click("tabOther")
        compare(version(), shown, "opening the tab does not read it again")
        click("btnRefreshVersion")
        compare(version(), "V9.9.9")
        compare(TestBoard.lines().filter(l => l.startsWith("version")), ["version -> V9.9.9"])
        boardVersion(freshState.version)
        click("btnRefreshVersion")
    }

    function test_reset_data() {
        return [
            { tag: "answered", fail: 0, text: "复位设置完成" },
            { tag: "failed", fail: 1, text: "复位设置错误" },
        ]
    }

    function test_reset(data) {
        TestBoard.failExchange(data.fail)
        click("btnReset")
        compare(TestBoard.frames(), ["55"])
        compare(message(), data.text)
    }

    function storeFourSlots() {
        for (let n = 1; n <= 4; ++n)
            Keyboard.saveUserFavourite(n, "<b>perform " + n + "</b>", "adv " + n)
    }

    readonly property string factoryQuestion: "恢复出厂设置会清除键盘上的全部设置和 4 个档案。先备份？"

    function factoryRestore() {
        click("btnFactory")
        answer("factoryRestore")
    }

    function test_factory_restore_asks_first() {
        click("btnFactory")
        const d = confirmation()
        tryCompare(d, "opened", true)
        compare(question(), factoryQuestion)
        compare(d.title, factoryQuestion, "its accessible name")
        const answers = ["factoryBackup", "factoryRestore", "factoryCancel"].map(n => findChild(d.footer, n))
        compare(answers.map(b => b.text), ["备份", "恢复", "取消"])
        verify(answers[0].activeFocus && answers[0].visualFocus, "the first answer has the focus, framed")
        compare(TestBoard.frames(), [], "nothing sent while it asks")
        keyClick(Qt.Key_Escape)
    }

    function test_factory_restore_left_unanswered_sends_nothing_data() {
        return [{ tag: "escape" }, { tag: "cancel" }]
    }

    function test_factory_restore_left_unanswered_sends_nothing(data) {
        storeFourSlots()
        click("btnFactory")
        dismiss(data.tag, "factoryCancel")
        compare(TestBoard.frames(), [])
        compare(message(), "")
        compare(Keyboard.getUserFavourite(1).perform, "<b>perform 1</b>")
    }

    // 备份 is the window's own backup; afterwards it asks again, with the backup's outcome, or
    // as before when no file was chosen.
    function test_factory_restore_backs_up_first_data() {
        return [{ tag: "backed up", file: "before-restore.json" }, { tag: "no file chosen", file: "" }]
    }

    function test_factory_restore_backs_up_first(data) {
        click("btnFactory")
        answer("factoryBackup")
        const backup = findChild(page, "backupDialog")
        tryCompare(backup, "visible", true)
        if (data.file !== "") {
            backup.currentFile = TestBoard.fileUrl(data.file)
            backup.accept()
        } else {
            backup.reject()
        }
        // The file dialog is a window of its own; the window manager would give the focus back.
        window.requestActivate()
        tryVerify(() => window.active, 2000, "the window active again")
        tryCompare(confirmation(), "opened", true)
        if (data.file !== "")
            compare(question(), "配置已备份到 " + TestBoard.fileUrl(data.file).replace("file://", "") + "\n\n" + factoryQuestion)
        else
            compare(question(), factoryQuestion)
        verify(TestBoard.frames().every(f => f !== "55" && !f.startsWith("80") && !f.startsWith("65")), "the backup only reads")
        TestBoard.clear()
        answer("factoryRestore")
        compare(TestBoard.frames(), ["65 01 13", "80 5a a5", "67", "66"])
        compare(message(), "恢复出厂设置完成")
    }

    function test_factory_restore_empties_only_slot_1() {
        storeFourSlots()
        factoryRestore()
        compare(TestBoard.frames(), ["65 01 13", "80 5a a5", "67", "66"])
        compare(message(), "恢复出厂设置完成")
        const slot1 = Keyboard.getUserFavourite(1)
        compare([slot1.perform, slot1.adv], ["未设定", "未设定"])
        for (let n = 2; n <= 4; ++n) {
            const kept = Keyboard.getUserFavourite(n)
            compare([kept.perform, kept.adv], ["<b>perform " + n + "</b>", "adv " + n])
        }
    }

    // The board is restored, but slot 1's description cannot be emptied: the dialog says both.
    // Afterwards the key view shows what the board holds: travels and modes read again.
    function test_factory_restore_reads_the_keys_again() {
        TestBoard.setTravel(5, 150)
        TestBoard.setKeyMode(5, 4)
        click("tabOther")
        compare(buttons[5].touchValue, "1.50")
        TestBoard.clear()
        factoryRestore()
        compare(TestBoard.frames(), ["65 01 13", "80 5a a5", "67", "66"])
        const restored = TestBoard.state().current
        verify(restored.keyModes[5] !== 4 && restored.travels[5] !== 150, "the restore changed key 5")
        compare(buttons[5].touchValue, (restored.travels[5] / 100).toFixed(2))
        compare(Keyboard.usKeyList[5].keyMode, restored.keyModes[5])
    }

    function test_factory_restore_with_a_store_that_cannot_be_written() {
        storeFourSlots()
        verify(TestBoard.setStoreWritable(false))
        try {
            factoryRestore()
        } finally {
            verify(TestBoard.setStoreWritable(true))
        }
        compare(TestBoard.frames(), ["65 01 13", "80 5a a5", "67", "66"])
        compare(message(), "恢复出厂设置完成\n无法写入档案说明文件 UserFavourite.ini")
        for (let n = 1; n <= 4; ++n)
            compare(Keyboard.getUserFavourite(n).perform, "<b>perform " + n + "</b>")
    }

    function test_failed_factory_restore_leaves_the_store() {
        storeFourSlots()
        TestBoard.failExchange(2)
        factoryRestore()
        compare(message(), "恢复出厂设置错误")
        compare(Keyboard.getUserFavourite(1).perform, "<b>perform 1</b>")
    }

    // The attached board's identifier reaches the flasher, which flashes only an image made
    // for that identifier; 5 s later the tab reads the version again.
    function test_update_aims_at_the_attached_board() {
        const model = TestBoard.model()
        const before = version()
        // The flasher writes a board of its own (ORVANTA_BOARD_STATE); the attached board
        // here takes the new version the same way, so the refresh has something to show.
        boardVersion(sampleVersion)
        update(model + "-" + sampleVersion + ".bin")
        verify(TestBoard.messages().indexOf("flag: true") >= 0, TestBoard.messages())
        compare(TestBoard.lines()[0], "find -> " + pids[model] + " " + model,
                "the identifier is that of the board found at the moment of the update")
        const delayTimer = item("delayTimer")
        verify(delayTimer.running)
        compare([delayTimer.interval, delayTimer.repeat], [5000, false])
        compare(version(), before, "not at once")
        compare(message(), "", "the outcome waits for the board to be back")
        tryVerify(() => version() === sampleVersion, 8000, "the version read again after the delay")
        compare(message(), "固件更新成功\n现在的版本：" + sampleVersion, "the outcome names the version now")
    }

    function test_failed_updates_change_nothing_data() {
        const other = TestBoard.model() === "NR22A" ? "TX11A" : "NR22A"
        const pid = pids[TestBoard.model()].toString(16)
        // The flasher's reasons, in the window's language.
        return [
            { tag: "image for another board", file: other + "-" + sampleVersion + ".bin",
              reason: "固件适用于产品 0x" + pids[other].toString(16).padStart(4, "0") + "，不是 0x" + pid.padStart(4, "0") },
            { tag: "damaged image", file: "corrupt.bin", reason: "固件内容已损坏：CRC-32 为 0x" },
            { tag: "missing file", file: "no-such-image.bin", reason: "找不到固件文件" },
        ]
    }

    // The dialog says why, in the flasher's words. The file goes straight to the page's update:
    // the file dialog shown again soon after an accepted file may keep that file instead.
    function updateWith(name) {
        TestBoard.clear()
        item("otherPage").updateFirmware(imageUrl(name))
    }

    function test_failed_updates_change_nothing(data) {
        const before = version()
        updateWith(data.file)
        verify(TestBoard.messages().indexOf("flag: false") >= 0, TestBoard.messages())
        verify(!item("delayTimer").running)
        compare(version(), before)
        verify(message().startsWith("固件更新失败：" + data.reason), message())
    }

    // The page reads Keyboard.pid for the update while the board is away (here the flasher
    // flashes a board of its own); once the board is back, commands reach it again. With the
    // cable watched, the board away during the update is not taken for a disconnection: it is
    // back by the time the update and its outcome are over.
    function test_update_while_the_board_is_away_keeps_it() {
        const model = TestBoard.model()
        TestBoard.watchesCable = true
        TestBoard.setPlugged(false)
        try {
            updateWith(model + "-" + sampleVersion + ".bin")
        } finally {
            TestBoard.setPlugged(true)
        }
        tryCompare(item("myDialog"), "visible", true, 8000)
        verify(findChild(window.contentItem, "mainPage") === page, "the same main page")
        TestBoard.watchesCable = false
        // The flasher flashed a board of its own: the attached one still reports its version.
        compare(message(), "固件更新成功\n现在的版本：" + freshState.version, "the identifier of the board found before")
        closeDialog()
        click("tabPerformance")
        clickKey(5)
        TestBoard.clear()
        click("btnSetTravel")
        compare(TestBoard.lines()[0], "open 0f39 " + pids[model].toString(16).padStart(4, "0"))
        compare(message(), "设置成功")
        compare(TestBoard.state().current.travels[5], 200)
    }

    function test_update_worker_thread_is_never_started() {
        const thread = item("updateWorkerThread")
        verify(thread)
        wait(50)
        compare(TestBoard.messages().filter(m => m.startsWith("run():") || m.startsWith("finished with result:")), [])
    }
}
