// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import "qrc:/"

// The control kit on its own: theme, slider rounding and ends, the switch animation, focus
// selection of the text field, check-box placement, button elision.
Item {
    id: root
    width: 600
    height: 400

    TestCase {
        id: testCase
        name: "Controls"
        when: windowShown

        Component {
            id: kit
            Item {
                property alias button: button
                property alias tab: tab
                property alias check: check
                property alias vslider: vslider
                property alias hslider: hslider
                width: 600
                height: 400
                MyButton { id: button; text: "OK" }
                MyTabButton { id: tab; x: 110; width: 150; height: 40; checkable: true; checked: false }
                MyCheckBox { id: check; y: 50; text: "x"; checked: true }
                MyVSlider { id: vslider; x: 300; height: 300 }
                MyHSlider { id: hslider; y: 100; width: 200; from: 0; to: 100; value: 50 }
            }
        }

        Component { id: vsliderComponent; MyVSlider { x: 50; y: 20; height: 300 } }
        Component { id: switchComponent; MySwitch {} }
        Component { id: placedSwitchComponent; MySwitch { position: 40 } }
        Component { id: buttonComponent; MyButton { width: 80; height: 30; font.pixelSize: 14 } }
        Component { id: checkComponent; MyCheckBox { width: 120; height: 40 } }
        Component { id: keyTextComponent; MyKeyText { content: "Esc" } }
        Component {
            id: fieldGroup
            FocusScope {
                property alias first: first
                property alias second: second
                property alias passive: passive
                width: 300
                height: 40
                MyBorderText { id: first; onClicked: forceActiveFocus() }
                MyBorderText { id: second; x: 70; onClicked: forceActiveFocus() }
                MyBorderText { id: passive; x: 140 }   // its user never gives it focus
            }
        }

        function cleanup() {
            MySkin.theme = "default"
        }

        function accentColours(k) {
            return [k.button.background.color, k.vslider.background.children[0].children[0].color,
                    k.hslider.background.children[0].children[0].color, k.check.indicator.children[0].color,
                    k.check.indicator.border.color]
        }

        function test_sliderTracksAreFourPixelsThick() {
            const k = createTemporaryObject(kit, root)
            compare(k.vslider.background.children[0].width, 4)
            compare(k.hslider.background.children[0].height, 4)
        }

        function test_theme_data() {
            return [
                { tag: "blue", theme: "blue", accent: "#175df5", hover: "#5886f2" },
                { tag: "back to default", theme: "default", accent: "#a32a28", hover: "#d65f5f" },
                { tag: "any other word", theme: "green", accent: "#a32a28", hover: "#d65f5f" },
            ]
        }

        function test_theme(data) {
            const k = createTemporaryObject(kit, root)
            k.tab.checked = true
            MySkin.theme = "blue"
            MySkin.theme = data.theme
            compare(String(MySkin.bgColor), data.accent)
            compare(String(MySkin.hover), data.hover)
            for (const c of accentColours(k))
                compare(String(c), data.accent)
            compare(String(k.tab.background.color), "#a32a28", "tabs keep the brand red")
            mouseMove(k.button, k.button.width / 2, k.button.height / 2)
            tryCompare(k.button, "hovered", true)
            compare(String(k.button.background.color), data.hover)
        }

        function test_tab_colours() {
            const k = createTemporaryObject(kit, root)
            mouseMove(k, 590, 390)
            compare(String(k.tab.background.color), "#232324")
            compare(String(k.tab.contentItem.color), "#999999")
            k.tab.checked = true
            compare(String(k.tab.background.color), "#a32a28")
            compare(String(k.tab.contentItem.color), "#ffffff")
        }

        function twoDecimals(v) {
            return Math.round(v * 100) / 100 === v
        }

        function test_vslider_ends_and_rounding() {
            const s = createTemporaryObject(vsliderComponent, root)
            const reported = []
            s.currentValueChanged.connect(function () { reported.push(s.currentValue) })
            const handle = s.handle
            const cx = handle.x + handle.width / 2
            mousePress(s, cx, handle.y + handle.height / 2)
            for (let y = handle.y; y <= s.height + 20; y += 7)
                mouseMove(s, cx, y)
            mouseRelease(s, cx, s.height + 20)
            compare(s.currentValue, 3.5, "the bottom end is the largest value")
            compare(handle.y, s.topPadding + s.availableHeight - handle.height)
            mousePress(s, cx, handle.y + handle.height / 2)
            for (let y = handle.y; y >= -20; y -= 7)
                mouseMove(s, cx, y)
            mouseRelease(s, cx, -20)
            compare(s.currentValue, 0.1, "the top end is the smallest value")
            // Steps of 0.1 from 2.0 produce binary noise unless the value is rounded.
            s.currentValue = 2.0
            for (let i = 0; i < 12; ++i)
                s.decrease()
            for (let i = 0; i < 7; ++i)
                s.increase()
            verify(reported.length > 30)
            for (const v of reported)
                verify(twoDecimals(v), "reported " + v)
            compare(s.currentValue, 1.5)
        }

        function test_vslider_value_moves_handle() {
            const s = createTemporaryObject(vsliderComponent, root)
            s.currentValue = 3.5
            compare(s.visualPosition, 1)
            compare(s.handle.y, s.topPadding + s.availableHeight - 18)
            const track = s.background.children[0]
            compare(track.children[0].height, track.height, "filled from the top to the handle")
            s.currentValue = 0.1
            compare(s.handle.y, s.topPadding)
            compare(track.children[0].height, 0)
        }

        function test_switch_restarts_from_where_it_is() {
            const sw = createTemporaryObject(switchComponent, root)
            const upper = sw.children[1]
            compare(upper.y, 0)
            const path = []
            upper.yChanged.connect(function () { path.push(upper.y) })
            sw.position = 100
            tryVerify(function () { return upper.y > 10 }, 1000)
            const reached = upper.y
            sw.position = 5
            compare(upper.y, reached, "no jump when the second write restarts the movement")
            tryCompare(upper, "y", 5, 1000)
            // One continuous movement: up to the turning point, then straight down to 5.
            const turn = path.indexOf(Math.max.apply(null, path))
            for (let i = 1; i < path.length; ++i) {
                if (i <= turn)
                    verify(path[i] >= path[i - 1], "rising " + path)
                else
                    verify(path[i] <= path[i - 1], "falling " + path)
            }
            verify(Math.max.apply(null, path) < 100, "the first movement was cut short")
            verify(Math.min.apply(null, path) >= 5)
        }

        function test_switch_starts_at_its_first_position() {
            const sw = createTemporaryObject(placedSwitchComponent, root)
            compare(sw.children[1].y, 40, "placed, not sliding there")
        }

        function test_border_text_selected_by_focus() {
            const g = createTemporaryObject(fieldGroup, root)
            let passiveClicks = 0
            g.passive.clicked.connect(function () { ++passiveClicks })
            mouseClick(g.passive)
            compare(passiveClicks, 1)
            compare(g.passive.isSelected, false, "a click alone does not select")
            compare(String(g.passive.border.color), "#666666")
            mouseClick(g.first)
            compare(g.first.isSelected, true)
            compare(String(g.first.border.color), "#ffa500")
            mouseClick(g.second)
            compare(g.second.isSelected, true)
            compare(g.first.isSelected, false, "one field of a group at a time")
            compare(String(g.first.border.color), "#666666")
        }

        function test_checkbox_indicator_placement() {
            const box = createTemporaryObject(checkComponent, root)
            compare(box.indicator.x + box.indicator.width / 2, box.leftPadding + box.availableWidth / 2,
                    "without a label the indicator is centred")
            box.text = "全键选中"
            compare(box.indicator.x, box.leftPadding)
            compare(box.contentItem.leftPadding, box.indicator.width + box.spacing)
            compare(String(box.indicator.border.color), "#808080")
            compare(String(box.indicator.children[0].color), "#00000000")
        }

        function test_button_elides_long_label() {
            const b = createTemporaryObject(buttonComponent, root)
            b.text = "OK"
            compare(b.contentItem.truncated, false)
            b.text = "这是一个很长很长的按钮标签"
            verify(b.contentItem.truncated, "a label wider than the button is cut with an ellipsis")
            compare(b.contentItem.elide, Text.ElideRight)
            compare(b.leftPadding, 8)
            compare(b.topPadding, 6)
        }

        function test_key_text_reports_its_name() {
            const chip = createTemporaryObject(keyTextComponent, root)
            const spy = createTemporaryObject(signalSpyComponent, testCase, { target: chip, signalName: "setKeyName" })
            mouseClick(chip)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], "Esc")
        }

        Component { id: signalSpyComponent; SignalSpy {} }
    }
}
