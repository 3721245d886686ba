// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import com.velmora.keyboard 1.0

// Lies over the function area while a board command runs: the area dims, says that the board
// is busy and must stay plugged in, and for a command of many frames shows how far it is, as a
// count and a bar. Without a count (a firmware update) the bar runs back and forth. Input is
// dropped meanwhile by the command runner, not by this item.
Rectangle {
    id: cue
    objectName: "busyCue"

    readonly property bool counting: CommandRunner.total > 1
    readonly property string countText: counting ? qsTr("%1 / %2").arg(CommandRunner.done).arg(CommandRunner.total) : ""

    visible: CommandRunner.busy
    color: "#cc17171a"
    Accessible.role: Accessible.ProgressBar
    Accessible.name: message.text + (counting ? "，" + countText : "")

    // Eats hover and wheel over the area, so nothing beneath lights up.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }

    Rectangle {
        objectName: "busyPanel"
        anchors.centerIn: parent
        width: column.width + 48
        height: column.height + 36
        radius: 10
        color: "#1f1f22"
        border.color: MySkin.line
    }

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 14
        width: Math.min(parent.width * 0.5, 420)

        Text {
            id: message
            objectName: "busyText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: MySkin.text
            font.pixelSize: MySkin.bodySize
            text: CommandRunner.command === "updateFirmware" ? qsTr("正在更新固件，请勿拔下键盘…")
                                                            : qsTr("正在设置键盘，请勿拔下键盘…")
        }

        Rectangle {
            id: track
            objectName: "busyBar"
            width: parent.width
            height: 6
            radius: 3
            color: MySkin.line
            readonly property real fraction: cue.counting ? CommandRunner.done / CommandRunner.total : 0

            Rectangle {
                id: fill
                objectName: "busyFill"
                height: parent.height
                radius: parent.radius
                color: MySkin.bgColor
                width: cue.counting ? Math.max(height, track.width * track.fraction) : track.width * 0.25
                x: cue.counting ? 0 : sweep.offset * (track.width - width)
            }

            // A running stripe when the command tells no count; it moves every frame.
            QtObject {
                id: sweep
                property real offset: 0
            }
            SequentialAnimation {
                running: cue.visible && !cue.counting
                loops: Animation.Infinite
                NumberAnimation { target: sweep; property: "offset"; from: 0; to: 1; duration: 900; easing.type: Easing.InOutQuad }
                NumberAnimation { target: sweep; property: "offset"; from: 1; to: 0; duration: 900; easing.type: Easing.InOutQuad }
            }
        }

        Text {
            objectName: "busyCount"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: cue.counting
            color: MySkin.label
            font.pixelSize: MySkin.bodySize
            text: cue.countText
        }
    }
}
