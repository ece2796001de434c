// Turns the Tumbler it is put in by one row per notch of the mouse wheel (Qt 6.4's Tumbler ignores the
// wheel), wrapping round as the tumbler does. Presses and drags go through to the tumbler.
import QtQuick
import QtQuick.Controls

MouseArea {
    id: area

    readonly property Tumbler tumbler: parent as Tumbler
    property real pending: 0  // a touchpad's part of a notch, kept for the next event

    anchors.fill: parent
    acceptedButtons: Qt.NoButton
    onWheel: wheel => {
        pending += wheel.angleDelta.y
        const rows = Math.trunc(pending / 120)
        pending -= rows * 120
        const count = area.tumbler.count
        if (rows === 0 || count === 0)
            return
        const next = area.tumbler.currentIndex - rows
        area.tumbler.currentIndex = area.tumbler.wrap ? ((next % count) + count) % count
                                                      : Math.max(0, Math.min(count - 1, next))
    }
}
