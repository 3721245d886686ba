// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The busy cue over the function area while a long command runs with the board's real pauses:
// its count and bar move, input meanwhile is dropped, the outcome comes after, and a pulled
// cable ends the command with what it had set.
FunctionTestCase {
    name: "BusyCue"
    when: windowShown

    property var cue: null

    function initTestCase() {
        TestBoard.recordMessages()
        openWindow()
        cue = findChild(page, "busyCue")
        verify(cue, "the busy cue")
    }

    function cleanupTestCase() {
        TestBoard.realPauses = false
        TestBoard.waitsBeforeInput = true
        closeWindow()
    }

    function init() {
        TestBoard.realPauses = false
        TestBoard.waitsBeforeInput = true
        closeDialog()
        click("tabPerformance")
        if (!item("ckbRt").checked)
            click("ckbRt")
        for (const b of buttons)
            b.selectKey(true)
        TestBoard.clear()
    }

    // Starts rapid trigger on every key with the pauses taking their time; input is no longer
    // held back for the test.
    function startRapidTrigger() {
        TestBoard.realPauses = true
        TestBoard.waitsBeforeInput = false
        mouseClick(item("btnSetRt"))
        verify(CommandRunner.busy, "the command runs after the click")
    }

    function countShown() {
        return findChild(cue, "busyCount").text
    }

    function test_progress_moves_and_input_is_dropped() {
        startRapidTrigger()
        waitForRendering(cue)
        verify(cue.visible, "the cue is shown while the command runs")
        compare(cue.Accessible.role, Accessible.ProgressBar)
        tryVerify(() => CommandRunner.done > 0, 1000, "a first key done")
        const first = CommandRunner.done
        const firstCount = countShown()
        const firstWidth = findChild(cue, "busyFill").width
        compare(firstCount, first + " / 104")
        // A tab clicked and a key pressed meanwhile do nothing, then or afterwards.
        mouseClick(item("tabFavourites"))
        keyClick(Qt.Key_Tab, Qt.ControlModifier)
        wait(250)
        verify(CommandRunner.done >= first + 5, "the count moved: " + first + " then " + CommandRunner.done)
        verify(countShown() !== firstCount, "the count shown moved")
        verify(findChild(cue, "busyFill").width > firstWidth, "the bar grew")
        compare(message(), "设置成功", "the outcome after the command")
        verify(!cue.visible, "the cue is gone")
        compare(window.currentFun, MyFun.Fun.RtConfig, "the tab clicked meanwhile did not open")
        const frames = TestBoard.frames()
        compare(frames.length, 1 + 2 * 104, "the command's frames and nothing after them")
    }

    // A dialog open while a command runs (a page's note shown before its command, or one
    // command's outcome while the next runs) is no way around the dropping, though the overlay
    // that carries it takes the pointer from a filter of its own on the window.
    function test_dialog_open_meanwhile_takes_no_press() {
        startRapidTrigger()
        area.showMessage("note")
        tryCompare(dialog(), "opened", true)
        const ok = findChild(dialog().footer, "myDialogOk")
        mousePress(ok)
        keyClick(Qt.Key_Escape)
        verify(!ok.pressed, "the press during the command reached the dialog's button")
        verify(dialog().visible, "the dialog stays while the command runs")
        compare(message(), "设置成功", "the outcome in the same dialog after the command")
        // The button the press would have held down: its release after the command is no click.
        mouseRelease(ok)
        verify(dialog().visible, "the press during the command acted after it")
    }

    // The cable watched as the program watches it: the window goes to the boot page, but only
    // once the command has ended and its outcome has been read.
    function test_pulled_cable_tells_how_far_it_got() {
        TestBoard.watchesCable = true
        startRapidTrigger()
        tryVerify(() => CommandRunner.done >= 10, 2000, "ten keys done")
        TestBoard.pullCable()
        tryVerify(() => !CommandRunner.busy, 2000, "the command ends soon after the cable goes")
        const done = Keyboard.lastProgress().done
        verify(done >= 10 && done < 104, done + " keys")
        compare(message(), "键盘已断开：快速触发只设置了 104 个键中的 " + done + " 个")
        TestBoard.realPauses = false
        wait(300)
        verify(findChild(window.contentItem, "mainPage") === page, "the outcome is shown on the main page")
        closeDialog()
        tryVerify(() => findChild(window.contentItem, "bootPage") !== null, 1000, "then the boot page")
        compare(findChild(window.contentItem, "disconnected").text, "NR22A 已断开连接")
        TestBoard.setPlugged(true)
        tryVerify(() => findChild(window.contentItem, "mainPage") !== null, 1000, "the board back")
        TestBoard.watchesCable = false
    }
}
