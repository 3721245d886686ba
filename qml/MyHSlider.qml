import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Templates 2.15 as T

// On the template rather than the default style: every part is drawn here, so the style's
// own layer would only cost start-up time. Sizes and paddings are the default style's.
T.Slider {
    id: control

    property real minValue: 0
    property real maxValue: 0

    from: minValue
    to: maxValue
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitHandleWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitHandleHeight + topPadding + bottomPadding)
    padding: 6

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
