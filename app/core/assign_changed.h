// A setter's first step: the value is stored only when it differs, and the caller signals only then.
#pragma once

#include <utility>

template <typename T, typename U>
bool assignChanged(T& member, U&& value) {
  if (member == value) return false;
  member = std::forward<U>(value);
  return true;
}
