// The tools page: the rest timer, the stopwatch or the one-repetition-maximum calculator, chosen with the
// three buttons of the title bar. Each visit starts on the rest timer.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Page {
    id: screen

    // The theme on show. The root draws dark either with a dark theme in the light slot (the app's own) or
    // with the dark slot; its Material theme tells which.
    property appTheme theme: Material.theme === Material.Dark && !ThemeProvider.themeData.dark
                             ? ThemeProvider.darkThemeData : ThemeProvider.themeData
    readonly property alias state: pageState
    readonly property alias tool: body.item

    background: null  // the scaffold's picture shows through

    OutilsPageState {
        id: pageState
    }

    header: ToolBar {
        Material.background: screen.theme.appBarBackground
        Material.foreground: screen.theme.appBarForeground
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            Label {
                objectName: "toolTitle"
                Layout.fillWidth: true
                text: pageState.title
                elide: Text.ElideRight
                font.family: screen.theme.appBarTitleFontFamily
                font.pixelSize: screen.theme.appBarTitleFontSize
                font.weight: screen.theme.appBarTitleFontWeight
                color: screen.theme.appBarTitleColor
            }
            // In the order of the tools: a row's index is its tool.
            Repeater {
                model: [
                    { symbol: "timelapse", tip: "restTimer", name: "restTimerButton" },
                    { symbol: "timer", tip: "stopwatch", name: "stopwatchButton" },
                    { symbol: "calculate", tip: "oneRmCalculator", name: "calculatorButton" }
                ]
                delegate: AppBarButton {
                    required property var modelData
                    required property int index
                    objectName: modelData.name
                    symbol: modelData.symbol
                    tip: qsTrId(modelData.tip)
                    Material.foreground: pageState.selectedTool === index ? screen.theme.primary
                                                                          : screen.theme.appBarForeground
                    onClicked: pageState.select(index)
                }
            }
        }
    }

    Loader {
        id: body
        anchors.fill: parent
        sourceComponent: [restTimer, stopwatch, calculator][pageState.selectedTool]
    }

    Component {
        id: restTimer
        TempsReposWidget {
            theme: screen.theme
        }
    }
    Component {
        id: stopwatch
        ChronometreWidget {
            theme: screen.theme
        }
    }
    Component {
        id: calculator
        Calcul1RMPage {
            theme: screen.theme
        }
    }
}
