// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// What the function-area tests share: the real window over the simulated board, pointer and
// key input on its controls, and the wire bytes they expect.
TestCase {
    id: base

    property var window: null
    property var page: null
    property var area: null
    property var buttons: []
    readonly property bool fullSize: TestBoard.model() === "NR22A"
    readonly property int keyCount: fullSize ? 104 : 68

    // properties: set on the window as it is made (the screen's area, say).
    function openWindow(properties) {
        const component = Qt.createComponent("qrc:/App.qml")
        window = component.createObject(null, properties || {})
        verify(window, component.errorString())
        page = findChild(window.contentItem, "mainPage")
        verify(page, "the main page")
        area = findChild(page, "rightFunction")
        verify(area, "the function area")
        buttons = page.keyButtonList
        compare(buttons.length, keyCount)
        window.requestActivate()
        tryCompare(Qt.application, "state", Qt.ApplicationActive)
        waitForRendering(window.contentItem)
        waitForPages()
        TestBoard.settle()
        // NR22A opens on the performance tab once the key view has its buttons.
        if (fullSize)
            tryCompare(window, "currentFun", MyFun.Fun.TouchConfig)
    }

    // The pages other than the opening one are built after the first frame.
    function waitForPages() {
        tryVerify(() => area.pagesBuilt, 5000, "every page of the function area built")
    }

    // A new main page in the same window, as after a start with the board as it is now. The
    // window, and with it the key list the program builds once per run, stays.
    function reloadMainPage() {
        const component = window.currentPage
        window.currentPage = null
        wait(0)
        window.currentFun = MyFun.Fun.BacklitConfig
        window.currentPage = component
        page = findChild(window.contentItem, "mainPage")
        area = findChild(page, "rightFunction")
        buttons = page.keyButtonList
        compare(buttons.length, keyCount)
        compare(Keyboard.usKeyList.length, keyCount)
        waitForRendering(window.contentItem)
        waitForPages()
        if (fullSize)
            tryCompare(window, "currentFun", MyFun.Fun.TouchConfig)
    }

    function closeWindow() {
        if (window)
            window.destroy()
        window = null
        wait(0)
    }

    function item(name) {
        const found = findChild(area, name)
        verify(found, "no item " + name)
        return found
    }

    function click(name) {
        const target = item(name)
        verify(target.visible && target.enabled, name + " can be clicked")
        mouseClick(target)
        TestBoard.settle()
    }

    function clickKey(index) {
        const b = buttons[index]
        mouseClick(b, b.keyX + b.keyW / 2, b.keyY + b.keyH / 2)
        TestBoard.settle()
    }

    function selectedKeys() {
        TestBoard.settle()
        const out = []
        for (let i = 0; i < buttons.length; ++i)
            if (buttons[i].isSelected)
                out.push(i)
        return out
    }

    function travelTexts() {
        TestBoard.settle()
        return buttons.map(b => b.touchValue)
    }

    function dialog() {
        return item("myDialog")
    }

    // The text the open dialog shows; "" when it is closed.
    function message() {
        TestBoard.settle()
        const d = dialog()
        return d.visible ? findChild(d.contentItem, "myDialogText").text : ""
    }

    function confirmation() {
        return item("myConfirm")
    }

    // The text of the open question; "" when none is open.
    function question() {
        const d = confirmation()
        return d.visible ? findChild(d.contentItem, "myDialogText").text : ""
    }

    // Presses the answer `name` of the open question, as the user would.
    function answer(name) {
        const d = confirmation()
        tryCompare(d, "opened", true)
        const button = findChild(d.footer, name)
        verify(button, "no answer " + name)
        // The row places its buttons when the dialog's first frame is drawn.
        waitForRendering(d.contentItem)
        mouseClick(button)
        TestBoard.settle()
    }

    // Leaves the open question unanswered, by Escape or by its cancel button.
    function dismiss(how, cancelName) {
        const d = confirmation()
        tryCompare(d, "opened", true)
        if (how === "escape") {
            keyClick(Qt.Key_Escape)
        } else {
            waitForRendering(d.contentItem)
            mouseClick(findChild(d.footer, cancelName))
        }
        tryCompare(d, "visible", false)
    }

    function closeDialog() {
        if (confirmation().visible)
            keyClick(Qt.Key_Escape)
        tryCompare(confirmation(), "visible", false)
        TestBoard.settle()
        const d = dialog()
        if (!d.visible)
            return
        mouseClick(findChild(d.footer, "myDialogOk"))
        tryCompare(d, "visible", false)
    }

    // Clicks a value text, types into the field it turns into, and ends with Return.
    function typeValue(name, text) {
        const typed = item(name)
        mouseClick(findChild(typed, "valueText"))
        const field = findChild(typed, "valueField")
        verify(field.visible, name + " shows its field")
        tryVerify(() => field.activeFocus, 1000, name + " field has the focus")
        compare(field.width, 80)
        field.selectAll()
        for (const ch of text)
            keyClick(ch)
        keyClick(Qt.Key_Return)
        verify(!field.visible, name + " field hidden again")
    }

    function hex(n) {
        return (n < 16 ? "0" : "") + n.toString(16)
    }

    // A travel in mm as its two wire bytes, high byte first.
    function count(mm) {
        const n = Math.round(mm * 100)
        return hex(n >> 8) + " " + hex(n & 0xFF)
    }

    function scan(index) {
        return hex(Keyboard.usKeyList[index].scanCode)
    }

    // The key-mode frame: `mode` for the keys given, 0xFF for the rest.
    function modeFrame(mode, indices) {
        const out = ["56"]
        for (let i = 0; i < keyCount; ++i)
            out.push(indices.indexOf(i) >= 0 ? hex(mode) : "ff")
        return out.join(" ")
    }

    // The travel frame: key index → mm; keys not given go out as 0.
    function travelFrame(travels) {
        const out = ["57"]
        for (let i = 0; i < keyCount; ++i)
            out.push(count(travels[i] || 0))
        return out.join(" ")
    }
}
