// The calendar export: the paged list of saved workouts with their check boxes and the export button.
// Its texts are fixed French texts. Behaviour lives in ExportCalendarPageState.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Page {
    id: screen

    // The theme on show: the root's Material theme says which of the two slots it is.
    property appTheme theme: Material.theme === Material.Dark ? ThemeProvider.darkThemeData : ThemeProvider.themeData
    readonly property alias state: exportState

    background: null

    ExportCalendarPageState {
        id: exportState
    }

    header: ToolBar {
        Material.background: screen.theme.appBarBackground
        Material.foreground: screen.theme.appBarForeground
        RowLayout {
            anchors.fill: parent
            AppBarButton {
                objectName: "backButton"
                symbol: "arrow_back"
                onClicked: exportState.back()
            }
            Label {
                Layout.fillWidth: true
                text: "Exporter vers Google Calendar"
                elide: Text.ElideRight
                font.family: screen.theme.appBarTitleFontFamily
                font.pixelSize: screen.theme.appBarTitleFontSize
                font.weight: screen.theme.appBarTitleFontWeight
                color: screen.theme.appBarTitleColor
            }
        }
    }

    BusyIndicator {
        objectName: "loadingSpinner"
        anchors.centerIn: parent
        visible: exportState.loading
        running: visible
    }

    Label {
        objectName: "noSeances"
        anchors.centerIn: parent
        visible: !exportState.loading && exportState.rows.count === 0
        text: "Aucune séance trouvée."
        color: screen.theme.onSurface
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !exportState.loading && exportState.rows.count > 0
        spacing: 0

        ListView {
            id: list
            objectName: "seanceList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: exportState.rows
            delegate: ItemDelegate {
                id: row
                required property string documentId
                required property string title
                required property string subtitle
                required property bool selected
                objectName: "seanceRow"
                focusPolicy: Qt.StrongFocus
                width: ListView.view.width
                onClicked: exportState.setSelected(row.documentId, !row.selected)
                contentItem: RowLayout {
                    spacing: 16
                    CheckBox {
                        objectName: "seanceCheck"
                        checked: row.selected
                        Material.accent: screen.theme.primary
                        onToggled: exportState.setSelected(row.documentId, checked)
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: row.title
                            font.pixelSize: 16
                            color: screen.theme.onSurface
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.subtitle
                            color: screen.theme.onSurfaceVariant
                            elide: Text.ElideRight
                        }
                    }
                }
            }
            footer: Item {
                width: ListView.view.width
                height: exportState.hasMore ? 56 : 0
                visible: exportState.hasMore
                Button {
                    objectName: "loadMoreButton"
                    anchors.centerIn: parent
                    flat: true
                    text: "Charger plus"
                    font.capitalization: Font.MixedCase
                    Material.foreground: screen.theme.primary
                    enabled: !exportState.loading
                    onClicked: exportState.loadMore()
                }
            }
        }

        Button {
            objectName: "exportButton"
            Layout.fillWidth: true
            Layout.margins: 16
            highlighted: true
            Material.accent: screen.theme.primary
            enabled: !exportState.exporting && exportState.selectedCount > 0
            onClicked: exportState.exportSelected()
            contentItem: RowLayout {
                spacing: 8
                opacity: parent.enabled ? 1 : 0.6
                Item { Layout.fillWidth: true }
                BusyIndicator {
                    visible: exportState.exporting
                    running: visible
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                    Material.accent: screen.theme.onPrimary
                }
                Label {
                    visible: !exportState.exporting
                    text: "calendar_today"
                    font.family: AppAssets.iconFontFamily
                    font.pixelSize: 20
                    color: screen.theme.onPrimary
                }
                Label {
                    objectName: "exportLabel"
                    text: exportState.exporting ? "Exportation..."
                                                : "Exporter " + exportState.selectedCount + " séance(s)"
                    font.capitalization: Font.MixedCase
                    color: screen.theme.onPrimary
                }
                Item { Layout.fillWidth: true }
            }
        }
    }
}
