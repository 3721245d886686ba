// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "js/CommonFunction.js" as Common

// The hue ring. The direction of the pointer from the centre picks the colour of the ring under
// the handle; painting and picking share one ramp, so the handle always sits on its colour.
Item {
    id: root

    property int circleWidth: 40
    // "r,g,b" in decimal, no spaces.
    property string pickerColor: ""
    property var curColor

    // Direction of the handle in radians: 0 at 9 o'clock, growing clockwise.
    property real angle: 0
    readonly property real centerX: width / 2
    readonly property real centerY: height / 2
    readonly property real outerRadius: (width - 40) / 2 - 1
    readonly property real innerRadius: (width - 40) / 2 - circleWidth
    // The middle of the ring.
    readonly property real handleRadius: width / 2 - circleWidth / 2 - 20
    readonly property real handleX: centerX - Math.cos(angle) * handleRadius
    readonly property real handleY: centerY - Math.sin(angle) * handleRadius

    width: 350
    height: width
    Accessible.role: Accessible.Dial
    Accessible.name: qsTr("颜色")
    Accessible.description: pickerColor === "" ? "" : Common.rgb2Hex(pickerColor)
    // The hue under the handle in degrees, as a screen reader's value interface reads it.
    readonly property int value: Math.round(angle * 180 / Math.PI + 180) % 360
    readonly property int minimumValue: 0
    readonly property int maximumValue: 359
    activeFocusOnTab: true

    // The arrows turn the handle round the ring, 5 degrees a press (Page Up and Down 45).
    function turn(degrees) {
        let theta = angle + degrees * Math.PI / 180
        theta -= 2 * Math.PI * Math.floor(theta / (2 * Math.PI))
        setAngle(theta)
    }
    Keys.onPressed: {
        const steps = { [Qt.Key_Right]: 5, [Qt.Key_Up]: 5, [Qt.Key_Left]: -5, [Qt.Key_Down]: -5,
                        [Qt.Key_PageUp]: 45, [Qt.Key_PageDown]: -45 }
        if (steps[event.key] !== undefined) {
            turn(steps[event.key])
            event.accepted = true
        }
    }

    // Five 72-degree segments red → yellow → green → cyan → blue → red; phi in radians, [0, 2π).
    function rampColor(phi) {
        var segment = 2 * Math.PI / 5
        var s = Math.min(4, Math.floor(phi / segment))
        var d = Math.round(255 / segment * (phi - s * segment))
        switch (s) {
        case 0: return [255, d, 0]
        case 1: return [255 - d, 255, 0]
        case 2: return [0, 255, d]
        case 3: return [0, 255 - d, 255]
        default: return [d, 0, 255 - d]
        }
    }

    function setAngle(theta) {
        angle = theta
        // theta counts from 9 o'clock, the ring's colours from 3 o'clock.
        var phi = theta + Math.PI
        if (phi >= 2 * Math.PI)
            phi -= 2 * Math.PI
        pickerColor = rampColor(phi).join(",")
        var css = "rgb(" + pickerColor + ")"
        if (curColor !== css)
            curColor = css
    }

    // Shows a colour set earlier ("r,g,b"): the handle goes where the ring has it, or the
    // nearest hue for a colour the ring does not hold, which is kept as it is.
    property bool placed: false
    function showColour(rgb) {
        const want = String(rgb).split(",").map(Number)
        let best = 0
        let bestDistance = Infinity
        for (let step = 0; step < 3600; ++step) {
            const theta = step * Math.PI / 1800
            let phi = theta + Math.PI
            if (phi >= 2 * Math.PI)
                phi -= 2 * Math.PI
            const c = rampColor(phi)
            const distance = (c[0] - want[0]) ** 2 + (c[1] - want[1]) ** 2 + (c[2] - want[2]) ** 2
            if (distance < bestDistance) {
                best = theta
                bestDistance = distance
            }
        }
        placed = true
        angle = best
        pickerColor = want.join(",")
        const css = "rgb(" + pickerColor + ")"
        if (curColor !== css)
            curColor = css
    }

    // px, py in the item's own coordinates; only the direction from the centre counts.
    function pickAt(px, py) {
        var dx = px - centerX
        var dy = py - centerY
        var theta = 0
        if (dx !== 0 || dy !== 0) {
            theta = Math.atan2(-dy, -dx)
            if (theta < 0)
                theta += 2 * Math.PI
        }
        setAngle(theta)
    }

    Canvas {
        id: ring
        objectName: "colorRing"
        anchors.fill: parent
        // For the start-up marks: a frame before the first paint lacks the ring.
        property bool drawn: false
        onPainted: drawn = true
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var cx = width / 2
            var cy = height / 2
            // The ramp is linear between its six corners, so one conical gradient through them
            // paints it in a single fill. The gradient runs counter-clockwise, the ring's angles
            // clockwise from 3 o'clock.
            var ramp = ctx.createConicalGradient(cx, cy, 0)
            for (var k = 0; k <= 5; ++k)
                ramp.addColorStop(1 - k / 5, "rgb(" + root.rampColor(Math.min(k * 2 * Math.PI / 5, 2 * Math.PI - 1e-9)).join(",") + ")")
            ctx.beginPath()
            ctx.moveTo(cx, cy)
            ctx.arc(cx, cy, root.outerRadius, 0, 2 * Math.PI, false)
            ctx.closePath()
            ctx.fillStyle = ramp
            ctx.fill()
            ctx.beginPath()
            ctx.arc(cx, cy, root.innerRadius, 0, 2 * Math.PI, false)
            ctx.closePath()
            ctx.fillStyle = String(MySkin.pageBackground)
            ctx.fill()
        }
    }

    Rectangle {
        id: handle
        objectName: "colorHandle"
        width: root.circleWidth + 20
        height: width
        radius: width / 2
        x: root.handleX - width / 2
        y: root.handleY - height / 2
        color: "lightblue"

        Rectangle {
            objectName: "colorHandleFill"
            anchors.centerIn: parent
            width: root.circleWidth - 4
            height: width
            radius: width / 2
            color: root.pickerColor === "" ? "transparent" : Common.rgb2Hex(root.pickerColor)
        }
    }

    MouseArea {
        id: pointerArea
        objectName: "colorPointerArea"
        anchors.centerIn: parent
        width: root.width - 40
        height: root.height

        // MouseArea reports both coordinates on every move, so the last horizontal position is
        // kept here: vertical movement alone leaves the colour as it is.
        property real lastX: 0

        onPressed: {
            lastX = mouse.x
            root.pickAt(mouse.x + x, mouse.y + y)
        }
        onPositionChanged: {
            if (!pressed || mouse.x === lastX)
                return
            lastX = mouse.x
            root.pickAt(mouse.x + x, mouse.y + y)
        }
    }

    MyFocusFrame {
        shown: root.activeFocus
        radius: width / 2
        anchors.margins: 17
    }

    Component.onCompleted: if (!placed) setAngle(0)
}
