// What was done last time, as a card: one line per entry, a bold label and a plain text after it.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Pane {
    id: card

    required property appTheme theme
    // Rows with a "label" and a "text".
    required property var lines

    Material.elevation: 2
    Material.background: theme.cardColor
    padding: 16

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 6
        Repeater {
            model: card.lines
            delegate: Label {
                required property var model
                required property int index
                objectName: "historyLine"
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                color: card.theme.onSurface
                textFormat: Text.StyledText
                font.pixelSize: index === 0 ? 16 : 14
                // Both parts escaped: names and notes come from the user.
                text: (model.label !== "" ? "<b>" + card.escaped(model.label) + "</b>" : "")
                      + (model.label !== "" && model.text !== "" ? ": " : "")
                      + card.escaped(model.text)
            }
        }
    }

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }
}
