/*
 * Links living scopes into a chain: each new scope becomes current, and only the current one hands
 * back to its predecessor when destroyed.
 */
#include "holder_scope.h"

#include <QtGlobal>

namespace {
HolderScope* current = nullptr;
}

HolderScope::HolderScope() : _previous(current) { current = this; }

HolderScope::~HolderScope() {
  while (!_created.empty()) _created.pop_back();
  _holders.clear();
  if (current == this) current = _previous;
}

HolderScope& HolderScope::instance() {
  Q_ASSERT_X(current, "HolderScope::instance", "no holder scope is installed");
  return *current;
}

bool HolderScope::exists() { return current != nullptr; }
