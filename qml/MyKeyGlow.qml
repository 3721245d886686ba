// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtGraphicalEffects 1.15

// The glow around a key's selection frame (see MyKeyButton).
Glow {
    color: "lightyellow"
    radius: 4
    samples: 8
    spread: 0.2
}
