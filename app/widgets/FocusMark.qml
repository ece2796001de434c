// The ring around the control that the keyboard has reached, laid over it by KeyboardFocus: two pixels of
// the mark's colour with a gap of two, outside the control's shape, or inside it where the control clips.
import QtQuick

Item {
    id: mark

    property color color
    // The corner radius of the control's shape.
    property real radius: 0
    readonly property bool inside: parent !== null && parent.clip
    readonly property real spread: inside ? -1 : 4

    visible: false

    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -mark.spread
        radius: mark.radius > 0 ? mark.radius + mark.spread : 0
        color: "transparent"
        border.width: 2
        border.color: mark.color
    }
}
