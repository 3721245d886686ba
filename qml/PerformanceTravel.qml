// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import com.velmora.keyboard 1.0
import "js/CommonFunction.js" as Common

// The performance page's travel column: the switch picture, the travel slider and field, the
// select-all box, the anti-shake level and the travel's set button. The page works on the
// controls through the properties below.
Item {
    id: travelColumn
    opacity: enabled ? 1 : 0.5

    readonly property Item slider: touchSlider
    readonly property Item selectAll: ckbSelectDeepTouch

    Item {
        id: band
        width: parent.width
        height: 220

        Column {
            anchors.centerIn: switchArea
            spacing: 8

            MySwitch {
                id: mySwitch
                objectName: "mySwitch"
                width: 200
                height: 147
                position: touchSlider.currentValue * 7.7
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("轴体图片仅供参考")
                color: MySkin.label
                font.pixelSize: MySkin.captionSize
            }
        }

        Item {
            id: switchArea
            width: parent.width * 0.7
            height: parent.height
        }

        Item {
            x: parent.width * 0.7
            width: parent.width * 0.3
            height: parent.height

            MyVSlider {
                id: touchSlider
                objectName: "touchSlider"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 10
                height: 170
                // NR22A's switches travel further.
                minValue: SettingValues.limits(Keyboard.mode).minTravel
                maxValue: SettingValues.limits(Keyboard.mode).maxTravel
                step: 0.1
                currentValue: 2.0
                Accessible.name: qsTr("设置触发键程")
                onCurrentValueChanged: currentTouchValue = currentValue
            }

            MyTypedValue {
                id: travelValue
                objectName: "travelValue"
                anchors.top: touchSlider.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                value: currentTouchValue
                minimum: touchSlider.minValue
                maximum: touchSlider.maxValue
                accessibleName: qsTr("设置触发键程")
                onTypedValue: touchSlider.currentValue = value
            }
        }
    }

    Row {
        id: antiShakeRow
        anchors.top: band.bottom
        anchors.topMargin: 6
        x: 10
        spacing: 0

        MyCheckBox {
            id: ckbSelectDeepTouch
            objectName: "ckbSelectDeepTouch"
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: MySkin.bodySize
            text: qsTr("全键选中")
            Accessible.name: qsTr("%1（%2）").arg(text).arg(qsTr("设置触发键程"))
            onClicked: performancePage.selectAllKeys(checked)
        }

        Item {
            width: travelColumn.width * 0.2
            height: 1
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            rightPadding: 10
            text: qsTr("防抖等级")
            color: MySkin.text
            font.pixelSize: MySkin.bodySize
        }

        MyListBox {
            id: cboAntiShake
            objectName: "cboAntiShake"
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: qsTr("防抖等级")
            model: Common.choiceEntries(SettingValues.antiShake, SettingValues.labelContext)
            // A failed read, 0, shows no entry.
            Component.onCompleted: {
                CommandRunner.run("getAntiShake", [], function (level) {
                    currentIndex = model.findIndex(function (entry) { return entry.reported === level })
                    ignoreCurrentIndexChanged = false
                })
            }
            onCurrentIndexChanged: {
                if (!ignoreCurrentIndexChanged && currentIndex >= 0 && currentIndex < model.length) {
                    noteSettingSent()
                    CommandRunner.run("setAntiShake", [model[currentIndex].value])
                }
            }
        }
    }

    MyButton {
        objectName: "btnSetTravel"
        anchors.top: antiShakeRow.bottom
        anchors.topMargin: 14
        x: 10
        width: 100
        height: 30
        font.pixelSize: MySkin.bodySize
        text: qsTr("设置")
        Accessible.name: qsTr("%1（%2）").arg(text).arg(qsTr("设置触发键程"))
        onClicked: performancePage.setTravels()
    }
}
