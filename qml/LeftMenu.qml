// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Window 2.15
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
        // The board attached, for a screen reader too (the picture above shows the same).
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Item {
        width: menu.w
        height: 16
    }

    Column {
        id: fileButtons
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10
        // One width for both, wide enough for the longer text of the language shown, within
        // the column.
        readonly property real buttonWidth: Math.min(menu.w - 20, Math.max(120, backupButton.implicitWidth,
                                                                            restoreButton.implicitWidth))

        MyButton {
            id: backupButton
            objectName: "btnBackup"
            width: fileButtons.buttonWidth
            height: 30
            font.pixelSize: MySkin.bodySize
            text: qsTr("备份配置")
            Accessible.name: text
            onClicked: menu.backupThen(null)
        }

        MyButton {
            id: restoreButton
            objectName: "btnRestore"
            width: fileButtons.buttonWidth
            height: 30
            font.pixelSize: MySkin.bodySize
            text: qsTr("恢复配置")
            Accessible.name: text
            onClicked: menu.dialogsNow().restoreDialog.open()
        }
    }

    function showMessage(text) {
        if (functionArea.item)
            functionArea.item.showMessage(text)
    }

    // Set while another action waits for a backup: it then gets the outcome's text instead of
    // the message dialog, or "" when no file was chosen.
    property var afterBackup: null

    function backupThen(then) {
        afterBackup = then
        dialogsNow().backupDialog.open()
    }

    function backupDone(text) {
        const then = afterBackup
        afterBackup = null
        if (then)
            then(text)
        else if (text !== "")
            showMessage(text)
    }

    function backupTo(file) {
        CommandRunner.run("backup", [file], function (answer) { backupDone(answer.text) })
    }

    // A restore shows what it will change and waits for the user's yes.
    function askRestore(file) {
        CommandRunner.run("preview", [file], function (preview) {
            if (!preview.ok || preview.changes === 0) {
                showMessage(preview.text)
                return
            }
            const confirm = dialogsNow().restoreConfirm
            confirm.file = file
            confirm.content = preview.text
            confirm.open()
        })
    }

    function restoreFrom(file) {
        noteSettingSent()
        CommandRunner.run("restore", [file], function (answer) { showMessage(answer.text) })
        showBoardAgain()
    }

    // The file dialogs and the restore confirmation, with the modules they need, are made
    // after the window's first frame, or at once when a button needs them first.
    Loader {
        id: dialogs
        active: false
        asynchronous: true
        source: "BackupDialogs.qml"
    }

    function dialogsNow() {
        dialogs.asynchronous = false
        dialogs.active = true
        return dialogs.item
    }

    Connections {
        target: menu.Window.window
        enabled: !dialogs.active

        function onFrameSwapped() {
            dialogs.active = true
        }
    }

    Connections {
        target: menu.Window.window

        // Not left half made for the engine's end.
        function onClosing() {
            if (dialogs.status === Loader.Loading)
                dialogs.active = false
        }
    }
}
