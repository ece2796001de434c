// The workout vocabulary: muscle-group keys, presets with their groups, and the names of groups, presets
// and phases in English, Spanish and French. Fixed data, outside the message catalogue.
#pragma once

#include <QString>
#include <QStringList>

namespace muscle_groups {

enum class Language { English, Spanish, French };

// "fr" gives French, "es" Spanish, any other language code (or locale name such as "fr_CA") English.
Language languageFromCode(const QString& code);

// The 17 muscle-group keys that have names.
const QStringList& groupKeys();
// The ten preset keys in the order they are offered, "custom" last.
const QStringList& presetKeys();

// The groups of a preset in its order. "fullBody" depends on the loaded catalogue and, like "custom" and
// any unknown key, gives an empty list here.
QStringList presetGroups(const QString& preset);

// Names; a key that is not in the vocabulary (matched exactly, case included) comes back unchanged.
QString groupName(Language language, const QString& key);
QString presetName(Language language, const QString& preset);
QString phaseName(Language language, const QString& phase);
// The preset's groups named and joined by ", "; a sentence for "fullBody"; empty for "custom" and unknown keys.
QString presetDescription(Language language, const QString& preset);

}  // namespace muscle_groups
