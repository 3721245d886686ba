// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// A board that is attached but cannot be opened: the window stays on the boot page, whose line
// names the board and the cause, and the refresh goes on once the board opens.
TestCase {
    name: "BootPageOpenProblem"

    property var window

    function initTestCase() {
        TestBoard.refuseOpen(13)
        const component = Qt.createComponent("qrc:/App.qml")
        window = component.createObject(null)
        verify(window, component.errorString())
    }

    function cleanupTestCase() {
        window.destroy()
    }

    function test_a_the_line_names_board_and_cause() {
        verify(findChild(window.contentItem, "bootPage"), "the boot page, not the main page")
        compare(findChild(window.contentItem, "mainPage"), null)
        const line = findChild(window.contentItem, "openProblem")
        verify(line.visible)
        verify(line.text.startsWith("已连接 " + TestBoard.model() + "，但无法打开：没有打开 simulated "), line.text)
        verify(line.text.endsWith(" 的权限。请参阅 README 的“Real boards on Linux”一节，或运行 orvanta-ctl doctor。"), line.text)
        compare(line.Accessible.name, line.text)
    }

    function test_b_busy_then_opening_on_refresh() {
        const refresh = findChild(window.contentItem, "btnRefresh")
        TestBoard.refuseOpen(16)
        mouseClick(refresh)
        const line = findChild(window.contentItem, "openProblem")
        verify(line.text.indexOf(" 被其他程序占用。") > 0, line.text)
        compare(findChild(window.contentItem, "mainPage"), null)

        TestBoard.refuseOpen(0)
        mouseClick(refresh)
        verify(findChild(window.contentItem, "mainPage"), "the main page once the board opens")
    }
}
