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
            // In the order of the tools: a button's tool is its index.
            AppBarButton {
                objectName: "restTimerButton"
                symbol: "timelapse"
                tip: qsTrId("restTimer")
                Material.foreground: pageState.selectedTool === 0 ? screen.theme.primary : screen.theme.appBarForeground
                onClicked: pageState.select(0)
            }
            AppBarButton {
                objectName: "stopwatchButton"
                symbol: "timer"
                tip: qsTrId("stopwatch")
                Material.foreground: pageState.selectedTool === 1 ? screen.theme.primary : screen.theme.appBarForeground
                onClicked: pageState.select(1)
            }
            AppBarButton {
                objectName: "calculatorButton"
                symbol: "calculate"
                tip: qsTrId("oneRmCalculator")
                Material.foreground: pageState.selectedTool === 2 ? screen.theme.primary : screen.theme.appBarForeground
                onClicked: pageState.select(2)
            }
        }
    }

    Loader {
        id: body
        anchors.fill: parent
        sourceComponent: [restTimer, stopwatch, calculator][pageState.selectedTool]
    }
    Binding {
        target: body.item
        when: body.item !== null
        property: "theme"
        value: screen.theme
    }

    Component {
        id: restTimer
        TempsReposWidget {}
    }
    Component {
        id: stopwatch
        ChronometreWidget {}
    }
    Component {
        id: calculator
        Calcul1RMPage {}
    }
}
