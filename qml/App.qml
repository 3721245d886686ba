// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import QtQuick.Window 2.15
import com.velmora.keyboard 1.0
import "js/MainPageDocuments.js" as Documents

Window {
    id: myWindow

    property var currentPage
    // Held so that the documents read ahead stay in the engine's cache until they are used.
    property var readAheadDocuments: []
    property int currentFun: MyFun.Fun.BacklitConfig

    // The size the pages are laid out for. On a screen whose usable area is smaller, the pages
    // scale down as a whole to fit it, and the window's minimum with them.
    readonly property int designWidth: 1600
    readonly property int designHeight: 870
    // The usable area of the screen the window is on (not of the whole desktop, which spans
    // every screen). The offscreen platform's fixed 800 x 600 is no screen anyone looks at: no
    // limit there.
    property size screenArea: Qt.platform.pluginName === "offscreen" ? Qt.size(0, 0) : windowScreen.available
    // Room for the title bar the window system adds above the window.
    readonly property int titleBarAllowance: 40
    readonly property real screenFit: screenArea.width > 0 && screenArea.height > titleBarAllowance
                                      ? Math.min(1, screenArea.width / designWidth,
                                                 (screenArea.height - titleBarAllowance) / designHeight)
                                      : 1
    // What the pages are drawn at: they fill the window, never laid out below the design size.
    readonly property real pageScale: Math.min(1, width / designWidth, height / designHeight)
    readonly property real pageWidth: width / pageScale
    readonly property real pageHeight: height / pageScale

    visible: true
    title: qsTr("QV Orvanta v1.0.3")
    minimumWidth: Math.floor(designWidth * screenFit)
    minimumHeight: Math.floor(designHeight * screenFit)
    // Opens at its minimum, as Windows and X give a window without a size of its own.
    width: minimumWidth
    height: minimumHeight
    color: MySkin.pageBackground

    // Windows and X window managers hold the window at its minimum; where nothing does
    // (offscreen, a bare X server) the pages would be squeezed below the size they are laid
    // out for, so the window holds it itself.
    onWidthChanged: if (width < minimumWidth) width = minimumWidth
    onHeightChanged: if (height < minimumHeight) height = minimumHeight

    // Builds the key list of the model found; the main page's key view relies on it existing.
    function createKeysFor(mode) {
        // A board attached again, or another one, gets a key list of its own.
        Keyboard.releaseKeys()
        if (mode === "PL33" || mode === "TX11A" || mode === "TX11B")
            Keyboard.createPL33Keys()
        else if (mode === "NR22A")
            Keyboard.createNR22AKeys()
    }

    // Starts reading the documents the main page's first frame loads by name, on the engine's
    // loader thread, before the main page is built: by the time the page comes to each one it
    // is ready, where it would otherwise wait for the reading at that point.
    function readAheadMainPage(mode) {
        readAheadDocuments = Documents.readAhead(mode).map(name => Qt.createComponent(name, Component.Asynchronous))
    }

    ScreenArea {
        id: windowScreen
        window: myWindow
    }

    // The board the main page showed, once it has gone; the boot page says it was disconnected.
    property string disconnectedBoard: ""
    // The board the main page shows. Not Keyboard.mode, which any look empties while the board
    // is away for a moment (an update's restart).
    property string shownBoard: ""
    // A board came or went while the window could not act on it yet.
    property bool boardCheckPending: false

    // Boards coming and going (DeviceMonitor): the boot page goes to the main page when a
    // supported board appears, as "刷新" would; the main page goes back to the boot page when
    // its board has gone. Neither while a command runs or waits (its callback is the page's),
    // nor while the main page holds the change back (a message on screen, such as the outcome
    // of a command the cable ended, is read first): the look is made once that is over.
    function checkBoard() {
        boardCheckPending = true
        const page = myLoader.item
        if (!page || !CommandRunner.idle || page.holdsBoardChange)
            return
        boardCheckPending = false
        if (page.objectName === "bootPage") {
            page.refresh()
            return
        }
        const shown = shownBoard
        if (Keyboard.getCurrentKeyboard() && Keyboard.mode === shown)
            return
        if (Keyboard.mode !== "" && BoardAccess.openProblem() === "") {
            // Another board in its place: its own main page.
            showMainPage(Keyboard.mode)
            return
        }
        console.log(Diagnostics.ui, "board gone:", shown)
        disconnectedBoard = shown
        currentPage = bootPage
    }

    // The main page of the board found (its key list first).
    function showMainPage(mode) {
        console.log(Diagnostics.ui, "board found:", mode)
        readAheadMainPage(mode)
        createKeysFor(mode)
        if (mode === "NR22A" && currentPage === bootPage)
            MySkin.theme = "blue"
        disconnectedBoard = ""
        shownBoard = mode
        currentFun = MyFun.Fun.BacklitConfig
        currentPage = null
        currentPage = mainPage
    }

    Connections {
        target: DeviceMonitor

        function onDevicesChanged() {
            myWindow.checkBoard()
        }
    }

    Connections {
        target: CommandRunner
        enabled: myWindow.boardCheckPending

        // Out of the runner's own call: the look may replace the page.
        function onIdleChanged() {
            if (CommandRunner.idle)
                Qt.callLater(myWindow.checkBoard)
        }
    }

    Connections {
        target: myLoader.item
        enabled: myWindow.boardCheckPending
        ignoreUnknownSignals: true

        function onHoldsBoardChangeChanged() {
            if (!myLoader.item.holdsBoardChange)
                Qt.callLater(myWindow.checkBoard)
        }
    }

    // Carries the application's font to every control of the pages, as Qt Quick Controls'
    // style would: without it a template takes its font from the platform's theme.
    T.Control {
        anchors.fill: parent
        font: Qt.application.font

        Loader {
            id: myLoader
            objectName: "myLoader"
            anchors.centerIn: parent
            sourceComponent: myWindow.currentPage
            // Pointer positions map through it too: every control is hit where it is drawn.
            scale: myWindow.pageScale
        }
    }

    Binding {
        target: MySkin
        property: "pageScale"
        value: myWindow.pageScale
    }

    Component {
        id: bootPage
        BootPage {}
    }

    Component {
        id: mainPage
        MainPage {}
    }

    Component.onCompleted: {
        // While a board command runs, input is dropped and a close waits for its end.
        CommandRunner.guard(myWindow)
        // pid first: reading it looks for the board again, which also refreshes mode.
        const pid = Keyboard.pid
        const mode = Keyboard.mode
        console.log(Diagnostics.ui, "pid:" + pid + ",mode:" + mode)
        // A board that is there but cannot be opened stays on the boot page, which says why.
        if (mode !== "" && BoardAccess.openProblem() === "") {
            readAheadMainPage(mode)
            createKeysFor(mode)
            shownBoard = mode
            currentPage = mainPage
        } else {
            currentPage = bootPage
        }
    }
}
