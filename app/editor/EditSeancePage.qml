// The saved-workouts editor: the saved workouts newest first, ten at a time, an optional day filter,
// a tap to edit one, a button to delete one, and for the administrator the import and the calendar export.
// Behaviour lives in EditSeancePageState.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Page {
    id: screen

    // The theme on show: the root sets the Material theme from it.
    property appTheme theme: Material.theme === Material.Dark ? ThemeProvider.darkThemeData : ThemeProvider.themeData
    readonly property alias state: editState
    readonly property alias dayPicker: dayPicker

    background: null

    EditSeancePageState {
        id: editState
    }

    header: ToolBar {
        Material.background: screen.theme.appBarBackground
        Material.foreground: screen.theme.appBarForeground
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            Label {
                Layout.fillWidth: true
                text: qsTrId("editWorkoutSaved")
                elide: Text.ElideRight
                font.family: screen.theme.appBarTitleFontFamily
                font.pixelSize: screen.theme.appBarTitleFontSize
                font.weight: screen.theme.appBarTitleFontWeight
                color: screen.theme.appBarTitleColor
            }
            AppBarButton {
                objectName: "importButton"
                visible: editState.isAdministrator
                symbol: "upload_file"
                tip: "Importer des séances"
                onClicked: editState.openImport()
            }
            AppBarButton {
                objectName: "exportButton"
                visible: editState.isAdministrator
                symbol: "calendar_month"
                tip: "Exporter vers Google Calendar"
                onClicked: editState.openExport()
            }
            AppBarButton {
                objectName: "selectDateButton"
                symbol: "calendar_today"
                onClicked: {
                    const day = editState.dayFilter.split("-")
                    dayPicker.openAt(new Date(Number(day[0]), Number(day[1]) - 1, Number(day[2])))
                }
            }
            AppBarButton {
                objectName: "clearDateButton"
                visible: editState.hasDayFilter
                symbol: "clear"
                onClicked: editState.clearDateFilter()
            }
        }
    }

    DayPickerDialog {
        id: dayPicker
        theme: screen.theme
        onPicked: day => editState.selectDate(day.getFullYear(), day.getMonth() + 1, day.getDate())
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Label {
            objectName: "dayHeader"
            visible: editState.hasDayFilter
            Layout.fillWidth: true
            Layout.margins: 16
            text: qsTrId("workoutsForDate").arg(editState.dayFilterText)
            font.bold: true
            font.pixelSize: 16
            color: screen.theme.onSurface
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: editState.loading
                running: visible
            }

            Label {
                objectName: "noWorkouts"
                anchors.centerIn: parent
                visible: !editState.loading && editState.items.count === 0
                text: qsTrId("noWorkoutsFound")
                color: screen.theme.onSurface
            }

            ListView {
                id: list
                objectName: "seanceList"
                anchors.fill: parent
                visible: !editState.loading && editState.items.count > 0
                clip: true
                model: editState.items
                spacing: 8
                topMargin: 8
                bottomMargin: 8
                ScrollBar.vertical: ScrollBar {}

                // The delegates reach the screen's state and theme by id (this Qt has no bound components
                // for them yet).
                // qmllint disable unqualified
                delegate: Pane {
                    id: card
                    required property string documentId
                    required property string title
                    required property string subtitle
                    objectName: "seanceCard"
                    width: ListView.view.width - 32
                    x: 16
                    padding: 0
                    Material.elevation: 2
                    Material.background: screen.theme.cardColor

                    ItemDelegate {
                        objectName: "seanceItem"
                        focusPolicy: Qt.StrongFocus
                        anchors.fill: parent
                        implicitHeight: 64
                        onClicked: editState.loadSeance(card.documentId)
                        contentItem: RowLayout {
                            spacing: 8
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label {
                                    objectName: "seanceTitle"
                                    Layout.fillWidth: true
                                    text: card.title
                                    font.pixelSize: 16
                                    elide: Text.ElideRight
                                    color: screen.theme.onSurface
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: card.subtitle
                                    elide: Text.ElideRight
                                    color: screen.theme.onSurfaceVariant
                                }
                            }
                            AppBarButton {
                                objectName: "deleteButton"
                                symbol: "delete"
                                tip: qsTrId("deleteLabel")
                                Material.foreground: screen.theme.error  // the theme keeps its error colour readable on its surfaces
                                onClicked: editState.deleteSeance(card.documentId, card.title)
                            }
                            Label {
                                text: "arrow_forward"
                                font.family: AppAssets.iconFontFamily
                                font.pixelSize: 24
                                color: screen.theme.onSurfaceVariant
                            }
                        }
                    }
                    implicitHeight: 64
                }

                footer: Item {
                    width: ListView.view.width
                    height: editState.hasMorePages ? 56 : 0
                    visible: editState.hasMorePages
                    Button {
                        objectName: "loadMoreButton"
                        anchors.centerIn: parent
                        flat: true
                        text: qsTrId("loadMoreLabel")
                        font.capitalization: Font.MixedCase
                        Material.foreground: screen.theme.primary
                        onClicked: editState.loadMore()
                    }
                }
                // qmllint enable unqualified
            }
        }
    }
}
