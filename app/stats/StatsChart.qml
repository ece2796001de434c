// One curve of the weight statistics screen over a date axis, with circle markers and a tooltip on a
// tap near a point.
import QtQuick
import QtQuick.Controls
import QtCharts
import Vorbel

ChartView {
    id: chart

    required property WeightStatsPageState state
    required property bool fat
    required property string name
    required property real axisMin
    required property real axisMax
    property appTheme colors: ThemeProvider.themeData
    readonly property alias series: line
    readonly property alias tip: tip

    function refill() {
        state.fillSeries(line, fat, colors.primary, colors.surface)
    }
    // Shows the tooltip of the point nearest to a position in the chart.
    function showTipAt(position) {
        const point = state.nearestPoint(fat, chart.mapToValue(position, line).x, name)
        if (point.text === undefined) return
        const at = chart.mapToPosition(Qt.point(point.x, point.y), line)
        tip.text = point.text
        tip.x = Math.max(0, Math.min(chart.width - tip.width, at.x - tip.width / 2))
        tip.y = Math.max(0, at.y - tip.height - 8)
        tip.open()
    }

    locale: Qt.locale(state.localeName)
    legend.visible: false
    antialiasing: true
    backgroundColor: "transparent"
    plotAreaColor: "transparent"
    margins { left: 4; right: 12; top: 8; bottom: 4 }

    DateTimeAxis {
        id: dates
        format: chart.state.dateFormat
        min: new Date(chart.state.dateMin)
        max: new Date(chart.state.dateMax)
        labelsColor: chart.colors.onSurface
        gridLineColor: chart.colors.outlineVariant
        lineVisible: false
    }
    ValueAxis {
        id: values
        min: chart.axisMin
        max: chart.axisMax
        titleText: chart.name
        tickType: ValueAxis.TicksDynamic
        tickAnchor: 0
        tickInterval: chart.state.tickInterval(chart.axisMax - chart.axisMin)
        labelFormat: tickInterval < 1 ? "%.1f" : "%.0f"
        titleBrush: chart.colors.onSurface
        labelsColor: chart.colors.onSurface
        gridLineColor: chart.colors.outlineVariant
        lineVisible: false
    }
    LineSeries {
        id: line
        name: chart.name
        axisX: dates
        axisY: values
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
        function onChanged() { chart.refill() }
    }
    onColorsChanged: refill()
    Component.onCompleted: refill()
}
