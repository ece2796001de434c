// A month of days in the theme's colours: the chosen day on a circle of the primary colour, today ringed,
// the days of the months around left out and the days outside firstDate to lastDate faded.
// This file declares no bound components on purpose: the grid sets a context property on each day's
// context, which a bound delegate's context refuses (a warning for each of the 42 days).
import QtQuick
import QtQuick.Controls

MonthGrid {
    id: grid

    required property var theme
    property date chosenDate
    property date firstDate
    property date lastDate

    function dayOnly(d) { return new Date(d.getFullYear(), d.getMonth(), d.getDate()) }
    function selectable(d) { return dayOnly(d) >= dayOnly(firstDate) && dayOnly(d) <= dayOnly(lastDate) }

    delegate: Item {
        id: cell
        required property var model
        readonly property bool chosen: model.year === grid.chosenDate.getFullYear()
                                       && model.month === grid.chosenDate.getMonth()
                                       && model.day === grid.chosenDate.getDate()
        readonly property bool enabledDay: model.month === grid.month && grid.selectable(model.date)
        // qmllint disable unqualified
        readonly property var theme: grid.theme  // the grid's id, which an unbound delegate reaches at run time
        // qmllint enable unqualified
        implicitWidth: 40
        implicitHeight: 40
        Rectangle {
            anchors.centerIn: parent
            width: 36
            height: 36
            radius: 18
            color: cell.chosen ? cell.theme.primary : "transparent"
            border.width: cell.model.today && !cell.chosen ? 1 : 0
            border.color: cell.theme.primary
        }
        Label {
            anchors.centerIn: parent
            text: cell.model.day
            visible: cell.model.month === grid.month
            opacity: cell.enabledDay ? 1 : 0.38
            color: cell.chosen ? cell.theme.onPrimary : cell.theme.onSurface
        }
    }
}
