// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// The heading over one text block of a profile slot.
Text {
    color: MySkin.heading
    font.pixelSize: MySkin.bodySize
}
