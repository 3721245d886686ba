// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T

// One lighting effect of the effect grid. `cancelChecked()` is emitted from the button's own
// click handler, which runs ahead of the handlers of whoever places the button, so a panel can
// clear the previous choice before the new one is applied.
// On the template rather than the default style: every part is drawn here, so the style's
// own layer would only cost start-up time. Sizes and paddings are the default style's.
// A radio button to a screen reader: one effect of thirteen, choosing it unchecks the others.
T.RadioButton {
    id: control

    property string borderColor: MySkin.line
    property bool isCheckable: false
    property bool isChecked: false

    signal cancelChecked()

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 6
    horizontalPadding: padding + 2
    spacing: 6

    checkable: isCheckable
    checked: isChecked
    // The panel's button group keeps one checked.
    autoExclusive: false
    Accessible.name: text

    // Return and Enter act as Space does: a click, which toggles a checkable control first.
    function activate() {
        if (checkable)
            toggle()
        clicked()
    }
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()

    MyFocusFrame {}

    onClicked: cancelChecked()

    background: Rectangle {
        radius: 3
        border.color: control.borderColor
        color: control.pressed || (control.checkable && control.checked) ? MySkin.bgColor : "transparent"
    }

    contentItem: Text {
        text: control.text
        font: control.font
        color: MySkin.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        opacity: control.enabled ? 1.0 : 0.3
    }
}
