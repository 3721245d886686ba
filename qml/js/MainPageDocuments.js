// SPDX-License-Identifier: GPL-3.0-or-later
.pragma library
// The documents the main page loads by name rather than by type, so that each is read only
// when it is wanted. The names are relative to the folder of the window's documents.
//
// The window asks for those of the first frame to be read ahead (readAhead) before it builds
// the main page: the engine reads them on its loader thread while the page's other parts are
// being built, instead of the page waiting for each when it comes to it.

// The key view's board: the 104-key picture on NR22A, the 68-key one on the other models.
function boardView(mode) {
    return mode === "NR22A" ? "keyboards/NR22A.qml" : "keyboards/PL33.qml"
}

// The function area below the key view.
var functionArea = "RightFunction.qml"

// The function area's pages, in page (and tab) order.
var pages = ["LightingPage.qml", "PerformancePage.qml", "AdvancedPage.qml", "FavouritesPage.qml", "OtherPage.qml"]

// The page the function area opens on: performance on NR22A, which has no backlight to set;
// lighting on the other models.
function openingPage(mode) {
    return mode === "NR22A" ? 1 : 0
}

// What the main page's first frame needs, in the order the page comes to them.
function readAhead(mode) {
    return [boardView(mode), functionArea, pages[openingPage(mode)]]
}
