// A drop-down in the theme's colours. The style draws its list in a light or dark dialog colour of its own,
// which does not follow the theme (white under light text in a dark theme): here the list lies on the
// theme's surface, its entries in the on-surface colour, the current one in the primary colour and bold,
// the one under the pointer on a tint of the text colour.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vorbel

ComboBox {
    id: box

    required property appTheme theme
    // The tint under the entry that the pointer or the keyboard is on.
    readonly property color highlightColor: Qt.rgba(theme.onSurface.r, theme.onSurface.g, theme.onSurface.b, 0.12)

    delegate: MenuItem {
        id: entry
        required property int index
        required property var modelData
        width: ListView.view ? ListView.view.width : implicitWidth
        text: box.textRole ? modelData[box.textRole] : modelData
        font.bold: box.currentIndex === index
        highlighted: box.highlightedIndex === index
        hoverEnabled: box.hoverEnabled
        Material.foreground: box.currentIndex === index ? box.theme.primary : box.theme.onSurface
        background: Rectangle {
            color: entry.highlighted ? box.highlightColor : "transparent"
        }
    }
    popup.background: Rectangle {
        color: box.theme.surface
        border.color: box.theme.outlineVariant
        radius: 4
    }
}
