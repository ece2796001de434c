// The one-repetition-maximum calculator: the form, the result, and the load calculator and training plans
// in collapsible sections. Behaviour lives in Calcul1RMPageState; nothing is kept once it goes away.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vorbel

Item {
    id: widget

    property appTheme theme  // the page binds its own
    readonly property alias state: calc

    Calcul1RMPageState {
        id: calc
    }

    function formulaDescription(key) {
        switch (key) {
        case "Brzycki": return qsTrId("brzyckiFormula")
        case "Epley": return qsTrId("epleyFormula")
        case "Lombardi": return qsTrId("lombardiFormula")
        case "O'Connor": return qsTrId("oconnorFormula")
        }
        return ""
    }

    // A raised card in the theme's card colour.
    component Card: Pane {
        Layout.fillWidth: true
        Material.elevation: 2
        Material.background: widget.theme.cardColor
        padding: 16
    }

    // A titled section that opens and closes with a tap on its title; collapsed at first.
    component Section: ColumnLayout {
        id: section
        property string title
        property bool expanded: false
        default property alias content: body.data
        Layout.fillWidth: true
        spacing: 0
        ItemDelegate {
            Layout.fillWidth: true
            focusPolicy: Qt.StrongFocus
            onClicked: section.expanded = !section.expanded
            contentItem: RowLayout {
                Label {
                    Layout.fillWidth: true
                    text: section.title
                    font.pixelSize: 16
                    font.weight: Font.Medium
                    color: widget.theme.onSurface
                }
                Label {
                    text: section.expanded ? "expand_less" : "expand_more"
                    font.family: AppAssets.iconFontFamily
                    font.pixelSize: 24
                    color: widget.theme.onSurfaceVariant
                }
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            visible: section.expanded
            spacing: 8
        }
    }

    // The theme's error colour, lightened on a dark theme, where it would not stand out from the card.
    readonly property color errorColor: theme.dark ? Material.color(Material.Red, Material.Shade300) : theme.error

    component FieldError: Label {
        property string key
        visible: key !== ""
        text: key !== "" ? qsTrId(key) : ""
        color: widget.errorColor
        font.pixelSize: 12
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            x: (scroll.availableWidth - width) / 2
            width: Math.min(scroll.availableWidth - 32, 640)
            spacing: 16

            Item { Layout.preferredHeight: 0 }

            Card {
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 12
                    Label {
                        text: qsTrId("oneRmCalculator")
                        font.pixelSize: 20
                        font.bold: true
                        color: widget.theme.onSurface
                    }
                    Label {
                        objectName: "weightLabel"
                        text: qsTrId("weightLifted") + " (" + calc.unitLabel + ")"
                        font.pixelSize: 12
                        color: calc.weightError !== "" ? widget.errorColor : widget.theme.onSurfaceVariant
                    }
                    TextField {
                        objectName: "weightField"
                        Layout.fillWidth: true
                        placeholderText: qsTrId("weightExample")
                        placeholderTextColor: widget.theme.onSurfaceVariant  // the style's hint grey reads at 2.6:1
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        text: calc.weightText
                        onTextEdited: calc.weightText = text
                        Material.accent: calc.weightError !== "" ? widget.errorColor : widget.theme.primary
                    }
                    FieldError {
                        objectName: "weightError"
                        key: calc.weightError
                    }
                    Label {
                        text: qsTrId("numberOfRepetitions")
                        font.pixelSize: 12
                        color: calc.repsError !== "" ? widget.errorColor : widget.theme.onSurfaceVariant
                    }
                    TextField {
                        objectName: "repsField"
                        Layout.fillWidth: true
                        inputMethodHints: Qt.ImhDigitsOnly
                        text: calc.repsText
                        onTextEdited: calc.repsText = text
                        Material.accent: calc.repsError !== "" ? widget.errorColor : widget.theme.primary
                    }
                    FieldError {
                        objectName: "repsError"
                        key: calc.repsError
                    }
                    Label {
                        text: qsTrId("calculationFormula")
                        font.pixelSize: 12
                        color: widget.theme.onSurfaceVariant
                    }
                    AppComboBox {
                        objectName: "formulaBox"
                        theme: widget.theme
                        Layout.fillWidth: true
                        model: calc.formulaKeys
                        currentIndex: calc.selectedFormulaIndex
                        onActivated: index => calc.selectedFormula = calc.formulaKeys[index]
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        FilledButton {
                            objectName: "calculateButton"
                            theme: widget.theme
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            text: qsTrId("calculate")
                            onClicked: calc._calculate1RM()
                        }
                        Button {
                            objectName: "resetButton"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            text: qsTrId("reset")
                            font.capitalization: Font.MixedCase
                            flat: true
                            // The primary reads too faintly on some themes' cards (the app's orange on brown).
                            Material.foreground: widget.theme.onSurface
                            background: Rectangle {
                                implicitHeight: 40
                                radius: 4
                                color: "transparent"
                                border.color: widget.theme.outline
                            }
                            onClicked: calc._resetForm()
                        }
                    }
                }
            }

            Card {
                objectName: "resultCard"
                visible: calc.showResult
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 8
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTrId("yourOneRm")
                        font.bold: true
                        color: widget.theme.onSurface
                    }
                    Label {
                        objectName: "oneRepMax"
                        Layout.alignment: Qt.AlignHCenter
                        text: calc.formatWeight(calc.oneRepMax)
                        font.pixelSize: 40
                        font.bold: true
                        color: widget.theme.primary
                    }
                    Label {
                        objectName: "formulaUsed"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: qsTrId("formulaUsed") + ": " + widget.formulaDescription(calc.selectedFormula)
                        font.italic: true
                        color: widget.theme.onSurfaceVariant
                    }
                }
            }

            Section {
                objectName: "loadSection"
                title: qsTrId("loadCalculator")
                AppSlider {
                    id: slider
                    objectName: "percentageSlider"
                    Layout.fillWidth: true
                    theme: widget.theme
                    from: 40
                    to: 100
                    stepSize: 5
                    snapMode: Slider.SnapAlways
                    value: calc.percentage
                    onMoved: calc.percentage = value
                    ToolTip {
                        parent: slider.handle
                        visible: slider.pressed
                        text: Math.round(slider.value) + "%"
                    }
                }
                Label {
                    objectName: "percentageLine"
                    text: Math.round(calc.percentage) + "% " + qsTrId("ofOneRm")
                    color: widget.theme.onSurface
                }
                Label {
                    text: qsTrId("loadToUse")
                    color: widget.theme.onSurface
                }
                Label {
                    objectName: "calculatedLoad"
                    text: calc.formatWeight(calc.calculatedLoad)
                    font.pixelSize: 32
                    font.bold: true
                    color: widget.theme.primary
                }
                Label {
                    text: qsTrId("percentageGuide")
                    font.bold: true
                    color: widget.theme.onSurface
                }
                Repeater {
                    model: ["strengthGuide", "hypertrophyGuide", "enduranceGuide"]
                    delegate: Label {
                        required property string modelData
                        text: qsTrId(modelData)
                        color: widget.theme.onSurface
                    }
                }
            }

            Section {
                objectName: "progressionSection"
                title: qsTrId("progressionPlan")
                RowLayout {
                    spacing: 8
                    Button {
                        objectName: "linearChip"
                        text: qsTrId("linearPlan")
                        font.capitalization: Font.MixedCase
                        checkable: true
                        checked: calc.isLinearPlan
                        highlighted: calc.isLinearPlan
                        Material.accent: widget.theme.primaryContainer
                        Material.foreground: calc.isLinearPlan ? widget.theme.onPrimaryContainer : widget.theme.onSurface
                        onClicked: calc.isLinearPlan = true
                    }
                    Button {
                        objectName: "undulatingChip"
                        text: qsTrId("undulatingPlan")
                        font.capitalization: Font.MixedCase
                        checkable: true
                        checked: !calc.isLinearPlan
                        highlighted: !calc.isLinearPlan
                        Material.accent: widget.theme.primaryContainer
                        Material.foreground: !calc.isLinearPlan ? widget.theme.onPrimaryContainer : widget.theme.onSurface
                        onClicked: calc.isLinearPlan = false
                    }
                }
                Repeater {
                    model: calc.progressionPlan
                    delegate: Card {
                        id: weekCard
                        required property int week
                        required property int percentage
                        required property real load
                        objectName: "progressionCard"
                        padding: 12
                        RowLayout {
                            anchors.fill: parent
                            Label {
                                Layout.fillWidth: true
                                text: qsTrId("week") + " " + weekCard.week
                                font.bold: true
                                color: widget.theme.onSurface
                            }
                            Label {
                                text: weekCard.percentage + "% " + qsTrId("ofOneRm")
                                color: widget.theme.onSurface
                            }
                            Label {
                                Layout.leftMargin: 16
                                text: calc.formatWeight(weekCard.load)
                                font.bold: true
                                color: widget.theme.onSurface
                            }
                        }
                    }
                }
            }

            Section {
                objectName: "powerliftingSection"
                title: qsTrId("powerliftingProgram")
                Repeater {
                    model: calc.powerliftingPlan
                    delegate: Card {
                        id: phaseCard
                        required property string phase
                        required property int weeks
                        required property string load
                        required property string reps
                        padding: 12
                        ColumnLayout {
                            anchors.fill: parent
                            Label { text: phaseCard.phase; font.bold: true; color: widget.theme.onSurface }
                            Label {
                                text: qsTrId("planDuration") + " " + phaseCard.weeks + " " + qsTrId("weeksLabel")
                                color: widget.theme.onSurface
                            }
                            Label {
                                text: qsTrId("planLoad") + " " + phaseCard.load + " " + qsTrId("ofOneRm")
                                color: widget.theme.onSurface
                            }
                            Label {
                                text: qsTrId("planReps") + " " + phaseCard.reps
                                color: widget.theme.onSurface
                            }
                        }
                    }
                }
            }

            Section {
                objectName: "periodizationSection"
                title: qsTrId("periodization")
                Repeater {
                    model: calc.periodizationPlan
                    delegate: Card {
                        id: blockCard
                        required property string block
                        required property int weeks
                        required property string load
                        padding: 12
                        ColumnLayout {
                            anchors.fill: parent
                            Label { text: blockCard.block; font.bold: true; color: widget.theme.onSurface }
                            Label {
                                text: qsTrId("planDuration") + " " + blockCard.weeks + " " + qsTrId("weeksLabel")
                                color: widget.theme.onSurface
                            }
                            Label {
                                text: qsTrId("planLoad") + " " + blockCard.load + " " + qsTrId("ofOneRm")
                                color: widget.theme.onSurface
                            }
                        }
                    }
                }
            }

            Item { Layout.preferredHeight: 16 }
        }
    }
}
