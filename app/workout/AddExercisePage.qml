// The add/edit exercise screen: the search over the catalogue with its filters, the history card, the
// set rows and the save button. Behaviour lives in AddExercisePageState.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Page {
    id: screen

    // The screen's arguments: the exercise to change (an exercise) and its position; none to add one.
    property var exercise
    property var index

    // The theme on show: the root's Material theme says which of the two slots it is.
    property appTheme theme: Material.theme === Material.Dark ? ThemeProvider.darkThemeData : ThemeProvider.themeData
    readonly property alias state: formState
    // The view of the navigator that shows the page (none outside one).
    readonly property var shownBy: StackView.view
    // The room the save button takes above the page's foot: the shell shows short messages above it.
    readonly property real floatingInset: saveAndClose.visible ? saveAndClose.height + saveAndClose.anchors.margins : 0

    background: null

    AddExercisePageState {
        id: formState
        page: screen
        navigator: screen.shownBy ? screen.shownBy.navigator : null
        onSearchFocusReleased: {
            suggestionList.close()
            searchField.focus = false
        }
    }

    Component.onCompleted: formState.open(screen.exercise, screen.index)

    header: ToolBar {
        Material.background: screen.theme.appBarBackground
        Material.foreground: screen.theme.appBarForeground
        RowLayout {
            anchors.fill: parent
            AppBarButton {
                objectName: "backButton"
                symbol: "arrow_back"
                onClicked: formState.goBack()
            }
            Label {
                objectName: "title"
                Layout.fillWidth: true
                text: formState.editing ? qsTrId("editExercise") : qsTrId("addExercise")
                elide: Text.ElideRight
                font.family: screen.theme.appBarTitleFontFamily
                font.pixelSize: screen.theme.appBarTitleFontSize
                font.weight: screen.theme.appBarTitleFontWeight
                color: screen.theme.appBarTitleColor
            }
            AppBarButton {
                objectName: "saveDraftButton"
                visible: !formState.editing
                symbol: "save"
                tip: qsTrId("saveDraft")
                onClicked: formState.saveDraft()
            }
        }
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        // The rows end above the save button, which is always shown with them: it never covers a row's
        // controls (a third row's delete button in a window 720 high), whatever the scroll.
        anchors.bottomMargin: screen.floatingInset
        contentWidth: availableWidth
        // The rows never scroll sideways: a bar that flashes at the foot would take the last row's presses.
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 12

            Item { Layout.preferredHeight: 8 }

            Label {
                Layout.leftMargin: 16
                text: formState.editing ? qsTrId("exerciseNotEditable") : qsTrId("searchExercise")
                font.pixelSize: 12
                color: screen.theme.onSurfaceVariant
            }
            TextField {
                id: searchField
                objectName: "searchField"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                enabled: !formState.editing
                placeholderText: formState.editing ? qsTrId("exerciseNotEditable") : qsTrId("searchExercise")
                placeholderTextColor: screen.theme.onSurfaceVariant  // the style's hint grey reads at 2.6:1
                text: formState.searchController.text
                color: screen.theme.onSurface
                background: Rectangle {
                    radius: 4
                    color: formState.editing ? (screen.theme.dark ? "#3a3a3a" : "#eeeeee") : "transparent"
                    border.width: searchField.activeFocus ? 2 : 1
                    border.color: formState.searchError !== "" ? screen.theme.error
                                : searchField.activeFocus ? screen.theme.primary : screen.theme.outline
                }
                onTextEdited: {
                    formState.searchTextEdited(text)
                    suggestionList.open()
                }
                // The list goes when the focus moves on (Tab), unless into the list itself: it would cover the
                // controls below.
                onActiveFocusChanged: {
                    if (activeFocus && !formState.editing)
                        suggestionList.open()
                    else if (!activeFocus && !suggestionView.activeFocus)
                        suggestionList.close()
                }
                Keys.onDownPressed: if (suggestionList.visible) suggestionView.forceActiveFocus()

                Popup {
                    id: suggestionList
                    objectName: "suggestionList"
                    y: searchField.height
                    width: searchField.width
                    height: Math.min(suggestionView.contentHeight + 2 * padding, 320)
                    padding: 4
                    visible: false
                    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

                    ListView {
                        id: suggestionView
                        objectName: "suggestionView"
                        anchors.fill: parent
                        clip: true
                        model: formState.suggestions
                        delegate: ItemDelegate {
                            required property string entry
                            objectName: "suggestion"
                            width: ListView.view.width
                            text: entry
                            onClicked: formState.selectSuggestion(entry)
                        }
                    }
                }
            }
            Label {
                objectName: "searchError"
                Layout.leftMargin: 28
                visible: formState.searchError !== ""
                text: formState.searchError
                color: screen.theme.error
                font.pixelSize: 12
            }

            // The filter section: collapsed at first.
            Pane {
                id: filters
                objectName: "filterSection"
                property bool expanded: false
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Material.elevation: 1
                Material.background: screen.theme.cardColor
                padding: 0

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 0
                    ItemDelegate {
                        objectName: "filterHeader"
                        focusPolicy: Qt.StrongFocus
                        Layout.fillWidth: true
                        onClicked: filters.expanded = !filters.expanded
                        contentItem: RowLayout {
                            Label {
                                Layout.fillWidth: true
                                text: qsTrId("searchFilters")
                                font.bold: true
                                color: screen.theme.onSurface
                            }
                            Label {
                                text: filters.expanded ? "expand_less" : "expand_more"
                                font.family: AppAssets.iconFontFamily
                                font.pixelSize: 24
                                color: screen.theme.onSurface
                            }
                        }
                    }
                    ColumnLayout {
                        visible: filters.expanded
                        Layout.fillWidth: true
                        Layout.margins: 8
                        CheckBox {
                            objectName: "allGroupsBox"
                            text: qsTrId("allMuscleGroups")
                            checked: formState.showAllGroups
                            onToggled: formState.setShowAllGroups(checked)
                        }
                        Label {
                            Layout.leftMargin: 8
                            text: qsTrId("muscleGroupsLabel")
                            color: screen.theme.onSurface
                        }
                        Flow {
                            Layout.fillWidth: true
                            Repeater {
                                model: formState.groupRows
                                delegate: CheckBox {
                                    id: groupBox
                                    required property string key
                                    required property string name
                                    required property bool selected
                                    objectName: "groupBox_" + key
                                    text: name
                                    checked: selected
                                    enabled: !formState.showAllGroups
                                    onToggled: formState.setGroupSelected(groupBox.key, checked)
                                }
                            }
                        }
                    }
                }
            }

            // The history buttons and card, then the sets, once a name is chosen.
            RowLayout {
                visible: formState.hasSelection
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 8
                IconTextButton {
                    objectName: "viewHistoryButton"
                    symbol: "history"
                    text: qsTrId("viewHistory")
                    Material.background: screen.theme.surface
                    contentColor: screen.theme.primary
                    onClicked: formState.viewHistory()
                }
                IconTextButton {
                    objectName: "hideHistoryButton"
                    visible: formState.hasHistory
                    symbol: "visibility_off"
                    text: qsTrId("hide")
                    Material.background: screen.theme.surface
                    contentColor: screen.theme.onSurface
                    onClicked: formState.hideHistory()
                }
            }
            HistoryCard {
                objectName: "historyCard"
                visible: formState.hasSelection && formState.hasHistory
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                theme: screen.theme
                lines: formState.historyCard
            }

            Label {
                objectName: "setsHeading"
                visible: formState.hasSelection
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                wrapMode: Text.WordWrap
                text: qsTrId("sets_for_exercise").arg(formState.selectedExercise)
                font.pixelSize: 18
                font.bold: true
                color: screen.theme.onSurface
            }

            Repeater {
                model: formState.hasSelection ? formState.setRows : null
                delegate: Pane {
                    id: row
                    required property int index
                    required property bool isBodyWeight
                    required property bool isUnilateral
                    required property int rpe
                    required property var reps
                    required property var load
                    required property var additional
                    required property bool loadUnreadable
                    required property bool additionalUnreadable
                    objectName: "setRow"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Material.elevation: 1
                    Material.background: screen.theme.cardColor

                    ColumnLayout {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            Label {
                                text: (row.index + 1) + "."
                                font.bold: true
                                color: screen.theme.onSurface
                            }
                            RowField {
                                objectName: "repsField"
                                controller: row.reps
                                label: qsTrId("repetitionsLabel")
                                integer: true
                            }
                            RowField {
                                objectName: "loadField"
                                visible: !row.isBodyWeight
                                controller: row.load
                                unreadable: row.loadUnreadable
                                label: qsTrId("loadLabel") + " (" + formState.unitLabel + ")"
                            }
                            RowField {
                                objectName: "additionalWeightField"
                                visible: row.isBodyWeight
                                controller: row.additional
                                unreadable: row.additionalUnreadable
                                label: qsTrId("additionalWeightLabel") + " (" + formState.unitLabel + ")"
                            }
                            AppBarButton {
                                objectName: "deleteSetButton"
                                symbol: "delete"
                                Material.foreground: screen.theme.error  // the theme keeps its error colour readable on its surfaces
                                onClicked: formState.deleteSet(row.index)
                            }
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8
                            CheckBox {
                                objectName: "unilateralBox"
                                text: qsTrId("unilateral")
                                checked: row.isUnilateral
                                onToggled: formState.setUnilateral(row.index, checked)
                            }
                            CheckBox {
                                objectName: "bodyWeightBox"
                                text: qsTrId("bodyWeight")
                                checked: row.isBodyWeight
                                onToggled: formState.setBodyWeight(row.index, checked)
                            }
                            Row {
                                spacing: 8
                                Label {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: qsTrId("rpeLabel")
                                    color: screen.theme.onSurface
                                }
                                AppComboBox {
                                    objectName: "rpeBox"
                                    theme: screen.theme
                                    width: 96
                                    model: ["-", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"]
                                    currentIndex: row.rpe
                                    onActivated: i => formState.setRpe(row.index, i)
                                }
                            }
                        }
                    }
                }
            }

            RowLayout {
                visible: formState.hasSelection
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 8
                IconTextButton {
                    objectName: "addSetButton"
                    symbol: "add"
                    text: qsTrId("addSet")
                    highlighted: true
                    Material.accent: screen.theme.primary
                    contentColor: screen.theme.onPrimary
                    onClicked: formState.addSet()
                }
                IconTextButton {
                    objectName: "duplicateButton"
                    visible: formState.setCount > 0
                    symbol: "content_copy"
                    text: qsTrId("duplicate")
                    Material.background: screen.theme.surface
                    contentColor: screen.theme.primary
                    onClicked: formState.duplicateSet()
                }
            }

            Item { Layout.preferredHeight: 16 }
        }
    }

    IconTextButton {
        id: saveAndClose
        objectName: "saveAndCloseButton"
        visible: formState.hasSelection
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        symbol: "check"
        text: qsTrId("saveAndClose")
        highlighted: true
        Material.accent: screen.theme.primary
        contentColor: screen.theme.onPrimary
        onClicked: formState.saveAndClose()
    }

    // A number field of a set row with its label above, on one of the state's text controllers; a text
    // that does not read as a number is marked under it.
    component RowField: ColumnLayout {
        id: rowField
        property var controller
        property string label
        property bool integer: false
        property bool unreadable: false
        readonly property alias input: input
        Layout.fillWidth: true
        Layout.minimumWidth: 80
        Layout.alignment: Qt.AlignTop  // a mark below leaves the row's fields in line
        spacing: 0
        Label {
            Layout.fillWidth: true
            text: rowField.label
            elide: Text.ElideRight
            font.pixelSize: 12
            color: rowField.unreadable ? screen.theme.error : screen.theme.onSurfaceVariant
        }
        TextField {
            id: input
            objectName: rowField.objectName + "Input"
            Layout.fillWidth: true
            color: screen.theme.onSurface
            inputMethodHints: rowField.integer ? Qt.ImhDigitsOnly : Qt.ImhFormattedNumbersOnly
            Material.accent: rowField.unreadable ? screen.theme.error : undefined  // else the window's accent
            text: rowField.controller ? rowField.controller.text : ""
            onTextEdited: if (rowField.controller) rowField.controller.text = text
        }
        Label {
            objectName: rowField.objectName + "Error"
            Layout.fillWidth: true
            Layout.preferredWidth: 0  // wraps within the field's width rather than widening it
            visible: rowField.unreadable
            text: qsTrId("pleaseEnterValidNumber")
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: screen.theme.error
        }
    }
}
