import QtQuick 2.15
import QtQuick.Controls 2.15
import Qt.labs.platform 1.1 as Platform

// The device column's backup and restore dialogs, made by the column when first needed; their
// actions are the column's (`menu`).
Item {
    readonly property alias backupDialog: backupDialog
    readonly property alias restoreDialog: restoreDialog
    readonly property alias restoreConfirm: restoreConfirm

    Platform.FileDialog {
        id: backupDialog
        objectName: "backupDialog"
        title: qsTr("备份配置到文件")
        fileMode: Platform.FileDialog.SaveFile
        nameFilters: [qsTr("backup files(*.json)")]
        defaultSuffix: "json"
        onAccepted: menu.backupTo(currentFile)
    }

    Platform.FileDialog {
        id: restoreDialog
        objectName: "restoreDialog"
        title: qsTr("请选择要恢复的备份文件")
        fileMode: Platform.FileDialog.OpenFile
        nameFilters: [qsTr("backup files(*.json)")]
        onAccepted: menu.askRestore(currentFile)
    }

    Dialog {
        id: restoreConfirm
        objectName: "restoreConfirm"

        property url file
        property string content

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 420
        height: Math.max(150, implicitHeight)
        modal: true
        focus: true
        padding: 16
        onAccepted: menu.restoreFrom(file)

        background: Rectangle {
            color: MySkin.surface
            radius: 8
            border.color: MySkin.line
        }

        Text {
            objectName: "restoreConfirmText"
            width: parent.width
            // Return says yes, as the default button would.
            focus: true
            Keys.onReturnPressed: restoreConfirm.accept()
            Keys.onEnterPressed: restoreConfirm.accept()
            text: restoreConfirm.content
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
                objectName: "restoreConfirmOk"
                width: 80
                height: 30
                font.pixelSize: MySkin.bodySize
                text: qsTr("恢复")
                Accessible.name: text
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
            MyButton {
                objectName: "restoreConfirmCancel"
                width: 80
                height: 30
                font.pixelSize: MySkin.bodySize
                text: qsTr("取消")
                Accessible.name: text
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
        }
    }
}
