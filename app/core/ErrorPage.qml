// The router's page for a location it cannot show; it offers to go to the user's start screen.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorbel

Page {
    id: page

    required property PathRouter router

    header: ToolBar {
        Label {
            anchors.centerIn: parent
            text: "Page Not Found"
            font.pixelSize: 20
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: page.router.errorText
            textFormat: Text.PlainText
        }
        Button {
            objectName: "startButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Home"
            flat: true
            onClicked: page.router.goToStart()
        }
    }
}
