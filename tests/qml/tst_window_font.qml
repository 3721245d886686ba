// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// On a real display every control, and every popup, shows the window's font: the documents are
// on Qt Quick's templates alone, and a template left to itself takes the platform theme's font
// ("Sans Serif" on X11, without the hinting the window asks for). Offscreen the two are the
// same, so this runs on Xvfb; it imports nothing of Qt Quick Controls, whose style would hide
// the fault.
TestCase {
    name: "WindowFont"
    when: windowShown

    property var window
    property var page
    property var area

    function initTestCase() {
        const component = Qt.createComponent("qrc:/App.qml")
        window = component.createObject(null)
        verify(window, component.errorString())
        page = findChild(window.contentItem, "mainPage")
        area = findChild(page, "rightFunction")
        tryVerify(() => area.pagesBuilt, 5000, "every page of the function area built")
        TestBoard.settle()
    }

    function cleanupTestCase() {
        window.destroy()
    }

    // Every control under `item`: an item with a font and a focus policy.
    function controls(item, out) {
        if (item.font !== undefined && item.focusPolicy !== undefined)
            out.push(item)
        for (let i = 0; i < item.children.length; ++i)
            controls(item.children[i], out)
        return out
    }

    function named(object) {
        return object.objectName || String(object)
    }

    function test_every_control_and_popup_shows_the_window_font() {
        const wanted = Qt.application.font
        verify(wanted.family !== "", "the window's font")
        const found = controls(window.contentItem, [])
        verify(found.length > 50, "the controls of every page: " + found.length)
        const boxes = found.filter(c => c.popup !== undefined && c.delegateModel !== undefined)
        verify(boxes.length >= 2, "the list boxes")
        const popups = [findChild(area, "myDialog"), findChild(area, "myConfirm")].concat(boxes.map(b => b.popup))
        for (const c of found.concat(popups)) {
            verify(c, "a popup of the function area")
            compare(c.font.family, wanted.family, named(c))
            compare(c.font.hintingPreference, wanted.hintingPreference, named(c))
        }
    }
}
