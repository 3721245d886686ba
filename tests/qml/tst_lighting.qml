// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"
import "qrc:/js/CommonFunction.js" as Common

// The lighting panel against the real Keyboard and the simulated board: what it sends at
// creation, on clicks, ring drags and slider drags, and what it writes into the key view.
Item {
    id: page
    width: 1400
    height: 480

    // The six preview properties of the key view, reached by the panel by plain name.
    Item {
        id: myRightKeyboard
        property color backgroundColor: "transparent"
        property bool isTwinkleEffect: false
        property bool isBreathEffect: false
        property string effectImgPath: ""
        property string colorEffectImgPath: ""
        property bool isShowStaticImage: true
    }

    Component {
        id: panelComponent
        MyBacklit2 {
            width: page.width
            height: page.height
        }
    }

    TestCase {
        name: "Lighting"
        when: windowShown

        property var panel: null
        property var picker: null

        // The ring's centre and handle radius at the panel's size (220 px, 30-px ring).
        readonly property real c: 110
        readonly property real handleR: 75

        function hex(n) {
            return (n < 16 ? "0" : "") + n.toString(16)
        }

        function effectFrame(r, g, b, code) {
            return ["62", hex(r), hex(g), hex(b), hex(code)].join(" ")
        }

        // record: what the host record holds of the lighting as the panel is made; none by
        // default (the settings earlier panels sent are forgotten).
        function makePanel(props, record) {
            verify(TestBoard.setRecordedLighting(record || {}))
            TestBoard.clear()
            panel = createTemporaryObject(panelComponent, page, props || {})
            verify(panel)
            picker = findChild(panel, "colorPicker")
            verify(picker)
            waitForRendering(panel)
            return panel
        }

        function resetPreview() {
            myRightKeyboard.backgroundColor = "transparent"
            myRightKeyboard.isTwinkleEffect = false
            myRightKeyboard.isBreathEffect = false
            myRightKeyboard.effectImgPath = ""
            myRightKeyboard.colorEffectImgPath = ""
            myRightKeyboard.isShowStaticImage = true
        }

        function button(text) {
            var list = panel.lampEffectButtonList
            for (var i = 0; i < list.length; ++i)
                if (list[i].text === text)
                    return list[i]
            fail("no effect button " + text)
        }

        function clickEffect(text) {
            var b = button(text)
            // The grid scrolls; bring the button into view before clicking it.
            var area = findChild(panel, "effectArea")
            var pos = b.mapToItem(area.contentItem, 0, 0)
            area.contentY = Math.max(0, Math.min(pos.y - 10, area.contentHeight - area.height))
            mouseClick(b)
        }

        function checkedTexts() {
            var out = []
            var list = panel.lampEffectButtonList
            for (var i = 0; i < list.length; ++i)
                if (list[i].checked)
                    out.push(list[i].text)
            return out
        }

        function swatchText() {
            return findChild(panel, "colorSwatchText").text
        }

        function labels() {
            return [findChild(panel, "colorRLabel").text, findChild(panel, "colorGLabel").text,
                    findChild(panel, "colorBLabel").text]
        }

        // A drag on the ring through the given points, the button held throughout.
        function dragRing(points) {
            mousePress(picker, points[0][0], points[0][1])
            for (var i = 1; i < points.length; ++i)
                mouseMove(picker, points[i][0], points[i][1], -1, Qt.LeftButton)
            mouseRelease(picker, points[points.length - 1][0], points[points.length - 1][1])
        }

        function dragSlider(slider, fromValue, toValue) {
            var pos = function (v) {
                var span = slider.availableWidth - slider.handle.width
                return slider.leftPadding + slider.handle.width / 2 + span * (v - slider.from) / (slider.to - slider.from)
            }
            var y = slider.height / 2
            var x0 = pos(fromValue)
            var x1 = pos(toValue)
            var steps = 40
            mousePress(slider, x0, y)
            for (var i = 1; i <= steps; ++i)
                mouseMove(slider, x0 + (x1 - x0) * i / steps, y, -1, Qt.LeftButton)
            mouseRelease(slider, x1, y)
        }

        function init() {
            resetPreview()
        }

        // What this computer last set is what the board holds: shown, and nothing sent.
        function test_creation_with_a_record_shows_it_and_sends_nothing() {
            makePanel({}, { effect: 0x20, colour: "255,0,0", brightness: 5, speed: 2 })
            compare(TestBoard.frames(), [])
            compare(checkedTexts(), ["全亮"])
            compare(swatchText(), "#FF0000")
            compare(labels(), ["255", "0", "0"])
            compare(findChild(panel, "brightnessLabel").text, "83%")
            compare(findChild(panel, "speedLabel").text, "100%")
            // The handle sits on the recorded colour, at 3 o'clock.
            const handle = findChild(picker, "colorHandle")
            fuzzyCompare(handle.x + handle.width / 2, c + handleR, 1)
            fuzzyCompare(handle.y + handle.height / 2, c, 1)
            // The recorded effect takes the ring's colour as if it had been clicked.
            mouseClick(picker, 110, 40)
            compare(TestBoard.frames(), [effectFrame(0, 64, 255, 0x20)])
        }

        // Settings the record lacks start as without one; those it holds are not sent.
        function test_creation_with_part_of_a_record_data() {
            return [
                { tag: "brightness only", record: { brightness: 1 }, frames: ["61 22 00"],
                  brightness: "17%", speed: "50%", checked: ["没有效果"], swatch: "#00FF80" },
                { tag: "speed only", record: { speed: 0 }, frames: ["61 00 33"],
                  brightness: "50%", speed: "0%", checked: ["没有效果"], swatch: "#00FF80" },
                { tag: "multi-colour effect and colour", record: { effect: 0x24, colour: "0,64,255" },
                  frames: ["61 00 33", "61 22 00"], brightness: "50%", speed: "50%", checked: ["彩虹"],
                  swatch: "#0040FF" },
                { tag: "a colour off the ring", record: { colour: "10,20,30", brightness: 0, speed: 1 }, frames: [],
                  brightness: "0%", speed: "50%", checked: ["没有效果"], swatch: "#0A141E" },
            ]
        }

        function test_creation_with_part_of_a_record(data) {
            makePanel({}, data.record)
            compare(TestBoard.frames().slice().sort(), data.frames)
            compare(findChild(panel, "brightnessLabel").text, data.brightness)
            compare(findChild(panel, "speedLabel").text, data.speed)
            compare(checkedTexts(), data.checked)
            compare(swatchText(), data.swatch)
            // A multi-colour effect does not follow the ring.
            TestBoard.clear()
            mouseClick(picker, 110, 40)
            compare(TestBoard.frames(), [])
        }

        function test_creation_sends_middle_settings_and_no_effect() {
            makePanel()
            var frames = TestBoard.frames().slice().sort()
            compare(frames, ["61 00 33", "61 22 00"])
            compare(findChild(panel, "brightnessLabel").text, "50%")
            compare(findChild(panel, "speedLabel").text, "50%")
            compare(checkedTexts(), ["没有效果"])
            verify(button("没有效果").isChecked)
            compare(picker.pickerColor, "0,255,128")
            compare(picker.curColor, "rgb(0,255,128)")
            compare(swatchText(), "#00FF80")
            compare(labels(), ["0", "255", "128"])
            // The handle starts at 9 o'clock, on the middle of the ring.
            var handle = findChild(picker, "colorHandle")
            fuzzyCompare(handle.x + handle.width / 2, c - handleR, 1e-6)
            fuzzyCompare(handle.y + handle.height / 2, c, 1e-6)
            compare(handle.width, 50)
            compare(findChild(picker, "colorHandleFill").width, 26)
            compare(myRightKeyboard.isShowStaticImage, true)
            compare(myRightKeyboard.backgroundColor, Qt.rgba(0, 0, 0, 0))
        }

        function test_ring_pick_data() {
            return [
                { tag: "top", x: 110, y: 40, rgb: "0,64,255", hex: "#0040FF", hx: 110, hy: 35 },
                { tag: "right", x: 180, y: 110, rgb: "255,0,0", hex: "#FF0000", hx: 185, hy: 110 },
                { tag: "bottom", x: 110, y: 180, rgb: "191,255,0", hex: "#BFFF00", hx: 110, hy: 185 },
                { tag: "left", x: 40, y: 110, rgb: "0,255,128", hex: "#00FF80", hx: 35, hy: 110 },
                // Only the direction counts: the hole and beyond the ring pick the ring's colour.
                { tag: "hole above centre", x: 110, y: 100, rgb: "0,64,255", hex: "#0040FF", hx: 110, hy: 35 },
                { tag: "beyond the ring above", x: 110, y: 2, rgb: "0,64,255", hex: "#0040FF", hx: 110, hy: 35 },
                { tag: "centre", x: 110, y: 110, rgb: "0,255,128", hex: "#00FF80", hx: 35, hy: 110 },
                // Up-left at 45°: ramp angle 225°, d = 255 × 9/72 = 31.875 → 32.
                { tag: "up-left", x: 60, y: 60, rgb: "0,223,255", hex: "#00DFFF",
                  hx: 110 - 75 * Math.SQRT1_2, hy: 110 - 75 * Math.SQRT1_2 }
            ]
        }

        function test_ring_pick(data) {
            makePanel()
            mousePress(picker, data.x, data.y)
            mouseRelease(picker, data.x, data.y)
            compare(picker.pickerColor, data.rgb)
            compare(picker.curColor, "rgb(" + data.rgb + ")")
            compare(swatchText(), data.hex)
            compare(labels(), data.rgb.split(","))
            var handle = findChild(picker, "colorHandle")
            fuzzyCompare(handle.x + handle.width / 2, data.hx, 1e-6)
            fuzzyCompare(handle.y + handle.height / 2, data.hy, 1e-6)
        }

        // Sampled in the middle of one-degree slices (canvas angles, clockwise from 3 o'clock);
        // antialiasing may blend in the neighbour slice, a few units off.
        function test_ring_painting_data() {
            return [
                { tag: "slice 0", angle: 0.5, radius: 75, rgb: [255, 0, 0] },
                { tag: "slice 90", angle: 90.5, radius: 75, rgb: [191, 255, 0] },
                { tag: "slice 180", angle: 180.5, radius: 62, rgb: [0, 255, 128] },
                { tag: "slice 270", angle: 270.5, radius: 87, rgb: [0, 64, 255] },
                { tag: "slice 330", angle: 330.5, radius: 75, rgb: [149, 0, 106] },
                { tag: "hole", angle: 45, radius: 55, rgb: [0x17, 0x17, 0x1A] }
            ]
        }

        function test_ring_painting(data) {
            makePanel()
            var ring = findChild(picker, "colorRing")
            tryVerify(function () { return ring.available })
            var a = data.angle * Math.PI / 180
            var x = Math.floor(c + Math.cos(a) * data.radius)
            var y = Math.floor(c + Math.sin(a) * data.radius)
            var ctx = ring.getContext("2d")
            var px
            tryVerify(function () { px = ctx.getImageData(x, y, 1, 1).data; return px[3] > 200 }, 2000,
                      "ring painted at " + x + "," + y)
            for (var k = 0; k < 3; ++k)
                verify(Math.abs(px[k] - data.rgb[k]) <= 4, "component " + k + " is " + px[k] + ", not " + data.rgb[k])
        }

        function test_ring_leaves_the_outside_clear() {
            makePanel()
            var ring = findChild(picker, "colorRing")
            var ctx = ring.getContext("2d")
            tryVerify(function () { return ctx.getImageData(c - 75, c + 1, 1, 1).data[3] > 200 })
            // Radius 92 lies beyond the ring's outer radius of 89.
            compare(ctx.getImageData(c + 92, c, 1, 1).data[3], 0)
            compare(ctx.getImageData(c, c - 92, 1, 1).data[3], 0)
        }

        function test_ring_press_outside_pointer_area_is_ignored() {
            makePanel()
            // The pointer area is 180 × 220, centred: the outer 20-pixel strips take no press.
            mousePress(picker, 205, 110)
            mouseRelease(picker, 205, 110)
            compare(picker.pickerColor, "0,255,128")
        }

        function test_ring_ignores_vertical_only_movement() {
            makePanel()
            mousePress(picker, 110, 40)
            compare(picker.pickerColor, "0,64,255")
            mouseMove(picker, 110, 180, -1, Qt.LeftButton)
            compare(picker.pickerColor, "0,64,255")
            mouseMove(picker, 109, 180, -1, Qt.LeftButton)
            verify(picker.pickerColor !== "0,64,255")
            mouseRelease(picker, 109, 180)
            // Moving without the button held picks nothing.
            mouseMove(picker, 180, 110)
            verify(picker.pickerColor !== "255,0,0")
        }

        function test_colour_effect_resent_on_every_colour_change() {
            makePanel()
            clickEffect("全亮")
            compare(TestBoard.frames().slice(-1)[0], effectFrame(0, 255, 128, 0x20))
            TestBoard.clear()
            dragRing([[40, 110], [110, 40], [180, 110], [180, 111], [110, 180]])
            compare(TestBoard.frames(), [
                effectFrame(0, 64, 255, 0x20),
                effectFrame(255, 0, 0, 0x20),
                effectFrame(191, 255, 0, 0x20)
            ])
            compare(swatchText(), "#BFFF00")
            compare(labels(), ["191", "255", "0"])
            compare(String(myRightKeyboard.backgroundColor), "#bfff00")
            compare(checkedTexts(), ["全亮"])
        }

        function test_multicolour_effect_takes_colour_only_at_next_click() {
            makePanel()
            clickEffect("彩虹")
            compare(TestBoard.frames().slice(-1)[0], effectFrame(0, 255, 128, 0x24))
            TestBoard.clear()
            dragRing([[40, 110], [110, 40], [180, 110]])
            compare(TestBoard.frames(), [])
            compare(swatchText(), "#FF0000")
            clickEffect("全亮")
            compare(TestBoard.frames(), [effectFrame(255, 0, 0, 0x20)])
            compare(checkedTexts(), ["全亮"])
        }

        function test_no_effect_sends_black_and_shows_static_picture() {
            makePanel()
            mouseClick(picker, 110, 40)
            clickEffect("全亮")
            compare(myRightKeyboard.isShowStaticImage, false)
            TestBoard.clear()
            clickEffect("没有效果")
            compare(TestBoard.frames(), ["62 00 00 00 30"])
            compare(myRightKeyboard.isShowStaticImage, true)
            compare(myRightKeyboard.backgroundColor, Qt.rgba(0, 0, 0, 0))
            compare(checkedTexts(), ["没有效果"])
            // A colour change with no colour-taking effect active sends nothing.
            TestBoard.clear()
            dragRing([[110, 40], [180, 110]])
            compare(TestBoard.frames(), [])
        }

        // Effect, code, colour rule and preview written, for all thirteen buttons.
        function test_effects_data() {
            var cycle = "qrc:/images/tx11a/"
            function row(text, code, rule, bg, twinkle, breath, effectImg, colourImg, staticShown) {
                return { tag: text, text: text, code: code, rule: rule, bg: bg, twinkle: twinkle, breath: breath,
                         effectImg: effectImg === "" ? "" : cycle + effectImg,
                         colourImg: colourImg === "" ? "" : cycle + colourImg, staticShown: staticShown }
            }
            return [
                row("没有效果", 0x30, "no", false, false, false, "", "", true),
                row("全亮", 0x20, "yes", true, false, false, "", "", false),
                row("全闪", 0x21, "yes", true, true, false, "", "", false),
                row("单色呼吸", 0x22, "yes", true, false, true, "", "", false),
                row("彩色循环", 0x23, "sent", false, false, false, "", "cycle.gif", false),
                row("彩虹", 0x24, "sent", false, false, false, "", "rainbow.gif", false),
                row("彩色雨滴", 0x25, "sent", false, false, false, "random.gif", "", false),
                row("彩色抖动", 0x26, "sent", false, false, false, "dittering.gif", "", false),
                row("旋转木马", 0x27, "sent", false, false, false, "", "spin.gif", false),
                row("彩色卷动", 0x28, "sent", false, false, false, "", "roller.gif", false),
                row("单色下雨", 0x29, "yes", true, false, false, "raindrop.gif", "", false),
                row("单色对角来回", 0x2A, "yes", true, false, false, "dia.gif", "", false),
                row("爆炸", 0x2B, "yes", true, false, false, "explosion.gif", "", false)
            ]
        }

        function test_effects(data) {
            makePanel()
            compare(panel.lampEffectButtonList.length, 13)
            // A different effect first, so the click must clear what that one wrote.
            clickEffect(data.text === "全闪" ? "单色呼吸" : "全闪")
            mouseClick(picker, 110, 40) // (0, 64, 255)
            TestBoard.clear()
            clickEffect(data.text)
            var frame = data.rule === "no" ? effectFrame(0, 0, 0, data.code) : effectFrame(0, 64, 255, data.code)
            compare(TestBoard.frames(), [frame])
            compare(checkedTexts(), [data.text])
            compare(button(data.text).isChecked, data.rule !== "sent")
            compare(myRightKeyboard.backgroundColor, data.bg ? Qt.rgba(0, 64 / 255, 1, 1) : Qt.rgba(0, 0, 0, 0))
            compare(myRightKeyboard.isTwinkleEffect, data.twinkle)
            compare(myRightKeyboard.isBreathEffect, data.breath)
            compare(myRightKeyboard.effectImgPath, data.effectImg)
            compare(myRightKeyboard.colorEffectImgPath, data.colourImg)
            compare(myRightKeyboard.isShowStaticImage, data.staticShown)
            // A colour change sends the effect again only for the colour-taking ones.
            TestBoard.clear()
            mouseClick(picker, 180, 110)
            compare(TestBoard.frames(), data.rule === "yes" ? [effectFrame(255, 0, 0, data.code)] : [])
        }

        // The buttons are the shared effect table's, in its order; an effect added there
        // without a preview here would show nothing in the key view.
        function test_buttons_follow_the_effect_table() {
            makePanel()
            var table = SettingValues.effects
            compare(panel.lampEffectButtonList.map(function (b) { return b.text }),
                    table.map(function (e) { return e.label }))
            for (var i = 0; i < table.length; ++i) {
                if (table[i].colour !== "none")
                    verify(panel.previews[table[i].word] !== undefined, "no preview for " + table[i].word)
            }
        }

        function test_clicking_the_checked_effect_sends_it_again() {
            makePanel()
            clickEffect("爆炸")
            clickEffect("爆炸")
            var frames = TestBoard.frames().filter(function (f) { return f.indexOf("62 ") === 0 })
            compare(frames, [effectFrame(0, 255, 128, 0x2B), effectFrame(0, 255, 128, 0x2B)])
            compare(checkedTexts(), ["爆炸"])
            verify(button("爆炸").isChecked)
        }

        function test_clear_keeps_checked_effect_and_board_untouched() {
            makePanel()
            clickEffect("全闪")
            TestBoard.clear()
            panel.clearBacklitEffect()
            compare(TestBoard.lines(), [])
            compare(checkedTexts(), ["全闪"])
            compare(myRightKeyboard.backgroundColor, Qt.rgba(0, 0, 0, 0))
            compare(myRightKeyboard.isTwinkleEffect, false)
            compare(myRightKeyboard.effectImgPath, "")
            compare(myRightKeyboard.colorEffectImgPath, "")
            compare(myRightKeyboard.isShowStaticImage, true)
            // The effect stays active: a new colour still reaches the board and the preview.
            mouseClick(picker, 180, 110)
            compare(TestBoard.frames(), [effectFrame(255, 0, 0, 0x21)])
            compare(myRightKeyboard.isTwinkleEffect, true)
        }

        function test_brightness_drag_sends_each_step() {
            makePanel()
            var slider = findChild(panel, "brightnessSlider")
            TestBoard.clear()
            dragSlider(slider, 3, 6)
            compare(TestBoard.frames(), ["61 00 34", "61 00 35", "61 00 36"])
            compare(findChild(panel, "brightnessLabel").text, "100%")
        }

        function test_brightness_labels_data() {
            return [0, 1, 2, 3, 4, 5, 6].map(function (v) {
                return { tag: "value " + v, value: v, label: ["0%", "17%", "33%", "50%", "66%", "83%", "100%"][v] }
            })
        }

        function test_brightness_labels(data) {
            makePanel()
            TestBoard.clear()
            findChild(panel, "brightnessSlider").value = data.value
            compare(findChild(panel, "brightnessLabel").text, data.label)
            compare(TestBoard.frames(), data.value === 3 ? [] : ["61 00 3" + data.value])
        }

        function test_speed_sends_only_its_three_codes() {
            makePanel()
            var slider = findChild(panel, "speedSlider")
            TestBoard.clear()
            dragSlider(slider, 50, 0)
            compare(findChild(panel, "speedLabel").text, "0%")
            dragSlider(slider, 0, 100)
            compare(findChild(panel, "speedLabel").text, "100%")
            compare(TestBoard.frames(), ["61 21 00", "61 22 00", "61 24 00"])
        }

        function test_disabled_panel_sends_nothing() {
            makePanel({ enabled: false })
            compare(TestBoard.frames().slice().sort(), ["61 00 33", "61 22 00"])
            TestBoard.clear()
            clickEffect("全亮")
            clickEffect("彩虹")
            dragRing([[40, 110], [110, 40], [180, 110]])
            dragSlider(findChild(panel, "brightnessSlider"), 3, 6)
            dragSlider(findChild(panel, "speedSlider"), 50, 100)
            compare(TestBoard.lines(), [])
            compare(checkedTexts(), ["没有效果"])
            compare(picker.pickerColor, "0,255,128")
            compare(myRightKeyboard.isShowStaticImage, true)
        }

        function test_failed_command_is_ignored() {
            makePanel()
            TestBoard.setPlugged(false)
            clickEffect("全亮")
            TestBoard.setPlugged(true)
            compare(checkedTexts(), ["全亮"])
            verify(button("全亮").isChecked)
            compare(String(myRightKeyboard.backgroundColor), "#00ff80")
            TestBoard.clear()
            mouseClick(picker, 110, 40)
            compare(TestBoard.frames(), [effectFrame(0, 64, 255, 0x20)])
        }

        function test_rgb2Hex_data() {
            return [
                { tag: "blue", rgb: "0,0,255", hex: "#0000FF" },
                { tag: "first colour", rgb: "0,255,128", hex: "#00FF80" },
                { tag: "black", rgb: "0,0,0", hex: "#000000" },
                { tag: "white", rgb: "255,255,255", hex: "#FFFFFF" },
                { tag: "red", rgb: "255,0,0", hex: "#FF0000" }
            ]
        }

        function test_rgb2Hex(data) {
            compare(Common.rgb2Hex(data.rgb), data.hex)
        }
    }
}
