// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The device column's backup and restore on the real window: the file dialogs, the
// confirmation with what will change, the outcome in the message dialog, and the board put
// back as it was.
FunctionTestCase {
    name: "BackupRestore"

    property var freshState
    readonly property int posQ: 15   // Q on the 68-key boards, Pause on the NR22A
    readonly property string backupUrl: TestBoard.fileUrl("board-backup.json")

    function initTestCase() {
        TestBoard.recordMessages()
        freshState = TestBoard.state()
        openWindow()
        // The column's dialogs are made after the first frame.
        tryVerify(() => findChild(page, "restoreConfirm") !== null, 5000, "the device column's dialogs")
    }

    function cleanupTestCase() {
        closeWindow()
    }

    function init() {
        closeDialog()
        if (confirmation().visible)
            mouseClick(confirmButton("restoreConfirmCancel"))
        tryCompare(confirmation(), "visible", false)
        TestBoard.setState(freshState)
        TestBoard.clear()
    }

    function menuItem(name) {
        const found = findChild(page, name)
        verify(found, "no item " + name)
        return found
    }

    function confirmation() {
        return menuItem("restoreConfirm")
    }

    function confirmButton(name) {
        const found = findChild(confirmation().footer, name)
        verify(found, "no button " + name)
        // The row places its buttons when the dialog's first frame is drawn.
        waitForRendering(confirmation().contentItem)
        return found
    }

    // Picks a file in one of the column's dialogs as the user would.
    function choose(button, dialogName, url) {
        mouseClick(menuItem(button))
        const dialog = menuItem(dialogName)
        tryCompare(dialog, "visible", true)
        dialog.currentFile = url
        dialog.accept()
        tryCompare(dialog, "visible", false)
    }

    function configure() {
        TestBoard.setTravel(posQ, 125)
        TestBoard.setKeyMode(0, 3)
        TestBoard.setMultiCodes(0x29, [0, 0x04])
        verify(Keyboard.setAntiShake(0x23))
        TestBoard.clear()
        return TestBoard.state()
    }

    function writes() {
        return TestBoard.frames().filter(f => !["66", "67", "59 00", "60 00"].includes(f) && !f.startsWith("68 "))
    }

    function test_buttons_sit_under_the_board_name() {
        const name = menuItem("deviceName")
        for (const b of ["btnBackup", "btnRestore"]) {
            const button = menuItem(b)
            verify(button.mapToItem(page, 0, 0).y > name.mapToItem(page, 0, name.height).y, b + " below the name")
            compare(button.Accessible.name, button.text)
        }
        compare(menuItem("btnBackup").text, "备份配置")
        compare(menuItem("btnRestore").text, "恢复配置")
        compare(menuItem("backupDialog").title, "备份配置到文件")
        compare(menuItem("restoreDialog").title, "请选择要恢复的备份文件")
    }

    function test_backup_then_restore_after_the_board_lost_everything() {
        const wanted = configure()
        choose("btnBackup", "backupDialog", backupUrl)
        compare(message(), "配置已备份到 " + backupUrl.replace("file://", ""))
        compare(writes(), [], "a backup only reads")
        closeDialog()

        TestBoard.setState(freshState)
        TestBoard.clear()
        choose("btnRestore", "restoreDialog", backupUrl)
        const confirm = confirmation()
        tryCompare(confirm, "visible", true)
        const text = findChild(confirm.contentItem, "myDialogText").text
        // The core's change list, in the window's language.
        verify(text.startsWith("将按备份恢复以下设置：\nEsc：模式 固定键程 → 多码键，键码 无 → 1.0=A\n" + Keyboard.usKeyList[posQ].legend + "：键程 2.00 → 1.25 mm\n防抖等级 低 → 高"), text)
        verify(text.endsWith("确定要恢复吗？"), text)
        compare(writes(), [], "nothing is written before the user agrees")
        compare(message(), "")

        mouseClick(confirmButton("restoreConfirmOk"))
        tryCompare(confirm, "visible", false)
        compare(message(), "恢复配置完成")
        compare(JSON.stringify(TestBoard.state()), JSON.stringify(wanted))
        verify(writes().includes("59 23"))
        // The key view shows what the board holds now: travels and modes read again.
        compare(TestBoard.frames().slice(-2), ["67", "66"])
        compare(page.keyButtonList[posQ].touchValue, "1.25")
        compare(Keyboard.usKeyList[0].keyMode, 3)
    }

    function test_cancelled_restore_writes_nothing() {
        configure()
        choose("btnBackup", "backupDialog", backupUrl)
        closeDialog()
        TestBoard.setState(freshState)
        TestBoard.clear()
        choose("btnRestore", "restoreDialog", backupUrl)
        tryCompare(confirmation(), "visible", true)
        mouseClick(confirmButton("restoreConfirmCancel"))
        tryCompare(confirmation(), "visible", false)
        compare(writes(), [])
        compare(message(), "")
        compare(JSON.stringify(TestBoard.state()), JSON.stringify(freshState))
    }

    function test_a_backup_of_the_board_as_it_is_needs_no_restore() {
        choose("btnBackup", "backupDialog", backupUrl)
        closeDialog()
        TestBoard.clear()
        choose("btnRestore", "restoreDialog", backupUrl)
        compare(message(), "键盘的配置与备份相同，无需恢复。")
        verify(!confirmation().visible)
        compare(writes(), [])
    }

    function test_refused_files_send_nothing_data() {
        return [
            { tag: "not a backup", url: Qt.resolvedUrl("tst_backup.qml"), text: "无法恢复：文件已损坏：不是 JSON" },
            { tag: "other JSON", url: Qt.resolvedUrl("../../CMakePresets.json"), text: "无法恢复：不是 Orvanta 的备份文件" },
            { tag: "missing", url: TestBoard.fileUrl("no-such-backup.json"), text: "无法恢复：No such file or directory" },
        ]
    }

    // As the restore dialog hands the file over.
    function test_refused_files_send_nothing(data) {
        findChild(page, "leftMenu").askRestore(data.url)
        verify(message().startsWith(data.text), message())
        verify(!confirmation().visible)
        compare(TestBoard.frames(), [])
    }
}
