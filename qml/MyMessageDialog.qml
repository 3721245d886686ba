import QtQuick 2.15
import QtQuick.Controls 2.15

// The modal message box of the function area: `content` is its text, one OK button.
Dialog {
    id: dialog

    property string content

    width: 320
    // Grows for a message longer than the box holds (the calibration reminder).
    height: Math.max(150, implicitHeight)
    anchors.centerIn: parent
    modal: true
    padding: 16

    background: Rectangle {
        color: MySkin.surface
        radius: 8
        border.color: MySkin.line
    }

    Text {
        objectName: "myDialogText"
        width: parent.width
        text: dialog.content
        color: MySkin.text
        font.pixelSize: MySkin.bodySize
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        padding: 12
        background: Item {}

        MyButton {
            objectName: "myDialogOk"
            width: 80
            height: 30
            font.pixelSize: MySkin.bodySize
            text: qsTr("OK")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
