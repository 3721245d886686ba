import QtQuick 2.15
import QtQuick.Controls 2.15

// The tab colours are fixed on purpose: tabs keep the brand red under every theme.
TabButton {
    id: control

    hoverEnabled: true
    Accessible.name: text

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.checked ? "white" : "#999"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: 20
        color: control.checked || control.hovered ? "#A32A28" : "#232324"
    }
}
