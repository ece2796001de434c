// A modal settings dialog of the account screen, centred, closed by a tap outside it or by its close action.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vorbel

Dialog {
    id: dialog

    required property appTheme theme

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // A popup sits on the window's overlay, outside the root's colours: it takes the theme's own.
    // Nor its font: the theme's, with the catalogue's case on the buttons.
    font.family: theme.fontFamily
    font.capitalization: Font.MixedCase
    Material.theme: theme.surface.hslLightness < 0.5 ? Material.Dark : Material.Light
    Material.primary: theme.primary
    Material.accent: theme.primary
    Material.background: theme.surface
    Material.foreground: theme.onSurface
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    footer: DialogButtonBox {
        Button {
            objectName: "closeButton"
            text: qsTrId("close")
            flat: true
            onClicked: dialog.reject()
        }
    }
}
