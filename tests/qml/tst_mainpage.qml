// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// Start-up with a board attached: the main page of its model, the key list built before it,
// the device column, every key button registered, the red theme, the window's minimum size.
TestCase {
    id: testCase
    name: "MainPage"

    property var window
    property var page
    readonly property bool fullSize: TestBoard.model() === "NR22A"
    readonly property int keyCount: fullSize ? 104 : 68
    readonly property var pids: ({ TX11A: 3432, TX11B: 3176, PL33: 8705, NR22A: 3080 })

    function initTestCase() {
        TestBoard.recordMessages()
        const component = Qt.createComponent("qrc:/App.qml")
        window = component.createObject(null)
        verify(window, component.errorString())
        page = findChild(window.contentItem, "mainPage")
    }

    function cleanupTestCase() {
        window.destroy()
    }

    function test_startup_decision() {
        verify(page, "the main page shows at once")
        compare(findChild(window.contentItem, "bootPage"), null)
        const model = TestBoard.model()
        verify(TestBoard.messages().indexOf("pid:" + pids[model] + ",mode:" + model) >= 0, TestBoard.messages())
        compare(TestBoard.lines()[0], "find -> " + pids[model] + " " + model, "the constructor's discovery")
        compare(Keyboard.usKeyList.length, keyCount)
        compare(window.title, "QV Orvanta v1.0.3")
        if (!fullSize)
            compare(window.currentFun, MyFun.Fun.BacklitConfig)
    }

    function test_theme_stays_red_at_start() {
        // Blue comes only with a refresh on the boot page, even for NR22A.
        compare(String(MySkin.bgColor), "#a32a28")
        compare(String(MySkin.hover), "#d65f5f")
    }

    function test_device_column() {
        const menu = findChild(page, "leftMenu")
        compare(menu.w, 200 - 2 * 12)
        compare(findChild(menu, "deviceName").text, TestBoard.model() + "(USB)")
        compare(menu.deviceImg, "/images/" + TestBoard.model())
        const picture = findChild(menu, "deviceImage")
        // The model's picture as prepared at the column's width, decoded off the GUI thread.
        compare(String(picture.source), "qrc:/images/shown/column/" + TestBoard.model() + ".png")
        tryCompare(picture, "status", Image.Ready)
        compare(picture.width, menu.w)
        compare(menu.children[0].text, "设备列表")
    }

    function test_key_buttons_registered_in_list_order() {
        const buttons = page.keyButtonList
        compare(buttons.length, keyCount)
        const keys = Keyboard.usKeyList
        for (let i = 0; i < buttons.length; ++i) {
            compare(buttons[i].keyIndex, i)
            // The view's key table and the board's layout must name the same key at each
            // position. The full-size table calls the keypad Enter "ENTER".
            if (fullSize && i === 90)
                compare(buttons[i].keyCode, Keyboard.KEY_ENTER)
            else
                compare(buttons[i].keyCode, keys[i].scanCode, "key " + i + " " + buttons[i].keyName)
        }
        const view = findChild(page, "myRightKeyboard").boardView
        compare(view.width, fullSize ? 1080 : 1000)
        compare(String(view.picture.source), fullSize ? "qrc:/images/shown/NR22A.png" : "qrc:/images/shown/TX11A.png")
        compare(findChild(view, "staticPicture").visible, !fullSize)
    }

    // The documents the window reads ahead are those the page then loads by name for its first
    // frame, in the order it comes to them, and each of them loads.
    function test_read_ahead_is_what_the_first_frame_loads() {
        const ahead = window.readAheadDocuments
        for (const component of ahead)
            tryVerify(() => component.status !== Component.Loading, 5000, String(component.url))
        for (const component of ahead)
            compare(component.status, Component.Ready, component.errorString())
        const boardView = findChild(page, "myRightKeyboard").boardView
        const functionArea = findChild(page, "rightFunction")
        const openingSlot = functionArea.pageSlots[functionArea.openingPage]
        compare(openingSlot.page, fullSize ? 1 : 0)
        compare(ahead.map(component => String(component.url)),
                [boardView.parent.source, functionArea.parent.source, openingSlot.source].map(String))
        compare(String(boardView.parent.source), fullSize ? "qrc:/keyboards/NR22A.qml" : "qrc:/keyboards/PL33.qml")
    }

    // Every picture of the page is prepared at the size it is shown, so none is decoded large
    // and shrunk on the way to the first frame, or scaled whenever it is drawn.
    function test_pictures_shown_at_their_decoded_size() {
        const pictures = []
        const walk = function (item) {
            if (item.hasOwnProperty("sourceSize") && item.hasOwnProperty("fillMode") && String(item.source) !== "")
                pictures.push(item)
            for (let i = 0; i < item.children.length; ++i)
                walk(item.children[i])
        }
        walk(page)
        verify(pictures.length >= (fullSize ? 5 : 4), "board, static or switch pictures, logo, device column")
        for (const picture of pictures) {
            const name = String(picture.source)
            verify(name.indexOf("qrc:/images/shown/") === 0, name)
            tryCompare(picture, "status", Image.Ready, 5000, name)
            fuzzyCompare(picture.paintedWidth, picture.sourceSize.width, 0.5, name)
            fuzzyCompare(picture.paintedHeight, picture.sourceSize.height, 0.5, name)
        }
    }

    function test_key_view_layout() {
        const keyView = findChild(page, "myRightKeyboard")
        const view = keyView.boardView
        const logo = findChild(keyView, "logo")
        // The upper 45 % of the right panel, the board centred in it, clear of the logo.
        fuzzyCompare(keyView.height, (870 - 2 * 12) * 0.45, 1)
        compare(logo.width, 180)
        const centre = function () { return view.mapToItem(keyView, view.width / 2, view.height / 2) }
        fuzzyCompare(centre().y, keyView.height / 2, 1)
        verify(view.mapToItem(keyView, 0, 0).x >= logo.width, "the board leaves the logo visible")
        window.width = 1920
        tryVerify(function () { return Math.abs(centre().x - keyView.width / 2) <= 1 }, 1000,
                  "centred where the window is wide enough")
        window.width = 1600
    }

    function test_window_minimum_size() {
        compare(window.minimumWidth, 1600)
        compare(window.minimumHeight, 870)
        verify(window.width >= 1600 && window.height >= 870)
        window.width = 1000
        window.height = 600
        tryCompare(window, "width", 1600)
        tryCompare(window, "height", 870)
        compare(page.width, 1600)
        window.width = 1700
        tryCompare(page, "width", 1700)
    }
}
