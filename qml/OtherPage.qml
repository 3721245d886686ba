// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import Qt.labs.platform 1.1 as Platform
import com.velmora.keyboard 1.0
import com.velmora.UpdateWorkerThread 1.0

// The other-settings page: firmware version and update, reset and factory restore.
Rectangle {
    id: otherPage
    objectName: "otherPage"

    // Writing firmware replaces what the board runs: it asks first, naming the board, the
    // version it has and the one in the file, and warns not to unplug it meanwhile.
    function askUpdate(file) {
        const image = Keyboard.firmwareImageInfo(String(file))
        const inFile = !image.ok ? qsTr("文件：无法读取其型号和版本")
                                 : qsTr("文件：%1 的固件 %2").arg(image.model !== "" ? image.model : "0x" + image.productId.toString(16).padStart(4, "0"))
                                                               .arg(image.version)
        const text = [qsTr("键盘：%1，现在的版本 %2").arg(Keyboard.mode).arg(txtFirmwareVer.text),
                      inFile,
                      qsTr("更新期间请勿拔出键盘。")].join("\n")
        functionArea.ask(text,
                         [{ name: "updateConfirm", text: qsTr("更新") },
                          { name: "updateCancel", text: qsTr("取消") }],
                         function (choice) {
                             if (choice === "updateConfirm")
                                 otherPage.updateFirmware(file)
                         })
    }

    // After an update the board restarts: while the page waits to read it again, its going
    // and coming is the update's, not a disconnection.
    readonly property bool awaitsBoard: delayTimer.running

    // Reads of the version after an update that found no board yet.
    property int versionReads: 0
    readonly property int maxVersionReads: 3

    // The outcome, with the version the board reports once it is back.
    function readVersionAfterUpdate() {
        CommandRunner.run("getFirmwareVer", [], function (version) {
            if (version !== "") {
                txtFirmwareVer.text = version
                functionArea.showMessage(qsTr("固件更新成功") + "\n" + qsTr("现在的版本：%1").arg(version))
            } else if (++versionReads < maxVersionReads) {
                delayTimer.start()
            } else {
                functionArea.showMessage(qsTr("固件更新成功") + "\n" + qsTr("键盘还没有重新连接，未能读取新的版本。"))
            }
        })
    }

    function updateFirmware(file) {
        // The flasher aims the image at this identifier, so it must be the board attached now.
        CommandRunner.run("updateFirmware", [String(file), Keyboard.pid], function (flag) {
            console.log(Diagnostics.ui, "flag:", flag)
            if (flag) {
                // The outcome waits for the board to come back, so that it can say what it runs.
                versionReads = 0
                delayTimer.start()
            } else {
                functionArea.showMessage(qsTr("固件更新失败：%1").arg(Keyboard.firmwareUpdateError()))
            }
        })
    }

    function readVersion() {
        CommandRunner.run("getFirmwareVer", [], function (version) { txtFirmwareVer.text = version })
    }

    // The restore empties every setting and profile slot on the board: it asks first, offering
    // the window's backup, after which it asks again with the backup's outcome above.
    function askFactoryRestore(before) {
        const question = qsTr("恢复出厂设置会清除键盘上的全部设置和 4 个档案。先备份？")
        functionArea.ask(before ? before + "\n\n" + question : question,
                         [{ name: "factoryBackup", text: qsTr("备份") },
                          { name: "factoryRestore", text: qsTr("恢复") },
                          { name: "factoryCancel", text: qsTr("取消") }],
                         function (choice) {
                             if (choice === "factoryBackup")
                                 leftMenu.backupThen(otherPage.askFactoryRestore)
                             else if (choice === "factoryRestore")
                                 otherPage.restoreFactorySettings()
                         })
    }

    function restoreFactorySettings() {
        CommandRunner.run("setFactoryMode", [], function (ok) {
            if (ok) {
                changedSinceProfile = false
                // Slot 1 describes the current configuration, which the restore has replaced.
                if (Keyboard.delUserFavourite(1))
                    functionArea.showOutcome(qsTr("恢复出厂设置完成"))
                else
                    functionArea.showOutcome(qsTr("恢复出厂设置完成") + "\n" + functionArea.storeNotWritten)
            } else {
                functionArea.showMessage(qsTr("恢复出厂设置错误"))
            }
        })
        // Whatever it did, the key view shows what the board holds afterwards.
        showBoardAgain()
    }

    color: MySkin.pageBackground

    Rectangle {
        anchors.centerIn: parent
        width: parent.width * 0.5
        height: parent.height * 0.8
        color: MySkin.raisedSurface
        border.color: MySkin.outline
        radius: 10

        Column {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 40

            Row {
                width: parent.width
                height: 30
                spacing: 30

                Text {
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("固件版本")
                    color: MySkin.text
                    font.pixelSize: MySkin.bodySize
                }

                Text {
                    id: txtFirmwareVer
                    objectName: "txtFirmwareVer"
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    color: MySkin.text
                    font.pixelSize: MySkin.bodySize
                    Accessible.role: Accessible.StaticText
                    Accessible.name: qsTr("固件版本")
                    Accessible.description: text
                    Component.onCompleted: otherPage.readVersion()
                }

                MyButton {
                    objectName: "btnUpdate"
                    width: 120
                    height: 30
                    font.pixelSize: MySkin.bodySize
                    text: qsTr("手动更新")
                    onClicked: fileDialog.open()
                }

                MyButton {
                    objectName: "btnRefreshVersion"
                    width: 100
                    height: 30
                    font.pixelSize: MySkin.bodySize
                    text: qsTr("刷新")
                    onClicked: otherPage.readVersion()
                }

                Platform.FileDialog {
                    id: fileDialog
                    objectName: "fileDialog"
                    title: qsTr("请选择要更新的固件文件")
                    nameFilters: [qsTr("固件文件 (*.bin)")]
                    fileMode: Platform.FileDialog.OpenFile
                    onAccepted: otherPage.askUpdate(currentFile)
                }

                Timer {
                    id: delayTimer
                    objectName: "delayTimer"
                    interval: 5000
                    repeat: false
                    onTriggered: otherPage.readVersionAfterUpdate()
                }

                UpdateWorkerThread {
                    id: updateWorkerThread
                    objectName: "updateWorkerThread"
                    onFinished: console.log(Diagnostics.ui, "finished with result:")
                }
            }

            Row {
                width: parent.width
                height: 30
                spacing: 30

                Text {
                    id: resetLabel
                    // As wide as the factory restore's label, so the two buttons start at one
                    // place whatever the language (the Chinese labels are of one length).
                    width: Math.max(implicitWidth, factoryLabel.implicitWidth)
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("恢复到普通模式")
                    color: MySkin.text
                    font.pixelSize: MySkin.bodySize
                }

                MyButton {
                    objectName: "btnReset"
                    width: 130
                    height: 30
                    font.pixelSize: MySkin.bodySize
                    text: qsTr("立即复位")
                    Accessible.name: qsTr("恢复到普通模式") + " " + text
                    onClicked: CommandRunner.run("reset", [], function (ok) {
                        functionArea.showMessage(ok ? qsTr("复位设置完成") : qsTr("复位设置错误"))
                    })
                }
            }

            Row {
                width: parent.width
                height: 30
                spacing: 30

                Text {
                    id: factoryLabel
                    width: Math.max(implicitWidth, resetLabel.implicitWidth)
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("恢复到出厂设置")
                    color: MySkin.text
                    font.pixelSize: MySkin.bodySize
                }

                MyButton {
                    objectName: "btnFactory"
                    width: 140
                    height: 30
                    font.pixelSize: MySkin.bodySize
                    text: qsTr("立即恢复")
                    Accessible.name: qsTr("恢复到出厂设置") + " " + text
                    onClicked: otherPage.askFactoryRestore("")
                }
            }
        }
    }
}
