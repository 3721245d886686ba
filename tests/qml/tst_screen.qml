// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The window on a real display (tests/qml/CMakeLists.txt sets it up): a 1366 x 900 screen whose
// bottom 160 pixels the desktop keeps for its panels, as a window manager announces them. The
// window fits what they leave, not the whole screen, and follows the screen it is on.
FunctionTestCase {
    name: "Screen"

    function cleanupTestCase() {
        closeWindow()
    }

    function test_fits_the_usable_area_of_its_screen() {
        openWindow()
        compare(window.screenArea, Qt.size(1366, 740))
        verify(window.pageScale < 1)
        verify(window.width <= 1366 && window.height <= 740 - window.titleBarAllowance,
               "the window fits: " + window.width + "x" + window.height)
        compare(window.minimumHeight, window.height)
        compare(page.width, window.width / window.pageScale)
    }
}
