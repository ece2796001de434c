// The workout screen: the workout in progress (or a saved one being edited) in one scrolling column of
// sections, the title bar's draft action and the floating save button. Behaviour lives in SeancePageState.
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Page {
    id: screen

    property bool isEditing: false
    property appTheme theme: ThemeProvider.themeData
    readonly property alias state: pageState
    // The room the save button takes above the page's foot: the shell shows short messages above it.
    readonly property real floatingInset: Math.max(saveChanges.room, saveAndClose.room)
    // A wide window keeps the column of the save button on show free of the body, so the button lies over
    // no control at any scroll position; a narrow one scrolls under it. No button, no column.
    readonly property real buttonColumn: {
        const button = Math.max(saveChanges.shown ? saveChanges.extendedWidth : 0,
                                saveAndClose.shown ? saveAndClose.extendedWidth : 0)
        const column = button + 16
        return button > 0 && body.width - 32 - column >= 480 ? column : 0
    }

    background: null

    SeancePageState {
        id: pageState
        isEditing: screen.isEditing
    }

    Component.onCompleted: pageState.attach(screen)

    // A card of the body: the theme's card colour inside an outline. A raised card would cost a layer and a
    // shadow texture each, which the software renderer keeps in memory for every card of a long workout.
    component Card: Pane {
        Layout.fillWidth: true
        background: Rectangle {
            radius: 12
            color: screen.theme.cardColor
            border.width: 1
            border.color: screen.theme.outlineVariant
        }
    }

    // Under a number field whose text does not read as a number.
    component UnreadableMark: Label {
        text: qsTrId("pleaseEnterValidNumber")
        font.pixelSize: 12
        color: screen.theme.error
    }

    header: ToolBar {
        visible: !pageState.isLoading
        Material.background: screen.theme.appBarBackground
        Material.foreground: screen.theme.appBarForeground
        RowLayout {
            anchors.fill: parent
            Label {
                objectName: "title"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                text: pageState.isEditing ? qsTrId("editWorkoutTitle") : qsTrId("newWorkoutTitle")
                font.family: screen.theme.appBarTitleFontFamily
                font.pixelSize: screen.theme.appBarTitleFontSize
                font.weight: screen.theme.appBarTitleFontWeight
                color: screen.theme.appBarTitleColor
            }
            AppBarButton {
                objectName: "saveDraftAction"
                visible: !pageState.isEditing
                symbol: "save_as"
                tip: qsTrId("saveDraft")
                onClicked: pageState.saveDraft()
            }
        }
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: pageState.isLoading
        running: visible
    }

    Flickable {
        id: body
        objectName: "body"
        anchors.fill: parent
        visible: !pageState.isLoading
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        onContentYChanged: pageState.bodyScrolled()

        ColumnLayout {
            id: column
            objectName: "bodyColumn"
            x: 16
            width: body.width - 32 - screen.buttonColumn
            spacing: 12

            Item { Layout.preferredHeight: 4 }

            // ---- date and total duration ----
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                Label {
                    objectName: "workoutDate"
                    text: qsTrId("workoutDate").arg(pageState.dateText)
                    font.bold: true
                    font.pixelSize: 16
                }
                AppBarButton {
                    objectName: "selectDateButton"
                    symbol: "calendar_today"
                    onClicked: {
                        pageState.dialogOpened()
                        datePicker.openAt(pageState.seanceDay)
                    }
                }
                AppBarButton {
                    objectName: "instructionsButton"
                    symbol: "help_outline"
                    tip: qsTrId("instructions")
                    onClicked: {
                        pageState.dialogOpened()
                        instructionsDialog.open()
                    }
                }
            }
            Card {
                RowLayout {
                    anchors.fill: parent
                    spacing: 12
                    Label {
                        text: "timer"
                        font.family: AppAssets.iconFontFamily
                        font.pixelSize: 24
                        color: screen.theme.primary
                    }
                    Label {
                        objectName: "totalDuration"
                        Layout.fillWidth: true
                        text: qsTrId("totalDurationValue").arg(pageState.totalDurationText)
                        font.bold: true
                        color: screen.theme.onSurface  // the primary reads too faintly on some themes' cards
                    }
                }
            }

            // ---- workout type ----
            Card {
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 8
                    AppComboBox {
                        id: presetBox
                        objectName: "presetBox"
                        theme: screen.theme
                        Layout.fillWidth: true
                        model: pageState.presets
                        textRole: "name"
                        currentIndex: pageState.selectedPresetIndex
                        displayText: currentIndex < 0 ? qsTrId("workoutType") : currentText
                        font.bold: currentIndex < 0
                        onActivated: (index) => pageState.choosePreset(index)
                        delegate: ItemDelegate {
                            id: presetItem
                            required property int index
                            required property string key
                            required property string name
                            required property string description
                            objectName: "preset_" + key
                            width: presetBox.width
                            highlighted: presetBox.highlightedIndex === index
                            background: Rectangle {
                                color: presetItem.highlighted ? presetBox.highlightColor : "transparent"
                            }
                            contentItem: ColumnLayout {
                                spacing: 2
                                Label {
                                    text: presetItem.name
                                    font.bold: true
                                    color: presetItem.index === presetBox.currentIndex ? screen.theme.primary
                                                                                       : screen.theme.onSurface
                                }
                                Label {
                                    Layout.fillWidth: true
                                    visible: text !== ""
                                    text: presetItem.description
                                    font.pixelSize: 12
                                    color: screen.theme.onSurfaceVariant
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                    // The muscle switches, collapsed at first.
                    ItemDelegate {
                        id: musclesHeader
                        objectName: "musclesPanel"
                        focusPolicy: Qt.StrongFocus
                        property bool expanded: false
                        Layout.fillWidth: true
                        onClicked: expanded = !expanded
                        contentItem: RowLayout {
                            Label {
                                Layout.fillWidth: true
                                text: qsTrId("detailedTargetedMuscles")
                            }
                            Label {
                                text: musclesHeader.expanded ? "expand_less" : "expand_more"
                                font.family: AppAssets.iconFontFamily
                                font.pixelSize: 24
                            }
                        }
                    }
                    Repeater {
                        model: musclesHeader.expanded ? pageState.muscleGroups : []
                        delegate: Switch {
                            id: muscle
                            required property string key
                            required property string name
                            required property bool selected
                            objectName: "muscle_" + key
                            Layout.fillWidth: true
                            text: name
                            checked: selected
                            Material.accent: screen.theme.primary
                            onToggled: {
                                checked = Qt.binding(() => muscle.selected)
                                pageState.toggleMuscleGroup(muscle.key)
                            }
                        }
                    }
                }
            }

            // ---- phases ----
            Repeater {
                model: pageState.phases
                delegate: Card {
                    id: phaseCard
                    required property int index
                    required property string title
                    required property string startText
                    required property string endText
                    required property bool started
                    required property bool running
                    required property bool completed
                    required property string durationText
                    required property string elapsedText
                    required property bool expanded
                    objectName: "phaseCard" + index
                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 8
                        ItemDelegate {
                            objectName: "phaseHeader" + phaseCard.index
                            focusPolicy: Qt.StrongFocus
                            Layout.fillWidth: true
                            onClicked: pageState.setPhaseExpanded(phaseCard.index, !phaseCard.expanded)
                            contentItem: RowLayout {
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Label {
                                        Layout.fillWidth: true
                                        text: phaseCard.title
                                        font.pixelSize: 16
                                    }
                                    Label {
                                        objectName: "phaseDuration" + phaseCard.index
                                        visible: phaseCard.completed
                                        text: phaseCard.durationText
                                        font.bold: true
                                        color: screen.theme.primary
                                    }
                                }
                                Label {
                                    text: phaseCard.expanded ? "expand_less" : "expand_more"
                                    font.family: AppAssets.iconFontFamily
                                    font.pixelSize: 24
                                }
                            }
                        }
                        // New-workout mode: the timer controls.
                        ColumnLayout {
                            Layout.fillWidth: true
                            visible: phaseCard.expanded && !pageState.isEditing
                            RowLayout {
                                Layout.fillWidth: true
                                Label {
                                    Layout.fillWidth: true
                                    text: qsTrId("startAt").arg(phaseCard.startText)
                                }
                                Label { text: qsTrId("endAt").arg(phaseCard.endText) }
                            }
                            Label {
                                objectName: "elapsed" + phaseCard.index
                                visible: phaseCard.running
                                text: phaseCard.elapsedText
                                font.bold: true
                                color: screen.theme.primary
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                Button {
                                    objectName: "startPhase" + phaseCard.index
                                    text: qsTrId("start")
                                    enabled: !phaseCard.started
                                    highlighted: true
                                    Material.accent: screen.theme.primary
                                    font.capitalization: Font.MixedCase
                                    onClicked: pageState.startPhase(phaseCard.index)
                                }
                                Button {
                                    objectName: "finishPhase" + phaseCard.index
                                    text: qsTrId("finish")
                                    enabled: phaseCard.running
                                    font.capitalization: Font.MixedCase
                                    onClicked: pageState.finishPhase(phaseCard.index)
                                }
                                Item { Layout.fillWidth: true }
                                AppBarButton {
                                    objectName: "resetPhase" + phaseCard.index
                                    symbol: "refresh"
                                    tip: qsTrId("reset")
                                    enabled: phaseCard.completed
                                    onClicked: pageState.resetPhase(phaseCard.index)
                                }
                            }
                        }
                        // Edit mode: the start and end times.
                        GridLayout {
                            Layout.fillWidth: true
                            visible: phaseCard.expanded && pageState.isEditing
                            columns: 2
                            Repeater {
                                model: [true, false]
                                delegate: RowLayout {
                                    id: timeRow
                                    required property bool modelData
                                    Layout.columnSpan: 2
                                    Label {
                                        Layout.preferredWidth: 120
                                        text: timeRow.modelData ? qsTrId("startTime") : qsTrId("endTime")
                                    }
                                    ItemDelegate {
                                        objectName: (timeRow.modelData ? "startBox" : "endBox") + phaseCard.index
                                        focusPolicy: Qt.StrongFocus
                                        Layout.preferredWidth: 120
                                        text: timeRow.modelData ? phaseCard.startText : phaseCard.endText
                                        background: Rectangle {
                                            color: "transparent"
                                            radius: 4
                                            border.width: 1
                                            border.color: screen.theme.outline
                                        }
                                        onClicked: {
                                            const t = pageState.initialTime(phaseCard.index, timeRow.modelData)
                                            timePicker.phaseIndex = phaseCard.index
                                            timePicker.forStart = timeRow.modelData
                                            pageState.dialogOpened()
                                            timePicker.openAt(t.getHours(), t.getMinutes())
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // ---- add buttons ----
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                IconTextButton {
                    objectName: "addExerciseButton"
                    Layout.fillWidth: true
                    symbol: "fitness_center"
                    text: qsTrId("addExercise")
                    highlighted: true
                    Material.accent: screen.theme.primary
                    contentColor: screen.theme.onPrimary
                    onClicked: pageState.addExercise()
                }
                IconTextButton {
                    objectName: "addCardioButton"
                    Layout.fillWidth: true
                    symbol: "directions_run"
                    text: qsTrId("addCardio")
                    highlighted: true
                    Material.accent: screen.theme.primary
                    contentColor: screen.theme.onPrimary
                    onClicked: pageState.addCardio()
                }
            }

            // ---- exercises ----
            ColumnLayout {
                objectName: "exercisesSection"
                Layout.fillWidth: true
                visible: pageState.exerciseCards.count > 0
                spacing: 8
                Label {
                    text: qsTrId("exercisesHeading")
                    font.pixelSize: 18
                    font.bold: true
                }
                Repeater {
                    model: pageState.exerciseCards
                    delegate: Card {
                        id: exerciseCard
                        required property int index
                        required property string name
                        required property string setCountText
                        required property string tonnageText
                        objectName: "exerciseCard"
                        RowLayout {
                            anchors.fill: parent
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label {
                                    Layout.fillWidth: true
                                    text: exerciseCard.name
                                    font.bold: true
                                    elide: Text.ElideRight
                                }
                                Label {
                                    text: exerciseCard.setCountText + "  " + exerciseCard.tonnageText
                                    opacity: 0.7
                                }
                            }
                            AppBarButton {
                                objectName: "editExercise" + exerciseCard.index
                                symbol: "edit"
                                tip: qsTrId("editExercise")
                                onClicked: pageState.editExercise(exerciseCard.index)
                            }
                            AppBarButton {
                                objectName: "deleteExercise" + exerciseCard.index
                                symbol: "delete"
                                tip: qsTrId("deleteLabel")
                                Material.foreground: screen.theme.error  // the theme keeps its error colour readable on its surfaces
                                onClicked: pageState.deleteExercise(exerciseCard.index)
                            }
                        }
                    }
                }
                Label {
                    objectName: "totalTonnage"
                    text: pageState.totalTonnageText
                    font.bold: true
                }
                IconTextButton {
                    objectName: "tonnageButton"
                    symbol: "bar_chart"
                    text: qsTrId("viewTonnageStatistics")
                    flat: true
                    contentColor: screen.theme.primary
                    onClicked: pageState.showTonnage()
                }
            }

            // ---- cardio ----
            ColumnLayout {
                objectName: "cardioSection"
                Layout.fillWidth: true
                visible: pageState.cardioCards.count > 0
                spacing: 8
                Label {
                    text: qsTrId("cardioExercisesHeading")
                    font.pixelSize: 18
                    font.bold: true
                }
                Repeater {
                    model: pageState.cardioCards
                    delegate: Card {
                        id: cardioCard
                        required property int index
                        required property string name
                        required property string durationText
                        objectName: "cardioCard"
                        RowLayout {
                            anchors.fill: parent
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label {
                                    Layout.fillWidth: true
                                    text: cardioCard.name
                                    font.bold: true
                                    elide: Text.ElideRight
                                }
                                Label {
                                    text: cardioCard.durationText
                                    opacity: 0.7
                                }
                            }
                            AppBarButton {
                                objectName: "editCardio" + cardioCard.index
                                symbol: "edit"
                                tip: qsTrId("editCardioExercise")
                                onClicked: pageState.editCardio(cardioCard.index)
                            }
                            AppBarButton {
                                objectName: "deleteCardio" + cardioCard.index
                                symbol: "delete"
                                tip: qsTrId("deleteLabel")
                                Material.foreground: screen.theme.error  // the theme keeps its error colour readable on its surfaces
                                onClicked: pageState.deleteCardio(cardioCard.index)
                            }
                        }
                    }
                }
            }

            // ---- inputs: typed texts go to the engine's editable texts as they are; each keeps its name
            // above it (a placeholder would go once the field is filled) ----
            Label {
                objectName: "poidsLabel"
                text: qsTrId("weightWithUnit").arg(pageState.unitLabel)
                font.pixelSize: 12
                color: pageState.poidsUnreadable ? screen.theme.error : screen.theme.onSurfaceVariant
            }
            TextField {
                id: poids
                objectName: "poidsField"
                Layout.fillWidth: true
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                Material.accent: pageState.poidsUnreadable ? screen.theme.error : screen.theme.primary
                Component.onCompleted: text = SeanceProvider.poidsController.text
                onTextEdited: {
                    SeanceProvider.poidsController.text = text
                    pageState.inputChanged()
                }
                Connections {
                    target: SeanceProvider.poidsController
                    function onTextChanged() {
                        if (poids.text !== SeanceProvider.poidsController.text)
                            poids.text = SeanceProvider.poidsController.text
                    }
                }
            }
            UnreadableMark {
                objectName: "poidsError"
                visible: pageState.poidsUnreadable
            }
            Label {
                objectName: "masseGrasseLabel"
                text: qsTrId("bodyFatPercentage")
                font.pixelSize: 12
                color: pageState.masseGrasseUnreadable ? screen.theme.error : screen.theme.onSurfaceVariant
            }
            TextField {
                id: masseGrasse
                objectName: "masseGrasseField"
                Layout.fillWidth: true
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                Material.accent: pageState.masseGrasseUnreadable ? screen.theme.error : screen.theme.primary
                Component.onCompleted: text = SeanceProvider.masseGrasseController.text
                onTextEdited: {
                    SeanceProvider.masseGrasseController.text = text
                    pageState.inputChanged()
                }
                Connections {
                    target: SeanceProvider.masseGrasseController
                    function onTextChanged() {
                        if (masseGrasse.text !== SeanceProvider.masseGrasseController.text)
                            masseGrasse.text = SeanceProvider.masseGrasseController.text
                    }
                }
            }
            UnreadableMark {
                objectName: "masseGrasseError"
                visible: pageState.masseGrasseUnreadable
            }
            Label {
                objectName: "notesLabel"
                text: qsTrId("notesLabel")
                font.pixelSize: 12
                color: screen.theme.onSurfaceVariant
            }
            TextArea {
                id: notes
                objectName: "notesField"
                Layout.fillWidth: true
                Layout.minimumHeight: 100
                wrapMode: TextEdit.Wrap
                Material.accent: screen.theme.primary
                Component.onCompleted: text = SeanceProvider.notesController.text
                onTextChanged: {
                    if (text === SeanceProvider.notesController.text) return
                    SeanceProvider.notesController.text = text
                    pageState.inputChanged()
                }
                Connections {
                    target: SeanceProvider.notesController
                    function onTextChanged() {
                        if (notes.text !== SeanceProvider.notesController.text)
                            notes.text = SeanceProvider.notesController.text
                    }
                }
            }

            // Room for the save button below the last field: at the end of the scroll nothing lies under it.
            Item { Layout.preferredHeight: screen.floatingInset + 16 }
        }
    }

    // ---- the floating save button: edit, new-workout or none, each fading and scaling over 300 ms ----
    component SaveButton: RoundButton {
        id: fab
        property bool shown: false
        property string tip
        readonly property real room: shown ? height + anchors.margins : 0
        readonly property int iconSize: 24
        readonly property int gap: 8
        // Its width with the label shown, the widest it gets.
        readonly property real extendedWidth: leftPadding + rightPadding + iconSize + gap + labelMetrics.advanceWidth
        objectName: "saveButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        visible: opacity > 0
        enabled: shown
        opacity: shown ? 1 : 0
        scale: shown ? 1 : 0.5
        Behavior on opacity { NumberAnimation { duration: 300 } }
        Behavior on scale { NumberAnimation { duration: 300 } }
        radius: 16
        padding: 16
        highlighted: true
        Material.accent: screen.theme.primaryContainer
        Material.elevation: 6
        ToolTip.visible: hovered && tip !== ""
        ToolTip.text: tip
        TextMetrics {
            id: labelMetrics
            font.family: fab.font.family
            font.pixelSize: fab.font.pixelSize
            font.weight: fab.font.weight
            text: qsTrId("saveAndClose")
        }
        contentItem: RowLayout {
            spacing: fab.gap
            Label {
                text: "save"
                font.family: AppAssets.iconFontFamily
                font.pixelSize: fab.iconSize
                color: screen.theme.onPrimaryContainer
            }
            Label {
                objectName: "saveButtonLabel"
                visible: pageState.isFabExtended
                text: qsTrId("saveAndClose")
                font.capitalization: Font.MixedCase
                color: screen.theme.onPrimaryContainer
            }
        }
        onClicked: pageState.saveButtonClicked()
    }
    SaveButton {
        id: saveChanges
        objectName: "saveChangesButton"
        shown: !pageState.isLoading && pageState.isEditing
        tip: qsTrId("saveChanges")
    }
    SaveButton {
        id: saveAndClose
        objectName: "saveAndCloseButton"
        shown: !pageState.isLoading && !pageState.isEditing && pageState.hasDataToSave
    }

    // ---- the screen's own dialogs ----
    Dialog {
        id: instructionsDialog
        objectName: "instructionsDialog"
        anchors.centerIn: Overlay.overlay
        width: Math.min(screen.width - 48, 480)
        modal: true
        title: qsTrId("instructions")
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        Material.background: screen.theme.surface
        Material.foreground: screen.theme.onSurface
        onClosed: pageState.dialogClosed()
        Label {
            width: parent.width
            text: qsTrId("workoutInstructions")
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            Button {
                text: qsTrId("understood")
                flat: true
                Material.foreground: screen.theme.primary
                onClicked: instructionsDialog.close()
            }
        }
    }

    DatePickerDialog {
        id: datePicker
        objectName: "datePicker"
        theme: screen.theme
        onPicked: (day) => pageState.selectDate(day)
        onClosed: pageState.dialogClosed()
    }

    TimePickerDialog {
        id: timePicker
        objectName: "timePicker"
        property int phaseIndex: 0
        property bool forStart: true
        theme: screen.theme
        onPicked: (hour, minute) => pageState.applyPickedTime(phaseIndex, forStart, hour, minute)
        onClosed: pageState.dialogClosed()
    }
}
