// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The lighting panel inside the real window: what the start sends, the real key view's
// preview with the animations it loads, and the disabled panel of the full-size board.
TestCase {
    name: "LightingPage"
    when: windowShown

    property var window
    property var panel
    property var keyView
    property var startFrames
    readonly property bool fullSize: TestBoard.model() === "NR22A"

    function initTestCase() {
        TestBoard.clear()
        const component = Qt.createComponent("qrc:/App.qml")
        window = component.createObject(null)
        verify(window, component.errorString())
        // On NR22A the lighting page is a hidden one, built after the first frame.
        const area = findChild(window.contentItem, "rightFunction")
        tryVerify(() => area.pagesBuilt, 5000, "every page of the function area built")
        startFrames = TestBoard.frames()
        panel = findChild(window.contentItem, "myBacklit")
        keyView = findChild(window.contentItem, "myRightKeyboard")
        verify(panel, "lighting panel on the page")
        verify(keyView, "key view on the page")
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        window.destroy()
    }

    function button(text) {
        const list = panel.lampEffectButtonList
        for (let i = 0; i < list.length; ++i)
            if (list[i].text === text)
                return list[i]
        fail("no effect button " + text)
    }

    function clickEffect(text) {
        const b = button(text)
        const area = findChild(panel, "effectArea")
        const pos = b.mapToItem(area.contentItem, 0, 0)
        area.contentY = Math.max(0, Math.min(pos.y - 10, area.contentHeight - area.height))
        mouseClick(b)
    }

    function effectFrames(frames) {
        return frames.filter(f => f.startsWith("62 "))
    }

    function test_start_sends_middle_settings_and_no_effect() {
        const lamp = startFrames.filter(f => f.startsWith("61 "))
        compare(lamp.slice().sort(), ["61 00 33", "61 22 00"])
        compare(effectFrames(startFrames), [])
    }

    function test_effects_reach_board_and_key_view() {
        if (fullSize)
            skip("the full-size board has no lighting page to use")
        verify(panel.enabled)
        TestBoard.clear()
        clickEffect("全闪")
        compare(effectFrames(TestBoard.frames()), ["62 00 ff 80 21"])
        compare(String(keyView.backgroundColor), "#00ff80")
        compare(keyView.isTwinkleEffect, true)
        compare(keyView.isShowStaticImage, false)

        clickEffect("彩虹")
        compare(keyView.colorEffectImgPath, "qrc:/images/tx11a/rainbow.gif")
        const colourAnimation = findChild(keyView, "colourAnimation")
        tryCompare(colourAnimation, "status", Image.Ready)

        clickEffect("爆炸")
        compare(keyView.effectImgPath, "qrc:/images/tx11a/explosion.gif")
        compare(keyView.colorEffectImgPath, "")
        tryCompare(findChild(keyView, "effectAnimation"), "status", Image.Ready)

        clickEffect("没有效果")
        compare(keyView.isShowStaticImage, true)
        compare(keyView.effectImgPath, "")
    }

    Component {
        id: animationProbe
        AnimatedImage { playing: false }
    }

    // Every animation the effect table names is in the resources, at the path the panel writes.
    function test_animations_of_the_effect_table_load() {
        let names = 0
        for (const effect of panel.effects) {
            for (const name of [effect.effectAnimation, effect.colourAnimation]) {
                if (!name)
                    continue
                const image = createTemporaryObject(animationProbe, window.contentItem, { source: panel.animationPath(name) })
                tryCompare(image, "status", Image.Ready, 2000, name)
                ++names
            }
        }
        compare(names, 9)
    }

    function test_disabled_on_full_size_board() {
        if (!fullSize)
            skip("the lighting page is enabled on the 68-key boards")
        // The page is created, and sends its two settings, but takes no input.
        compare(panel.enabled, false)
        compare(button("全亮").enabled, false)
        compare(findChild(panel, "colorPicker").enabled, false)
    }
}
