// Accounts of the embedded backend: e-mail and password (Argon2id hashes), Google credentials, the
// signed-in user kept across restarts, password-reset mails written to an outbox folder. Runs on the
// backend's worker thread; arguments and results are the authentication channel's values.
#pragma once

#include "database.h"

#include <corvane/value.h>

#include <QHash>
#include <QString>

#include <functional>

namespace corvane::cloud {

struct AccountSettings {
  QString outboxDir;
  QString googleClientId;        // empty: Google credentials are refused with "operation-not-allowed"
  int recentLoginSeconds = 300;  // deleting the account needs a sign-in this recent
};

class AccountService {
 public:
  AccountService(Database& db, AccountSettings settings);

  // The signed-in user's identifier; empty while signed out.
  const QString& currentUid() const { return _uid; }
  // {"uid", "email", "displayName"} of the signed-in user, or null.
  Value currentUser();

  Value signInWithEmailAndPassword(const ValueMap& args);      // {"email", "password"} -> user
  Value createUserWithEmailAndPassword(const ValueMap& args);  // {"email", "password"} -> user
  void sendPasswordResetEmail(const ValueMap& args);           // {"email"}
  Value signInWithCredential(const ValueMap& args);            // {"credential"} -> user
  Value linkWithCredential(const ValueMap& args);              // {"credential"} -> user
  void signOut();
  // Deletes the signed-in user's account, after `removeOwnData` (given the uid) in the same transaction: both
  // or, when either fails, neither. Refused before anything changes when the sign-in is not recent. The
  // reset mails to the account's address go with it.
  void deleteUser(const std::function<void(const QString& uid)>& removeOwnData);

 private:
  struct Account;
  std::optional<Account> findBy(const char* column, const QString& value);
  Value userValue(const Account& account) const;
  Value startSession(const Account& account);
  void checkEnabled(const Account& account) const;
  QString checkedGoogleSubject(const ValueMap& args, struct IdTokenClaims* claims);
  void writeResetMail(const QString& email);
  void removeResetMails(const QString& email);

  // Wrong passwords in a row for an account, and until when its sign-ins are refused for them. Kept in
  // memory: they slow a guesser that drives the running program, and a restart forgets them.
  struct FailedSignIns {
    int count = 0;
    int64_t refusedUntilMicros = 0;
  };
  void countFailedSignIn(const QString& uid);

  Database& _db;
  AccountSettings _settings;
  QString _uid;
  QHash<QString, FailedSignIns> _failedSignIns;
};

}  // namespace corvane::cloud
