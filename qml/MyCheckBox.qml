import QtQuick 2.15
import QtQuick.Controls 2.15

CheckBox {
    id: control

    property color fontColor: "white"

    Accessible.name: text

    indicator: Rectangle {
        implicitWidth: 24
        implicitHeight: 24
        // Without a label the box stands alone, so it sits in the middle of its cell.
        x: control.text
           ? (control.mirrored ? control.width - width - control.rightPadding : control.leftPadding)
           : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        color: "white"
        border.width: 1
        border.color: control.checked ? MySkin.bgColor : "gray"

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
