// The root's side of DialogService: confirmations with two buttons (the cancelling one first; one when it
// only tells something) and short messages at the bottom of the screen. A confirmation closed any other
// way answers false; one asked as not dismissible closes through its buttons only.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vorbel

Item {
    id: dialogs

    required property var theme
    // Room kept free below a message (the shell's bottom bar).
    property real bottomMargin: 16
    property var queue: []
    // The confirmation dialog, made when the first one is asked: made hidden at start, it would cost the
    // first frame its objects and keep the animation its button row starts running.
    property var confirmation: null

    function showNext() {
        if ((confirmation && confirmation.visible) || queue.length === 0) return
        const request = queue.shift()
        if (!confirmation) confirmation = confirmationDialog.createObject(dialogs)
        confirmation.requestId = request.id
        confirmation.title = request.title
        confirmation.content = request.content
        confirmation.cancelText = request.cancelText
        confirmation.confirmText = request.confirmText
        confirmation.destructive = request.destructive
        confirmation.dismissible = request.dismissible
        confirmation.answered = false
        confirmation.open()
    }

    Connections {
        target: DialogService
        function onConfirmRequested(id, title, content, cancelText, confirmText, destructive, dismissible) {
            dialogs.queue.push({id, title, content, cancelText, confirmText, destructive, dismissible})
            dialogs.showNext()
        }
        function onMessageRequested(text, durationMs) {
            message.text = text
            message.open()
            messageTimer.interval = durationMs
            messageTimer.restart()
        }
    }

    Component {
        id: confirmationDialog
        Dialog {
            id: dialog

            property int requestId
            property string content
            property string cancelText
            property string confirmText
            property bool destructive
            property bool dismissible: true
            property bool answered

            function answer(accepted) {
                if (answered) return
                answered = true
                DialogService.answer(requestId, accepted)
            }

            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            modal: true
            // One that cannot be dismissed closes through its buttons only: neither a press outside nor Escape.
            closePolicy: dismissible ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.NoAutoClose
            // A popup takes its font from the style, not from the root: its buttons keep the catalogue's case.
            font.family: dialogs.theme.fontFamily
            font.capitalization: Font.MixedCase
            Material.background: dialogs.theme.surface
            Material.foreground: dialogs.theme.onSurface

            Label {
                width: parent.width
                text: dialog.content
                wrapMode: Text.Wrap
            }

            footer: DialogButtonBox {
                Button {
                    objectName: "cancelButton"
                    text: dialog.cancelText
                    visible: text !== ""  // a dialog that only tells something has its one button
                    flat: true
                    Material.foreground: dialogs.theme.onSurface
                    onClicked: dialog.close()
                }
                Button {
                    objectName: "confirmButton"
                    text: dialog.confirmText
                    flat: true
                    Material.foreground: dialog.destructive ? dialogs.theme.error : dialogs.theme.primary
                    onClicked: {
                        dialog.answer(true)
                        dialog.close()
                    }
                }
            }

            onClosed: {
                answer(false)
                dialogs.showNext()
            }
        }
    }

    // Not a popup: a short message takes no input, so what it covers (the foot of a form) stays usable.
    Rectangle {
        id: message
        objectName: "shortMessage"

        property alias text: messageLabel.text

        function open() { visible = true }
        function close() { visible = false }

        visible: false
        x: 16
        y: parent.height - height - dialogs.bottomMargin
        width: parent.width - 32
        height: messageLabel.implicitHeight + 28
        color: dialogs.theme.inverseSurface
        radius: 4

        Label {
            id: messageLabel
            x: 16
            y: 14
            width: parent.width - 32
            wrapMode: Text.Wrap
            color: dialogs.theme.onInverseSurface
        }
    }

    Timer {
        id: messageTimer
        interval: 4000
        onTriggered: message.close()
    }
}
