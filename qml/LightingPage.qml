// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import com.velmora.keyboard 1.0

// The lighting page: the backlight panel, reached by the function area as `backlit`.
Item {
    id: lightingPage
    objectName: "lightingPage"

    readonly property Item backlit: myBacklit

    MyBacklit2 {
        id: myBacklit
        onSettingSent: {
            noteSettingSent()
            recordCheck.restart()
        }
    }

    // The panel shows no outcome of its own. Once the user's changes stop coming (a drag on
    // the ring sends many), a note says so if the host record could not keep them; once, until
    // a change is kept again.
    property bool recordNoteShown: false
    Timer {
        id: recordCheck
        interval: 500
        onTriggered: CommandRunner.ask("hostRecordError", [], function (why) {
            if (why !== "" && !lightingPage.recordNoteShown)
                functionArea.showMessage(functionArea.recordNote(why))
            lightingPage.recordNoteShown = why !== ""
        })
    }
}
