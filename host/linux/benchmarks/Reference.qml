// The reference screen: one rectangle and one label in the Material style.
import QtQuick
import QtQuick.Controls

Rectangle {
    color: "#fafafa"

    Label {
        anchors.centerIn: parent
        text: "Sign in"
        font.pixelSize: 20
    }
}
