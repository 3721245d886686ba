pragma Singleton
import QtQuick 2.15

// The accent colours every styled control binds to; writing `theme` recolours them all at once.
QtObject {
    property string theme: "default"
    property color bgColor: "#A32A28"
    property color hover: "#D65F5F"

    onThemeChanged: {
        const blue = theme === "blue"
        bgColor = blue ? "#175DF5" : "#A32A28"
        hover = blue ? "#5886F2" : "#D65F5F"
    }
}
