// The add/edit cardio screen: the name with its suggestions, the history card, the minutes, the notes and
// the save button. Behaviour lives in AddCardioPageState.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Page {
    id: screen

    // The screen's arguments: the cardio entry to change (a cardioExercise) and its position; none to add one.
    property var cardio
    property var index

    // The theme on show: the root's Material theme says which of the two slots it is.
    property appTheme theme: Material.theme === Material.Dark ? ThemeProvider.darkThemeData : ThemeProvider.themeData
    readonly property alias state: formState
    // The view of the navigator that shows the page (none outside one).
    readonly property var shownBy: StackView.view

    background: null

    AddCardioPageState {
        id: formState
        page: screen
        navigator: screen.shownBy ? screen.shownBy.navigator : null
    }

    Component.onCompleted: formState.open(screen.cardio, screen.index)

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
                text: formState.editing ? qsTrId("editCardioExercise") : qsTrId("addCardioExerciseTitle")
                elide: Text.ElideRight
                font.family: screen.theme.appBarTitleFontFamily
                font.pixelSize: screen.theme.appBarTitleFontSize
                font.weight: screen.theme.appBarTitleFontWeight
                color: screen.theme.appBarTitleColor
            }
        }
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 12

            Item { Layout.preferredHeight: 8 }

            Label {
                Layout.leftMargin: 16
                text: qsTrId("searchCardioExercise")
                font.pixelSize: 12
                color: screen.theme.onSurfaceVariant
            }
            TextField {
                id: searchField
                objectName: "searchField"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                placeholderText: qsTrId("searchCardioExercise")
                placeholderTextColor: screen.theme.onSurfaceVariant  // the style's hint grey reads at 2.6:1
                text: formState.searchController.text
                color: screen.theme.onSurface
                onTextEdited: {
                    formState.searchTextEdited(text)
                    // A text no name contains would show the list as a bare strip under the field.
                    if (formState.suggestions.count > 0)
                        suggestionList.open()
                    else
                        suggestionList.close()
                }
                // The list goes when the focus moves on (Tab), unless into the list itself: it would cover the
                // controls below.
                onActiveFocusChanged: {
                    if (activeFocus)
                        suggestionList.open()
                    else if (!suggestionView.activeFocus)
                        suggestionList.close()
                }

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
                        anchors.fill: parent
                        clip: true
                        model: formState.suggestions
                        delegate: ItemDelegate {
                            required property string entry
                            objectName: "suggestion"
                            width: ListView.view.width
                            text: entry
                            onClicked: {
                                formState.selectSuggestion(entry)
                                suggestionList.close()
                                searchField.focus = false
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
                visible: formState.hasSelection
                Layout.leftMargin: 16
                text: qsTrId("durationMinutes")
                font.pixelSize: 18
                font.bold: true
                color: screen.theme.onSurface
            }
            RowLayout {
                visible: formState.hasSelection
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                AppSlider {
                    id: slider
                    objectName: "durationSlider"
                    Layout.fillWidth: true
                    theme: screen.theme
                    from: 1
                    to: 120
                    stepSize: 1
                    snapMode: Slider.SnapAlways
                    value: formState.duration
                    onMoved: formState.setDuration(value)
                }
                Label {
                    objectName: "sliderValue"
                    Layout.preferredWidth: 32
                    text: formState.duration
                    color: screen.theme.onSurface
                }
            }
            Label {
                objectName: "minutesText"
                visible: formState.hasSelection
                Layout.alignment: Qt.AlignHCenter
                text: qsTrId("minutesCount").arg(formState.duration)
                color: screen.theme.onSurface
            }
            // The field's name stays above it once it holds text.
            Label {
                objectName: "notesLabel"
                visible: formState.hasSelection
                Layout.leftMargin: 16
                text: qsTrId("notesOptional")
                font.pixelSize: 12
                color: screen.theme.onSurfaceVariant
            }
            TextArea {
                id: notesField
                objectName: "notesField"
                visible: formState.hasSelection
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.preferredHeight: Math.max(implicitHeight, 3 * font.pixelSize * 1.6 + topPadding + bottomPadding)
                wrapMode: TextEdit.Wrap
                color: screen.theme.onSurface
                text: formState.notesController.text
                onTextChanged: if (text !== formState.notesController.text) formState.notesController.text = text
            }
            IconTextButton {
                objectName: "saveButton"
                visible: formState.hasSelection
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                symbol: "save"
                text: qsTrId("save")
                highlighted: true
                Material.accent: screen.theme.primary
                contentColor: screen.theme.onPrimary
                onClicked: formState.save()
            }

            Item { Layout.preferredHeight: 16 }
        }
    }
}
