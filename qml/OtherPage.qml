import QtQuick 2.15
import QtQuick.Controls 2.15
import Qt.labs.platform 1.1 as Platform
import com.velmora.keyboard 1.0
import com.velmora.UpdateWorkerThread 1.0

// The other-settings page: firmware version and update, reset and factory restore.
Rectangle {
    id: otherPage
    objectName: "otherPage"

    function updateFirmware(file) {
        // The flasher aims the image at this identifier, so it must be the board attached now.
        CommandRunner.run("updateFirmware", [String(file), Keyboard.pid], function (flag) {
            console.log(Diagnostics.ui, "flag:", flag)
            if (flag) {
                functionArea.showMessage(qsTr("固件更新成功"))
                delayTimer.start()
            } else {
                functionArea.showMessage(qsTr("固件更新失败：%1").arg(Keyboard.firmwareUpdateError()))
            }
        })
    }

    function readVersion() {
        CommandRunner.run("getFirmwareVer", [], function (version) { txtFirmwareVer.text = version })
    }

    function restoreFactorySettings() {
        CommandRunner.run("setFactoryMode", [], function (ok) {
            if (ok) {
                // Slot 1 describes the current configuration, which the restore has replaced.
                if (Keyboard.delUserFavourite(1))
                    functionArea.showMessage(qsTr("恢复出厂设置完成"))
                else
                    functionArea.showMessage(qsTr("恢复出厂设置完成") + "\n" + functionArea.storeNotWritten)
            } else {
                functionArea.showMessage(qsTr("恢复出厂设置错误"))
            }
        })
    }

    // A value text that turns into a field when clicked. A typed number within range is taken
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
                    nameFilters: [qsTr("bin files(*.bin)")]
                    fileMode: Platform.FileDialog.OpenFile
                    onAccepted: otherPage.updateFirmware(currentFile)
                }

                Timer {
                    id: delayTimer
                    objectName: "delayTimer"
                    interval: 5000
                    repeat: false
                    onTriggered: otherPage.readVersion()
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
                    onClicked: otherPage.restoreFactorySettings()
                }
            }
        }
    }
}
