// The theme builder's named colour schemes. A stored scheme is its index in this list, so entries are
// only ever appended before the custom entry, never reordered.
#pragma once

#include <QRgb>
#include <QStringList>

#include <array>

struct NamedColorScheme {
  const char* name;
  QRgb seed;  // key colour every role of the light and dark palettes is derived from
};

inline constexpr int kColorSchemeCount = 53;
inline constexpr int kGreyColorScheme = 16;
inline constexpr int kCustomColorScheme = kColorSchemeCount - 1;

const std::array<NamedColorScheme, kColorSchemeCount>& namedColorSchemes();
QStringList colorSchemeNames();
bool isColorSchemeIndex(qint64 index);
