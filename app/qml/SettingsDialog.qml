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
    Material.background: theme.surface
    Material.foreground: theme.onSurface

    footer: DialogButtonBox {
        Button {
            objectName: "closeButton"
            text: qsTrId("close")
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }
}
