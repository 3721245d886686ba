import QtQuick 2.15
import QtQuick.Controls 2.15
import Qt.labs.platform 1.1 as Platform
import com.velmora.keyboard 1.0

// The device column: what is attached, as a picture and a name, and under the name the
// whole-board backup and restore. Outcomes go to the function area's message dialog.
Column {
    id: menu

    property int w
    property string deviceName
    property string deviceImg

    width: w

    Text {
        width: menu.w
        height: 40
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: qsTr("设备列表")
        color: MySkin.text
        font.pixelSize: MySkin.headingSize
        font.family: "Microsoft YaHei"
    }

    Image {
        objectName: "deviceImage"
        width: menu.w
        fillMode: Image.PreserveAspectFit
        // The model's picture as prepared at the column's width (images/shown/column/, with
        // @2x files Qt picks by the screen's pixel ratio), decoded off the GUI thread.
        source: menu.deviceImg === "" ? "" : menu.deviceImg.replace(/^\/images\//, "/images/shown/column/") + ".png"
        asynchronous: true
    }

    Text {
        objectName: "deviceName"
        anchors.horizontalCenter: parent.horizontalCenter
        text: menu.deviceName
        color: MySkin.text
        font.pixelSize: MySkin.titleSize
        font.family: "Microsoft YaHei"
    }

    Item {
        width: menu.w
        height: 16
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10

        MyButton {
            objectName: "btnBackup"
            width: 120
            height: 30
            font.pixelSize: MySkin.bodySize
            text: qsTr("备份配置")
            Accessible.name: text
            onClicked: backupDialog.open()
        }

        MyButton {
            objectName: "btnRestore"
            width: 120
            height: 30
            font.pixelSize: MySkin.bodySize
            text: qsTr("恢复配置")
            Accessible.name: text
            onClicked: restoreDialog.open()
        }
    }

    function showMessage(text) {
        if (functionArea.item)
            functionArea.item.showMessage(text)
    }

    function backupTo(file) {
        showMessage(BoardBackup.backup(file).text)
    }

    // A restore shows what it will change and waits for the user's yes.
    function askRestore(file) {
        const preview = BoardBackup.preview(file)
        if (!preview.ok || preview.changes === 0) {
            showMessage(preview.text)
            return
        }
        restoreConfirm.file = file
        restoreConfirm.content = preview.text
        restoreConfirm.open()
    }

    function restoreFrom(file) {
        showMessage(BoardBackup.restore(file).text)
    }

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
