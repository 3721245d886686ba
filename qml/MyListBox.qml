// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Controls 2.15

// A list box in the dark look of the pages. It stays quiet until the page has shown its first
// reading from the board, so that reading is not sent straight back.
ComboBox {
    id: box

    property bool ignoreCurrentIndexChanged: true

    width: 100
    height: 30
    textRole: "text"
    font.pixelSize: MySkin.bodySize
    // The entry shown, for a screen reader.
    Accessible.description: displayText

    contentItem: Text {
        leftPadding: 10
        rightPadding: box.indicator.width
        text: box.displayText
        font: box.font
        color: MySkin.text
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    indicator: Canvas {
        x: box.width - width - 8
        y: (box.height - height) / 2
        width: 10
        height: 6
        // For the start-up marks: a frame before the first paint lacks the arrow.
        property bool drawn: false
        onPainted: drawn = true
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.moveTo(0, 0)
            ctx.lineTo(width, 0)
            ctx.lineTo(width / 2, height)
            ctx.closePath()
            ctx.fillStyle = String(MySkin.label)
            ctx.fill()
        }
    }

    MyFocusFrame {}

    // The list opens in the window's overlay, outside the page that is scaled to fit a small
    // screen: drawn, and hit, at the page's scale, as the box it drops from.
    Binding {
        target: box.popup
        property: "scale"
        value: MySkin.pageScale
    }
    Binding {
        target: box.popup
        property: "transformOrigin"
        value: Popup.TopLeft
    }

    background: Rectangle {
        radius: 5
        color: MySkin.fieldBackground
        border.color: box.activeFocus || box.popup.visible ? MySkin.bgColor : MySkin.line
    }
}
