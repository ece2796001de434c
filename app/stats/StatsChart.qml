// One curve of the weight statistics screen over a date axis, with circle markers and a tooltip on a
// tap near a point. WeightStatsPageState draws the series and sets the axes.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtCharts
import Vorbel

ChartView {
    id: chart

    required property WeightStatsPageState state
    required property bool fat
    required property string name
    // The colours of the theme on show.
    readonly property color lineColor: Material.primary
    readonly property color markerFill: Material.background
    readonly property color textColor: Material.foreground
    readonly property color gridColor: Qt.rgba(textColor.r, textColor.g, textColor.b, 0.2)
    readonly property alias series: line
    readonly property alias tip: tip

    function refill() {
        state.fillSeries(line, fat, name, lineColor, markerFill, textColor, gridColor)
    }
    // Shows the tooltip of the point nearest to a position in the chart.
    function showTipAt(position) {
        const point = state.nearestPoint(fat, chart.mapToValue(position, line).x)
        if (isNaN(point.x)) return
        const at = chart.mapToPosition(point, line)
        tip.text = state.tooltipText(point, name)
        tip.x = Math.max(0, Math.min(chart.width - tip.width, at.x - tip.width / 2))
        tip.y = Math.max(0, at.y - tip.height - 8)
        tip.open()
    }

    legend.visible: false
    antialiasing: true
    backgroundColor: "transparent"
    plotAreaColor: "transparent"
    margins { left: 4; right: 12; top: 8; bottom: 4 }

    DateTimeAxis {
        id: dates
    }
    // The value axis is the one the series makes for itself.
    LineSeries {
        id: line
        axisX: dates
        width: 2
        onClicked: point => chart.showTipAt(chart.mapToPosition(point, line))
    }

    ToolTip {
        id: tip
        objectName: "chartTooltip"
        timeout: 3000
    }

    Connections {
        target: chart.state
        function onChartDataChanged() { chart.refill() }
        function onSelectedPeriodLocalChanged() { chart.refill() }
    }
    onLineColorChanged: refill()
    onTextColorChanged: refill()
    onNameChanged: refill()
    Component.onCompleted: refill()
}
