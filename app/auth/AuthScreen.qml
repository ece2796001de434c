// The sign-in screen: the logo, the title of the mode, the Google button, the error box and, in an
// expandable section, the e-mail and password form. All behaviour lives in AuthScreenState.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Page {
    id: screen

    property appTheme theme: ThemeProvider.themeData
    readonly property alias state: authState

    background: Rectangle { color: screen.theme.scaffoldBackground }

    AuthScreenState {
        id: authState
        onIsLinkModeChanged: if (isLinkMode) options.expanded = true
    }

    // Once a sign-in starts, the shell's faint picture is read ahead on the image reader's thread, at the
    // size the shell shows it (the window's height less its 60-pixel bar): the home screen's first frame
    // then finds it made (AppAssets keeps the last tinted picture) instead of making it.
    Image {
        id: shellPicture
        property bool wanted: false
        visible: false
        asynchronous: true
        source: wanted ? AppAssets.tinted("assets/bodybuilder6.svg", screen.theme.primary) : ""
        sourceSize.height: screen.height - 60
        Connections {
            target: authState
            function onIsLoadingChanged() { if (authState.isLoading) shellPicture.wanted = true }
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight + 48
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            width: Math.min(screen.width - 48, 480)
            x: (screen.width - width) / 2
            y: 24
            spacing: 16

            // The logo box.
            Rectangle {
                objectName: "logoBox"
                Layout.fillWidth: true
                implicitHeight: logo.implicitHeight + 32
                radius: 16
                color: screen.theme.surface

                Column {
                    id: logo
                    anchors.centerIn: parent
                    spacing: 8

                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 50
                        height: 50
                        Image {
                            anchors.fill: parent
                            source: AppAssets.tinted("assets/bodybuilder6.svg", screen.theme.onSurface)
                            sourceSize.width: 50
                            sourceSize.height: 50
                            fillMode: Image.PreserveAspectFit
                        }
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        Label {
                            text: "Vor"
                            font.pixelSize: 32
                            font.bold: true
                            color: screen.theme.onSurface
                        }
                        Label {
                            text: "Bel"
                            font.pixelSize: 32
                            font.bold: true
                            color: screen.theme.primary
                        }
                    }
                }
            }

            Label {
                objectName: "title"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: 20
                font.bold: true
                color: screen.theme.primary
                text: authState.isLinkMode
                      ? authState.linkTitle(qsTrId("link_account_instruction"), authState.linkEmail)
                      : authState.isLogin ? qsTrId("login") : qsTrId("signUp")
            }

            Label {
                objectName: "subtitle"
                visible: !authState.isLinkMode
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: screen.theme.onSurfaceVariant
                text: authState.isLogin ? qsTrId("loginToAccessAccount") : qsTrId("createAccountToStart")
            }

            Button {
                objectName: "googleButton"
                Layout.fillWidth: true
                flat: true
                enabled: !authState.isLoading
                onClicked: authState.signInWithGoogle()
                background: Rectangle {
                    implicitHeight: 72
                    radius: 20
                    color: "transparent"
                    border.color: screen.theme.outline
                    border.width: 1
                }
                contentItem: Column {
                    spacing: 4
                    opacity: parent.enabled ? 1 : 0.5
                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        source: AppAssets.url("assets/branding_guideline_sample_lt_rd_lg.svg")
                        sourceSize.width: 72
                        sourceSize.height: 72
                        width: 36
                        height: 36
                        fillMode: Image.PreserveAspectFit
                    }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTrId("continueWithGoogle")
                        font.bold: true
                        color: screen.theme.primary
                    }
                }
            }

            Rectangle {
                objectName: "errorBox"
                visible: authState.errorMessage !== ""
                Layout.fillWidth: true
                implicitHeight: errorText.implicitHeight + 24
                radius: 8
                color: screen.theme.errorContainer
                Label {
                    id: errorText
                    anchors.fill: parent
                    anchors.margins: 12
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    color: screen.theme.onErrorContainer
                    text: authState.errorMessage
                }
            }

            // The expandable section with the form.
            ColumnLayout {
                id: options
                property bool expanded: false
                onExpandedChanged: if (expanded) form.active = true
                Layout.fillWidth: true
                spacing: 8

                ItemDelegate {
                    objectName: "otherLoginOptions"
                    focusPolicy: Qt.StrongFocus
                    Layout.fillWidth: true
                    onClicked: options.expanded = !options.expanded
                    contentItem: RowLayout {
                        Label {
                            Layout.fillWidth: true
                            text: qsTrId("otherLoginOptions")
                            color: screen.theme.onSurface
                        }
                        Label {
                            text: options.expanded ? "expand_less" : "expand_more"
                            font.family: AppAssets.iconFontFamily
                            font.pixelSize: 24
                            color: screen.theme.onSurfaceVariant
                        }
                    }
                }

                // Made on the first opening: the closed form costs the first frame nothing. The form reaches
                // the screen by its ids: the loader makes it in this file's context, which qmllint cannot tell.
                // qmllint disable unqualified
                Loader {
                    id: form
                    active: false
                    visible: options.expanded
                    Layout.fillWidth: true
                    sourceComponent: ColumnLayout {
                        spacing: 4

                        AuthTextField {
                            id: emailField
                            objectName: "emailField"
                            Layout.fillWidth: true
                            theme: screen.theme
                            icon: "email"
                            name: qsTrId("email")
                            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                            EnterKey.type: Qt.EnterKeyNext
                            text: authState.email
                            errorText: authState.emailError
                            onTextEdited: authState.email = text
                            onAccepted: passwordField.forceActiveFocus()
                        }

                        AuthTextField {
                            id: passwordField
                            objectName: "passwordField"
                            Layout.fillWidth: true
                            theme: screen.theme
                            icon: "lock"
                            name: qsTrId("password")
                            echoMode: TextInput.Password
                            EnterKey.type: Qt.EnterKeyDone
                            text: authState.password
                            errorText: authState.passwordError
                            onTextEdited: authState.password = text
                            // Also while a request runs: the state ignores a submit then.
                            onAccepted: authState.handleFormSubmit()
                        }

                        Button {
                            id: submit
                            objectName: "submitButton"
                            Layout.fillWidth: true
                            Layout.topMargin: 8
                            highlighted: true
                            Material.accent: screen.theme.primary
                            enabled: !authState.isLoading
                            onClicked: authState.handleFormSubmit()
                            // The style's shadow is two layers, filled again at each change of elevation
                            // (the press raises the button): on a software renderer the press's frame waited
                            // on them.
                            background.layer.enabled: false
                            ElevationShadow {
                                source: submit.background
                                elevation: submit.enabled ? submit.Material.elevation : 0
                            }
                            contentItem: Item {
                                implicitHeight: 24
                                Label {
                                    anchors.centerIn: parent
                                    visible: !authState.isLoading
                                    text: authState.isLogin ? qsTrId("login") : qsTrId("signUp")
                                    font.bold: true
                                    color: screen.theme.onPrimary
                                }
                                Loader {
                                    anchors.centerIn: parent
                                    active: authState.isLoading
                                    sourceComponent: ProgressRing {
                                        color: screen.theme.primary
                                    }
                                }
                            }
                        }

                        Button {
                            objectName: "modeSwitch"
                            visible: !authState.isLinkMode
                            Layout.alignment: Qt.AlignHCenter
                            flat: true
                            enabled: !authState.isLoading
                            text: authState.isLogin ? qsTrId("noAccountSignUp") : qsTrId("haveAccountLogin")
                            onClicked: authState.switchMode()
                        }
                    }
                }
                // qmllint enable unqualified
            }

            Button {
                objectName: "forgotPassword"
                visible: authState.isLogin && !authState.isLinkMode
                Layout.alignment: Qt.AlignHCenter
                flat: true
                enabled: !authState.isLoading
                text: qsTrId("forgotPassword")
                onClicked: authState.forgotPassword()
            }
        }
    }
}
