// A bottom navigation bar whose top edge dips under a raised round button that holds the selected item's
// icon. The button and the dip move to a newly selected item with an animation.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T

Item {
    id: bar

    property list<string> icons
    property int index: 0
    property color color: "white"
    property color buttonBackgroundColor: color
    property color backgroundColor: "transparent"
    // The line along the top edge, which sets the bar apart from a page of its own colour.
    property color edgeColor: "transparent"
    property color iconColor: "black"
    // The raised button's icon, drawn on buttonBackgroundColor.
    property color buttonIconColor: iconColor
    property string iconFontFamily
    property int iconSize: 30
    property int animationDuration: 300

    signal tapped(int index)

    implicitHeight: 60

    readonly property real itemWidth: icons.length > 0 ? width / icons.length : width
    readonly property real buttonSize: iconSize + 16
    readonly property real notchRadius: buttonSize / 2 + 6
    // How far the raised button stands above the bar's top edge.
    readonly property real overhang: bar.buttonSize + 6 - bar.notchRadius
    // Centre of the button and of the dip, in pixels; follows `index` with an ease-in-out move.
    property real buttonX: (index + 0.5) * itemWidth
    Behavior on buttonX {
        NumberAnimation {
            duration: bar.animationDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
    }

    Rectangle {
        anchors.fill: parent
        color: bar.backgroundColor
    }

    // Painted antialiased into a texture (again while the dip moves): no multisampled layer, no path renderer.
    Canvas {
        id: shape
        anchors.fill: parent
        onPaint: {
            const context = getContext("2d");
            const x = bar.buttonX;
            const r = bar.notchRadius;
            // The top edge, half a pixel down so that its line covers one row of pixels.
            const top = () => {
                context.moveTo(0, 0.5);
                context.lineTo(x - r * 1.7, 0.5);
                context.bezierCurveTo(x - r * 0.9, 0.5, x - r * 1.1, r, x, r);
                context.bezierCurveTo(x + r * 1.1, r, x + r * 0.9, 0.5, x + r * 1.7, 0.5);
                context.lineTo(width, 0.5);
            };
            context.reset();
            context.fillStyle = bar.color;
            context.beginPath();
            top();
            context.lineTo(width, height);
            context.lineTo(0, height);
            context.closePath();
            context.fill();
            context.strokeStyle = bar.edgeColor;
            context.lineWidth = 1;
            context.beginPath();
            top();
            context.stroke();
        }
        Connections {
            target: bar
            function onButtonXChanged() { shape.requestPaint(); }
            function onColorChanged() { shape.requestPaint(); }
            function onEdgeColorChanged() { shape.requestPaint(); }
            function onNotchRadiusChanged() { shape.requestPaint(); }
        }
    }

    component Icon: Text {
        font.family: bar.iconFontFamily
        font.pixelSize: bar.iconSize
        font.capitalization: Font.MixedCase
        color: bar.iconColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    // Each destination is a button, so that Tab reaches it and Enter or Space chooses it.
    Repeater {
        model: bar.icons
        delegate: T.AbstractButton {
            id: cell
            required property int index
            required property string modelData
            objectName: "bottomBarItem"
            x: index * bar.itemWidth
            width: bar.itemWidth
            height: bar.height
            onClicked: bar.tapped(cell.index)

            // The shape the keyboard's mark goes round: the icon's place, below the raised button's middle.
            background: Item {
                x: (cell.width - width) / 2
                y: (cell.height - height) / 2
                width: Math.min(cell.width - 12, 96)
                height: bar.iconSize + 14
            }
            contentItem: Item {
                Icon {
                    anchors.centerIn: parent
                    text: cell.modelData
                    opacity: cell.index === bar.index ? 0 : 1
                    Behavior on opacity { NumberAnimation { duration: bar.animationDuration } }
                }
            }
        }
    }

    Rectangle {
        id: button
        objectName: "raisedButton"
        width: bar.buttonSize
        height: bar.buttonSize
        radius: width / 2
        x: bar.buttonX - width / 2
        y: -bar.overhang
        color: bar.buttonBackgroundColor

        Icon {
            anchors.centerIn: parent
            color: bar.buttonIconColor
            text: bar.icons.length > bar.index && bar.index >= 0 ? bar.icons[bar.index] : ""
        }
        MouseArea {
            anchors.fill: parent
            onClicked: bar.tapped(bar.index)
        }
    }
}
