// A Material 24-hour time picker: the chosen time in the header, hour and minute wheels below,
// Cancel and OK. picked(hour, minute) is sent on OK only.
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Dialog {
    id: picker

    required property var theme
    property int hour: 0
    property int minute: 0
    property string cancelText: qsTrId("cancel")
    property string okText: "OK"

    signal picked(int hour, int minute)

    function openAt(h, m) {
        hour = h
        minute = m
        hours.currentIndex = h
        minutes.currentIndex = m
        open()
    }
    function two(n) { return n < 10 ? "0" + n : "" + n }

    anchors.centerIn: Overlay.overlay
    width: 300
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
        Label {
            objectName: "pickedTimeLabel"
            anchors.centerIn: parent
            text: picker.two(hours.currentIndex) + ":" + picker.two(minutes.currentIndex)
            color: picker.theme.onPrimary
            font.pixelSize: 44
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Item { Layout.fillWidth: true }
        Tumbler {
            id: hours
            objectName: "hourWheel"
            model: 24
            visibleItemCount: 5
            Layout.preferredWidth: 80
            Layout.preferredHeight: 220
            delegate: Label {
                required property int index
                text: picker.two(index)
                font.pixelSize: 24
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (hours.visibleItemCount / 2)
                color: Tumbler.displacement === 0 ? picker.theme.primary : picker.theme.onSurface
            }
            TumblerWheel {}
        }
        Label {
            text: ":"
            font.pixelSize: 24
        }
        Tumbler {
            id: minutes
            objectName: "minuteWheel"
            model: 60
            visibleItemCount: 5
            Layout.preferredWidth: 80
            Layout.preferredHeight: 220
            delegate: Label {
                required property int index
                text: picker.two(index)
                font.pixelSize: 24
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (minutes.visibleItemCount / 2)
                color: Tumbler.displacement === 0 ? picker.theme.primary : picker.theme.onSurface
            }
            TumblerWheel {}
        }
        Item { Layout.fillWidth: true }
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
                picker.picked(hours.currentIndex, minutes.currentIndex)
                picker.close()
            }
        }
    }
}
