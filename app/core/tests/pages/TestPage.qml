import QtQuick
import QtQuick.Controls

Item {
    Label {
        anchors.centerIn: parent
        text: "test page"
        font.pixelSize: 28
    }
}
