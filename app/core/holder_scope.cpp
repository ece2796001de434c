#include "holder_scope.h"

#include <QtGlobal>

namespace {
HolderScope* current = nullptr;
}

HolderScope::HolderScope() : previous_(current) { current = this; }

HolderScope::~HolderScope() {
  while (!created_.empty()) created_.pop_back();
  holders_.clear();
  if (current == this) current = previous_;
}

HolderScope& HolderScope::instance() {
  Q_ASSERT_X(current, "HolderScope::instance", "no holder scope is installed");
  return *current;
}

bool HolderScope::exists() { return current != nullptr; }
