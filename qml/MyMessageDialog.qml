// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import QtQuick.Window 2.15

// The modal message box of the function area: `content` is its text, under it a row of
// buttons, by default one OK. A question sets `choices` ([{name, text}], left to right) and
// hears which was pressed through `chosen(name)`; Escape closes it without a choice.
// On the templates, as the style's dialog and button box would only add parts this one
// replaces; sizes are the style's.
T.Dialog {
    id: dialog

    property string content
    property string okName: "myDialogOk"
    property var choices: [{ name: okName, text: qsTr("OK") }]

    signal chosen(string name)

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth,
                            implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))

    width: Math.max(320, implicitFooterWidth)
    // Grows for a message longer than the box holds, up to the window less a margin; beyond
    // that the text scrolls and the buttons stay in sight.
    readonly property real maximumHeight: (T.Overlay.overlay ? T.Overlay.overlay.height : 870) - 2 * margins
    height: Math.min(maximumHeight, Math.max(150, implicitHeight))
    contentHeight: textItem.implicitHeight
    anchors.centerIn: parent
    // Kept inside the window, whatever it is centred on.
    margins: 20
    modal: true
    // A popup takes no font from the page it opens over.
    font: Qt.application.font
    padding: 16
    // Takes the focus when it opens; Escape then closes it (the dialog's close policy).
    focus: true
    // The dialog's accessible name, so a screen reader reads the message when it opens; the
    // box itself shows no title.
    title: content
    header: Item {}

    // Where the focus was when the dialog opened; it goes back there when the dialog closes.
    property Item returnFocus: null
    property bool returnByKeyboard: false

    function choose(name) {
        close()
        chosen(name)
    }

    onAboutToShow: {
        let item = buttonRow.Window.activeFocusItem
        for (let p = item; p; p = p.parent)
            if (p === dialog.contentItem.parent)
                item = null
        returnFocus = item
        returnByKeyboard = !!(returnFocus && returnFocus.visualFocus)
        scroller.contentY = 0
    }
    // With its frame shown, so the keyboard user sees at once what Space or Return will press.
    onOpened: {
        const first = buttonRepeater.itemAt(0)
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
    }
    onClosed: {
        if (returnFocus && returnFocus.visible && returnFocus.enabled)
            returnFocus.forceActiveFocus(returnByKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
        returnFocus = null
    }

    background: Rectangle {
        color: MySkin.surface
        radius: 8
        border.color: MySkin.line
    }

    contentItem: Flickable {
        id: scroller
        objectName: "myDialogScroller"
        clip: true
        contentWidth: width
        contentHeight: textItem.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        T.ScrollBar.vertical: MyScrollBar {
            Accessible.name: dialog.content
        }

        Text {
            id: textItem
            objectName: "myDialogText"
            // Clear of the scroll bar when there is one.
            width: scroller.width - (scroller.interactive ? 10 : 0)
            text: dialog.content
            color: MySkin.text
            font.pixelSize: MySkin.bodySize
            // Between words, and inside one (a file's path) only where it is wider than the box.
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    // A plain row: the template's button box reads as a page tab list to a screen reader.
    footer: Item {
        objectName: "myDialogButtons"
        implicitWidth: buttonRow.implicitWidth + 24
        implicitHeight: buttonRow.implicitHeight + 24

        Row {
            id: buttonRow
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Repeater {
                id: buttonRepeater
                model: dialog.choices

                MyButton {
                    objectName: modelData.name
                    width: Math.max(80, implicitWidth)
                    height: 30
                    font.pixelSize: MySkin.bodySize
                    text: modelData.text
                    onClicked: dialog.choose(modelData.name)
                }
            }
        }
    }
}
