// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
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
        nameFilters: [qsTr("备份文件 (*.json)")]
        defaultSuffix: "json"
        onAccepted: menu.backupTo(currentFile)
        onRejected: menu.backupDone("")
    }

    Platform.FileDialog {
        id: restoreDialog
        objectName: "restoreDialog"
        title: qsTr("请选择要恢复的备份文件")
        fileMode: Platform.FileDialog.OpenFile
        nameFilters: [qsTr("备份文件 (*.json)")]
        onAccepted: menu.askRestore(currentFile)
    }

    // In the function area's dialog style: the list of changes scrolls when it is long.
    MyMessageDialog {
        id: restoreConfirm
        objectName: "restoreConfirm"

        property url file

        parent: T.Overlay.overlay
        width: 420
        choices: [{ name: "restoreConfirmOk", text: qsTr("恢复") },
                  { name: "restoreConfirmCancel", text: qsTr("取消") }]
        onChosen: if (name === "restoreConfirmOk") menu.restoreFrom(file)
    }
}
