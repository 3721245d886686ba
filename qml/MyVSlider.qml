// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T

// A travel slider: the smallest value at the top, the largest at the bottom.
// On the template rather than the default style: every part is drawn here, so the style's
// own layer would only cost start-up time. Sizes and paddings are the default style's.
T.Slider {
    id: control

    property real currentValue: 2.0
    property real minValue: 0.1
    property real maxValue: 3.5
    property real step: 0.1

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitHandleWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitHandleHeight + topPadding + bottomPadding)
    padding: 6

    // The handle goes the way the key points: Up and Page Up towards the top end, the smaller
    // values (the control's own Up would add a step, moving the handle down). The arrows move
    // one step, the page keys a tenth of the range.
    function keyStep(up, steps) {
        for (let i = 0; i < steps; ++i)
            up ? decrease() : increase()
        moved()
    }
    Keys.onPressed: {
        const page = Math.max(1, Math.round(Math.abs(to - from) / (stepSize > 0 ? stepSize : 0.1) / 10))
        const steps = { [Qt.Key_Up]: 1, [Qt.Key_Down]: 1, [Qt.Key_PageUp]: page, [Qt.Key_PageDown]: page }[event.key]
        if (steps !== undefined) {
            keyStep(event.key === Qt.Key_Up || event.key === Qt.Key_PageUp, steps)
            event.accepted = true
        }
    }

    MyFocusFrame {}

    orientation: Qt.Vertical
    from: maxValue
    to: minValue
    // The range as a screen reader's value interface reads it.
    readonly property real minimumValue: Math.min(from, to)
    readonly property real maximumValue: Math.max(from, to)
    stepSize: step
    value: currentValue

    // Steps of 0.1 accumulate binary noise (0.30000000000000004); pages show and send
    // hundredths, so the reported value is cut to two decimals.
    onValueChanged: currentValue = Math.round(value * 100) / 100

    // The control sizes its background to itself, so the 4-pixel bar sits inside a plain item.
    background: Item {
        implicitWidth: 4
        implicitHeight: 200

        Rectangle {
            x: control.leftPadding + (control.availableWidth - width) / 2
            y: control.topPadding
            width: 4
            height: control.availableHeight
            radius: 2
            color: MySkin.track

            Rectangle {
                width: parent.width
                height: control.visualPosition * parent.height
                radius: 2
                color: MySkin.bgColor
            }
        }
    }

    handle: Rectangle {
        x: control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + control.visualPosition * (control.availableHeight - height)
        implicitWidth: 18
        implicitHeight: 18
        radius: 9
        color: MySkin.handle
        border.color: MySkin.handleBorder
    }
}
