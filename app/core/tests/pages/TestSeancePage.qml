import QtQuick
import QtQuick.Controls

Item {
    property bool isEditing
    Label {
        anchors.centerIn: parent
        text: "seance page, editing " + parent.isEditing
        font.pixelSize: 28
    }
}
