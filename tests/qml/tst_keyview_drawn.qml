// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// What the software renderer, the one used where no OpenGL context can be made, draws of the
// key view: parts that appear after the first frame land on their key.
TestCase {
    name: "KeyViewDrawn"
    when: windowShown

    property var window
    property var page
    property var field
    property var buttons

    function initTestCase() {
        const component = Qt.createComponent("qrc:/App.qml")
        window = component.createObject(null)
        verify(window, component.errorString())
        page = findChild(window.contentItem, "mainPage")
        field = findChild(page, "keyField")
        buttons = page.keyButtonList
        TestBoard.settle()
        compare(page.GraphicsInfo.api, GraphicsInfo.Software, "the software renderer")
    }

    function cleanupTestCase() {
        window.destroy()
    }

    function grab() {
        waitForRendering(window.contentItem)
        const image = grabImage(window.contentItem)
        verify(image.width > 0, "a picture of the window")
        return image
    }

    // Whether any pixel of `rect` (window coordinates) differs between two pictures.
    function changedWithin(before, after, rect) {
        for (let y = Math.floor(rect.y); y < rect.y + rect.height; ++y)
            for (let x = Math.floor(rect.x); x < rect.x + rect.width; ++x)
                if (String(before.pixel(x, y)) !== String(after.pixel(x, y)))
                    return true
        return false
    }

    // A key clicked in travel mode gets its frame and travel text after the first frame: they
    // are drawn where the key is, not where its place in the field would be from the window's
    // corner.
    function test_parts_added_later_are_drawn_on_their_key_data() {
        return [{ tag: "frame", part: "frame" }, { tag: "travel text", part: "travel" }]
    }

    function test_parts_added_later_are_drawn_on_their_key(data) {
        window.currentFun = MyFun.Fun.TouchConfig
        page.currentTouchValue = 2.0
        page.resetAllKey()
        const index = 1
        const before = grab()
        buttons[index].activate()
        TestBoard.settle()
        const part = findChild(buttons[index], data.part)
        verify(part.visible)
        const after = grab()
        const r = Qt.rect(part.x, part.y, part.width, part.height)
        const shown = field.mapToItem(window.contentItem, r.x, r.y, r.width, r.height)
        verify(shown.x > r.x + r.width || shown.y > r.y + r.height, "the field lies away from the window's corner")
        verify(changedWithin(before, after, shown), "drawn on its key")
        verify(!changedWithin(before, after, r), "nothing drawn at the key's place from the window's corner")
    }
}
