// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "KeyGeometry.js" as Geometry

// The full-size board of NR22A; its picture is opaque all over.
BoardView {
    board: Geometry.board104
    keys: Geometry.keys104
    maskByPicture: false
}
