// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import com.velmora.keyboard 1.0
import "qrc:/"

// The lighting preview as drawn, from the pixels: it lights the keys and never the gaps
// between them. Needs OpenGL (the mask is a shader effect): runs under Xvfb.
Item {
    id: root
    width: 1000
    height: 340

    // The board picture's own transparency at the size it is shown.
    Canvas {
        id: alpha
        width: 1000
        height: 333
        property var data: null
        onImageLoaded: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.clearRect(0, 0, width, height)
            ctx.drawImage("qrc:/images/TX11A.png", 0, 0, width, height)
            data = ctx.getImageData(0, 0, width, height).data
        }
        Component.onCompleted: loadImage("qrc:/images/TX11A.png")
    }

    TestCase {
        id: testCase
        name: "Preview"
        when: windowShown

        property var window
        property var keyView
        property var view

        function initTestCase() {
            const component = Qt.createComponent("qrc:/App.qml")
            window = component.createObject(null)
            verify(window, component.errorString())
            keyView = findChild(window.contentItem, "myRightKeyboard")
            view = keyView.boardView
            tryCompare(view.picture, "status", Image.Ready)
            tryVerify(function () { return alpha.data !== null }, 3000)
            compare(GraphicsInfo.api, GraphicsInfo.OpenGL, "the mask needs OpenGL")
        }

        function cleanupTestCase() {
            window.destroy()
        }

        // grabImage() crops by the item's own x and y, so grab the window's content and read
        // the view's pixels at its place in the window.
        function grab() {
            waitForRendering(window.contentItem)
            wait(100)
            const image = grabImage(window.contentItem)
            const origin = view.mapToItem(null, 0, 0)
            return {
                image: image,
                pixel: function (x, y) { return image.pixel(origin.x + x, origin.y + y) },
                save: function (path) { image.save(path) }
            }
        }

        function channels(c) {
            const s = String(c)
            return [parseInt(s.substr(1, 2), 16), parseInt(s.substr(3, 2), 16), parseInt(s.substr(5, 2), 16)]
        }

        function distance(a, b) {
            const x = channels(a), y = channels(b)
            return Math.max(Math.abs(x[0] - y[0]), Math.abs(x[1] - y[1]), Math.abs(x[2] - y[2]))
        }

        function transparentAt(x, y) {
            // Well inside a gap: the pixel and its neighbours are see-through.
            for (let dy = -1; dy <= 1; ++dy)
                for (let dx = -1; dx <= 1; ++dx)
                    if (alpha.data[((y + dy) * alpha.width + x + dx) * 4 + 3] !== 0)
                        return false
            return true
        }

        function test_lights_the_keys_and_not_the_gaps_data() {
            return [
                { tag: "wash", colour: "#ff0000", effect: "" },
                { tag: "wash and effect animation", colour: "#00ff00", effect: "qrc:/images/tx11a/explosion.gif" },
            ]
        }

        function test_lights_the_keys_and_not_the_gaps(data) {
            const unlit = grab()
            keyView.isShowStaticImage = false
            keyView.backgroundColor = data.colour
            keyView.effectImgPath = data.effect
            const lit = grab()
            keyView.backgroundColor = "transparent"
            keyView.effectImgPath = ""
            keyView.isShowStaticImage = true

            let gaps = 0
            const w = Math.min(view.width, alpha.width), h = Math.min(view.height, alpha.height)
            for (let y = 1; y < h - 1; y += 2) {
                for (let x = 1; x < w - 1; x += 2) {
                    if (!transparentAt(x, y))
                        continue
                    ++gaps
                    if (distance(lit.pixel(x, y), unlit.pixel(x, y)) > 12)
                        fail("the light reaches the gap at " + x + "," + y + ": "
                             + unlit.pixel(x, y) + " became " + lit.pixel(x, y))
                }
            }
            verify(gaps > 500, "gaps found: " + gaps)
            // Nor the case around the keys.
            for (const p of [[5, h / 2], [w - 5, h / 2], [w / 2, 6]])
                compare(lit.pixel(p[0], p[1]), unlit.pixel(p[0], p[1]), "case at " + p)
            const tint = channels(data.colour)
            const strongest = tint.indexOf(255)
            for (let i = 0; i < view.keys.length; ++i) {
                const k = view.keys[i]
                const before = channels(unlit.pixel(k.x + 3, k.y + k.h - 4))
                const after = channels(lit.pixel(k.x + 3, k.y + k.h - 4))
                verify(after[strongest] - after[(strongest + 1) % 3] > before[strongest] - before[(strongest + 1) % 3] + 20,
                       "key " + k.key + " is lit: " + before + " -> " + after)
            }
        }
    }
}
