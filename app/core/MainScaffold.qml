// The shell around every signed-in screen: the routed pages over a faint background picture, and the
// curved bottom bar of the five main destinations.
import QtQuick
import Vorbel

Item {
    id: scaffold

    required property PathRouter router
    required property var theme
    // The room the bar and its raised button take at the bottom, kept free by the short messages, and
    // above them a page's floating button (placed from the page's bottom, which is above the raised button).
    readonly property var page: pages.currentItem
    readonly property real bottomInset: bar.height + bar.overhang + (page && page.floatingInset !== undefined
                                                                     ? page.floatingInset : 0)

    MainScaffoldState {
        id: scaffoldState
        router: scaffold.router
    }

    Item {
        id: body
        objectName: "shellBody"
        anchors {
            left: parent.left
            right: parent.right
            top: parent.top
            bottom: bar.top
            // Nothing of a page lies under the raised button.
            bottomMargin: bar.overhang
        }

        // The primary colour in place of the picture's own colours, at alpha 51 of 255, within 0.9.
        Image {
            anchors.fill: parent
            opacity: 0.9 * 51 / 255
            fillMode: Image.PreserveAspectFit
            // Read once, at the shown height (not first at the picture's own size while the shell is laid out).
            source: height > 0 ? AppAssets.tinted("assets/bodybuilder6.svg", scaffold.theme.primary) : ""
            sourceSize.height: height
        }

        NavigatorView {
            id: pages
            anchors.fill: parent
            navigator: scaffold.router.shellNavigator
        }
    }

    CurvedNavigationBar {
        id: bar
        objectName: "bottomBar"
        anchors {
            left: parent.left
            right: parent.right
            bottom: parent.bottom
        }
        height: 60
        icons: ["home", "fitness_center", "build", "insert_chart", "account_circle"]
        iconSize: 30
        iconFontFamily: AppAssets.iconFontFamily
        iconColor: scaffold.theme.onSurface
        index: scaffoldState.selectedIndex
        color: scaffold.theme.surface
        edgeColor: scaffold.theme.outline
        buttonBackgroundColor: scaffold.theme.primary
        buttonIconColor: scaffold.theme.onPrimary
        backgroundColor: "transparent"
        animationDuration: 300
        onTapped: index => scaffoldState._onItemTapped(index)
    }
}
