// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import com.velmora.keyboard 1.0
import "js/MainPageDocuments.js" as Documents

// Device column, key view and function area; holds the state the key view and the panels share.
Item {
    id: page
    objectName: "mainPage"

    property real currentTouchValue: 2.00
    property var keyButtonList: []
    property var keycodes: []
    // Set when this window sends a setting to the board, cleared when a profile is saved or
    // applied or the factory settings come back: applying a profile asks first while it is set.
    // The middle lighting settings every start sends do not count.
    property bool changedSinceProfile: false

    // While set, a board that comes or goes is dealt with only afterwards (see App.qml).
    readonly property bool holdsBoardChange: functionArea.item ? functionArea.item.holdsBoardChange : false

    function noteSettingSent() {
        changedSinceProfile = true
    }

    width: myWindow.pageWidth
    height: myWindow.pageHeight
    anchors.centerIn: parent

    // Clears every frame, current mark and travel text on screen; sends nothing.
    function resetAllKey() {
        for (let i = 0; i < keyButtonList.length; ++i) {
            const button = keyButtonList[i]
            button.touchValue = "0"
            button.selectKey(false)
            button.isCurrentSelect = false
        }
    }

    // Whether the last read of the travels got the board's answer.
    property bool travelsRead: false

    // Reads every key's travel from the board and shows it on its key.
    function getTouchDeepValue() {
        CommandRunner.run("getKeyDepthValue", [], function () {
            travelsRead = Keyboard.lastReadOk
            const keys = Keyboard.usKeyList
            const count = Math.min(keys.length, keyButtonList.length)
            for (let i = 0; i < count; ++i)
                keyButtonList[i].touchValue = keys[i].deep
        })
    }

    // Frames the keys that send several codes; frames already shown stay.
    function getMultiCodeKey() {
        CommandRunner.run("getPressKeyModel", [], function () {
            const keys = Keyboard.usKeyList
            const count = Math.min(keys.length, keyButtonList.length)
            for (let i = 0; i < count; ++i) {
                if (keys[i].keyMode === Protocol.KeyMode.MultiCode) {
                    keyButtonList[i].isCurrentSelect = false
                    keyButtonList[i].selectKey(true)
                }
            }
        })
    }

    // After a restore, a profile applied or the factory settings: the travels and modes the
    // board holds now, read as the tabs read them, onto the key view; and once the command has
    // ended, the lighting it left in the host record on the lighting panel.
    function showBoardAgain() {
        getTouchDeepValue()
        CommandRunner.run("getPressKeyModel", [], function () {
            const area = functionArea.item
            if (area && area.myBacklit)
                area.myBacklit.showRecordAgain()
        })
    }

    Row {
        anchors.fill: parent

        // On the template: the style's frame would only add a background we replace.
        T.Frame {
            id: leftPanel
            padding: 12
            width: 200
            height: parent.height
            background: Rectangle {
                color: MySkin.columnBackground
                border.color: MySkin.panelBorder
            }

            LeftMenu {
                id: leftMenu
                objectName: "leftMenu"
                w: leftPanel.availableWidth
                //: The attached board and how it is connected.
                deviceName: qsTr("%1(USB)").arg(Keyboard.mode)
                deviceImg: "/images/" + Keyboard.mode
            }
        }

        T.Frame {
            id: rightPanel
            padding: 12
            width: parent.width - leftPanel.width
            height: parent.height
            background: Rectangle {
                color: MySkin.pageBackground
                border.color: MySkin.panelBorder
            }

            Column {
                anchors.fill: parent

                RightKeyboard {
                    id: myRightKeyboard
                    width: parent.width
                    height: parent.height * 0.45
                }

                Rectangle {
                    width: parent.width
                    height: parent.height * 0.55
                    color: MySkin.pageBackground

                    // Built as soon as the key view has its board, during the page's creation:
                    // the board's pictures then decode on the image thread meanwhile.
                    Loader {
                        id: functionArea
                        anchors.fill: parent
                        source: myRightKeyboard.boardView ? Documents.functionArea : ""
                    }

                    BusyCue {
                        anchors.fill: parent
                    }
                }
            }
        }
    }
}
