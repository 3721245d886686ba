// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Templates 2.15 as T

// The tab colours are fixed on purpose: tabs keep the brand red under every theme.
// On the template rather than the default style: every part is drawn here, so the style's
// own layer would only cost start-up time. Sizes and paddings are the default style's.
T.TabButton {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 6
    spacing: 6

    hoverEnabled: true
    Accessible.name: text
    // The tab bar is one stop of the Tab chain, at its current tab; the arrows do the rest.
    focusPolicy: checked || activeFocus ? Qt.StrongFocus : Qt.ClickFocus

    // What a click does: the tab becomes current and its page's actions run.
    function activate() {
        checked = true
        clicked()
    }

    // The nearest enabled tab `step` places on (1 right, -1 left), wrapping; this one if none.
    function neighbour(step) {
        const bar = T.TabBar.tabBar
        if (!bar)
            return control
        for (let n = 1; n < bar.count; ++n) {
            const tab = bar.itemAt((T.TabBar.index + step * n + bar.count * n) % bar.count)
            if (tab && tab.enabled)
                return tab
        }
        return control
    }

    // Arrows choose the neighbouring tab and keep the focus on the tab bar, also where the
    // tab's actions put it in its page.
    function moveFocus(step) {
        const tab = neighbour(step)
        if (tab === control)
            return
        // Focused first: the bar's list would hand the new tab the focus for no reason, and
        // the frame follows the reason. Again after: a page's actions may take it.
        tab.forceActiveFocus(Qt.TabFocusReason)
        tab.activate()
        tab.forceActiveFocus(Qt.TabFocusReason)
    }

    // A screen reader's activate: what Space does.
    Accessible.onPressAction: if (enabled) activate()
    Accessible.selected: checked

    Keys.onLeftPressed: moveFocus(mirrored ? 1 : -1)
    Keys.onRightPressed: moveFocus(mirrored ? -1 : 1)
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()

    MyFocusFrame {}

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.checked ? MySkin.text : MySkin.dimText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: 20
        color: control.checked || control.hovered ? MySkin.tabChecked : MySkin.surface
    }
}
