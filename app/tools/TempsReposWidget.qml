// The rest timer: two wheels pick the minutes and the seconds, the display counts down, then counts the
// overtime in red with a "+", until Reset. The countdown lives in RestTimerProvider and goes on while
// other tools or pages show.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Item {
    id: widget

    property appTheme theme  // the page binds its own
    readonly property alias state: timerState
    readonly property bool locked: RestTimerProvider.isRunning

    TempsReposWidgetState {
        id: timerState
    }

    component NumberWheel: ColumnLayout {
        id: wheel
        property alias label: caption.text
        property int count
        property int selected
        property alias currentIndex: tumbler.currentIndex
        property bool ready: false
        signal picked(int index)
        function jump(index) { tumbler.currentIndex = index }

        spacing: 4
        Label {
            id: caption
            Layout.alignment: Qt.AlignHCenter
            color: widget.theme.onSurfaceVariant
        }
        Tumbler {
            id: tumbler
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 80
            Layout.preferredHeight: 120  // three items of 40 pixels
            visibleItemCount: 3
            model: wheel.count
            delegate: Label {
                required property int index
                text: (index < 10 ? "0" : "") + index
                font.pixelSize: 28
                font.bold: Tumbler.displacement > -0.5 && Tumbler.displacement < 0.5
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (tumbler.visibleItemCount / 2) * 0.7
                color: widget.theme.onSurface
            }
            TumblerWheel {}
            // Locked while a countdown runs: a move snaps back and changes nothing.
            // Takes the drags and the wheel turns while locked.
            MouseArea {
                anchors.fill: parent
                z: 1
                enabled: widget.locked
                preventStealing: true
                onWheel: event => event.accepted = true
            }
            onCurrentIndexChanged: {
                if (!wheel.ready)
                    return
                if (widget.locked && currentIndex !== wheel.selected)
                    currentIndex = wheel.selected
                else
                    wheel.picked(currentIndex)
            }
        }

        Component.onCompleted: {
            tumbler.currentIndex = wheel.selected
            wheel.ready = true
        }
    }

    Connections {
        target: timerState
        function onJumpWheels(minutes, seconds) {
            minuteWheel.jump(minutes)
            secondWheel.jump(seconds)
        }
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 20

            Item { Layout.preferredHeight: 16 }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 48
                NumberWheel {
                    id: minuteWheel
                    objectName: "minuteWheel"
                    label: qsTrId("minutes")
                    count: 11
                    selected: timerState.selectedMinutes
                    onPicked: index => timerState.minutesPicked(index)
                }
                NumberWheel {
                    id: secondWheel
                    objectName: "secondWheel"
                    label: qsTrId("seconds")
                    count: 60
                    selected: timerState.selectedSeconds
                    onPicked: index => timerState.secondsPicked(index)
                }
            }

            Label {
                objectName: "restTime"
                Layout.alignment: Qt.AlignHCenter
                text: timerState.formattedTime
                font.pixelSize: 64
                font.bold: true
                color: RestTimerProvider.isCountdownMode ? widget.theme.onSurface : Material.color(Material.Red)
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 16
                FilledButton {
                    objectName: "restStart"
                    theme: widget.theme
                    text: qsTrId("start")
                    enabled: !RestTimerProvider.isRunning
                    onClicked: timerState._handleStartTimer()
                }
                Button {
                    objectName: "restReset"
                    text: qsTrId("reset")
                    font.capitalization: Font.MixedCase
                    onClicked: timerState._handleResetTimer()
                }
            }

            Pane {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(scroll.availableWidth - 32, 480)
                Material.elevation: 1
                Material.background: widget.theme.cardColor
                padding: 8
                RowLayout {
                    anchors.fill: parent
                    Label {
                        Layout.fillWidth: true
                        Layout.leftMargin: 8
                        text: qsTrId("enableNotifications")
                        wrapMode: Text.WordWrap
                        color: widget.theme.onSurface
                    }
                    Switch {
                        objectName: "notificationsSwitch"
                        checked: RestTimerProvider.notificationsEnabled
                        Material.accent: widget.theme.primary
                        onToggled: RestTimerProvider.changeNotificationsEnabled(checked)
                    }
                }
            }

            Label {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(scroll.availableWidth - 32, 480)
                text: qsTrId("audibleSignalEnableSound")
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 12
                font.italic: true
                color: widget.theme.onSurfaceVariant
            }

            Item { Layout.preferredHeight: 16 }
        }
    }
}
