// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import com.velmora.keyboard 1.0

// Shown while no board is found; "刷新" looks again, and so does a board's arrival (or, where
// nothing reports arrivals, a look once a second).
Rectangle {
    id: boot
    objectName: "bootPage"

    width: myWindow.pageWidth
    height: myWindow.pageHeight
    anchors.centerIn: parent
    color: MySkin.pageBackground

    function refresh() {
        openProblem.text = BoardAccess.openProblem()
        if (!Keyboard.getCurrentKeyboard() || openProblem.text !== "")
            return
        showMainPage(Keyboard.mode)
    }

    Timer {
        objectName: "lookForBoard"
        interval: 1000
        repeat: true
        running: DeviceMonitor.pollsOnBootPage
        onTriggered: boot.refresh()
    }

    MyButton {
        objectName: "btnRefresh"
        width: 100
        height: 30
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10
        font.pixelSize: MySkin.bodySize
        text: qsTr("刷新")
        onClicked: boot.refresh()
    }

    Image {
        id: plug
        y: 100
        width: 300
        anchors.horizontalCenter: parent.horizontalCenter
        fillMode: Image.PreserveAspectFit
        source: "images/icons/plug.png"
        asynchronous: true
    }

    Text {
        id: connectText
        anchors.top: plug.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("请连接设备")
        color: MySkin.text
        font.pixelSize: MySkin.displaySize
        font.family: "微软雅黑"
    }

    // The board the main page showed, gone.
    Text {
        id: disconnected
        objectName: "disconnected"
        anchors.top: connectText.bottom
        anchors.topMargin: visible ? 20 : 0
        anchors.horizontalCenter: parent.horizontalCenter
        visible: disconnectedBoard !== ""
        height: visible ? implicitHeight : 0
        //: The board that was attached (its model) has been unplugged.
        text: visible ? qsTr("%1 已断开连接").arg(disconnectedBoard) : ""
        color: MySkin.text
        font.pixelSize: MySkin.bodySize
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // A board that is there but cannot be opened: the cause, and where the fix is explained.
    Text {
        id: openProblem
        objectName: "openProblem"
        anchors.top: disconnected.bottom
        anchors.topMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, parent.width - 40)
        visible: text !== ""
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        color: MySkin.text
        font.pixelSize: MySkin.bodySize
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Component.onCompleted: text = BoardAccess.openProblem()
    }
}
