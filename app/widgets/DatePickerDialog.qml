// A Material date picker: the chosen day in the header, a month at a time between firstDate and lastDate,
// Cancel and OK. picked(day) is sent on OK only.
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Dialog {
    id: picker

    required property var theme
    property date firstDate: new Date(2000, 0, 1)
    property date lastDate: new Date(2101, 0, 1)
    property date selectedDate: new Date()
    property int shownMonth: selectedDate.getMonth()
    property int shownYear: selectedDate.getFullYear()
    property string cancelText: qsTrId("cancel")
    property string okText: "OK"

    signal picked(date day)

    function openAt(day) {
        selectedDate = day
        shownMonth = day.getMonth()
        shownYear = day.getFullYear()
        open()
    }
    function dayOnly(d) { return new Date(d.getFullYear(), d.getMonth(), d.getDate()) }
    function stepMonth(by) {
        const d = new Date(shownYear, shownMonth + by, 1)
        if (d > lastDate || new Date(d.getFullYear(), d.getMonth() + 1, 0) < firstDate) return
        shownMonth = d.getMonth()
        shownYear = d.getFullYear()
    }

    anchors.centerIn: Overlay.overlay
    modal: true
    // A popup takes its font from the style, not from the root: its buttons keep the catalogue's case.
    font.family: picker.theme.fontFamily
    font.capitalization: Font.MixedCase
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Material.background: theme.surface
    Material.foreground: theme.onSurface
    Material.accent: theme.primary

    header: Rectangle {
        implicitHeight: 96
        color: picker.theme.primary
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            Label {
                text: picker.selectedDate.getFullYear()
                color: picker.theme.onPrimary
                opacity: 0.8
            }
            Label {
                objectName: "pickedDateLabel"
                text: picker.selectedDate.toLocaleDateString(Qt.locale(), Locale.ShortFormat)
                color: picker.theme.onPrimary
                font.pixelSize: 28
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 8
                text: Qt.locale().standaloneMonthName(picker.shownMonth) + " " + picker.shownYear
                font.bold: true
            }
            AppBarButton {
                objectName: "previousMonth"
                symbol: "chevron_left"
                onClicked: picker.stepMonth(-1)
            }
            AppBarButton {
                objectName: "nextMonth"
                symbol: "chevron_right"
                onClicked: picker.stepMonth(1)
            }
        }
        DayOfWeekRow {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            delegate: Label {
                required property string shortName
                text: shortName.charAt(0)
                horizontalAlignment: Text.AlignHCenter
                opacity: 0.6
            }
        }
        AppMonthGrid {
            id: grid
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.preferredWidth: 7 * 44
            Layout.preferredHeight: 6 * 40
            theme: picker.theme
            month: picker.shownMonth
            year: picker.shownYear
            chosenDate: picker.selectedDate
            firstDate: picker.firstDate
            lastDate: picker.lastDate
            onClicked: (day) => {
                if (day.getMonth() === grid.month && grid.selectable(day)) picker.selectedDate = day
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "pickerCancel"
            text: picker.cancelText
            flat: true
            Material.foreground: picker.theme.primary
            onClicked: picker.close()
        }
        Button {
            objectName: "pickerOk"
            text: picker.okText
            flat: true
            Material.foreground: picker.theme.primary
            onClicked: {
                picker.picked(picker.dayOnly(picker.selectedDate))
                picker.close()
            }
        }
    }
}
