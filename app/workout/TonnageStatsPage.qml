// The tonnage of the workout in progress: its total, then one line per exercise with its sets and its
// own tonnage. Pushed over the workout screen; the values are as stored, under the unit's label.
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Page {
    id: screen

    property appTheme theme: ThemeProvider.themeData
    readonly property alias stats: tonnage

    background: null

    TonnageStats {
        id: tonnage
    }

    header: ToolBar {
        Material.background: screen.theme.appBarBackground
        Material.foreground: screen.theme.appBarForeground
        RowLayout {
            anchors.fill: parent
            AppBarButton {
                objectName: "backButton"
                symbol: "arrow_back"
                onClicked: tonnage.back()
            }
            Label {
                Layout.fillWidth: true
                text: qsTrId("tonnageStatistics")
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
        spacing: 16

        Pane {
            Layout.fillWidth: true
            Material.elevation: 2
            Material.background: screen.theme.cardColor
            ColumnLayout {
                width: parent.width
                spacing: 8
                Label {
                    text: qsTrId("totalTonnageLabel")
                    font.bold: true
                    font.pixelSize: 20
                }
                Label {
                    objectName: "tonnageTotal"
                    text: tonnage.totalText
                    font.bold: true
                    font.pixelSize: 24
                }
            }
        }

        ListView {
            objectName: "tonnageList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            model: tonnage.lines
            delegate: Pane {
                id: line
                required property string name
                required property string setsText
                required property string tonnageText
                width: ListView.view.width
                Material.elevation: 1
                Material.background: screen.theme.cardColor
                RowLayout {
                    width: parent.width
                    ColumnLayout {
                        Layout.fillWidth: true
                        Label {
                            text: line.name
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        Label {
                            text: line.setsText
                            opacity: 0.7
                        }
                    }
                    Label {
                        text: line.tonnageText
                        font.bold: true
                    }
                }
            }
        }
    }
}
