// The interface root: the theme on show as the Material style's colours (a change animates over 200 ms),
// the window title, and the router's current page: a top-level page, the shell or the error page.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vorbel

Item {
    id: root

    MyApp {
        id: app
    }

    readonly property var theme: app.theme
    readonly property PathRouter router: app.router

    property color primaryColor: theme.primary
    property color accentColor: theme.secondary
    property color backgroundColor: theme.scaffoldBackground
    property color foregroundColor: theme.onSurface
    Behavior on primaryColor { ColorAnimation { duration: 200 } }
    Behavior on accentColor { ColorAnimation { duration: 200 } }
    Behavior on backgroundColor { ColorAnimation { duration: 200 } }
    Behavior on foregroundColor { ColorAnimation { duration: 200 } }

    Material.theme: theme.dark ? Material.Dark : Material.Light
    Material.primary: primaryColor
    Material.accent: accentColor
    Material.background: backgroundColor
    Material.foreground: foregroundColor

    Binding {
        target: root.Window.window
        when: root.Window.window !== null
        property: "title"
        value: app.title
    }
    // The window clears to the theme's background: no frame shows the toolkit's white.
    Binding {
        target: root.Window.window
        when: root.Window.window !== null
        property: "color"
        value: root.backgroundColor
    }

    Rectangle {
        anchors.fill: parent
        color: root.backgroundColor
    }

    KeyboardFocus {
        window: root.Window.window
        mark: FocusMark {
            color: root.primaryColor
        }
    }

    // The theme's font for every control below, with texts as the catalogue writes them (the style would
    // put buttons in capitals).
    Control {
        anchors.fill: parent
        padding: 0
        font.family: root.theme.fontFamily
        font.capitalization: Font.MixedCase

        // The page's id is used at once below, so the content item is made at once (qmllint would defer it).
        // qmllint disable deferred-property-id
        contentItem: Item {
            Loader {
                id: page
                anchors.fill: parent
                sourceComponent: root.router.errorText !== "" ? errorPage
                               : root.router.inShell ? shell : topLevelPage
            }

            AppDialogs {
                anchors.fill: parent
                theme: root.theme
                // Above the shell's bar and its raised button; the top-level pages have none.
                readonly property var shown: page.item
                bottomMargin: shown && shown.bottomInset !== undefined ? shown.bottomInset + 8 : 16
            }
        }
        // qmllint enable deferred-property-id
    }

    // The pages below reach the root by its id: their loader instantiates them in this file's context,
    // which qmllint cannot tell without binding the components (and a bound component cannot be loaded).
    // qmllint disable unqualified
    Component {
        id: shell
        MainScaffold {
            router: root.router
            theme: root.theme
        }
    }

    Component {
        id: topLevelPage
        Loader {
            source: root.router.topLevelPage
        }
    }

    Component {
        id: errorPage
        ErrorPage {
            router: root.router
        }
    }
    // qmllint enable unqualified
}
