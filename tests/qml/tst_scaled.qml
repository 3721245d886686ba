// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The window on screens smaller than the pages' design size: it fits the screen, every control
// of every page lies inside it and is hit where it is drawn, and no text is drawn below 9 px.
// At the design size and above nothing scales.
FunctionTestCase {
    name: "Scaled"

    function cleanup() {
        closeWindow()
    }

    function test_screens_data() {
        return [
            { tag: "1366x768", width: 1366, height: 768 },
            { tag: "1280x720", width: 1280, height: 720 },
        ]
    }

    // Whether `item` and everything above it are shown, and the point (in window pixels) is
    // inside every clipping area above it: a control scrolled out of its area is not a fault.
    function shownAt(item, p) {
        for (let i = item; i; i = i.parent) {
            if (!i.visible || i.opacity === 0)
                return false
            if (i !== item && i.clip) {
                const r = i.mapToItem(null, 0, 0, i.width, i.height)
                if (p.x < r.x || p.y < r.y || p.x > r.x + r.width || p.y > r.y + r.height)
                    return false
            }
        }
        return true
    }

    // Every item with a pressed state the pointer could reach now.
    function pressables(root) {
        const out = []
        const walk = function (item) {
            if (!item.visible)
                return
            if (typeof item.pressed === "boolean" && item.enabled && item.width > 0 && item.height > 0
                    && item.objectName !== "myDialogScroller")
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                walk(item.children[i])
        }
        walk(root)
        return out
    }

    function smallTexts(root, scale) {
        const out = []
        const walk = function (item) {
            if (!item.visible)
                return
            if (item.text !== undefined && item.font !== undefined && item.fontInfo !== undefined
                    && String(item.text) !== "" && item.fontInfo.pixelSize * scale < 9)
                out.push(item.text + " " + item.fontInfo.pixelSize)
            for (let i = 0; i < item.children.length; ++i)
                walk(item.children[i])
        }
        walk(root)
        return out
    }

    // Presses the middle of what is drawn, in window pixels, and leaves without a click.
    function hitWhereDrawn(control, name) {
        const r = control.mapToItem(null, 0, 0, control.width, control.height)
        const p = Qt.point(r.x + r.width / 2, r.y + r.height / 2)
        if (!shownAt(control, p))
            return ""
        const root = window.contentItem
        if (r.x < 0 || r.y < 0 || r.x + r.width > window.width + 0.5 || r.y + r.height > window.height + 0.5)
            return name + " outside the window at " + JSON.stringify(r)
        mousePress(root, p.x, p.y)
        // Or the mouse area laid over it (the value texts take clicks a little beyond their text).
        const hit = control.pressed || pressables(control).some(i => i.pressed)
        mouseMove(root, 1, window.height - 1)
        mouseRelease(root, 1, window.height - 1)
        return hit ? "" : name + " not hit at " + JSON.stringify(p)
    }

    function test_screens(data) {
        openWindow({ screenArea: Qt.size(data.width, data.height) })
        verify(window.width <= data.width && window.height <= data.height - window.titleBarAllowance,
               "the window fits the screen: " + window.width + "x" + window.height)
        verify(window.minimumWidth <= data.width && window.minimumHeight <= data.height - window.titleBarAllowance)
        verify(window.pageScale < 1)
        compare(page.width, window.width / window.pageScale)
        const tabs = ["tabLighting", "tabPerformance", "tabAdvanced", "tabFavourites", "tabOther"]
        for (const name of tabs) {
            const tab = item(name)
            if (!tab.enabled)
                continue
            verify(hitWhereDrawn(tab, name) === "")
            mouseClick(window.contentItem, tab.mapToItem(null, tab.width / 2, tab.height / 2).x,
                       tab.mapToItem(null, tab.width / 2, tab.height / 2).y)
            tryCompare(tab, "checked", true)
            waitForRendering(window.contentItem)
            // The rapid-trigger column and the calibration controls, shown only in some states.
            if (name === "tabPerformance") {
                findChild(area, "colRt").visible = true
                findChild(area, "btnAjustAxoplast").visible = true
            }
            const faults = []
            for (const control of pressables(window.contentItem)) {
                const fault = hitWhereDrawn(control, (control.objectName || String(control)) + " on " + name)
                if (fault !== "")
                    faults.push(fault)
            }
            compare(faults, [])
            compare(smallTexts(window.contentItem, window.pageScale), [], "text below 9 px on " + name)
        }
        findChild(area, "colRt").visible = false
        findChild(area, "btnAjustAxoplast").visible = false
    }

    // A list box's list opens outside the page, in the window's overlay: it is drawn at the
    // page's scale under its box, and each entry is hit where it is drawn.
    function test_list_boxes_open_at_the_page_scale_data() {
        return test_screens_data()
    }

    function test_list_boxes_open_at_the_page_scale(data) {
        openWindow({ screenArea: Qt.size(data.width, data.height) })
        click("tabPerformance")
        waitForRendering(window.contentItem)
        for (const name of ["cboAntiShake", "cboReportRate"]) {
            const box = item(name)
            const before = box.currentIndex
            const b = box.mapToItem(null, 0, 0, box.width, box.height)
            mouseClick(window.contentItem, b.x + b.width / 2, b.y + b.height / 2)
            tryCompare(box.popup, "opened", true)
            waitForRendering(window.contentItem)
            const list = box.popup.background
            const l = list.mapToItem(null, 0, 0, list.width, list.height)
            verify(Math.abs(l.width - b.width) < 1, name + "'s list " + l.width + " wide under a box " + b.width + " wide")
            verify(Math.abs(l.x - b.x) < 1 && (Math.abs(l.y - b.y - b.height) < 1 || Math.abs(l.y + l.height - b.y) < 1),
                   name + "'s list at " + JSON.stringify(l) + ", its box at " + JSON.stringify(b))
            verify(l.y >= 0 && l.y + l.height <= window.height, name + "'s list inside the window")
            compare(smallTexts(box.popup.contentItem, window.pageScale), [], "text below 9 px in " + name)
            const last = box.count - 1
            const entry = box.popup.contentItem.itemAtIndex(last)
            const e = entry.mapToItem(null, 0, 0, entry.width, entry.height)
            mouseClick(window.contentItem, e.x + e.width / 2, e.y + e.height / 2)
            TestBoard.settle()
            compare(box.currentIndex, last, "the last entry of " + name + " hit where it is drawn")
            tryCompare(box.popup, "visible", false)
            box.currentIndex = before
            TestBoard.settle()
        }
    }

    function test_design_size_and_above_do_not_scale_data() {
        return [
            { tag: "design size", width: 1600, height: 910 },
            { tag: "1920x1080", width: 1920, height: 1080 },
        ]
    }

    function test_design_size_and_above_do_not_scale(data) {
        openWindow({ screenArea: Qt.size(data.width, data.height) })
        compare([window.width, window.height, window.minimumWidth, window.minimumHeight], [1600, 870, 1600, 870])
        compare(window.pageScale, 1)
        compare([page.width, page.height], [1600, 870])
        compare(MySkin.captionSize, 12)
    }

    // A message longer than the window scrolls inside its box; OK stays in sight and closes it.
    function test_long_message_scrolls() {
        openWindow({ screenArea: Qt.size(1280, 720) })
        const lines = []
        for (let i = 1; i <= 67; ++i)
            lines.push("Key " + i + ": travel 2.00 -> 1.25 mm")
        area.showMessage(lines.join("\n"))
        const d = dialog()
        tryCompare(d, "opened", true)
        waitForRendering(window.contentItem)
        const box = d.contentItem.parent.mapToItem(null, 0, 0, d.width, d.height)
        verify(box.y >= 0 && box.y + box.height <= window.height, "the box inside the window: " + JSON.stringify(box))
        const ok = findChild(d.footer, "myDialogOk")
        const o = ok.mapToItem(null, 0, 0, ok.width, ok.height)
        verify(o.y + o.height <= window.height, "OK in sight")
        const scroller = findChild(d, "myDialogScroller")
        verify(scroller.contentHeight > scroller.height, "the text is cut and scrolls")
        verify(scroller.interactive)
        mouseWheel(scroller, scroller.width / 2, scroller.height / 2, 0, -240)
        tryVerify(() => scroller.contentY > 0, 1000, "the wheel scrolls the text")
        mouseClick(window.contentItem, o.x + o.width / 2, o.y + o.height / 2)
        tryCompare(d, "visible", false)
    }
}
