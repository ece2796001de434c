// A decimal number as users type it: loads, body weights and body fat are typed with a decimal point or,
// as French and Spanish write them, a decimal comma.
#pragma once

#include <QString>

#include <optional>

// The typed text read as a number: "55,5" and "55.5" both read 55.5, white space around ignored. A comma
// beside a point, or two commas, is a grouping that reads differently by language ("1.234,5", "1,234.5"):
// it is not read. None for an empty text, words, or a value that is not finite.
std::optional<double> readDecimal(const QString& text);

// Whether a field showing `text` must be marked as not a number: its text does not read, except an empty
// text where empty stands for what is held (an optional field left empty, no added load).
bool isUnreadableDecimal(const QString& text, bool emptyAllowed);
