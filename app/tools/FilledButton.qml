// A button filled with the theme's primary colour, its label in the colour meant for it (the Material
// style would derive the label's colour from the primary colour's lightness instead).
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vorbel

Button {
    id: button

    required property appTheme theme

    highlighted: true
    font.capitalization: Font.MixedCase
    Material.accent: theme.primary
    contentItem: Label {
        text: button.text
        font: button.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: button.enabled ? button.theme.onPrimary : button.Material.hintTextColor
    }
}
