/*
 * Reads typed decimals: a lone comma with no point becomes a point before Qt parses the text, and
 * empty text is judged apart from unreadable text.
 */
#include "decimal_text.h"

#include <cmath>

std::optional<double> readDecimal(const QString& text) {
  QString number = text.trimmed();
  // "55,5" becomes "55.5"; a text with both a comma and a point, or with two commas, is left
  // unchanged.
  if (number.count(QLatin1Char(',')) == 1 && !number.contains(QLatin1Char('.')))
    number.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double value = number.toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool isUnreadableDecimal(const QString& text, bool emptyAllowed) {
  if (text.trimmed().isEmpty()) return !emptyAllowed;
  return !readDecimal(text).has_value();
}
