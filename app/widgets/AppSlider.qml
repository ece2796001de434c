// A slider in the theme's colours. The style draws the track's unfilled part in the accent colour at a
// third of its opacity, which all but vanishes on a light page: here the filled part is the primary
// colour and the rest the outline colour. A horizontal slider only.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vorbel

Slider {
    id: slider

    required property appTheme theme

    Material.accent: theme.primary

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + (slider.availableHeight - height) / 2
        implicitWidth: 200
        implicitHeight: 4
        width: slider.availableWidth
        height: 4
        radius: 2
        scale: slider.mirrored ? -1 : 1  // the filled part starts at the right in a right-to-left layout
        color: slider.theme.outline

        Rectangle {
            objectName: "sliderFill"
            width: slider.position * parent.width
            height: parent.height
            radius: 2
            color: slider.theme.primary
        }
    }
}
