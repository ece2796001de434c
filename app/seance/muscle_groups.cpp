/*
 * Serves the fixed workout vocabulary from constant tables. Each row pairs a lookup key with its
 * English, Spanish and French names, and preset rows add a space-separated list of group keys.
 * Every lookup goes through find, a linear scan that matches keys exactly. A key that is not found
 * is returned as given rather than raising an error. The two key lists are built on their first
 * call and shared after that.
 */
#include "muscle_groups.h"

#include <array>

namespace muscle_groups {

namespace {

// One vocabulary row: the key that find matches against, and the three names stored as UTF-8
// literals that in() converts on each call.
struct Names {
  const char* key;
  const char* english;
  const char* spanish;
  const char* french;

  // English is handled after the switch, so any Language value that is not French or Spanish also
  // gets the English name.
  QString in(Language language) const {
    switch (language) {
      case Language::French:
        return QString::fromUtf8(french);
      case Language::Spanish:
        return QString::fromUtf8(spanish);
      case Language::English:
        break;
    }
    return QString::fromUtf8(english);
  }
};

// groupKeys() returns keys in this order. Matching is case-sensitive, and presetDescription names
// each key in a preset's list through this table, so those keys must be spelled exactly as they
// are here.
constexpr std::array<Names, 17> kGroups{{
    {"chest", "Chest", "Pectorales", "Pectoraux"},
    {"upperChest", "Upper Chest", "Pectorales superiores", "Pectoraux claviculaire"},
    {"back", "Back", "Espalda", "Dos"},
    {"frontDelts", "Front Delts", "Deltoides frontal", "Deltoïdes frontal"},
    {"sideDelts", "Side Delts", "Deltoides lateral", "Deltoïdes médian"},
    {"rearDelts", "Rear Delts", "Deltoides posterior", "Deltoïdes postérieur"},
    {"traps", "Traps", "Trapecios", "Trapèzes"},
    {"biceps", "Biceps", "Bíceps", "Biceps"},
    {"triceps", "Triceps", "Tríceps", "Triceps"},
    {"forearms", "Forearms", "Antebrazos", "Avant-bras"},
    {"lowerBack", "Lower Back", "Lumbares", "Lombaires"},
    {"glutes", "Glutes", "Glúteos", "Fessiers"},
    {"hamstrings", "Hamstrings", "Isquiotibiales", "Ischios"},
    {"quads", "Quads", "Cuádriceps", "Quadriceps"},
    {"calves", "Calves", "Gemelos", "Mollets"},
    {"abs", "Abs", "Abdominales", "Abdominaux"},
    {"transverse", "Transverse", "Transverso", "Transverse"},
}};

struct Preset {
  Names names;
  const char* groups;  // space-separated group keys
};

// The "fullBody" and "custom" rows have empty group strings, so presetGroups returns nothing for
// them; the engine resolves "fullBody" from its loaded catalogue instead.
constexpr std::array<Preset, 10> kPresets{{
    {{"chestTriceps", "Chest/Triceps", "Pecho/Tríceps", "Pectoraux/Triceps"}, "chest upperChest triceps"},
    {{"backBiceps", "Back/Biceps", "Espalda/Bíceps", "Dos/Biceps"}, "back biceps"},
    {{"shoulders", "Shoulders", "Hombros", "Épaules"}, "frontDelts sideDelts rearDelts traps"},
    {{"arms", "Arms", "Brazos", "Bras"}, "biceps triceps forearms"},
    {{"legs", "Legs", "Piernas", "Jambes"}, "lowerBack glutes hamstrings quads calves"},
    {{"push", "Push", "Empuje", "Push"}, "chest upperChest triceps frontDelts sideDelts"},
    {{"pull", "Pull", "Tracción", "Pull"}, "back biceps rearDelts traps"},
    {{"upperBody", "Upper Body Half", "Tren superior", "Half body Upper"},
     "chest upperChest triceps frontDelts sideDelts back biceps rearDelts traps abs"},
    {{"fullBody", "Full Body", "Cuerpo Completo", "Full Body"}, ""},
    {{"custom", "Custom", "Personalizado", "Personnalisé"}, ""},
}};

// Kept out of kPresets because presetDescription returns this sentence instead of a joined group
// list; its key must equal the full-body preset key for that check to match.
constexpr Names kFullBodyDescription{"fullBody", "Targets all major muscle groups.",
                                     "Trabaja todos los grupos musculares principales.",
                                     "Cible tous les principaux groupes musculaires."};

// Phase keys in the same order as the engine's three phase slots: warm-up, training, cardio.
constexpr std::array<Names, 3> kPhases{{
    {"warmup", "Warm-up", "Calentamiento", "Echauffement"},
    {"training", "Training", "Entrenamiento", "Entrainement"},
    {"cardio", "Cardio", "Cardio", "Cardio"},
}};

// These overloads let the single find template read the key of either row type.
const char* keyOf(const Names& n) { return n.key; }
const char* keyOf(const Preset& p) { return p.names.key; }

// The first row whose key matches exactly, case included; null when none does.
template <class Row, size_t N>
const Row* find(const std::array<Row, N>& table, const QString& key) {
  for (const Row& row : table)
    if (key == QLatin1String(keyOf(row))) return &row;
  return nullptr;
}

}  // namespace

Language languageFromCode(const QString& code) {
  // Only the first two characters are compared, and case counts: "fr_CA" gives French, "FR" or ""
  // gives English.
  const QString language = code.left(2);
  if (language == QLatin1String("fr")) return Language::French;
  if (language == QLatin1String("es")) return Language::Spanish;
  return Language::English;
}

const QStringList& groupKeys() {
  // The function-local static is initialised once, on first use, and C++11 makes that
  // initialisation thread-safe.
  static const QStringList keys = [] {
    QStringList k;
    for (const Names& g : kGroups) k << QLatin1String(g.key);
    return k;
  }();
  return keys;
}

const QStringList& presetKeys() {
  static const QStringList keys = [] {
    QStringList k;
    for (const Preset& p : kPresets) k << QLatin1String(p.names.key);
    return k;
  }();
  return keys;
}

QStringList presetGroups(const QString& preset) {
  const Preset* p = find(kPresets, preset);
  if (!p) return {};
  // SkipEmptyParts makes an empty group string give an empty list rather than [""], and doubled
  // spaces add no blank keys.
  return QString::fromLatin1(p->groups).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString groupName(Language language, const QString& key) {
  const Names* n = find(kGroups, key);
  return n ? n->in(language) : key;
}

QString presetName(Language language, const QString& preset) {
  const Preset* p = find(kPresets, preset);
  return p ? p->names.in(language) : preset;
}

QString phaseName(Language language, const QString& phase) {
  const Names* n = find(kPhases, phase);
  return n ? n->in(language) : phase;
}

QString presetDescription(Language language, const QString& preset) {
  // For other presets the result is the named groups joined; for example, "backBiceps" in Spanish
  // gives "Espalda, Bíceps".
  if (preset == QLatin1String(kFullBodyDescription.key)) return kFullBodyDescription.in(language);
  QStringList names;
  for (const QString& group : presetGroups(preset)) names << groupName(language, group);
  return names.join(QStringLiteral(", "));
}

}  // namespace muscle_groups
