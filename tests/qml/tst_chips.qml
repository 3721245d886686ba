// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The advanced tab's key chips as drawn, from the pixels: every label stays inside its own
// chip's border, so no label crosses the border or runs into the next chip. Grabbing the
// window needs a real display: runs under Xvfb.
FunctionTestCase {
    name: "Chips"

    function initTestCase() {
        openWindow()
        click("tabAdvanced")
    }

    function cleanupTestCase() {
        closeWindow()
    }

    function brightness(c) {
        const s = String(c)
        return Math.max(parseInt(s.substr(1, 2), 16), parseInt(s.substr(3, 2), 16), parseInt(s.substr(5, 2), 16))
    }

    function chips(it, out) {
        if (String(it.objectName).startsWith("chip:"))
            out.push(it)
        for (let i = 0; i < it.children.length; ++i)
            chips(it.children[i], out)
        return out
    }

    // The label colour is far brighter than the chip's border and the page behind it; anything
    // that bright on a chip's border columns or in the gap after it is a label out of its box.
    function test_labels_stay_inside_their_chips() {
        const area = item("chipArea")
        waitForRendering(window.contentItem)
        wait(100)
        const image = grabImage(window.contentItem)
        const view = area.mapToItem(null, 0, 0)
        const all = chips(area, [])
        verify(all.length > 60, all.length + " chips")
        const problems = []
        let checked = 0
        for (let n = 0; n < all.length; ++n) {
            const chip = all[n]
            const at = chip.mapToItem(null, 0, 0)
            if (at.y < view.y || at.y + chip.height > view.y + area.height)
                continue   // scrolled out of sight
            ++checked
            const next = n + 1 < all.length ? all[n + 1] : null
            const nextAt = next ? next.mapToItem(null, 0, 0) : null
            const gapEnd = nextAt && Math.abs(nextAt.y - at.y) < 1 ? nextAt.x - 1 : at.x + chip.width + 3
            const columns = [Math.round(at.x), Math.round(at.x + chip.width - 1)]
            for (let x = Math.round(at.x + chip.width); x <= Math.round(gapEnd); ++x)
                columns.push(x)
            for (const x of columns) {
                for (let y = Math.round(at.y) + 3; y < Math.round(at.y + chip.height) - 3; ++y) {
                    if (brightness(image.pixel(x, y)) > 0x70) {
                        problems.push(chip.content + " at " + x + "," + y)
                        break
                    }
                }
            }
        }
        verify(checked > 60, checked + " chips in sight")
        compare(problems, [])
    }
}
