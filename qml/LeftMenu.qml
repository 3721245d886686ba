import QtQuick 2.15

// The device column: what is attached, as a picture and a name. It takes no input.
Column {
    id: menu

    property int w
    property string deviceName
    property string deviceImg

    width: w

    Text {
        width: menu.w
        height: 40
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: qsTr("设备列表")
        color: "white"
        font.pixelSize: 18
        font.family: "Microsoft YaHei"
    }

    Image {
        objectName: "deviceImage"
        width: menu.w
        fillMode: Image.PreserveAspectFit
        // Named with its suffix, the picture is the very one the key view shows, and both
        // share one decoded copy instead of decoding the same file twice at start-up.
        source: menu.deviceImg !== "" && menu.deviceImg.indexOf(".") < 0 ? menu.deviceImg + ".png" : menu.deviceImg
    }

    Text {
        objectName: "deviceName"
        anchors.horizontalCenter: parent.horizontalCenter
        text: menu.deviceName
        color: "white"
        font.pixelSize: 16
        font.family: "Microsoft YaHei"
    }
}
