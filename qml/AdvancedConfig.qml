// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import com.velmora.keyboard 1.0
import "js/MultiCodeChips.js" as Chips

// The multi-code editor: up to six codes bound to the current key, slot k sent at 0.5 × k mm.
// The key view fills the fields through the page's `keycodes` when a key is clicked; the chips
// write into whichever field holds the focus.
Item {
    id: root
    objectName: "advancedConfig"
    anchors.fill: parent

    // Slot order; the download and the key view both rely on it.
    readonly property var codeFields: [keycode1a, keycode2a, keycode3a, keycode4a, keycode5a, keycode6a]

    function onDefualtFocus() {
        keycode1a.forceActiveFocus()
    }

    // The field the keyboard left last: a chip chosen from the keyboard has taken the focus
    // from it, and writes there.
    property Item lastField: keycode1a

    function setButtonKeyName(keyName, fromKeyboard) {
        for (var k = 0; k < codeFields.length; ++k) {
            if (codeFields[k].isSelected) {
                codeFields[k].content = keyName
                return
            }
        }
        if (fromKeyboard)
            lastField.content = keyName
    }

    function clearFields() {
        for (var k = 0; k < codeFields.length; ++k)
            codeFields[k].content = ""
        keycode1a.forceActiveFocus()
    }

    // Marks the current key for the command and gives the binding of the fields, or null
    // when no key is current. No "key7": the board then gets a filled seventh slot of code 0.
    function downloadMap() {
        var map = {}
        var keys = Keyboard.usKeyList
        var haveKey = false
        for (var i = 0; i < keyButtonList.length; ++i) {
            var key = keys[i]
            // A button without a key object (no layout for an unknown model) has nothing to
            // address on the board, so it counts as an ordinary key.
            if (!key)
                continue
            if (keyButtonList[i].isCurrentSelect) {
                map["aimKey"] = key.scanCode
                key.allowTouchConfig = true
                key.keyMode = Protocol.KeyMode.MultiCode
                haveKey = true
            } else {
                key.allowTouchConfig = false
            }
        }
        if (!haveKey)
            return null
        for (var k = 0; k < codeFields.length; ++k) {
            var name = codeFields[k].content
            map["key" + (k + 1)] = name === "" ? "0" : name
            map["key" + (k + 1) + "Deep"] = String(Protocol.MultiCodeSlots.Step * (k + 1))
        }
        return map
    }

    function download() {
        var map = downloadMap()
        if (!map) {
            functionArea.showMessage(qsTr("请先选择要设置的键"))
            return
        }
        noteSettingSent()
        CommandRunner.run("multiCodeCommand", [map], function (ok) {
            if (ok) {
                functionArea.showMessage(qsTr("下载成功"))
                getMultiCodeKey()
            } else {
                functionArea.showMessage(qsTr("下载失败"))
            }
        })
    }

    Component.onCompleted: {
        for (var k = 0; k < codeFields.length; ++k) {
            const field = codeFields[k]
            keycodes.push(field)
            field.activeFocusChanged.connect(() => { if (field.activeFocus) lastField = field })
            // Tab leaves the fields for the chips; Up and Down move between the fields.
            field.tabTarget = Qt.binding(() => chipColumn.firstChip)
        }
    }

    Row {
        id: topRow
        anchors.top: parent.top
        anchors.right: parent.right
        height: 30
        padding: 8
        spacing: 10
        // Left to right, so that Tab goes the way the eye does.
        // The padded buttons reach 3 pixels below the row; keep them above the panes.
        z: 1

        MyButton {
            id: btnDown
            objectName: "btnDown"
            width: 80
            height: 25
            font.pixelSize: MySkin.bodySize
            text: qsTr("下载")
            Accessible.name: text
            onClicked: root.download()
        }
        MyButton {
            id: btnNew
            objectName: "btnNew"
            width: 80
            height: 25
            font.pixelSize: MySkin.bodySize
            text: qsTr("新建")
            Accessible.name: text
            onClicked: root.clearFields()
        }
    }

    Item {
        id: body
        anchors.top: topRow.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Rectangle {
            id: slotsPane
            x: 0
            width: body.width * 0.4
            height: body.height - 25
            color: MySkin.pageBackground

            Text {
                id: myTxt1
                width: parent.width * 0.8
                font.pixelSize: MySkin.bodySize
                color: MySkin.note
                wrapMode: Text.Wrap
                text: qsTr("磁轴高级键，可以将一个按键根据按压的程度不同，绑定1至6种功能")
            }

            Grid {
                id: slotGrid
                anchors.top: myTxt1.bottom
                anchors.topMargin: 5
                columns: 3
                columnSpacing: 30
                rowSpacing: 10
                leftPadding: 20
                verticalItemAlignment: Grid.AlignVCenter

                Text { text: qsTr("序号"); color: MySkin.label; font.pixelSize: MySkin.bodySize }
                Text { text: qsTr("键码"); color: MySkin.label; font.pixelSize: MySkin.bodySize }
                Text { text: qsTr("深度↓"); color: MySkin.label; font.pixelSize: MySkin.bodySize }

                Text { text: qsTr("1"); color: MySkin.label; font.pixelSize: MySkin.bodySize }
                MyBorderText {
                    id: keycode1a
                    objectName: "keycode1a"
                    Accessible.name: qsTr("键码") + " 1"
                    onClicked: forceActiveFocus()
                }
                Text { text: qsTr("0.5mm"); color: MySkin.label; font.pixelSize: MySkin.bodySize }

                Text { text: qsTr("2"); color: MySkin.label; font.pixelSize: MySkin.bodySize }
                MyBorderText {
                    id: keycode2a
                    objectName: "keycode2a"
                    Accessible.name: qsTr("键码") + " 2"
                    onClicked: forceActiveFocus()
                }
                Text { text: qsTr("1.0mm"); color: MySkin.label; font.pixelSize: MySkin.bodySize }

                Text { text: qsTr("3"); color: MySkin.label; font.pixelSize: MySkin.bodySize }
                MyBorderText {
                    id: keycode3a
                    objectName: "keycode3a"
                    Accessible.name: qsTr("键码") + " 3"
                    onClicked: forceActiveFocus()
                }
                Text { text: qsTr("1.5mm"); color: MySkin.label; font.pixelSize: MySkin.bodySize }

                Text { text: qsTr("4"); color: MySkin.label; font.pixelSize: MySkin.bodySize }
                MyBorderText {
                    id: keycode4a
                    objectName: "keycode4a"
                    Accessible.name: qsTr("键码") + " 4"
                    onClicked: forceActiveFocus()
                }
                Text { text: qsTr("2.0mm"); color: MySkin.label; font.pixelSize: MySkin.bodySize }

                Text { text: qsTr("5"); color: MySkin.label; font.pixelSize: MySkin.bodySize }
                MyBorderText {
                    id: keycode5a
                    objectName: "keycode5a"
                    Accessible.name: qsTr("键码") + " 5"
                    onClicked: forceActiveFocus()
                }
                Text { text: qsTr("2.5mm"); color: MySkin.label; font.pixelSize: MySkin.bodySize }

                Text { text: qsTr("6"); color: MySkin.label; font.pixelSize: MySkin.bodySize }
                MyBorderText {
                    id: keycode6a
                    objectName: "keycode6a"
                    Accessible.name: qsTr("键码") + " 6"
                    onClicked: forceActiveFocus()
                }
                Text { text: qsTr("3.0mm"); color: MySkin.label; font.pixelSize: MySkin.bodySize }
            }
        }

        Rectangle {
            id: chipsPane
            x: body.width * 0.4
            width: body.width * 0.6
            height: body.height - 25
            color: MySkin.pageBackground

            Flickable {
                id: chipArea
                objectName: "chipArea"
                anchors.fill: parent
                topMargin: 10
                clip: true
                contentWidth: width
                contentHeight: chipColumn.height
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                T.ScrollBar.vertical: MyScrollBar { Accessible.name: qsTr("全部字符") }

                Column {
                    id: chipColumn
                    // Set as the chip is made: the repeater counts its chips before they exist.
                    property Item firstChip: null
                    width: chipArea.width
                    leftPadding: 10
                    spacing: 10

                    Text { text: qsTr("全部字符"); color: MySkin.label; font.pixelSize: MySkin.bodySize }

                    Text { text: qsTr("普通键"); color: MySkin.label; font.pixelSize: MySkin.bodySize }
                    Flow {
                        width: chipColumn.width - chipColumn.leftPadding - 10
                        spacing: 5
                        Repeater {
                            id: normalChips
                            model: Chips.normalKeys
                            onItemAdded: if (index === 0) chipColumn.firstChip = item
                            MyKeyText {
                                objectName: "chip:" + modelData.label
                                width: modelData.width
                                height: 30
                                content: modelData.label
                                Accessible.name: modelData.label
                                onSetKeyName: root.setButtonKeyName(modelData.name, activeFocus)
                            }
                        }
                    }

                    Text { text: qsTr("特殊键"); color: MySkin.label; font.pixelSize: MySkin.bodySize }
                    Flow {
                        width: chipColumn.width - chipColumn.leftPadding - 10
                        spacing: 5
                        Repeater {
                            model: Chips.specialKeys
                            MyKeyText {
                                objectName: "chip:" + modelData.label
                                width: modelData.width
                                height: 30
                                content: modelData.label
                                Accessible.name: modelData.label
                                onSetKeyName: root.setButtonKeyName(modelData.name, activeFocus)
                            }
                        }
                    }
                }
            }
        }
    }
}
