// The weight unit, "kg" or "lbs". A choice closes the dialog.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorbel

SettingsDialog {
    id: dialog

    title: qsTrId("weightUnit")

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Repeater {
            model: ["kg", "lbs"]
            CheckRow {
                required property string modelData
                objectName: "unit_" + modelData
                theme: dialog.theme
                text: modelData
                chosen: UnitProvider.unit === modelData
                onClicked: {
                    UnitProvider.setUnit(modelData)
                    dialog.close()
                }
            }
        }
    }
}
