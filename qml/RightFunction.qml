import QtQuick 2.15

// The function area below the key view.
Rectangle {
    color: "#17171A"
}
