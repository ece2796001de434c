// A small indeterminate progress ring: a three-quarter arc turning once a second. The arc is painted once
// into a texture and only the texture turns, on the render thread.
import QtQuick
import Vorbel

Item {
    id: ring

    property color color
    property real strokeWidth: 3

    implicitWidth: 24
    implicitHeight: 24

    ProgressArc {
        anchors.fill: parent
        color: ring.color
        strokeWidth: ring.strokeWidth
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: ring.visible
        }
    }
}
