// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T

// A scroll bar that stays in sight while the content is cut, so a list that goes on below the
// fold says so; it hides when everything fits.
// On the template, with the default style's sizes: no document then needs Qt Quick Controls'
// own style, whose plugin would take its time at every start.
T.ScrollBar {
    id: bar

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 2
    minimumSize: orientation == Qt.Horizontal ? height / width : width / height

    policy: size < 1.0 ? T.ScrollBar.AlwaysOn : T.ScrollBar.AsNeeded

    contentItem: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: 3
        color: bar.pressed || bar.hovered ? MySkin.label : MySkin.line
        opacity: bar.size < 1.0 ? 1 : 0
    }
}
