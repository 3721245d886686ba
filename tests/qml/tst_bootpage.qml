// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// Start-up without a board: the boot page, a refresh that finds nothing, and a refresh after
// plugging in that builds the key list before the main page exists. The functions run in
// name order, one scenario after the other on the same window.
TestCase {
    id: testCase
    name: "BootPage"

    property var window
    readonly property bool fullSize: TestBoard.model() === "NR22A"
    readonly property int keyCount: fullSize ? 104 : 68

    function initTestCase() {
        TestBoard.recordMessages()
        const component = Qt.createComponent("qrc:/App.qml")
        window = component.createObject(null)
        verify(window, component.errorString())
    }

    function cleanupTestCase() {
        window.destroy()
    }

    function refreshButton() {
        return findChild(window.contentItem, "btnRefresh")
    }

    function test_a_boot_page_without_board() {
        verify(TestBoard.messages().indexOf("pid:0,mode:") >= 0, TestBoard.messages())
        const boot = findChild(window.contentItem, "bootPage")
        verify(boot)
        compare(findChild(window.contentItem, "mainPage"), null)
        compare(refreshButton().text, "刷新")
        compare(refreshButton().width, 100)
        compare(boot.width, window.width)
        compare(String(boot.color), "#17171a")
        let found = false
        for (let i = 0; i < boot.children.length; ++i)
            found = found || (boot.children[i].text === "请连接设备" && boot.children[i].font.pixelSize === 24)
        verify(found, "the prompt to connect the device")
    }

    function test_b_refresh_without_board_changes_nothing() {
        TestBoard.clear()
        mouseClick(refreshButton())
        verify(findChild(window.contentItem, "bootPage"), "the boot page stays")
        compare(findChild(window.contentItem, "mainPage"), null)
        compare(Keyboard.usKeyList.length, 0)
        compare(TestBoard.frames(), [], "nothing but a discovery reaches the board")
        compare(TestBoard.lines().length, 1)
        compare(String(MySkin.bgColor), "#a32a28")
    }

    function test_c_refresh_after_plugging_in() {
        TestBoard.setPlugged(true)
        const loader = findChild(window.contentItem, "myLoader")
        let keysWhenPageMade = -1
        const record = function () {
            if (loader.item && loader.item.objectName === "mainPage")
                keysWhenPageMade = Keyboard.usKeyList.length
        }
        loader.loaded.connect(record)
        mouseClick(refreshButton())
        loader.loaded.disconnect(record)
        const page = findChild(window.contentItem, "mainPage")
        verify(page, "the main page replaces the boot page")
        tryVerify(function () { return findChild(window.contentItem, "bootPage") === null }, 1000,
                  "the boot page is destroyed")
        compare(keysWhenPageMade, keyCount, "the key list is complete before the main page is made")
        compare(page.keyButtonList.length, keyCount)
        compare(Keyboard.mode, TestBoard.model())
        // Blue only for an NR22A found through the refresh.
        compare(String(MySkin.bgColor), fullSize ? "#175df5" : "#a32a28")
        compare(String(MySkin.hover), fullSize ? "#5886f2" : "#d65f5f")
        compare(TestBoard.messages().indexOf("createNR22AKeys() is called.") >= 0, fullSize)
    }
}
