// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// Every text of every page, at the window's smallest size, inside the box it is drawn in:
// its painted extent lies within its parent item. Texts without a size of their own take the
// application font, so this also holds that font to the size the pages were drawn for.
FunctionTestCase {
    id: testCase
    name: "Layout"

    function initTestCase() {
        openWindow()
    }

    function cleanupTestCase() {
        closeWindow()
    }

    function init() {
        closeDialog()
        if (item("ckbRt").checked)
            click("ckbRt")
        if (item("ckbAjust").checked)
            click("ckbAjust")
    }

    function shown(it) {
        for (let p = it; p; p = p.parent) {
            if (!p.visible || p.opacity === 0)
                return false
        }
        return true
    }

    // The painted rectangle of a text in its parent's coordinates.
    function painted(t) {
        const innerW = t.width - t.leftPadding - t.rightPadding
        const innerH = t.height - t.topPadding - t.bottomPadding
        let x = t.x + t.leftPadding
        if (t.horizontalAlignment === Text.AlignHCenter)
            x += (innerW - t.contentWidth) / 2
        else if (t.horizontalAlignment === Text.AlignRight)
            x += innerW - t.contentWidth
        let y = t.y + t.topPadding
        if (t.verticalAlignment === Text.AlignVCenter)
            y += (innerH - t.contentHeight) / 2
        else if (t.verticalAlignment === Text.AlignBottom)
            y += innerH - t.contentHeight
        return { x: x, y: y, width: t.contentWidth, height: t.contentHeight }
    }

    function isText(it) {
        return it.contentWidth !== undefined && it.textFormat !== undefined && it.wrapMode !== undefined
                && it.horizontalAlignment !== undefined && it.selectByMouse === undefined
    }

    // Every shown text under `root` that leaves its parent, with its size, place and parent's
    // size; a pixel of slack for rounding.
    function outside(root) {
        const out = []
        const walk = it => {
            if (!shown(it))
                return
            // A parent of no size is an anchor, not a box (the key legends of the key view).
            if (isText(it) && it.text !== "" && it.parent && it.parent.width > 0 && it.parent.height > 0) {
                const r = painted(it)
                const p = it.parent
                if (r.x < -1 || r.y < -1 || r.x + r.width > p.width + 1 || r.y + r.height > p.height + 1)
                    out.push("\"" + it.text + "\" " + Math.round(r.width) + "x" + Math.round(r.height)
                             + " at " + Math.round(r.x) + "," + Math.round(r.y)
                             + " in " + Math.round(p.width) + "x" + Math.round(p.height))
            }
            for (let i = 0; i < it.children.length; ++i)
                walk(it.children[i])
        }
        walk(root)
        return out
    }

    function test_every_text_inside_its_box_data() {
        return [
            { tag: "lighting", tab: "tabLighting" },
            { tag: "performance", tab: "tabPerformance" },
            { tag: "rapid trigger", tab: "tabPerformance", box: "ckbRt" },
            { tag: "calibration", tab: "tabPerformance", box: "ckbAjust" },
            { tag: "advanced", tab: "tabAdvanced" },
            { tag: "favourites", tab: "tabFavourites" },
            { tag: "other settings", tab: "tabOther" },
        ]
    }

    function test_every_text_inside_its_box(data) {
        if (fullSize && data.tab === "tabLighting")
            skip("the lighting tab is disabled on NR22A")
        click(data.tab)
        if (data.box)
            click(data.box)
        waitForRendering(window.contentItem)
        compare(outside(window.contentItem), [])
    }

    // A button, a check box or a list box: what a row of controls is made of.
    function isControl(it) {
        return (it.checkable !== undefined && it.autoRepeat !== undefined && it.contentItem)
                || (it.displayText !== undefined && it.popup !== undefined)
    }

    function controls(root) {
        const out = []
        const walk = it => {
            if (!shown(it))
                return
            if (isControl(it) && it.width > 0 && it.height > 0)
                out.push(it)
            for (let i = 0; i < it.children.length; ++i)
                walk(it.children[i])
        }
        walk(root)
        return out
    }

    function nameOf(c) {
        return c.objectName || JSON.stringify(String(c.text !== undefined ? c.text : c.displayText))
    }

    // The row, grid or other positioner a control is laid out in; else its parent.
    function containerOf(c) {
        for (let p = c.parent; p; p = p.parent) {
            if (p.spacing !== undefined && p.contentItem === undefined)
                return p
        }
        return c.parent
    }

    // What is wrong with the rows of controls under `root`: a text cut short, or two controls
    // side by side in one row (their heights overlap) that are not centred on one line, so
    // their texts do not share a baseline.
    function rowFaults(root) {
        const faults = []
        const all = controls(root)
        const boxes = all.map(c => c.mapToItem(null, 0, 0, c.width, c.height))
        const rows = all.map(containerOf)
        for (let i = 0; i < all.length; ++i) {
            const label = all[i].contentItem
            if (label && label.truncated)
                faults.push(nameOf(all[i]) + ": its text is cut short")
            else if (label && label.contentWidth !== undefined && all[i].availableWidth !== undefined
                     && String(all[i].text || "") !== "" && label.contentWidth > all[i].availableWidth + 1)
                faults.push(nameOf(all[i]) + ": its text, " + Math.round(label.contentWidth) + " wide, in "
                            + Math.round(all[i].availableWidth))
            for (let j = i + 1; j < all.length; ++j) {
                const a = boxes[i], b = boxes[j]
                const overlap = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y)
                if (rows[i] !== rows[j] || overlap <= 0 || a.x === b.x)
                    continue
                const centres = [a.y + a.height / 2, b.y + b.height / 2]
                if (Math.abs(centres[0] - centres[1]) > 1)
                    faults.push(nameOf(all[i]) + " and " + nameOf(all[j]) + " side by side, centred at "
                                + centres.map(Math.round).join(" and "))
            }
        }
        return faults
    }

    // Controls stacked in one column start at one left edge, whatever the length of their own
    // texts and of the labels before them.
    function columnFaults(names) {
        const lefts = names.map(n => Math.round(item(n).mapToItem(null, 0, 0).x))
        return lefts.every(x => x === lefts[0]) ? [] : [names.join(", ") + " start at " + lefts.join(", ")]
    }

    function test_rows_of_controls_line_up_data() {
        return [
            { tag: "lighting", tab: "tabLighting" },
            { tag: "performance", tab: "tabPerformance", columns: [["ckbSelectDeepTouch", "btnSetTravel"]] },
            { tag: "rapid trigger", tab: "tabPerformance", box: "ckbRt" },
            { tag: "calibration", tab: "tabPerformance", box: "ckbAjust" },
            { tag: "advanced", tab: "tabAdvanced" },
            { tag: "favourites", tab: "tabFavourites",
              columns: [] },
            { tag: "other settings", tab: "tabOther", columns: [["btnReset", "btnFactory"]] },
            { tag: "factory restore question", tab: "tabOther", press: "btnFactory" },
        ]
    }

    function test_rows_of_controls_line_up(data) {
        if (fullSize && data.tab === "tabLighting")
            skip("the lighting tab is disabled on NR22A")
        click(data.tab)
        if (data.box)
            click(data.box)
        waitForRendering(window.contentItem)
        let faults = rowFaults(window.contentItem)
        for (const column of data.columns || [])
            faults = faults.concat(columnFaults(column))
        // The device column's buttons, one above the other, one width.
        const backup = findChild(page, "btnBackup"), restore = findChild(page, "btnRestore")
        if (backup.x !== restore.x || backup.width !== restore.width)
            faults.push("the device column's buttons at " + [backup.x, restore.x] + ", " + [backup.width, restore.width] + " wide")
        if (data.press) {
            click(data.press)
            tryCompare(confirmation(), "opened", true)
            waitForRendering(confirmation().contentItem)
            faults = faults.concat(rowFaults(confirmation().footer))
            dismiss("escape")
        }
        compare(faults, [])
    }

    // Lines break between words: a word is broken only where it is wider than its box.
    function test_texts_wrap_between_words_data() {
        return test_every_text_inside_its_box_data()
    }

    function test_texts_wrap_between_words(data) {
        if (fullSize && data.tab === "tabLighting")
            skip("the lighting tab is disabled on NR22A")
        click(data.tab)
        if (data.box)
            click(data.box)
        waitForRendering(window.contentItem)
        const metrics = Qt.createQmlObject("import QtQuick 2.15; FontMetrics {}", testCase)
        const faults = []
        const walk = it => {
            if (!shown(it))
                return
            if (isText(it) && it.lineCount > 1 && it.textFormat !== Text.RichText
                    && !/<[a-z]/i.test(it.text)) {
                if (it.wrapMode === Text.WrapAnywhere)
                    faults.push("\"" + it.text + "\" wraps anywhere")
                metrics.font = it.font
                const room = it.width - it.leftPadding - it.rightPadding
                // Han text breaks between any two characters; the rest between words.
                for (const word of String(it.text).split(/[\s\u3000-\u303f\u4e00-\u9fff\uff00-\uffef]+/)) {
                    if (word !== "" && metrics.advanceWidth(word) > room)
                        faults.push("\"" + word + "\" is wider than its box, " + Math.round(room))
                }
            }
            for (let i = 0; i < it.children.length; ++i)
                walk(it.children[i])
        }
        walk(window.contentItem)
        metrics.destroy()
        compare(faults, [])
    }

    function test_longest_message_fits_the_dialog() {
        click("tabPerformance")
        click("ckbAjust")
        clickKey(3)
        click("btnAjustAxoplast")
        waitForRendering(window.contentItem)
        compare(outside(dialog().contentItem), [])
        const text = findChild(dialog().contentItem, "myDialogText")
        verify(text.contentHeight <= dialog().availableHeight, "the reminder fits the dialog")
    }

    // A message naming a file: a path longer than the box breaks where it must instead of
    // running out of it.
    function test_message_with_a_long_path_fits_the_dialog() {
        const path = "C:\\Users\\someone\\Documents\\keyboards\\backups\\orvanta-backup-2026-12-18.json"
        area.showMessage(qsTranslate("BackupService", "配置已备份到 %1").arg(path))
        waitForRendering(window.contentItem)
        compare(outside(dialog().contentItem), [])
        const text = findChild(dialog().contentItem, "myDialogText")
        verify(text.contentHeight <= dialog().availableHeight, "the message fits the dialog")
    }

    // The lighting page's readouts end before their sliders start, at every setting.
    function test_readouts_clear_of_their_sliders() {
        if (fullSize)
            skip("no lighting page on NR22A")
        click("tabLighting")
        for (const name of ["brightness", "speed"]) {
            const slider = item(name + "Slider")
            const label = item(name + "Label")
            const before = slider.value
            slider.value = slider.to
            const r = painted(label)
            verify(r.x + r.width <= slider.x + slider.leftPadding,
                   label.text + " ends at " + (r.x + r.width) + ", its slider starts at " + slider.x)
            slider.value = before
        }
    }

    // Every scroll area whose content is cut shows a vertical scroll bar that stays in sight;
    // `cut`: how many such areas the page has at the window's smallest size, on the 68-key
    // boards and on NR22A (a fresh summary runs past slot 1's area on both).
    function test_cut_content_shows_a_scroll_bar_data() {
        return [
            { tag: "lighting effects", tab: "tabLighting", cut: [1, 0] },
            { tag: "advanced", tab: "tabAdvanced", cut: [0, 0] },
            { tag: "favourites summary", tab: "tabFavourites", cut: [1, 1] },
        ]
    }

    function test_cut_content_shows_a_scroll_bar(data) {
        if (fullSize && data.tab === "tabLighting")
            skip("the lighting tab is disabled on NR22A")
        click(data.tab)
        waitForRendering(window.contentItem)
        const flickables = []
        const walk = it => {
            if (!shown(it))
                return
            if (it.contentHeight !== undefined && it.flickableDirection !== undefined)
                flickables.push(it)
            for (let i = 0; i < it.children.length; ++i)
                walk(it.children[i])
        }
        walk(window.contentItem)
        let cut = 0
        for (const f of flickables) {
            if (f.contentHeight <= f.height + 1)
                continue
            ++cut
            let bars = []
            for (let i = 0; i < f.children.length; ++i) {
                const c = f.children[i]
                if (c.orientation === Qt.Vertical && c.policy !== undefined && c.size !== undefined)
                    bars.push(c)
            }
            verify(bars.length === 1 && shown(bars[0]) && bars[0].contentItem.opacity > 0,
                   "a scroll bar in sight over content " + f.contentHeight + " high in " + f.height)
        }
        compare(cut, data.cut[fullSize ? 1 : 0], "areas cut")
    }
}
