import QtQuick 2.15
import QtQuick.Window 2.15
import com.velmora.keyboard 1.0
import "js/MainPageDocuments.js" as Documents

Window {
    id: myWindow

    property var currentPage
    // Held so that the documents read ahead stay in the engine's cache until they are used.
    property var readAheadDocuments: []
    property int currentFun: MyFun.Fun.BacklitConfig

    visible: true
    title: qsTr("QV Orvanta v1.0.3")
    minimumWidth: 1600
    minimumHeight: 870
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

    Loader {
        id: myLoader
        objectName: "myLoader"
        anchors.centerIn: parent
        sourceComponent: myWindow.currentPage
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
            currentPage = mainPage
        } else {
            currentPage = bootPage
        }
    }
}
