// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import com.velmora.keyboard 1.0

// One profile slot: its description as the store holds it, read once when the panel is made.
// The page gives the heading and text blocks, so that each block keeps an id of its own.
Rectangle {
    id: panel
    objectName: "favourite" + slot

    property int slot
    property string title
    property Item performBlock
    property Item advBlock
    default property alias blocks: blockColumn.data

    color: "transparent"
    radius: 10
    border.color: hover.hovered ? MySkin.bgColor : MySkin.outline

    function save() {
        // A slot the board did not take keeps its old description.
        // Slot 1's blocks show the current configuration: that is what every slot stores, as
        // they read when the button was pressed.
        const perform = txtFavouritePerformance1.text.trim()
        const adv = txtFavouriteAdv1.text.trim()
        CommandRunner.run("setFavorite", [slot, Protocol.ProfileCommand.Save], function (ok) {
            if (!ok) {
                functionArea.showMessage(qsTr("设置失败"))
                return
            }
            if (!Keyboard.saveUserFavourite(slot, perform, adv)) {
                functionArea.showMessage(functionArea.storeNotWritten)
                return
            }
            changedSinceProfile = false
            load()
            functionArea.showOutcome("")
        })
    }

    // The slot replaces what the board holds: only changes this window sent since the last save
    // or apply would be lost, so only then does it ask.
    function askApply() {
        if (!changedSinceProfile) {
            apply()
            return
        }
        functionArea.ask(qsTr("应用%1会替换键盘上现在的设置，在本窗口中做的、还没有保存到档案的更改将丢失。").arg(title),
                         [{ name: "applyConfirm", text: qsTr("应用") },
                          { name: "applyCancel", text: qsTr("取消") }],
                         function (choice) {
                             if (choice === "applyConfirm")
                                 panel.apply()
                         })
    }

    function apply() {
        CommandRunner.run("setFavorite", [slot, Protocol.ProfileCommand.Apply])
        functionArea.showOutcome("")
        changedSinceProfile = false
        showBoardAgain()
    }

    function load() {
        var stored = Keyboard.getUserFavourite(slot)
        performBlock.text = stored.perform
        advBlock.text = stored.adv
    }

    HoverHandler {
        id: hover
    }

    Column {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 20

        Text {
            text: panel.title
            color: MySkin.text
            font.pixelSize: MySkin.bodySize
        }

        Flickable {
            width: panel.width * 0.9
            height: 280
            clip: true
            contentWidth: width
            contentHeight: blockColumn.height
            boundsBehavior: Flickable.StopAtBounds
            T.ScrollBar.vertical: MyScrollBar {
                Accessible.name: panel.title
            }

            Column {
                id: blockColumn
                // Clear of the scroll bar.
                width: parent.width - 10
                spacing: 10
            }
        }

        Row {
            spacing: 10

            MyButton {
                objectName: "btnSave" + panel.slot
                width: 80
                height: 30
                font.pixelSize: MySkin.bodySize
                text: qsTr("保存")
                Accessible.name: text + " " + panel.title
                onClicked: panel.save()
            }

            MyButton {
                objectName: "btnApply" + panel.slot
                width: 80
                height: 30
                font.pixelSize: MySkin.bodySize
                text: qsTr("应用")
                Accessible.name: text + " " + panel.title
                onClicked: panel.askApply()
            }
        }
    }

    Component.onCompleted: load()
}
