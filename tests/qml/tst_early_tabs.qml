// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// A tab clicked right after the first frame, while the hidden pages are still being built:
// its page shows at once, and the board sees every command of a start and the tab's own reads
// exactly as often as when the tab is clicked with every page there.
FunctionTestCase {
    name: "EarlyTabs"

    property var startFrames
    property int startModeLines

    function modeLines(fun) {
        return TestBoard.messages().filter(m => m === "currentFun: " + fun).length
    }

    function sorted(list) {
        return list.slice().sort()
    }

    function initTestCase() {
        TestBoard.recordMessages()
        TestBoard.clear()
        openWindow()
        startFrames = TestBoard.frames()
        startModeLines = modeLines(MyFun.Fun.TouchConfig)
        closeWindow()
    }

    function cleanup() {
        closeWindow()
    }

    // The device column's dialogs are made after the first frame too; a click first makes them.
    function test_backup_clicked_before_its_dialogs_exist() {
        const component = Qt.createComponent("qrc:/App.qml")
        window = component.createObject(null, { visible: false })
        verify(window, component.errorString())
        page = findChild(window.contentItem, "mainPage")
        area = findChild(page, "rightFunction")
        let early = null
        const clickAfterFirstFrame = function () {
            window.frameSwapped.disconnect(clickAfterFirstFrame)
            Qt.callLater(function () {
                early = { made: findChild(page, "backupDialog") !== null }
                mouseClick(findChild(page, "btnBackup"))
                const dialog = findChild(page, "backupDialog")
                early.open = dialog !== null && dialog.visible
                if (dialog)
                    dialog.reject()
            })
        }
        window.frameSwapped.connect(clickAfterFirstFrame)
        window.visible = true
        tryVerify(() => early !== null, 5000, "clicked after the first frame")
        verify(!early.made, "clicked before the dialogs were made")
        verify(early.open, "the backup dialog opens at once")
    }

    // The tabs' reads as the tab bar's own test has them: travels (67), key modes (66).
    function test_tab_clicked_before_its_page_exists_data() {
        return [
            { tag: "lighting", tab: "tabLighting", index: 0, page: "myBacklit", fun: MyFun.Fun.BacklitConfig, frames: ["67"] },
            { tag: "performance", tab: "tabPerformance", index: 1, page: "touchSlider", fun: MyFun.Fun.TouchConfig, frames: ["67"] },
            { tag: "advanced", tab: "tabAdvanced", index: 2, page: "advancedPage", fun: MyFun.Fun.AdvancedConfig, frames: ["66", "67"] },
            { tag: "favourites", tab: "tabFavourites", index: 3, page: "txtFavouritePerformance1", fun: MyFun.Fun.FavouriteConfig, frames: ["67", "66"] },
            { tag: "other", tab: "tabOther", index: 4, page: "txtFirmwareVer", fun: MyFun.Fun.OtherConfig, frames: ["67"] },
        ]
    }

    function test_tab_clicked_before_its_page_exists(data) {
        if (fullSize && data.tab === "tabLighting")
            skip("the lighting tab is disabled on NR22A")
        // A start like the first: without a record of the lighting the panel sends its middle
        // settings (the earlier starts' are forgotten).
        verify(TestBoard.setRecordedLighting({}))
        TestBoard.clear()
        const component = Qt.createComponent("qrc:/App.qml")
        window = component.createObject(null, { visible: false })
        verify(window, component.errorString())
        page = findChild(window.contentItem, "mainPage")
        area = findChild(page, "rightFunction")
        buttons = page.keyButtonList
        // The click is the first thing after the first frame, as a user's very fast click.
        let early = null
        const clickAfterFirstFrame = function () {
            window.frameSwapped.disconnect(clickAfterFirstFrame)
            Qt.callLater(function () {
                early = { pagesBuilt: area.pagesBuilt }
                mouseClick(item(data.tab))
                const shown = findChild(area, data.page)
                early.index = item("tabBar").currentIndex
                early.shown = shown !== null && shown.visible
                early.fun = window.currentFun
            })
        }
        window.frameSwapped.connect(clickAfterFirstFrame)
        window.visible = true
        tryVerify(() => early !== null, 5000, "clicked after the first frame")
        verify(!early.pagesBuilt, "clicked while the hidden pages are still being built")
        compare(early.index, data.index)
        verify(early.shown, data.page + " is on screen at once")
        compare(early.fun, data.fun)

        waitForPages()
        compare(sorted(TestBoard.frames()), sorted(startFrames.concat(data.frames)),
                "the start's commands and the tab's reads, each once")
        compare(modeLines(MyFun.Fun.TouchConfig) - startModeLines, data.fun === MyFun.Fun.TouchConfig ? 1 : 0)
        compare(modeLines(MyFun.Fun.AdvancedConfig), data.fun === MyFun.Fun.AdvancedConfig ? 1 : 0)
        compare(buttons[3].touchValue, "2.00", "travels shown from the board")
    }
}
