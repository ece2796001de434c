// The administrator's import of workouts from JSON files: the file choice, the chosen files, the progress
// and the status line, and the start button. Its texts are fixed French labels. Behaviour lives in
// ImportSeancePageState.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Vorbel

Page {
    id: screen

    // The theme on show: the root sets the Material theme from it.
    property appTheme theme: Material.theme === Material.Dark ? ThemeProvider.darkThemeData : ThemeProvider.themeData
    readonly property alias state: importState
    readonly property alias fileDialog: fileDialog
    // The file picker is open (see the window's bindings below).
    readonly property bool pickerShown: fileDialog.visible && Window.window !== null

    background: null

    ImportSeancePageState {
        id: importState
    }

    // Qt's non-native file dialog is parented to the window, not to this page: while it is open the
    // window carries the theme, which the dialog then takes. (Only then: Qt's dark dim of modal popups
    // is a light wash over the page.)
    Binding {
        target: screen.Window.window
        when: screen.pickerShown
        property: "Material.theme"
        value: screen.Material.theme
    }
    Binding {
        target: screen.Window.window
        when: screen.pickerShown
        property: "Material.background"
        value: screen.theme.surface
    }
    Binding {
        target: screen.Window.window
        when: screen.pickerShown
        property: "Material.foreground"
        value: screen.theme.onSurface
    }
    Binding {
        target: screen.Window.window
        when: screen.pickerShown
        property: "Material.accent"
        value: screen.theme.primary  // its buttons and current row
    }

    FileDialog {
        id: fileDialog
        objectName: "fileDialog"
        title: "Sélectionner Fichiers JSON (.json)"
        fileMode: FileDialog.OpenFiles
        nameFilters: ["JSON (*.json)"]
        onAccepted: importState.filesPicked(selectedFiles)
    }

    header: ToolBar {
        Material.background: screen.theme.appBarBackground
        Material.foreground: screen.theme.appBarForeground
        RowLayout {
            anchors.fill: parent
            AppBarButton {
                objectName: "backButton"
                symbol: "arrow_back"
                onClicked: importState.back()
            }
            Label {
                Layout.fillWidth: true
                text: "Importer des Séances"
                elide: Text.ElideRight
                font.family: screen.theme.appBarTitleFontFamily
                font.pixelSize: screen.theme.appBarTitleFontSize
                font.weight: screen.theme.appBarTitleFontWeight
                color: screen.theme.appBarTitleColor
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        IconTextButton {
            objectName: "pickButton"
            Layout.alignment: Qt.AlignHCenter
            highlighted: true
            Material.accent: screen.theme.primary
            contentColor: screen.theme.onPrimary
            symbol: "folder_open"
            text: "Sélectionner Fichiers JSON (.json)"
            enabled: !importState.importing
            onClicked: if (importState.pickerReady()) fileDialog.open()
        }

        Label {
            text: "Fichiers sélectionnés :"
            font.bold: true
            color: screen.theme.onSurface
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                objectName: "noFiles"
                anchors.centerIn: parent
                visible: importState.selectedFiles.count === 0
                text: "Aucun fichier sélectionné."
                color: screen.theme.onSurface
            }

            ListView {
                objectName: "fileList"
                anchors.fill: parent
                clip: true
                visible: importState.selectedFiles.count > 0
                model: importState.selectedFiles
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    id: row
                    required property string name
                    required property string sizeText
                    width: ListView.view.width
                    contentItem: RowLayout {
                        spacing: 16
                        Label {
                            text: "description"
                            font.family: AppAssets.iconFontFamily
                            font.pixelSize: 24
                            color: screen.theme.onSurfaceVariant
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: row.name
                                elide: Text.ElideMiddle
                                color: screen.theme.onSurface
                            }
                            Label {
                                text: row.sizeText
                                color: screen.theme.onSurfaceVariant
                            }
                        }
                    }
                }
            }
        }

        ProgressBar {
            objectName: "progressBar"
            Layout.fillWidth: true
            visible: importState.importing
            value: importState.progress
        }

        ScrollView {
            id: statusView
            objectName: "statusView"
            // Whole lines, at most a third of the screen: a line cut at the bottom would read as the report's end.
            readonly property real lineHeight: statusText.implicitHeight / Math.max(1, statusText.lineCount)
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(statusText.lineCount, Math.max(1, Math.floor(screen.height / 3 / lineHeight))) * lineHeight
            visible: importState.status !== ""
            contentWidth: availableWidth
            ScrollBar.vertical: ScrollBar {
                objectName: "statusScrollBar"
                parent: statusView
                x: statusView.width - width
                height: statusView.height
                policy: statusText.implicitHeight > statusView.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }
            Label {
                id: statusText
                objectName: "statusText"
                width: statusView.availableWidth
                rightPadding: statusView.ScrollBar.vertical.width  // the bar is drawn over the text
                text: importState.status
                wrapMode: Text.Wrap
                color: screen.theme.onSurface
            }
        }

        IconTextButton {
            objectName: "importButton"
            Layout.alignment: Qt.AlignHCenter
            highlighted: true
            Material.accent: screen.theme.primary
            contentColor: screen.theme.onPrimary
            symbol: "upload"
            text: "Démarrer l'Importation"
            enabled: !importState.importing && importState.selectedFiles.count > 0
            onClicked: importState.importFiles()
        }
    }
}
