import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import QtQuick.Window 2.15

// The modal message box of the function area: `content` is its text, one OK button.
// On the templates, as the style's dialog and button box would only add parts this one
// replaces; sizes are the style's.
T.Dialog {
    id: dialog

    property string content

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth,
                            implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))

    width: 320
    // Grows for a message longer than the box holds (the calibration reminder).
    height: Math.max(150, implicitHeight)
    anchors.centerIn: parent
    modal: true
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

    onAboutToShow: {
        let item = ok.Window.activeFocusItem
        for (let p = item; p; p = p.parent)
            if (p === dialog.contentItem.parent)
                item = null
        returnFocus = item
        returnByKeyboard = !!(returnFocus && returnFocus.visualFocus)
    }
    onOpened: ok.forceActiveFocus(returnByKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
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

    Text {
        objectName: "myDialogText"
        width: parent.width
        text: dialog.content
        color: MySkin.text
        font.pixelSize: MySkin.bodySize
        // Between words, and inside one (a file's path) only where it is wider than the box.
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    footer: T.DialogButtonBox {
        id: buttonBox

        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                (count === 1 ? implicitContentWidth * 2 : implicitContentWidth) + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                 implicitContentHeight + topPadding + bottomPadding)
        contentWidth: contentItem.contentWidth
        spacing: 1
        alignment: Qt.AlignRight
        padding: 12
        background: Item {}

        contentItem: ListView {
            model: buttonBox.contentModel
            spacing: buttonBox.spacing
            orientation: ListView.Horizontal
            boundsBehavior: Flickable.StopAtBounds
            snapMode: ListView.SnapToItem
        }

        MyButton {
            id: ok
            objectName: "myDialogOk"
            width: 80
            height: 30
            font.pixelSize: MySkin.bodySize
            text: qsTr("OK")
            T.DialogButtonBox.buttonRole: T.DialogButtonBox.AcceptRole
        }
    }
}
