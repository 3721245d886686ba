import QtQuick 2.15
import QtQuick.Controls 2.15

// A travel slider: the smallest value at the top, the largest at the bottom.
Slider {
    id: control

    property real currentValue: 2.0
    property real minValue: 0.1
    property real maxValue: 3.5
    property real step: 0.1

    orientation: Qt.Vertical
    from: maxValue
    to: minValue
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
            color: "#ccc"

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
        color: "#FFFFFF"
        border.color: "#CACACA"
    }
}
