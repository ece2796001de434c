// The stopwatch: the elapsed time to a tenth of a second, the start/pause/resume button and Reset.
// Behaviour lives in ChronometreWidgetState, which saves its state when the stopwatch goes away.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Item {
    id: widget

    property appTheme theme  // the page binds its own
    readonly property alias state: chronoState

    ChronometreWidgetState {
        id: chronoState
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 24

        Label {
            objectName: "chronoTime"
            Layout.alignment: Qt.AlignHCenter
            text: chronoState.formattedTime
            font.pixelSize: 56
            font.bold: true
            color: widget.theme.onSurface
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 16
            FilledButton {
                objectName: "chronoToggle"
                theme: widget.theme
                text: !chronoState.isRunning ? qsTrId("start")
                    : chronoState.isPaused ? qsTrId("resumeLabel") : qsTrId("pause")
                onClicked: chronoState._toggleChronometre()
            }
            Button {
                objectName: "chronoReset"
                text: qsTrId("reset")
                font.capitalization: Font.MixedCase
                onClicked: chronoState._resetChronometre()
            }
        }
    }
}
