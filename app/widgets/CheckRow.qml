// A row of a choice dialog: its text and a check mark in the primary colour, transparent when not chosen.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorbel

ItemDelegate {
    id: row

    required property appTheme theme
    property bool chosen: false

    Layout.fillWidth: true
    focusPolicy: Qt.StrongFocus
    contentItem: RowLayout {
        Label {
            Layout.fillWidth: true
            text: row.text
            color: row.theme.onSurface
        }
        Label {
            text: "check"
            font.family: AppAssets.iconFontFamily
            font.pixelSize: 22
            color: row.chosen ? row.theme.primary : "transparent"
        }
    }
}
