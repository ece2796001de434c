// The home screen: the welcome, the new-workout button, the three newest saved workouts and the way to
// the saved-workouts editor. Behaviour lives in HomePageState.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Page {
    id: screen

    property appTheme theme: ThemeProvider.themeData
    readonly property alias state: homeState

    background: null  // the scaffold's picture shows through

    HomePageState {
        id: homeState
    }

    header: ToolBar {
        id: toolBar
        Material.background: screen.theme.appBarBackground
        Material.foreground: screen.theme.appBarForeground
        Label {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 16
            text: qsTrId("home")
            font.family: screen.theme.appBarTitleFontFamily
            font.pixelSize: screen.theme.appBarTitleFontSize
            font.weight: screen.theme.appBarTitleFontWeight
            color: screen.theme.appBarTitleColor
        }
        // The style's shadow without its layers: the first frame fills no textures.
        background.layer.enabled: false
        ElevationShadow {
            source: toolBar.background
            elevation: toolBar.Material.elevation
            fullWidth: true
        }
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 16

            Item { Layout.preferredHeight: 8 }

            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                text: qsTrId("welcomeTo")
                font.pixelSize: 20
                horizontalAlignment: Text.AlignHCenter
            }

            // The wordmark: the first half of the name in the text colour, the second in the primary colour.
            Row {
                Layout.alignment: Qt.AlignHCenter
                Label {
                    text: "Vor"
                    font.pixelSize: 48
                    font.bold: true
                }
                Label {
                    objectName: "wordmarkSecondHalf"
                    text: "Bel"
                    font.pixelSize: 48
                    font.bold: true
                    color: screen.theme.primary
                }
            }

            Label {
                objectName: "tagline"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.StyledText
                font.pixelSize: 18
                text: qsTrId("logYourWorkouts") + "<font color=\"" + screen.theme.primary + "\">"
                      + qsTrId("trackYourProgress") + "</font>" + qsTrId("stayMotivated")
            }

            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTrId("personalWorkoutTracker")
            }

            Button {
                id: newWorkout
                objectName: "newWorkoutButton"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                text: qsTrId("newWorkoutHome")
                highlighted: true
                Material.accent: screen.theme.primary
                contentItem: RowLayout {
                    spacing: 8
                    Item { Layout.fillWidth: true }
                    Label {
                        text: "fitness_center"
                        font.family: AppAssets.iconFontFamily
                        font.pixelSize: 20
                        color: screen.theme.onPrimary
                    }
                    Label {
                        text: qsTrId("newWorkoutHome")
                        color: screen.theme.onPrimary
                    }
                    Item { Layout.fillWidth: true }
                }
                onClicked: homeState.startNewSeance()
                background.layer.enabled: false
                ElevationShadow {
                    source: newWorkout.background
                    elevation: newWorkout.enabled ? newWorkout.Material.elevation : 0
                }
            }

            Label {
                Layout.leftMargin: 24
                text: qsTrId("lastWorkouts")
                font.pixelSize: 20
                font.bold: true
            }

            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                visible: homeState.loading
                running: visible
            }

            Label {
                objectName: "noWorkouts"
                Layout.leftMargin: 24
                visible: !homeState.loading && homeState.lastSeances.count === 0
                text: qsTrId("noWorkoutsFound")
            }

            Repeater {
                model: homeState.lastSeances
                delegate: Pane {
                    id: card
                    required property string title
                    objectName: "seanceCard"
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    visible: title !== ""  // a document without data takes no room
                    Material.elevation: 2
                    // The style would fill the card with the scaffold's own background: the card's surface and
                    // an outline set it apart in every theme.
                    background: Rectangle {
                        color: screen.theme.cardColor
                        radius: 4
                        border.width: 1
                        border.color: screen.theme.outlineVariant
                    }
                    Label {
                        anchors.fill: parent
                        text: card.title
                        elide: Text.ElideRight
                    }
                    ElevationShadow {
                        source: card.background
                        elevation: card.enabled ? card.Material.elevation : 0
                    }
                }
            }

            Button {
                objectName: "editWorkoutButton"
                Layout.alignment: Qt.AlignRight
                Layout.rightMargin: 24
                flat: true
                text: qsTrId("editWorkoutHome")
                Material.foreground: screen.theme.primary
                onClicked: homeState.editSeances()
            }

            Item { Layout.preferredHeight: 16 }
        }
    }
}
