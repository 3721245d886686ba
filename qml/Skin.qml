// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick 2.15

// The look every page and control binds to. The accent colours follow `theme`; the other
// roles are fixed, named by what they are used for, so that a contrast fix is one line.
QtObject {
    property string theme: "default"
    property color bgColor: "#A32A28"
    property color hover: "#D65F5F"

    onThemeChanged: {
        const blue = theme === "blue"
        bgColor = blue ? "#175DF5" : "#A32A28"
        hover = blue ? "#5886F2" : "#D65F5F"
    }

    // Surfaces, darkest first.
    readonly property color pageBackground: "#17171A"
    readonly property color columnBackground: "#212121"
    readonly property color panelBorder: "#2C2C30"
    readonly property color surface: "#232324"
    readonly property color fieldBackground: "#2C2D31"
    readonly property color raisedSurface: "#333"

    // Lines: separators and the border of an idle field or list box.
    readonly property color line: "#666"
    readonly property color outline: "#999"
    readonly property color chipBorder: "#333"

    // Text on the dark surfaces.
    readonly property color text: "white"
    readonly property color heading: "#eee"
    readonly property color label: "#bababa"
    readonly property color fieldText: "#bbb"
    readonly property color dimText: "#999"
    readonly property color hint: "#86909c"
    readonly property color note: "#91A1B0"
    readonly property color colourValue: "#5a5a4e"

    // Keyboard focus: the frame around the focused control and the key view's key cursor.
    readonly property color focusFrame: bgColor
    // A light ring round the frame, so that it shows on red faces (keys, buttons, tabs) too.
    readonly property color focusRing: "#F2F2F2"

    // Key frames: selected keys, and the one key a click has just made current.
    readonly property color selection: "orange"
    readonly property color currentMark: "red"
    // Key-mode badges: rapid trigger and multi-code keys, each its own colour and letter.
    readonly property color rapidTriggerMark: "#3FC8F2"
    readonly property color multiCodeMark: "#C39BFF"
    readonly property color markText: "#17171A"
    // Darkens the key view while a light is previewed.
    readonly property color veil: "black"

    // Tabs keep the brand red under every theme.
    readonly property color tabChecked: "#A32A28"

    // The open list of a list box, light, as Qt Quick Controls' default style draws it.
    readonly property color listBackground: "#ffffff"
    readonly property color listBorder: "#bdbdbd"
    readonly property color listEntry: "#f6f6f6"
    readonly property color listEntryPressed: "#e4e4e4"
    readonly property color listText: "#353637"
    readonly property color listTextHighlighted: "#090909"
    // Selected text in a field, and the tint of a list entry with keyboard focus.
    readonly property color textSelection: "#0066ff"
    readonly property color selectedText: "#090909"

    // Sliders and switches.
    readonly property color track: "#ccc"
    readonly property color handle: "#FFFFFF"
    readonly property color handleBorder: "#CACACA"
    readonly property color checkBorder: "gray"
    readonly property color checkFace: "white"

    // How much the window scales its pages down to fit a small screen (1: not at all).
    property real pageScale: 1
    // No text is drawn smaller than this many screen pixels, however far the pages scale down.
    readonly property int smallestText: 9

    // A text size in page pixels, raised where the page's scale would draw it too small.
    function legible(size) {
        return Math.max(size, Math.ceil(smallestText / pageScale))
    }

    // Text sizes in pixels.
    readonly property int captionSize: legible(12)
    readonly property int detailSize: legible(13)
    readonly property int bodySize: legible(14)
    readonly property int titleSize: legible(16)
    readonly property int headingSize: legible(18)
    readonly property int displaySize: legible(24)
}
