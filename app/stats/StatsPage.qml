// The statistics screen: the period's saved workouts summed up in a grid of cards, and the way to the
// weight curves. Behaviour lives in StatsPageState.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Page {
    id: screen

    property appTheme theme: ThemeProvider.themeData
    readonly property alias state: statsState

    background: null  // the scaffold's picture shows through

    StatsPageState {
        id: statsState
    }

    header: ToolBar {
        Material.background: screen.theme.appBarBackground
        Material.foreground: screen.theme.appBarForeground
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            Label {
                Layout.fillWidth: true
                text: qsTrId("statistics")
                elide: Text.ElideRight
                font.family: screen.theme.appBarTitleFontFamily
                font.pixelSize: screen.theme.appBarTitleFontSize
                font.weight: screen.theme.appBarTitleFontWeight
                color: screen.theme.appBarTitleColor
            }
            PeriodSelector {
                objectName: "periodSelector"
                period: statsState.selectedPeriod
                onChosen: key => statsState.selectPeriod(key)
            }
            AppBarButton {
                objectName: "weightStatsButton"
                symbol: "scale"
                tip: qsTrId("weightEvolution") + " & " + qsTrId("bodyFatEvolution")
                onClicked: statsState.openWeightStats()
            }
        }
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: statsState.loading
        running: visible
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        visible: !statsState.loading
        contentWidth: availableWidth

        ColumnLayout {
            id: column
            width: scroll.availableWidth
            spacing: 0

            Label {
                Layout.topMargin: 16
                Layout.leftMargin: 16
                text: qsTrId("summary")
                font.pixelSize: 16
                font.bold: true
            }

            GridLayout {
                id: grid
                objectName: "cardGrid"
                Layout.fillWidth: true
                Layout.margins: 16
                Layout.topMargin: 12
                columns: 2
                rowSpacing: 12
                columnSpacing: 12

                readonly property real cardWidth: (column.width - 32 - columnSpacing) / 2

                Repeater {
                    model: statsState.cards
                    delegate: Pane {
                        id: card
                        required property string title
                        required property string value
                        required property string subtitle
                        objectName: "statCard"
                        Layout.preferredWidth: grid.cardWidth
                        Layout.preferredHeight: grid.cardWidth / 1.3
                        Material.elevation: 2
                        // An elevated surface: the background tinted with the primary colour.
                        Material.background: Qt.tint(screen.Material.background, Qt.rgba(screen.Material.primary.r,
                            screen.Material.primary.g, screen.Material.primary.b, 0.08))

                        ColumnLayout {
                            anchors.centerIn: parent
                            width: parent.width
                            spacing: 4
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                text: card.title
                                font.pixelSize: 14
                                font.weight: Font.Medium
                            }
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                text: card.value
                                font.pixelSize: 18
                            }
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                text: card.subtitle
                                font.pixelSize: 10
                                opacity: 0.8
                            }
                        }
                    }
                }
            }
        }
    }
}
