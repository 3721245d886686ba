// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// Prints where every named item of the window lies on each tab, for keeping the scenario's
// positions up to date after a layout change. Not part of the test:
//   ORVANTA_ROOT_URL=file://$PWD/tests/scenario/positions.qml ORVANTA_BOARD_STATE=$(mktemp -u) \
//     tests/qml/with_xvfb.sh build/dev/bin/orvanta --simulate=TX11A 2>&1 | grep ITEM
// Items shown only in some states (the rapid-trigger column, the calibration controls) are
// made visible first, so their places are those of the states that show them.
QtObject {
    id: probe

    property var window
    property int step: 0

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const children = item.children
        for (let i = 0; children && i < children.length; ++i) {
            const found = find(children[i], name)
            if (found)
                return found
        }
        return null
    }

    function dump(item, tag) {
        if (!item)
            return
        if (item.objectName && item.visible && item.objectName !== "hitArea") {
            const p = item.mapToItem(null, 0, 0)
            console.log("ITEM " + tag + " " + item.objectName
                        + " centre=" + (p.x + item.width / 2).toFixed(1) + "," + (p.y + item.height / 2).toFixed(1)
                        + " size=" + item.width.toFixed(1) + "x" + item.height.toFixed(1))
        }
        const children = item.children
        for (let i = 0; children && i < children.length; ++i)
            dump(children[i], tag)
    }

    property Timer timer: Timer {
        interval: 800
        running: true
        repeat: true
        onTriggered: {
            const root = probe.window.contentItem
            const tabs = probe.find(root, "tabBar")
            if (probe.step > 0)
                probe.dump(root, "tab" + tabs.currentIndex)
            if (probe.step >= 5) {
                Qt.quit()
                return
            }
            tabs.currentIndex = probe.step
            probe.find(root, "colRt").visible = true
            probe.find(root, "ckbSelectAdjust").visible = true
            probe.find(root, "btnAjustAxoplast").visible = true
            ++probe.step
        }
    }

    Component.onCompleted: {
        const component = Qt.createComponent("qrc:/App.qml")
        window = component.createObject(null)
        if (!window)
            console.log("positions.qml: " + component.errorString())
    }
}
