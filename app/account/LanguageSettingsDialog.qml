// The interface language: the system's, or French, English or Spanish. A choice closes the dialog.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorbel

SettingsDialog {
    id: dialog

    title: qsTrId("language")

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CheckRow {
            objectName: "systemLanguage"
            theme: dialog.theme
            text: qsTrId("systemLanguage")
            chosen: LanguageProvider.isSystemLanguage
            onClicked: {
                LanguageProvider.resetToSystemLanguage()
                dialog.close()
            }
        }
        MenuSeparator {
            Layout.fillWidth: true
        }
        Repeater {
            model: [{ code: "fr", name: "Français" }, { code: "en", name: "English" }, { code: "es", name: "Español" }]
            CheckRow {
                required property var modelData
                objectName: "language_" + modelData.code
                theme: dialog.theme
                text: modelData.name
                chosen: !LanguageProvider.isSystemLanguage && LanguageProvider.locale === modelData.code
                onClicked: {
                    LanguageProvider.setLocale(modelData.code)
                    dialog.close()
                }
            }
        }
    }
}
