// The theme: the app's own theme switch, the theme mode and the named colour scheme. It follows
// ThemeProvider while open, so every change shows at once; with the app's own theme on, the mode and the
// scheme are shown but cannot be changed.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorbel

SettingsDialog {
    id: dialog

    title: qsTrId("themeSettings")

    ColumnLayout {
        anchors.fill: parent
        spacing: 4

        SwitchDelegate {
            objectName: "vorbelTheme"
            Layout.fillWidth: true
            focusPolicy: Qt.StrongFocus
            text: qsTrId("vorbelTheme")
            // Not checkable itself: it always shows the holder's value.
            checkable: false
            checked: ThemeProvider.useNextJsTheme
            onClicked: ThemeProvider.setUseNextJsTheme(!checked)
        }
        MenuSeparator {
            Layout.fillWidth: true
        }
        Label {
            text: qsTrId("themeModeLabel")
            font.bold: true
            color: dialog.theme.onSurface
        }
        Repeater {
            model: [{ mode: ThemeProvider.Light, key: "light" },
                    { mode: ThemeProvider.Dark, key: "dark" },
                    { mode: ThemeProvider.System, key: "system" }]
            RadioDelegate {
                required property var modelData
                objectName: "mode_" + modelData.key
                Layout.fillWidth: true
                focusPolicy: Qt.StrongFocus
                text: qsTrId(modelData.key)
                enabled: !ThemeProvider.useNextJsTheme
                checkable: false
                checked: ThemeProvider.themeMode === modelData.mode
                onClicked: ThemeProvider.setThemeMode(modelData.mode)
            }
        }
        MenuSeparator {
            Layout.fillWidth: true
        }
        Label {
            text: qsTrId("colorSchemeLabel")
            font.bold: true
            color: dialog.theme.onSurface
        }
        AppComboBox {
            objectName: "colorScheme"
            theme: dialog.theme
            Layout.fillWidth: true
            model: ThemeProvider.colorSchemeNames
            enabled: !ThemeProvider.useNextJsTheme
            currentIndex: ThemeProvider.colorScheme
            onActivated: index => ThemeProvider.setColorScheme(index)
        }
    }
}
