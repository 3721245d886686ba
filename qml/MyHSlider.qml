// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T

// On the template rather than the default style: every part is drawn here, so the style's
// own layer would only cost start-up time. Sizes and paddings are the default style's.
T.Slider {
    id: control

    property real minValue: 0
    property real maxValue: 0

    from: minValue
    to: maxValue
    // The range as a screen reader's value interface reads it.
    readonly property real minimumValue: Math.min(from, to)
    readonly property real maximumValue: Math.max(from, to)
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitHandleWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitHandleHeight + topPadding + bottomPadding)
    padding: 6

    // Page Up and Page Down move a tenth of the range, the arrows one step.
    function pageStep(direction) {
        const steps = Math.max(1, Math.round(Math.abs(to - from) / (stepSize > 0 ? stepSize : 0.1) / 10))
        for (let i = 0; i < steps; ++i)
            direction > 0 ? increase() : decrease()
        moved()
    }
    Keys.onPressed: {
        if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
            pageStep(event.key === Qt.Key_PageUp ? 1 : -1)
            event.accepted = true
        }
    }

    MyFocusFrame {}

    // The control sizes its background to itself, so the 4-pixel bar sits inside a plain item.
    background: Item {
        implicitWidth: 200
        implicitHeight: 4

        Rectangle {
            x: control.leftPadding
            y: control.topPadding + (control.availableHeight - height) / 2
            width: control.availableWidth
            height: 4
            radius: 2
            color: MySkin.track

            Rectangle {
                width: control.visualPosition * parent.width
                height: parent.height
                color: MySkin.bgColor
            }
        }
    }

    handle: Rectangle {
        x: control.leftPadding + (control.availableWidth - width) * control.visualPosition
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 18
        implicitHeight: 18
        radius: 9
        color: MySkin.handle
        border.color: MySkin.handleBorder
    }
}
