/*
 * Writes the warning line for a failure that escaped a detached task.
 */
#include "detached_task.h"

void logDetachedFailure(QMessageLogger::CategoryFunction category, const char* what, const std::exception& e) {
  qCWarning(category).noquote() << what << "failed:" << e.what();
}
