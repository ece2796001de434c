// A button with a leading icon and a label, both in one colour.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorbel

Button {
    id: button

    property string symbol
    property color contentColor: palette.buttonText

    contentItem: RowLayout {
        spacing: 8
        Label {
            text: button.symbol
            font.family: AppAssets.iconFontFamily
            font.pixelSize: 20
            color: button.contentColor
        }
        Label {
            text: button.text
            font.capitalization: Font.MixedCase
            color: button.contentColor
        }
    }
}
