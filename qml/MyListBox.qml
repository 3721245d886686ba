// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import QtQuick.Window 2.15

// A list box in the dark look of the pages. It stays quiet until the page has shown its first
// reading from the board, so that reading is not sent straight back.
// On the template: the box is drawn here, and its open list as the default style draws one
// (the same sizes and colours), so no document needs Qt Quick Controls' style plugin.
T.ComboBox {
    id: box

    property bool ignoreCurrentIndexChanged: true

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    leftPadding: padding + (!mirrored || !indicator || !indicator.visible ? 0 : indicator.width + spacing)
    rightPadding: padding + (mirrored || !indicator || !indicator.visible ? 0 : indicator.width + spacing)

    delegate: T.ItemDelegate {
        id: entry

        width: ListView.view.width
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                 implicitContentHeight + topPadding + bottomPadding)
        padding: 12
        spacing: 8
        text: box.textRole ? (Array.isArray(box.model) ? modelData[box.textRole] : model[box.textRole]) : modelData
        font.weight: box.currentIndex === index ? Font.DemiBold : Font.Normal
        highlighted: box.highlightedIndex === index
        hoverEnabled: box.hoverEnabled

        contentItem: Text {
            text: entry.text
            font: entry.font
            color: entry.highlighted ? MySkin.listTextHighlighted : MySkin.listText
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        background: Rectangle {
            implicitWidth: 100
            implicitHeight: 40
            visible: entry.down || entry.highlighted || entry.visualFocus
            readonly property color face: entry.down ? MySkin.listEntryPressed : MySkin.listEntry
            color: entry.visualFocus ? Qt.tint(face, Qt.rgba(MySkin.textSelection.r, MySkin.textSelection.g,
                                                               MySkin.textSelection.b, 0.15))
                                     : face
        }
    }

    popup: T.Popup {
        // A popup takes no font from the box it drops from.
        font: Qt.application.font
        y: box.height
        width: box.width
        height: Math.min(contentItem.implicitHeight, box.Window.height - topMargin - bottomMargin)
        topMargin: 6
        bottomMargin: 6

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: box.delegateModel
            currentIndex: box.highlightedIndex
            highlightMoveDuration: 0

            Rectangle {
                z: 10
                width: parent.width
                height: parent.height
                color: "transparent"
                border.color: MySkin.listBorder
            }

            T.ScrollIndicator.vertical: T.ScrollIndicator {
                id: indicator

                implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                        implicitContentWidth + leftPadding + rightPadding)
                implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                         implicitContentHeight + topPadding + bottomPadding)
                padding: 2

                contentItem: Rectangle {
                    implicitWidth: 2
                    implicitHeight: 2
                    color: MySkin.listBorder
                    visible: indicator.size < 1.0
                    opacity: 0.0

                    states: State {
                        name: "active"
                        when: indicator.active
                        PropertyChanges { target: indicator.contentItem; opacity: 0.75 }
                    }

                    transitions: Transition {
                        from: "active"
                        SequentialAnimation {
                            PauseAnimation { duration: 450 }
                            NumberAnimation { target: indicator.contentItem; duration: 200; property: "opacity"; to: 0.0 }
                        }
                    }
                }
            }
        }

        background: Rectangle {
            color: MySkin.listBackground
        }
    }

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
        value: T.Popup.TopLeft
    }

    background: Rectangle {
        radius: 5
        color: MySkin.fieldBackground
        border.color: box.activeFocus || box.popup.visible ? MySkin.bgColor : MySkin.line
    }
}
