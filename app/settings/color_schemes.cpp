/*
 * Holds the fixed table of named schemes and three lookups over it: the array itself by reference,
 * the display names as a QStringList in table order, and a range check for a stored index. A
 * name's position in the list is the stored index, so the list position of a name and its table
 * entry always agree.
 */
#include "color_schemes.h"

namespace {

// The array's size is fixed by kColorSchemeCount: extra rows fail to compile, but missing rows
// would still compile and leave trailing entries with a null name and a zero seed. Grey must stay
// at position 16 and Custom at 52 to match the header constants.
constexpr std::array<NamedColorScheme, kColorSchemeCount> kSchemes{{
    {"Baseline Purple", 0xFF6750A4},
    {"Indigo", 0xFF3F51B5},
    {"Royal Blue", 0xFF1E4FD8},
    {"Sky", 0xFF0288D1},
    {"Aqua", 0xFF00ACC1},
    {"Teal", 0xFF00796B},
    {"Forest", 0xFF2E7D32},
    {"Jungle", 0xFF1B5E20},
    {"Lime", 0xFF827717},
    {"Olive", 0xFF6B6B1F},
    {"Amber", 0xFFB26A00},
    {"Orange", 0xFFE65100},
    {"Deep Orange", 0xFFBF360C},
    {"Red", 0xFFC62828},
    {"Crimson", 0xFFA4133C},
    {"Rose", 0xFFAD1457},
    {"Grey", 0xFF616161},
    {"Pink", 0xFFD81B60},
    {"Magenta", 0xFF9C27B0},
    {"Violet", 0xFF7E57C2},
    {"Lavender", 0xFF8C7AE6},
    {"Plum", 0xFF7B1FA2},
    {"Wine", 0xFF7B1E3A},
    {"Mahogany", 0xFF8D3B2B},
    {"Brown", 0xFF6D4C41},
    {"Sand", 0xFF8D7B4A},
    {"Gold", 0xFFA67C00},
    {"Mustard", 0xFF9A7D0A},
    {"Moss", 0xFF5B6E2D},
    {"Sage", 0xFF5F7A61},
    {"Mint", 0xFF2E8B6E},
    {"Emerald", 0xFF00875A},
    {"Jade", 0xFF0F766E},
    {"Cyan", 0xFF0097A7},
    {"Ocean", 0xFF01579B},
    {"Navy", 0xFF1A237E},
    {"Denim", 0xFF3B5A8C},
    {"Steel", 0xFF4A6275},
    {"Slate", 0xFF475569},
    {"Blue Grey", 0xFF546E7A},
    {"Charcoal", 0xFF37474F},
    {"Stone", 0xFF78716C},
    {"Espresso", 0xFF4E342E},
    {"Copper", 0xFFB05A2E},
    {"Coral", 0xFFE5533D},
    {"Salmon", 0xFFD9664F},
    {"Peach", 0xFFC8693F},
    {"Cherry", 0xFFB71C1C},
    {"Ruby", 0xFF9B111E},
    {"Grape", 0xFF5E35B1},
    {"Midnight", 0xFF283593},
    {"Ice", 0xFF3D7EA6},
    // Stands for colours an app gives itself; as a named scheme it shows the baseline colours.
    {"Custom", 0xFF6750A4},
}};

}  // namespace

const std::array<NamedColorScheme, kColorSchemeCount>& namedColorSchemes() { return kSchemes; }

QStringList colorSchemeNames() {
  QStringList names;
  // fromLatin1 is enough because every name literal is plain ASCII.
  for (const auto& scheme : kSchemes) names << QString::fromLatin1(scheme.name);
  return names;
}

// Takes qint64 so a stored integer can be checked before any narrowing; for example -1 and 53 are
// rejected, and 0 through 52 are accepted.
bool isColorSchemeIndex(qint64 index) { return index >= 0 && index < kColorSchemeCount; }
