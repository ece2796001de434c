// The app bar's period selector of both statistics screens: last 7 days, 30 days or 12 months, drawn in
// the app bar's colours without an underline; its list is the theme's drop-down list.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vorbel

AppComboBox {
    id: selector

    required property string period
    readonly property var keys: ["7days", "30days", "12months"]

    // The chosen period's key; the choice of the period already shown included.
    signal chosen(string key)

    theme: ThemeProvider.themeData
    model: [qsTrId("last7Days"), qsTrId("last30Days"), qsTrId("last12Months")]
    currentIndex: Math.max(0, keys.indexOf(period))
    implicitWidth: Math.max(widest0.advanceWidth, widest1.advanceWidth, widest2.advanceWidth) + leftPadding
                   + rightPadding
    flat: true
    leftPadding: 8
    rightPadding: 32
    font.pixelSize: 16
    Material.foreground: theme.appBarTitleColor

    onActivated: index => {
        chosen(keys[index])
        currentIndex = Qt.binding(() => Math.max(0, keys.indexOf(period)))
    }

    TextMetrics { id: widest0; font: selector.font; text: selector.model[0] }
    TextMetrics { id: widest1; font: selector.font; text: selector.model[1] }
    TextMetrics { id: widest2; font: selector.font; text: selector.model[2] }

    background: Item {
        implicitHeight: 40
    }
    indicator: Label {
        x: selector.width - width - 4
        anchors.verticalCenter: parent.verticalCenter
        text: "arrow_drop_down"
        font.family: AppAssets.iconFontFamily
        font.pixelSize: 24
        // In the title's colour, so that it shows on a light app bar as well as on a dark one.
        color: selector.theme.appBarTitleColor
    }
    contentItem: Label {
        text: selector.displayText
        font: selector.font
        color: selector.theme.appBarTitleColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
