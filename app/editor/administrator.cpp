/*
 * True only when the user's address matches the non-empty configured one, ignoring case.
 */
#include "administrator.h"

bool isAdministrator(const std::optional<corvane::User>& user, const corvane::DeploymentSettings& settings) {
  return user && user->email && !settings.adminEmail.isEmpty() &&
         user->email->compare(settings.adminEmail, Qt::CaseInsensitive) == 0;
}
