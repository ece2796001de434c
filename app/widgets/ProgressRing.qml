// A small indeterminate progress ring: a three-quarter arc turning once a second. The arc is painted once
// into a texture (antialiased by the painter) and only the texture turns, on the render thread: no
// multisampled layer and no path renderer.
import QtQuick

Item {
    id: ring

    property color color
    property real strokeWidth: 3

    implicitWidth: 24
    implicitHeight: 24

    Canvas {
        id: arc
        anchors.fill: parent
        onPaint: {
            const context = getContext("2d");
            context.reset();
            context.lineWidth = ring.strokeWidth;
            context.lineCap = "round";
            context.strokeStyle = ring.color;
            context.beginPath();
            context.arc(width / 2, height / 2, (Math.min(width, height) - ring.strokeWidth) / 2, 0, 1.5 * Math.PI);
            context.stroke();
        }
        Connections {
            target: ring
            function onColorChanged() { arc.requestPaint(); }
            function onStrokeWidthChanged() { arc.requestPaint(); }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: ring.visible
        }
    }
}
