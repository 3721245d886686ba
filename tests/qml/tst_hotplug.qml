// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The board noticed as it comes and goes, with no click: through udev's events (the fake udev
// monitor, the board's flag flipped alongside) and through the simulated board's own cable.
// The main page gives way to the boot page within a second of the board going, saying so, and
// comes back within a second of it returning; never during a command, and not before a message
// on screen has been read.
FunctionTestCase {
    name: "HotPlug"
    when: windowShown

    readonly property string hidId: "0003:00000F39:0000" + ({ TX11A: "0D68", NR22A: "0C08" })[TestBoard.model()]

    function initTestCase() {
        TestBoard.recordMessages()
        openWindow()
    }

    function cleanupTestCase() {
        TestBoard.watchesCable = false
        closeWindow()
    }

    function init() {
        TestBoard.watchesCable = false
        TestBoard.setPlugged(true)
        if (!findChild(window.contentItem, "mainPage"))
            TestBoard.udevEvent("add", "hidraw", hidId)
        tryVerify(() => findChild(window.contentItem, "mainPage") !== null, 1000, "the main page")
        useMainPage()
        closeDialog()
        TestBoard.clear()
    }

    function useMainPage() {
        page = findChild(window.contentItem, "mainPage")
        area = findChild(page, "rightFunction")
        buttons = page.keyButtonList
        waitForPages()
    }

    function bootPage() {
        return findChild(window.contentItem, "bootPage")
    }

    function waitForBootPage() {
        tryVerify(() => bootPage() !== null, 1000, "the boot page within a second")
        compare(findChild(window.contentItem, "mainPage"), null, "no page names the board")
        compare(findChild(bootPage(), "disconnected").text, TestBoard.model() + " 已断开连接")
    }

    // Back on the main page of the board, as after a start: a key list of its own size and the
    // start's reads, the key modes among them.
    function waitForMainPage() {
        tryVerify(() => findChild(window.contentItem, "mainPage") !== null, 1000, "the main page within a second")
        compare(bootPage(), null)
        useMainPage()
        compare(Keyboard.usKeyList.length, keyCount, "a key list of the board's own size")
        compare(buttons.length, keyCount)
        compare(findChild(findChild(page, "leftMenu"), "deviceName").text, TestBoard.model() + "(USB)")
        TestBoard.settle()
        verify(TestBoard.frames().indexOf("66") >= 0, "the key modes read: " + TestBoard.frames())
    }

    function test_udev_events_take_the_window_to_the_boot_page_and_back() {
        TestBoard.setPlugged(false)
        TestBoard.udevEvent("remove", "hidraw")
        waitForBootPage()
        TestBoard.setKeyMode(7, 4)
        TestBoard.setKeyMode(8, 3)
        TestBoard.clear()
        TestBoard.setPlugged(true)
        TestBoard.udevEvent("add", "hidraw", hidId)
        waitForMainPage()
        compare(TestBoard.lines()[0], "find -> " + Keyboard.pid + " " + TestBoard.model(), "a look, as 刷新 makes")
        // The keys' modes as the board reports them, from the start of the page.
        compare([Keyboard.usKeyList[6].keyMode, Keyboard.usKeyList[7].keyMode, Keyboard.usKeyList[8].keyMode], [1, 4, 3])
    }

    function test_events_of_other_devices_change_nothing_data() {
        return [
            { tag: "another maker's board", action: "add", subsystem: "hidraw", id: "0003:0000046D:0000C52B", looks: false },
            { tag: "not a hidraw node", action: "remove", subsystem: "input", id: "", looks: false },
            { tag: "a change event", action: "change", subsystem: "hidraw", id: "", looks: false },
            // A look shows the board is still there.
            { tag: "another hidraw node removed", action: "remove", subsystem: "hidraw", id: "", looks: true },
        ]
    }

    function test_events_of_other_devices_change_nothing(data) {
        TestBoard.udevEvent(data.action, data.subsystem, data.id)
        wait(100)
        verify(findChild(window.contentItem, "mainPage") === page, "the same main page")
        compare(TestBoard.lines().filter(l => l.startsWith("find")).length, data.looks ? 1 : 0, TestBoard.lines())
    }

    function test_the_simulated_cable_is_watched() {
        TestBoard.watchesCable = true
        TestBoard.pullCable()
        waitForBootPage()
        // "刷新" still looks for itself, and finds nothing while the cable is out.
        mouseClick(findChild(bootPage(), "btnRefresh"))
        verify(bootPage() !== null)
        TestBoard.clear()
        TestBoard.setPlugged(true)
        waitForMainPage()
    }

    // A board that goes while a message is on screen: the message is read first.
    function test_a_message_on_screen_is_read_first() {
        TestBoard.watchesCable = true
        click("tabPerformance")
        clickKey(3)
        click("btnSetTravel")
        compare(message(), "设置成功")
        TestBoard.pullCable()
        wait(300)
        verify(findChild(window.contentItem, "mainPage") === page, "the main page while the message is shown")
        closeDialog()
        waitForBootPage()
    }
}
