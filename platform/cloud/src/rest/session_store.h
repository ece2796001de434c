// The signed-in session of a cloud project, kept across restarts in the desktop's secret service
// (QtKeychain): the refresh token and the user it belongs to. Never written to a file; without a secret
// service the session lasts until the program ends (logged).
#pragma once

#include <QString>

#include <qcorotask.h>

#include <optional>

namespace corvane::cloud::rest {

struct StoredSession {
  QString uid;
  QString email;
  QString displayName;
  QString refreshToken;
  friend bool operator==(const StoredSession&, const StoredSession&) = default;
};

class SessionStore {
 public:
  static constexpr const char* kService = "vorbel-cloud-session";

  // One entry per cloud project.
  explicit SessionStore(QString projectId) : _key(std::move(projectId)) {}

  // None when nothing is stored, or the entry cannot be read (logged).
  QCoro::Task<std::optional<StoredSession>> read();
  // Replaces the entry; false (logged) when the secret service refuses.
  QCoro::Task<bool> write(StoredSession session);
  QCoro::Task<bool> clear();

 private:
  QString _key;
};

}  // namespace corvane::cloud::rest
