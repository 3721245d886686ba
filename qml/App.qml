import QtQuick 2.15
import QtQuick.Window 2.15
import com.velmora.keyboard 1.0

Window {
    id: myWindow
    visible: true
    title: qsTr("QV Orvanta v1.0.3")
    minimumWidth: 1600
    minimumHeight: 870
    color: "#17171A"

    Text {
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: 24
        text: Keyboard.mode === "" ? qsTr("请连接设备") : Keyboard.mode
    }
}
