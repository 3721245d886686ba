// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T

// On the template rather than the default style: every part is drawn here, so the style's
// own layer would only cost start-up time. Sizes and paddings are the default style's.
T.CheckBox {
    id: control

    property color fontColor: MySkin.text

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 6
    spacing: 6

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

    indicator: Rectangle {
        implicitWidth: 24
        implicitHeight: 24
        // Without a label the box stands alone, so it sits in the middle of its cell.
        x: control.text
           ? (control.mirrored ? control.width - width - control.rightPadding : control.leftPadding)
           : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        color: MySkin.checkFace
        border.width: 1
        border.color: control.checked ? MySkin.bgColor : MySkin.checkBorder

        Rectangle {
            width: 16
            height: 16
            anchors.centerIn: parent
            color: control.checked ? MySkin.bgColor : "transparent"
        }
    }

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.fontColor
        verticalAlignment: Text.AlignVCenter
        leftPadding: control.indicator && !control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.indicator && control.mirrored ? control.indicator.width + control.spacing : 0
    }
}
