// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T

// On the template rather than the default style: every part is drawn here, so the style's
// own layer would only cost start-up time. Sizes and paddings are the default style's.
T.Button {
    id: control

    property color buttonColor: MySkin.bgColor
    property color textColor: MySkin.text
    property int buttonRadius: 8

    padding: 6
    leftPadding: padding + 2
    rightPadding: padding + 2
    spacing: 6
    hoverEnabled: true
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    Accessible.name: text

    // Return and Enter act as Space does: a click, which toggles a checkable control first.
    function activate() {
        if (checkable)
            toggle()
        clicked()
    }
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()

    MyFocusFrame {}

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 100
        implicitHeight: 30
        radius: control.buttonRadius
        color: control.hovered ? MySkin.hover : control.buttonColor
    }
}
