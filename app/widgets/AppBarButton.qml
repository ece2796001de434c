// An app-bar icon button with a tooltip.
import QtQuick
import QtQuick.Controls
import Vorbel

ToolButton {
    id: button

    property string symbol
    property string tip

    text: symbol
    font.family: AppAssets.iconFontFamily
    font.pixelSize: 24
    font.capitalization: Font.MixedCase
    ToolTip.visible: hovered && tip !== ""
    ToolTip.text: tip
    ToolTip.delay: 500
}
