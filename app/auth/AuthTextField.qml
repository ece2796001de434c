// A text field of the sign-in form: its name above the text (shown while the user types, unlike a
// placeholder), a leading icon, and its validation message below it.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vorbel

TextField {
    id: field

    required property appTheme theme
    property string name
    property string icon
    property string errorText

    leftPadding: 44
    topPadding: 26
    bottomPadding: errorText !== "" ? 28 : 12
    Material.accent: errorText !== "" ? theme.error : theme.primary

    Label {
        objectName: "fieldName"
        x: field.leftPadding
        y: 6
        text: field.name
        font.pixelSize: 12
        color: field.errorText !== "" ? field.theme.error
             : field.activeFocus ? field.theme.primary : field.theme.onSurfaceVariant
    }

    Label {
        x: 12
        y: field.topPadding + (field.contentHeight - height) / 2
        text: field.icon
        font.family: AppAssets.iconFontFamily
        font.pixelSize: 22
        color: field.errorText !== "" ? field.theme.error : field.theme.onSurfaceVariant
    }

    Label {
        objectName: "fieldError"
        visible: field.errorText !== ""
        x: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        text: field.errorText
        font.pixelSize: 12
        color: field.theme.error
    }
}
