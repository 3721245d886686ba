// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// The lighting page: the backlight panel, reached by the function area as `backlit`.
Item {
    id: lightingPage
    objectName: "lightingPage"

    readonly property Item backlit: myBacklit

    MyBacklit2 {
        id: myBacklit
        onSettingSent: noteSettingSent()
    }
}
