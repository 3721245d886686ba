// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "KeyGeometry.js" as Geometry

// The 68-key board of PL33, TX11A and TX11B. Its picture leaves the gaps between keycaps
// transparent; the unlit board beneath keeps them grey whatever the lighting preview shows.
BoardView {
    property bool isShowBGImage: true

    board: Geometry.board68
    keys: Geometry.keys68
    staticSource: "../images/shown/TX11A_Static.png"
    showStatic: isShowBGImage
    fnCode: 1
    maskByPicture: true
    // Half the free space between neighbouring hit areas: the keycaps end there.
    keyMarginX: 11
    keyMarginY: 9
}
