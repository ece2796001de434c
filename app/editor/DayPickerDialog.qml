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
        AppMonthGrid {
            id: grid
            Layout.fillWidth: true
            Layout.preferredWidth: dialog.availableWidth
            theme: dialog.theme
            month: dialog.shownMonth
            year: dialog.shownYear
            chosenDate: dialog.selected
            firstDate: dialog.first
            lastDate: dialog.last
            onClicked: date => {
                if (date.getMonth() === grid.month && grid.selectable(date))
                    dialog.selected = new Date(date.getFullYear(), date.getMonth(), date.getDate())
            }
        }
    }
}
