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
        color: MySkin.text
        font.pixelSize: MySkin.headingSize
        font.family: "Microsoft YaHei"
    }

    Image {
        objectName: "deviceImage"
        width: menu.w
        fillMode: Image.PreserveAspectFit
        // The model's picture as prepared at the column's width (images/shown/column/, with
        // @2x files Qt picks by the screen's pixel ratio), decoded off the GUI thread.
        source: menu.deviceImg === "" ? "" : menu.deviceImg.replace(/^\/images\//, "/images/shown/column/") + ".png"
        asynchronous: true
    }

    Text {
        objectName: "deviceName"
        anchors.horizontalCenter: parent.horizontalCenter
        text: menu.deviceName
        color: MySkin.text
        font.pixelSize: MySkin.titleSize
        font.family: "Microsoft YaHei"
    }
}
