// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T

// A value text that turns into a field when clicked. A typed number within range is taken as
// it is, without snapping to the slider's step.
Item {
    id: typed

    property real value
    property real minimum
    property real maximum
    property bool emptyOnReject: false
    property string accessibleName
    readonly property alias editor: field

    signal typedValue(real value)

    implicitWidth: Math.max(shown.implicitWidth, field.visible ? field.width : 0)
    implicitHeight: 30

    // The field opens on the value shown, so Return alone changes nothing.
    function edit() {
        field.text = shown.value
        field.visible = true
        field.forceActiveFocus()
        field.selectAll()
    }

    function finish() {
        // Hiding the field takes its focus, which reports the end of editing once more.
        if (!field.visible)
            return
        // Ended from the keyboard: the focus goes back to the value, so Tab goes on from here.
        const typing = field.activeFocus
        field.visible = false
        if (typing)
            shown.forceActiveFocus(Qt.TabFocusReason)
        var entered = field.text.trim()
        if (entered === "" || entered === shown.value)
            return
        var number = Number(entered)
        if (isFinite(number) && number >= minimum && number <= maximum) {
            typedValue(number)
            return
        }
        if (emptyOnReject)
            field.text = ""
    }

    T.AbstractButton {
        id: shown
        objectName: "valueText"
        anchors.verticalCenter: parent.verticalCenter
        readonly property string value: Number(typed.value).toFixed(2)
        implicitWidth: implicitContentWidth
        implicitHeight: implicitContentHeight
        visible: !field.visible
        //: A travel or sensitivity with its unit: "2.00mm".
        text: qsTr("%1mm").arg(value)
        font.pixelSize: MySkin.bodySize
        Accessible.name: typed.accessibleName
        Accessible.description: text

        contentItem: Text {
            text: shown.text
            color: MySkin.text
            font: shown.font
        }

        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            cursorShape: Qt.IBeamCursor
            onClicked: typed.edit()
        }

        onClicked: typed.edit()
        Keys.onReturnPressed: typed.edit()
        Keys.onEnterPressed: typed.edit()

        MyFocusFrame {}
    }

    // On the template, with the style's paddings and alignment; the rest is drawn here.
    T.TextField {
        id: field
        objectName: "valueField"
        anchors.verticalCenter: parent.verticalCenter
        width: 80
        height: 28
        visible: false
        padding: 4
        leftPadding: padding + 4
        verticalAlignment: TextInput.AlignVCenter
        selectionColor: MySkin.textSelection
        selectedTextColor: MySkin.selectedText
        font.pixelSize: MySkin.bodySize
        color: MySkin.text
        selectByMouse: true
        Accessible.name: typed.accessibleName
        background: Rectangle {
            color: MySkin.fieldBackground
            radius: 4
            border.color: field.activeFocus ? MySkin.bgColor : MySkin.line
        }
        onEditingFinished: typed.finish()
        // Escape leaves the value as it was.
        Keys.onEscapePressed: {
            text = shown.value
            typed.finish()
        }
    }
}
