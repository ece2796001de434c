// The weight statistics screen: the body weight and body-fat curves of a period, shown once the medical
// disclaimer is accepted. Behaviour lives in WeightStatsPageState.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Page {
    id: screen

    // The period handed over by the statistics screen.
    property string selectedPeriod: "7days"
    property appTheme theme: ThemeProvider.themeData
    readonly property alias state: weightState

    background: null  // the scaffold's picture shows through

    WeightStatsPageState {
        id: weightState
        selectedPeriod: screen.selectedPeriod
    }

    header: ToolBar {
        Material.background: screen.theme.appBarBackground
        Material.foreground: screen.theme.appBarForeground
        RowLayout {
            anchors.fill: parent
            anchors.rightMargin: 8
            AppBarButton {
                objectName: "backButton"
                symbol: "arrow_back"
                onClicked: weightState.close()
            }
            Label {
                Layout.fillWidth: true
                text: qsTrId("weightEvolution") + " & " + qsTrId("bodyFatEvolution")
                elide: Text.ElideRight
                font.family: screen.theme.appBarTitleFontFamily
                font.pixelSize: screen.theme.appBarTitleFontSize
                font.weight: screen.theme.appBarTitleFontWeight
                color: screen.theme.appBarTitleColor
            }
            PeriodSelector {
                objectName: "periodSelector"
                period: weightState.selectedPeriodLocal
                onChosen: key => weightState.selectPeriod(key)
            }
        }
    }

    readonly property bool hasData: weightState.hasWeight || weightState.hasFat

    // Both plot areas start at the same x: a value axis with a longer title (the French body-fat one wraps)
    // takes more room, and the other chart's left margin makes up the difference.
    function alignPlots() {
        if (!weightChart.visible || !fatChart.visible) return
        const axisRoom = chart => chart.plotArea.x - chart.margins.left
        const left = Math.max(axisRoom(weightChart), axisRoom(fatChart)) + 4
        weightChart.margins.left = left - axisRoom(weightChart)
        fatChart.margins.left = left - axisRoom(fatChart)
    }
    Connections {
        target: weightChart
        function onPlotAreaChanged() { screen.alignPlots() }
        function onVisibleChanged() { screen.alignPlots() }
    }
    Connections {
        target: fatChart
        function onPlotAreaChanged() { screen.alignPlots() }
        function onVisibleChanged() { screen.alignPlots() }
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: weightState.loading || (screen.hasData && !weightState.disclaimerAccepted)
        running: visible
    }

    Label {
        objectName: "noData"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        visible: !weightState.loading && !screen.hasData
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTrId("noWeightBodyFatData")
    }

    ScrollView {
        id: scroll
        objectName: "charts"
        anchors.fill: parent
        visible: !weightState.loading && screen.hasData && weightState.disclaimerAccepted
        contentWidth: availableWidth

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 0

            Label {
                Layout.topMargin: 16
                Layout.leftMargin: 16
                visible: weightState.hasWeight
                text: qsTrId("weightEvolution")
                font.pixelSize: 16
                font.weight: Font.Medium
            }
            StatsChart {
                id: weightChart
                objectName: "weightChart"
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                Layout.topMargin: 8
                Layout.preferredHeight: 250
                visible: weightState.hasWeight
                state: weightState
                fat: false
                name: qsTrId("weightWithUnit").arg(UnitProvider.unit)
            }
            Item {
                Layout.preferredHeight: 24
                visible: weightState.hasWeight
            }
            Label {
                Layout.leftMargin: 16
                visible: weightState.hasFat
                text: qsTrId("bodyFatEvolution")
                font.pixelSize: 16
                font.weight: Font.Medium
            }
            StatsChart {
                id: fatChart
                objectName: "fatChart"
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                Layout.topMargin: 8
                Layout.preferredHeight: 250
                visible: weightState.hasFat
                state: weightState
                fat: true
                name: qsTrId("bodyFatEvolution")
            }
            Item { Layout.preferredHeight: 16 }
        }
    }
}
