// The account screen: who is signed in, sign-out, account deletion, the version and the web site, with the
// language, weight-unit and theme dialogs in its app bar. Behaviour lives in AccountScreenState and in the
// holders the dialogs change.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Page {
    id: screen

    property appTheme theme: ThemeProvider.themeData
    readonly property alias state: accountState
    readonly property alias languageDialog: languageDialog
    readonly property alias unitDialog: unitDialog
    readonly property alias themeDialog: themeDialog

    background: null

    AccountScreenState {
        id: accountState
    }

    header: ToolBar {
        Material.background: screen.theme.appBarBackground
        Material.foreground: screen.theme.appBarForeground
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            Label {
                objectName: "accountTitle"
                Layout.fillWidth: true
                text: qsTrId("account")
                font.family: screen.theme.appBarTitleFontFamily
                font.pixelSize: screen.theme.appBarTitleFontSize
                font.weight: screen.theme.appBarTitleFontWeight
                color: screen.theme.appBarTitleColor
            }
            AppBarButton {
                objectName: "languageButton"
                symbol: "language"
                tip: qsTrId("language")
                onClicked: languageDialog.open()
            }
            AppBarButton {
                objectName: "unitButton"
                symbol: "monitor_weight"
                tip: qsTrId("changeWeightUnit")
                onClicked: unitDialog.open()
            }
            AppBarButton {
                objectName: "themeButton"
                symbol: "palette"
                tip: qsTrId("themeSettings")
                onClicked: themeDialog.open()
            }
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 480)
        spacing: 12

        Label {
            objectName: "userName"
            // A long name or address wraps and, past three lines, ends in an ellipsis.
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            maximumLineCount: 3
            elide: Text.ElideRight
            text: accountState.displayName !== "" ? accountState.displayName : qsTrId("anonymousUser")
            font.pixelSize: 22
            font.weight: Font.Medium
            color: screen.theme.onSurface
        }
        Label {
            objectName: "userEmail"
            // A long name or address wraps and, past three lines, ends in an ellipsis.
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            maximumLineCount: 3
            elide: Text.ElideRight
            text: qsTrId("email") + ": " + (accountState.email !== "" ? accountState.email : qsTrId("noEmail"))
            color: screen.theme.onSurface
        }
        IconTextButton {
            objectName: "signOutButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            symbol: "logout"
            text: qsTrId("logout")
            Material.background: screen.theme.surface
            contentColor: screen.theme.onSurface
            onClicked: accountState.signOut()
        }
        IconTextButton {
            objectName: "deleteButton"
            Layout.alignment: Qt.AlignHCenter
            symbol: "delete_forever"
            text: qsTrId("deleteAccount")
            Material.background: screen.theme.surface
            contentColor: screen.theme.error
            onClicked: accountState.showDeleteAccountDialog()
        }
        Label {
            objectName: "version"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            text: "Version: " + accountState.version + "+" + accountState.buildNumber
            font.pixelSize: 12
            color: screen.theme.onSurfaceVariant
        }
        IconTextButton {
            objectName: "websiteButton"
            Layout.alignment: Qt.AlignHCenter
            symbol: "public"
            text: qsTrId("website")
            highlighted: true
            Material.accent: screen.theme.primary
            contentColor: screen.theme.onPrimary
            onClicked: accountState.openWebsite()
        }
    }

    LanguageSettingsDialog {
        id: languageDialog
        objectName: "languageDialog"
        theme: screen.theme
    }
    UnitSettingsDialog {
        id: unitDialog
        objectName: "unitDialog"
        theme: screen.theme
    }
    ThemeSettingsDialog {
        id: themeDialog
        objectName: "themeDialog"
        theme: screen.theme
    }
}
