// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Controls 2.15

// A scroll bar that stays in sight while the content is cut, so a list that goes on below the
// fold says so; it hides when everything fits.
ScrollBar {
    id: bar

    policy: size < 1.0 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded

    contentItem: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: 3
        color: bar.pressed || bar.hovered ? MySkin.label : MySkin.line
        opacity: bar.size < 1.0 ? 1 : 0
    }
}
