import QtQuick

Rectangle {
    objectName: "testRoot"
    color: "#3b6e4f"
    implicitWidth: 200
    implicitHeight: 100
    Text {
        anchors.centerIn: parent
        text: "corvane test app"
        color: "white"
    }
}
