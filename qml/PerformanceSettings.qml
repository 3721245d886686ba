// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import com.velmora.keyboard 1.0
import "js/CommonFunction.js" as Common

// The performance page's settings column: the report rate and the switch calibration. The page
// works on the controls through the properties below.
Item {
    id: settingsColumn
    opacity: enabled ? 1 : 0.5

    readonly property Item calibrationBox: ckbAjust
    readonly property Item selectAll: ckbSelectAdjust
    readonly property Item startButton: btnAjustAxoplast

    Column {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 12

        Item {
            width: parent.width * 0.9
            height: 30

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("轮询率")
                color: MySkin.text
                font.pixelSize: MySkin.bodySize
            }

            MyListBox {
                id: cboReportRate
                objectName: "cboReportRate"
                anchors.right: parent.right
                Accessible.name: qsTr("轮询率")
                model: Common.choiceEntries(SettingValues.reportRates, SettingValues.labelContext)
                // A rate the table does not know leaves the first entry.
                Component.onCompleted: {
                    CommandRunner.run("getReportRate", [], function (rate) {
                        currentIndex = Math.max(0, model.findIndex(function (entry) { return entry.reported === rate }))
                        ignoreCurrentIndexChanged = false
                    })
                }
                onCurrentIndexChanged: {
                    if (!ignoreCurrentIndexChanged && currentIndex >= 0) {
                        noteSettingSent()
                        CommandRunner.run("setReportRate", [model[currentIndex].value])
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: 8
        }

        Item {
            width: parent.width * 0.9
            height: 30

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("轴体校准")
                color: MySkin.text
                font.pixelSize: MySkin.bodySize
            }

            MyCheckBox {
                id: ckbAjust
                objectName: "ckbAjust"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                padding: 0
                Accessible.name: qsTr("轴体校准")
                onCheckedChanged: checked ? performancePage.calibrationOn() : performancePage.calibrationOff()
            }
        }

        Text {
            width: parent.width * 0.9
            text: qsTr("打开后将会实时上报行程数据，可能会导致设备性能下降，请校准完毕后关闭开关")
            color: MySkin.hint
            font.pixelSize: MySkin.captionSize
            wrapMode: Text.WordWrap
        }

        Row {
            width: parent.width
            height: 30
            spacing: 20

            MyCheckBox {
                id: ckbSelectAdjust
                objectName: "ckbSelectAdjust"
                anchors.verticalCenter: parent.verticalCenter
                visible: false
                font.pixelSize: MySkin.bodySize
                text: qsTr("全键选中")
                Accessible.name: qsTr("%1（%2）").arg(text).arg(qsTr("轴体校准"))
                onClicked: performancePage.selectAllKeys(checked)
            }

            WorkerScript {
                id: workerScript
                objectName: "workerScript"
                source: "/js/adjustAxoplast.js"
                onMessage: console.log(Diagnostics.ui, "Received message from worker:", messageObject)
            }

            MyButton {
                id: btnAjustAxoplast
                objectName: "btnAjustAxoplast"
                width: 100
                height: 30
                visible: false
                font.pixelSize: MySkin.bodySize
                text: qsTr("开始校准")
                onClicked: performancePage.startCalibration()
            }
        }
    }
}
