// Shows what DialogService asks for: two-button confirmations (the cancelling button first; any other way
// of closing answers no) and short messages at the bottom of the window. Place one at the root, over
// everything else.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vorbel

Item {
    id: host

    required property appTheme theme

    anchors.fill: parent

    Connections {
        target: DialogService
        function onConfirmRequested(id, title, content, cancelText, confirmText) {
            confirmDialog.requestId = id
            confirmDialog.title = title
            confirmDialog.content = content
            confirmDialog.cancelText = cancelText
            confirmDialog.confirmText = confirmText
            confirmDialog.accepted_ = false
            confirmDialog.open()
        }
        function onMessageRequested(text) {
            messageBar.text = text
            messageBar.open()
            messageTimer.restart()
        }
    }

    Dialog {
        id: confirmDialog
        objectName: "confirmDialog"

        property int requestId: 0
        property string content
        property string cancelText
        property string confirmText
        property bool accepted_: false

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 48 : 400, 480)
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        Material.background: host.theme.surface
        Material.foreground: host.theme.onSurface

        Label {
            width: confirmDialog.availableWidth
            wrapMode: Text.Wrap
            text: confirmDialog.content
        }

        footer: DialogButtonBox {
            Button {
                objectName: "cancelButton"
                flat: true
                text: confirmDialog.cancelText
                Material.foreground: host.theme.onSurface
                onClicked: confirmDialog.close()
            }
            Button {
                objectName: "confirmButton"
                flat: true
                text: confirmDialog.confirmText
                Material.foreground: host.theme.primary
                onClicked: {
                    confirmDialog.accepted_ = true
                    confirmDialog.close()
                }
            }
        }

        onClosed: DialogService.answer(requestId, accepted_)
    }

    Popup {
        id: messageBar
        objectName: "messageBar"

        property string text

        parent: Overlay.overlay
        x: (parent ? parent.width - width : 0) / 2
        y: parent ? parent.height - height - 16 : 0
        width: Math.min(parent ? parent.width - 32 : 400, 560)
        closePolicy: Popup.NoAutoClose
        padding: 14
        background: Rectangle {
            radius: 4
            color: host.theme.inverseSurface
        }
        contentItem: Label {
            text: messageBar.text
            wrapMode: Text.Wrap
            color: host.theme.onInverseSurface
        }
    }

    Timer {
        id: messageTimer
        interval: 4000
        onTriggered: messageBar.close()
    }
}
