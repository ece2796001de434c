/*
 * Turns a caught exception into a translated message, first by its type and then by its error
 * code. Small tables map each code to a catalogue id, and messageIn scans them. failureMessage
 * names the file for an unwritable preferences file or a damaged database, and sends the codes
 * that end a session to signedOutMessage. Every other code goes through its own table, and an
 * unknown code falls back to a general id.
 */
#include "failure_message.h"

#include "app_localizations.h"

#include <corvane/platform_exception.h>
#include <corvane/preferences.h>

#include <QLatin1String>

#include <utility>

namespace {

// An error code and the catalogue id of its message.
using CodeMessage = std::pair<const char*, const char*>;

// Linear scan where the first match wins; returns nullptr when the code is absent, so each caller
// picks its own fallback id.
template <size_t N>
const char* messageIn(const CodeMessage (&table)[N], const QString& code) {
  for (const auto& [errorCode, message] : table)
    if (code == QLatin1String(errorCode)) return message;
  return nullptr;
}

}  // namespace

QString signedOutMessage(const QString& code) {
  static const CodeMessage table[] = {
      {"user-disabled", "signedOutAccountDisabled"},
      {"user-not-found", "signedOutAccountDeleted"},
      {"invalid-user-token", "signedOutSignInRevoked"},
      {"user-token-expired", "signedOutSignInRevoked"},
  };
  const char* message = messageIn(table, code);
  return qtTrId(message ? message : "signedOut");
}

QString failureMessage(const std::exception& error) {
  // A preferences error names its file only when it has one; without one it falls through to the
  // checks below.
  if (const auto* preferences = dynamic_cast<const corvane::PreferencesError*>(&error);
      preferences && !preferences->unwritableFile().isEmpty())
    return AppLocalizations::preferencesNotWritable(preferences->unwritableFile());
  const auto* platform = dynamic_cast<const corvane::PlatformException*>(&error);
  if (!platform) return qtTrId("unexpectedError");
  if (!platform->damagedFile().isEmpty()) return AppLocalizations::databaseDamaged(platform->damagedFile());
  const QString& code = platform->code();
  // The codes a request gets once the service has ended the session (the REST backend's).
  for (const char* ended : {"user-disabled", "invalid-user-token", "user-token-expired"})
    if (code == QLatin1String(ended)) return signedOutMessage(code);
  static const CodeMessage table[] = {
      {"unavailable", "serviceUnavailable"},
      {"deadline-exceeded", "serviceUnavailable"},
      {"network-request-failed", "serviceUnavailable"},
      {"unauthenticated", "mustBeLoggedIn"},
      {"no-current-user", "mustBeLoggedIn"},
      {"permission-denied", "operationNotAllowed"},
  };
  const char* message = messageIn(table, code);
  // Any code missing from the table, "user-not-found" among them, ends at "errorTryAgain".
  return qtTrId(message ? message : "errorTryAgain");
}
