/*
 * Binds each row struct of the workout screen to its list model. Each constructor only hands
 * RecordListModel a list of roles, one per struct field, each pairing a role name with the member
 * it reads. The models are filled elsewhere through assign, and views read the fields by these
 * role names.
 */
#include "seance_cards.h"

// A role name here is the key a view uses to read that field, so renaming one changes what every
// view of this model must ask for.
PhaseCardModel::PhaseCardModel(QObject* parent)
    : RecordListModel({field("title", &PhaseCard::title), field("startText", &PhaseCard::startText),
                       field("endText", &PhaseCard::endText), field("started", &PhaseCard::started),
                       field("running", &PhaseCard::running), field("completed", &PhaseCard::completed),
                       field("durationText", &PhaseCard::durationText), field("elapsedText", &PhaseCard::elapsedText),
                       field("expanded", &PhaseCard::expanded)},
                      parent) {}

ExerciseCardModel::ExerciseCardModel(QObject* parent)
    : RecordListModel({field("name", &ExerciseCard::name), field("setCountText", &ExerciseCard::setCountText),
                       field("tonnageText", &ExerciseCard::tonnageText)},
                      parent) {}

CardioCardModel::CardioCardModel(QObject* parent)
    : RecordListModel({field("name", &CardioCard::name), field("durationText", &CardioCard::durationText)}, parent) {}

// The "key" role holds the preset key that choosePreset passes to the engine, while "name" and
// "description" are display texts.
PresetRowModel::PresetRowModel(QObject* parent)
    : RecordListModel({field("key", &PresetRow::key), field("name", &PresetRow::name),
                       field("description", &PresetRow::description)},
                      parent) {}

// The "selected" role mirrors the engine's state for that muscle-group key at the last rebuild.
GroupRowModel::GroupRowModel(QObject* parent)
    : RecordListModel(
          {field("key", &GroupRow::key), field("name", &GroupRow::name), field("selected", &GroupRow::selected)},
          parent) {}
