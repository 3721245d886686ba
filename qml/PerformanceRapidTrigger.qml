// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import com.velmora.keyboard 1.0

// The performance page's rapid-trigger column: the press and release sensitivities, shown while
// the page's rapid-trigger box is ticked. The page works on the controls through the
// properties below.
Item {
    id: rapidTriggerColumn
    opacity: enabled ? 1 : 0.5

    readonly property Item sensitivities: colRt
    readonly property Item pressSlider: rtDownDeepSlider
    readonly property Item releaseSlider: rtUpDeepSlider

    Column {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 10

        Text {
            width: parent.width
            text: qsTr("快速触发将根据您按下或释放按键的意图动态地调整您的触发行程和重置行程")
            color: MySkin.label
            font.pixelSize: MySkin.captionSize
            // Between words where the language has them (English); Chinese breaks between
            // characters either way.
            wrapMode: Text.Wrap
        }

        Column {
            id: colRt
            objectName: "colRt"
            width: parent.width
            spacing: 8
            visible: false

            Text {
                text: qsTr("灵敏度")
                color: MySkin.text
                font.pixelSize: MySkin.titleSize
            }

            Text {
                width: parent.width
                text: qsTr("灵敏度决定了按键抬起（重置）和再次按下键（触发）所需的键程")
                color: MySkin.dimText
                font.pixelSize: MySkin.captionSize
                wrapMode: Text.Wrap
            }

            Text {
                text: qsTr("按下（触发）")
                color: MySkin.text
                font.pixelSize: MySkin.bodySize
            }

            Row {
                spacing: 8

                MyHSlider {
                    id: rtDownDeepSlider
                    objectName: "rtDownDeepSlider"
                    width: colRt.width * 0.8
                    // NR22A's sensitivities start coarser.
                    from: SettingValues.limits(Keyboard.mode).minSensitivity
                    to: SettingValues.limits(Keyboard.mode).maxSensitivity
                    stepSize: 0.01
                    value: 1.0
                    Accessible.name: qsTr("按下（触发）")
                }

                MyTypedValue {
                    id: pressValue
                    objectName: "pressValue"
                    anchors.verticalCenter: parent.verticalCenter
                    value: rtDownDeepSlider.value
                    minimum: rtDownDeepSlider.from
                    maximum: rtDownDeepSlider.to
                    emptyOnReject: true
                    accessibleName: qsTr("按下（触发）")
                    onTypedValue: rtDownDeepSlider.value = value
                }
            }

            Text {
                text: qsTr("抬起（重置）")
                color: MySkin.text
                font.pixelSize: MySkin.bodySize
            }

            Row {
                spacing: 8

                MyHSlider {
                    id: rtUpDeepSlider
                    objectName: "rtUpDeepSlider"
                    width: colRt.width * 0.8
                    // NR22A's sensitivities start coarser.
                    from: SettingValues.limits(Keyboard.mode).minSensitivity
                    to: SettingValues.limits(Keyboard.mode).maxSensitivity
                    stepSize: 0.01
                    value: 1.0
                    Accessible.name: qsTr("抬起（重置）")
                }

                MyTypedValue {
                    id: releaseValue
                    objectName: "releaseValue"
                    anchors.verticalCenter: parent.verticalCenter
                    value: rtUpDeepSlider.value
                    minimum: rtUpDeepSlider.from
                    maximum: rtUpDeepSlider.to
                    emptyOnReject: true
                    accessibleName: qsTr("抬起（重置）")
                    onTypedValue: rtUpDeepSlider.value = value
                }
            }

            MyButton {
                objectName: "btnSetRt"
                width: 100
                height: 30
                font.pixelSize: MySkin.bodySize
                text: qsTr("设置")
                Accessible.name: qsTr("%1（%2）").arg(text).arg(qsTr("快速触发"))
                onClicked: performancePage.setRapidTrigger()
            }
        }
    }
}
