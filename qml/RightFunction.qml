// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import QtQuick.Window 2.15
import com.velmora.keyboard 1.0
import "js/MainPageDocuments.js" as Documents

// The function area below the key view: the message dialog, the tab bar and its five pages,
// and what the pages share. The pages reach each other's names through this document: the
// dialog `myDialog`, `myBacklit`, `myAdvancedConfig` and the favourites' summary blocks.
//
// Only the page the area opens on is built with it. The others are built after the window's
// first frame, one after another in page order, while frames and input keep coming; a tab
// clicked before its page exists builds that page at once. Until a page exists its names
// below are null.
Item {
    id: functionArea
    objectName: "rightFunction"

    readonly property int openingPage: Documents.openingPage(Keyboard.mode)
    // The page slots' documents; the slots read them here, since an inline component does not
    // see this document's script imports.
    readonly property var pageDocuments: Documents.pages
    // Set once every page exists.
    property bool pagesBuilt: false
    // Set at the first frame with the key view's pictures: from then on the hidden pages are
    // built.
    property bool buildingHiddenPages: false
    // Set when the window closes: pages still under way are dropped, so the engine does not
    // go down with objects half made.
    property bool closing: false

    readonly property Item lightingPage: lightingSlot.item
    readonly property Item myBacklit: lightingSlot.item ? lightingSlot.item.backlit : null
    readonly property Item performancePage: performanceSlot.item
    readonly property Item advancedPage: advancedSlot.item
    readonly property Item myAdvancedConfig: advancedSlot.item ? advancedSlot.item.editor : null
    readonly property Item favouritesPage: favouritesSlot.item
    readonly property Item txtFavouritePerformance1: favouritesPage ? favouritesPage.performance1 : null
    readonly property Item txtFavouriteAdv1: favouritesPage ? favouritesPage.adv1 : null
    readonly property Item txtFavouritePerformance2: favouritesPage ? favouritesPage.performance2 : null
    readonly property Item txtFavouriteAdv2: favouritesPage ? favouritesPage.adv2 : null
    readonly property Item txtFavouritePerformance3: favouritesPage ? favouritesPage.performance3 : null
    readonly property Item txtFavouriteAdv3: favouritesPage ? favouritesPage.adv3 : null
    readonly property Item txtFavouritePerformance4: favouritesPage ? favouritesPage.performance4 : null
    readonly property Item txtFavouriteAdv4: favouritesPage ? favouritesPage.adv4 : null
    readonly property Item otherPage: otherSlot.item

    // A message on screen is read before the window goes to the boot page for a board that
    // has gone; so is an update waiting for its board to come back.
    readonly property bool holdsBoardChange: myDialog.visible || (otherPage !== null && otherPage.awaitsBoard)

    readonly property var pageSlots: [lightingSlot, performanceSlot, advancedSlot, favouritesSlot, otherSlot]

    // Builds the next page not yet built, in page order; the pages call it again as each one
    // is done. A page being built asynchronously is waited for, so the board sees each page's
    // creation queries in page order.
    function buildNextPage() {
        if (!buildingHiddenPages || closing)
            return
        for (const slot of pageSlots) {
            if (slot.status === Loader.Ready || slot.status === Loader.Error)
                continue
            if (!slot.active)
                slot.active = true
            return
        }
        pagesBuilt = true
    }

    // Page `index` now: built synchronously, or finished at once if it is being built.
    function buildPage(index) {
        const slot = pageSlots[index]
        slot.asynchronous = false
        slot.active = true
    }

    // The tabs' myBacklit.clearBacklitEffect(): before the lighting page exists nothing has
    // touched the key view's preview, so there is nothing to clear.
    function clearLightingPreview() {
        if (myBacklit)
            myBacklit.clearBacklitEffect()
    }

    function showMessage(text) {
        myDialog.content = text
        myDialog.open()
    }

    // After a command whose values the host record keeps for later backups (rapid-trigger
    // sensitivities, lighting, profile slots, factory restore): the board took them, but the
    // record could not be written, so a backup will not hold them.
    function recordNote(why) {
        return qsTr("注意：无法写入主机记录（%1），之后的备份不会包含这些值。").arg(why)
    }

    // Shows `text`, the outcome of the commands asked for before, once the host record has
    // taken what they noted, with the note when it could not. An empty `text` shows the note
    // alone, or nothing.
    function showOutcome(text) {
        CommandRunner.ask("hostRecordError", [], function (why) {
            if (why !== "")
                showMessage(text !== "" ? text + "\n" + recordNote(why) : recordNote(why))
            else if (text !== "")
                showMessage(text)
        })
    }

    // Shown when the profile store cannot be written; the descriptions stay as they were.
    readonly property string storeNotWritten: qsTr("无法写入档案说明文件 UserFavourite.ini")

    // Key names such as ",<" and "7&" are plain text inside the rich-text summary.
    function richEscaped(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    // The actions of a click on tab `index`, in the order the pages rely on: the mode first,
    // then the selection cleared, then the travels read again (a summary built afterwards
    // describes what the board holds now).
    function openTab(index) {
        buildPage(index)
        switch (index) {
        case 0:
            currentFun = MyFun.Fun.BacklitConfig
            resetAllKey()
            clearLightingPreview()
            getTouchDeepValue()
            break
        case 1:
            currentFun = performancePage.mode()
            console.log(Diagnostics.ui, "currentFun:", currentFun)
            resetAllKey()
            getTouchDeepValue()
            clearLightingPreview()
            break
        case 2:
            currentFun = MyFun.Fun.AdvancedConfig
            console.log(Diagnostics.ui, "currentFun:", currentFun)
            resetAllKey()
            myAdvancedConfig.onDefualtFocus()
            getMultiCodeKey()
            clearLightingPreview()
            getTouchDeepValue()
            break
        case 3:
            currentFun = MyFun.Fun.FavouriteConfig
            resetAllKey()
            clearLightingPreview()
            getTouchDeepValue()
            txtFavouritePerformance1.text = ""
            txtFavouriteAdv1.text = ""
            loadCurFavourite()
            break
        case 4:
            currentFun = MyFun.Fun.OtherConfig
            resetAllKey()
            getTouchDeepValue()
            break
        }
    }

    // Renders the board's configuration summary into slot 1's two blocks. Keys that read as
    // numbers are travels; the others are legends of keys that send several codes.
    function loadCurFavourite() {
        CommandRunner.run("getConfigurationInfo", [], showSummary)
    }

    function showSummary(info) {
        // Nothing from a read that failed: the blocks stay empty rather than show travels the
        // board did not report.
        if (!travelsRead || !Keyboard.lastReadOk) {
            console.log(Diagnostics.ui, "summary not read")
            return
        }
        let perform = ""
        let adv = ""
        for (let m = 0; m < info.length; ++m) {
            const map = info[m]
            for (const key in map) {
                const value = map[key]
                console.log(Diagnostics.ui, "Key:", key, "Value:", value)
                if (isNaN(key))
                    //: After a key's name in a profile's description, before what it sends.
                    adv += "<b>" + richEscaped(key) + qsTr("：") + "</b>" + richEscaped(value) + "<br/>"
                else
                    //: After a travel in a profile's description, before the keys that have it.
                    perform += "<b>" + richEscaped(key) + qsTr("mm：") + "</b>" + richEscaped(value) + "<br/>"
            }
        }
        // The word for an empty block is kept as written, so the store and backups read the
        // same in every language; the blocks show it translated.
        txtFavouriteAdv1.text = adv === "" ? txtFavouriteAdv1.notSet : adv
        txtFavouritePerformance1.text = perform === "" ? txtFavouritePerformance1.notSet : perform
    }

    MyMessageDialog {
        id: myDialog
        objectName: "myDialog"
    }

    // Asks before something that cannot be undone. `choices` are the buttons, [{name, text}],
    // cancel last; `then(name)` runs with the one pressed. Escape, a press outside and cancel
    // run nothing.
    function ask(text, choices, then) {
        myConfirm.pending = then
        myConfirm.content = text
        myConfirm.choices = choices
        myConfirm.open()
    }

    MyMessageDialog {
        id: myConfirm
        objectName: "myConfirm"

        property var pending: null

        onChosen: {
            const then = pending
            pending = null
            if (then)
                then(name)
        }
    }

    // Ctrl+Tab and Ctrl+Shift+Tab go to the next and the previous tab, from wherever the focus
    // is outside a dialog, and leave the focus on that tab.
    function stepTab(step) {
        const tab = tabBar.currentItem.neighbour(step)
        // As for the arrows on a tab (MyTabButton.moveFocus()).
        tab.forceActiveFocus(Qt.TabFocusReason)
        if (tab !== tabBar.currentItem)
            tab.activate()
        tab.forceActiveFocus(Qt.TabFocusReason)
    }

    Shortcut {
        sequences: ["Ctrl+Tab"]
        onActivated: functionArea.stepTab(1)
    }

    Shortcut {
        sequences: ["Ctrl+Shift+Tab", "Ctrl+Backtab"]
        onActivated: functionArea.stepTab(-1)
    }

    // On the template, with the style's strip of tabs; its background would be replaced.
    T.TabBar {
        id: tabBar
        objectName: "tabBar"
        width: parent.width
        height: 40
        spacing: 10
        background: Item {}

        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                contentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                 contentHeight + topPadding + bottomPadding)

        contentItem: ListView {
            model: tabBar.contentModel
            currentIndex: tabBar.currentIndex
            spacing: tabBar.spacing
            orientation: ListView.Horizontal
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.AutoFlickIfNeeded
            snapMode: ListView.SnapToItem
            highlightMoveDuration: 0
            highlightRangeMode: ListView.ApplyRange
            preferredHighlightBegin: 40
            preferredHighlightEnd: width - 40
        }

        PageTab {
            id: lightingTab
            objectName: "tabLighting"
            opacity: enabled ? 1 : 0.4
            text: qsTr("灯效设定")
            page: 0
        }

        PageTab {
            objectName: "tabPerformance"
            text: qsTr("性能")
            page: 1
        }

        PageTab {
            objectName: "tabAdvanced"
            text: qsTr("高级配置")
            page: 2
        }

        PageTab {
            objectName: "tabFavourites"
            text: qsTr("用户喜好")
            page: 3
        }

        PageTab {
            objectName: "tabOther"
            text: qsTr("其它设置")
            page: 4
        }

        Component.onCompleted: {
            if (Keyboard.mode !== "NR22A")
                return
            // NR22A has no backlight to set.
            lightingTab.enabled = false
            lightingSlot.enabled = false
            currentIndex = functionArea.openingPage
            // As if the tab had been clicked, so that the keys show, and a set sends, the
            // travels the board holds. The key view registers its buttons after this runs.
            Qt.callLater(functionArea.openTab, functionArea.openingPage)
        }
    }

    // The tab of page `page`: a click opens that page.
    component PageTab: MyTabButton {
        property int page

        width: 150
        font.pixelSize: MySkin.bodySize
        onClicked: functionArea.openTab(page)
    }

    // One page of the stack: built with the function area when it is the opening page, else
    // when buildNextPage() or a click on its tab asks for it.
    component PageSlot: Loader {
        property int page

        source: functionArea.pageDocuments[page]
        anchors.fill: parent
        visible: page === tabBar.currentIndex
        active: page === functionArea.openingPage
        asynchronous: page !== functionArea.openingPage
        onLoaded: functionArea.buildNextPage()
    }

    Connections {
        target: functionArea.Window.window
        enabled: !functionArea.buildingHiddenPages

        function onFrameSwapped() {
            // Not while the key view's pictures are still being decoded: the GUI thread's time
            // goes to the frame that shows them first. Their arrival brings another frame.
            if (!myRightKeyboard.picturesShown)
                return
            functionArea.buildingHiddenPages = true
            functionArea.buildNextPage()
        }
    }

    Connections {
        target: functionArea.Window.window

        function onClosing() {
            functionArea.closing = true
            for (const slot of functionArea.pageSlots) {
                if (slot.status === Loader.Loading)
                    slot.active = false
            }
        }
    }

    // Only the current tab's page shows.
    Item {
        id: pages
        anchors.top: tabBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // By file name, so that a hidden page's documents and imports are loaded only when the
        // page is built.
        PageSlot {
            id: lightingSlot
            page: 0
        }

        PageSlot {
            id: performanceSlot
            page: 1
        }

        PageSlot {
            id: advancedSlot
            page: 2
        }

        PageSlot {
            id: favouritesSlot
            page: 3
        }

        PageSlot {
            id: otherSlot
            page: 4
        }
    }
}
