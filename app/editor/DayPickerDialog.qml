// Picks one day of a month grid between 1 January 2000 and today. picked(day) on confirmation.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Dialog {
    id: dialog

    required property var theme
    property date selected: new Date()
    readonly property date first: new Date(2000, 0, 1)
    property date last: new Date()
    property int shownYear: selected.getFullYear()
    property int shownMonth: selected.getMonth()

    signal picked(date day)

    function openAt(day) {
        last = new Date()
        selected = day
        shownYear = day.getFullYear()
        shownMonth = day.getMonth()
        open()
    }
    function moveMonth(step) {
        const moved = new Date(shownYear, shownMonth + step, 1)
        shownYear = moved.getFullYear()
        shownMonth = moved.getMonth()
    }
    function selectable(day) {
        const start = new Date(day.getFullYear(), day.getMonth(), day.getDate())
        return start >= first && start <= last
    }

    objectName: "dayPicker"
    anchors.centerIn: parent
    modal: true
    width: Math.min(parent ? parent.width - 32 : 360, 360)
    // A popup takes its font from the style, not from the root: its buttons keep the catalogue's case.
    font.family: dialog.theme.fontFamily
    font.capitalization: Font.MixedCase
    // In the theme's colours: the style's own dialog colour is white under a dark theme's light text.
    Material.background: theme.surface
    Material.foreground: theme.onSurface
    Material.accent: theme.primary
    onAccepted: picked(selected)

    footer: DialogButtonBox {
        Button {
            objectName: "pickerCancel"
            text: qsTrId("cancel")
            flat: true
            Material.foreground: dialog.theme.primary
            onClicked: dialog.reject()
        }
        Button {
            objectName: "pickerOk"
            text: "OK"
            flat: true
            Material.foreground: dialog.theme.primary
            onClicked: dialog.accept()
        }
    }

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            AppBarButton {
                symbol: "chevron_left"
                enabled: new Date(dialog.shownYear, dialog.shownMonth, 1) > dialog.first
                onClicked: dialog.moveMonth(-1)
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Qt.locale().standaloneMonthName(dialog.shownMonth) + " " + dialog.shownYear
                font.bold: true
                color: dialog.theme.onSurface
            }
            AppBarButton {
                symbol: "chevron_right"
                enabled: new Date(dialog.shownYear, dialog.shownMonth + 1, 1) <= dialog.last
                onClicked: dialog.moveMonth(1)
            }
        }
        DayOfWeekRow {
            Layout.fillWidth: true
            // Its default labels are drawn in the style's black, whatever the theme.
            delegate: Label {
                required property string shortName
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: shortName
                font.bold: true
                color: dialog.theme.onSurfaceVariant
            }
        }
        MonthGrid {
            id: grid
            Layout.fillWidth: true
            Layout.preferredWidth: dialog.availableWidth
            month: dialog.shownMonth
            year: dialog.shownYear
            delegate: Label {
                id: cell
                required property var model
                readonly property bool chosen: cell.model.year === dialog.selected.getFullYear()
                                               && cell.model.month === dialog.selected.getMonth()
                                               && cell.model.day === dialog.selected.getDate()
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: cell.model.day
                opacity: cell.model.month === grid.month && dialog.selectable(cell.model.date) ? 1 : 0.3
                color: chosen ? dialog.theme.onPrimary : dialog.theme.onSurface
                background: Rectangle {
                    radius: height / 2
                    color: dialog.theme.primary
                    visible: cell.chosen
                }
            }
            onClicked: date => {
                if (date.getMonth() === grid.month && dialog.selectable(date))
                    dialog.selected = new Date(date.getFullYear(), date.getMonth(), date.getDate())
            }
        }
    }
}
