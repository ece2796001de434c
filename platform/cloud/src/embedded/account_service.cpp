/*
 * Keeps the embedded backend's accounts in the database's accounts table and the signed-in user in
 * its one-row session table, with that user's uid mirrored in _uid. Every public call first
 * validates its arguments through checkedEmail, checkedPassword or checkedGoogleSubject, then
 * looks accounts up through findBy. A successful sign-in or account creation ends in startSession,
 * which writes the session row and then sets _uid. Failures are thrown as CallFailure with an
 * error code and message. Wrong passwords are counted in memory per uid and throttle later
 * attempts, and password-reset mails become files in the outbox folder, which deleteUser clears
 * for the deleted address.
 */
#include "account_service.h"

#include <corvane/date_time.h>
#include <corvane/owner_only.h>
#include <corvane/random_id.h>
#include "../call.h"
#include "id_token.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>

#include <sodium.h>

#include <algorithm>

Q_LOGGING_CATEGORY(lcAccounts, "corvane.cloud.accounts")

namespace corvane::cloud {

// One row of the accounts table, with its fields in the column order findBy selects.
struct AccountService::Account {
  QString uid;
  QString email;
  QString passwordHash;  // empty for an account without a password
  QString googleId;
  QString displayName;
  bool disabled = false;
};

namespace {

constexpr int kMinPasswordLength = 6;
constexpr qsizetype kMaxPasswordLength = 4096;  // the cloud service's limit, in characters
// Length of the random alphanumeric uid given to each new account.
constexpr int kAccountIdLength = 28;

// Wrong passwords for one account: the first kFreeFailures cost nothing more; each later one makes the
// account refuse sign-ins for twice as long as the one before, up to kLongestWait.
constexpr int kFreeFailures = 4;
// With kFreeFailures at 4, the 5th wrong password in a row refuses sign-ins for 1 s, the 6th for 2
// s, the 7th for 4 s and the 13th for 256 s; from the 14th on, the wait is capped at 300 s.
constexpr int64_t kFirstWaitMicros = 1'000'000;
constexpr int64_t kLongestWaitMicros = 300'000'000;

int64_t nowSeconds() { return QDateTime::currentSecsSinceEpoch(); }
int64_t nowMicros() { return Clock::now().microsSinceEpoch(); }

// Any value under the key that is not a string is refused with invalid-argument.
QString text(const ValueMap& args, const char* key) {
  const Value& value = args.value(QLatin1String(key));
  if (!value.isString())
    throw CallFailure("invalid-argument", QStringLiteral("The argument \"%1\" must be a text.").arg(key));
  return value.toString();
}

// A character that shows nothing or moves the text around it: controls, bidirectional marks and other
// format characters (zero-width ones among them), separators, unassigned and private code points.
bool isHidden(char32_t c) {
  // Uses Qt's Unicode category of the code point; surrogates count as hidden, so an unpaired one
  // can never slip into an address.
  switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return true;
    default:
      return false;
  }
}

// Addresses are compared and kept in lower case, as the cloud service does. No address is longer than 254
// characters (the limit of a mail path), and none holds a character that looks like nothing: two addresses
// that read the same are the same account.
QString checkedEmail(const ValueMap& args) {
  static const QRegularExpression shape(R"(^[^\s@]+@[^\s@.]+(\.[^\s@.]+)+$)");
  constexpr qsizetype kLongestAddress = 254;
  const QString email = text(args, "email").toLower();
  const QList<uint> characters = email.toUcs4();
  // size() counts UTF-16 units, so the 254 limit applies to units, not code points.
  if (email.size() > kLongestAddress || !shape.match(email).hasMatch() ||
      std::any_of(characters.begin(), characters.end(), [](uint c) { return isHidden(char32_t(c)); }))
    throw CallFailure("invalid-email", "The email address is badly formatted.");
  return email;
}

// A password within the cloud service's limit; the length is checked before anything hashes it.
QString checkedPassword(const ValueMap& args) {
  const QString password = text(args, "password");
  // The first test counts UTF-16 units, which is cheap, and catches any text over 8192 units; such
  // a text must exceed 4096 code points, since each takes at most two units. The second test
  // counts code points, so 4096 emoji pass even though they take 8192 units.
  if (password.size() > 2 * kMaxPasswordLength || password.toUcs4().size() > kMaxPasswordLength)
    throw CallFailure("invalid-password", "Passwords have at most 4096 characters.");
  return password;
}

QString hashPassword(const QString& password) {
  const QByteArray utf8 = password.toUtf8();
  // crypto_pwhash_str_alg writes a NUL-terminated ASCII string that carries the algorithm, its
  // limits and a random salt, so verifying later needs nothing else.
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, utf8.constData(), utf8.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw CallFailure("internal-error", "Not enough memory to hash the password.");
  return QString::fromLatin1(hash);
}

bool passwordMatches(const QString& hash, const QString& password) {
  const QByteArray utf8 = password.toUtf8();
  const QByteArray stored = hash.toLatin1();
  // An empty hash marks an account without a password, which never matches;
  // crypto_pwhash_str_verify reads the limits and salt back from the stored string.
  return !hash.isEmpty() && crypto_pwhash_str_verify(stored.constData(), utf8.constData(), utf8.size()) == 0;
}

// A null QVariant of string type is bound as SQL NULL, so an empty display name is stored as NULL
// rather than as an empty text.
QVariant orNull(const QString& s) { return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s); }

}  // namespace

AccountService::AccountService(Database& db, AccountSettings settings) : _db(db), _settings(std::move(settings)) {
  // libsodium must be initialised before any hashing; a repeated initialisation returns 1, which
  // is not a failure.
  if (sodium_init() < 0) qCCritical(lcAccounts) << "libsodium cannot be initialised";
  // A database that already failed is left alone, and its later calls throw that failure.
  if (!_db.failure().isEmpty()) return;
  try {
    // The join drops a session whose account no longer exists, so the service starts signed out
    // rather than holding a uid without an account.
    QSqlQuery& session = _db.exec("SELECT s.uid FROM session s JOIN accounts a ON a.uid = s.uid");
    if (session.next()) _uid = session.value(0).toString();
  } catch (const CallFailure& failure) {
    _db.markUnusable(failure.error());  // a damaged file: every call says so
  }
}

// uid is the primary key and email and google_id are UNIQUE, so at most one row can match.
std::optional<AccountService::Account> AccountService::findBy(const char* column, const QString& value) {
  // The column name comes from this file only, never from a caller's input.
  QSqlQuery& q = _db.exec(QStringLiteral("SELECT uid, email, password_hash, google_id, display_name, disabled "
                                         "FROM accounts WHERE %1 = ?")
                              .arg(QLatin1String(column)),
                          {value});
  if (!q.next()) return std::nullopt;
  return Account{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                 q.value(3).toString(), q.value(4).toString(), q.value(5).toBool()};
}

// An empty email or display name becomes a null value, so a Google account without a name shows
// displayName as null.
Value AccountService::userValue(const Account& a) const {
  return ValueMap{{"uid", a.uid},
                  {"email", a.email.isEmpty() ? Value() : Value(a.email)},
                  {"displayName", a.displayName.isEmpty() ? Value() : Value(a.displayName)}};
}

// An account deleted behind the session yields null while _uid stays set.
Value AccountService::currentUser() {
  if (_uid.isEmpty()) return {};
  const auto account = findBy("uid", _uid);
  return account ? userValue(*account) : Value();
}

void AccountService::checkEnabled(const Account& account) const {
  if (account.disabled) throw CallFailure("user-disabled", "The user account has been disabled by an administrator.");
}

// The upsert keeps the single row with slot 1, and signed_in_at is what deleteUser tests for a
// recent sign-in. _uid is set only after the write, so a failed write leaves the previous user
// signed in.
Value AccountService::startSession(const Account& account) {
  checkEnabled(account);
  _db.exec(
      "INSERT INTO session (slot, uid, signed_in_at) VALUES (1, ?, ?) "
      "ON CONFLICT (slot) DO UPDATE SET uid = excluded.uid, signed_in_at = excluded.signed_in_at",
      {account.uid, qint64(nowSeconds())});
  _uid = account.uid;
  return userValue(account);
}

Value AccountService::signInWithEmailAndPassword(const ValueMap& args) {
  const QString email = checkedEmail(args);
  const QString password = checkedPassword(args);
  const auto account = findBy("email", email);
  if (!account) throw CallFailure("user-not-found", "There is no user record corresponding to this identifier.");
  checkEnabled(*account);
  // The throttle is checked only for an existing, enabled account and before the password is
  // verified, so attempts made during a wait neither cost a hash nor lengthen the wait.
  const auto throttle = _failedSignIns.find(account->uid);
  if (throttle != _failedSignIns.end() && nowMicros() < throttle->refusedUntilMicros) {
    // Rounds up to whole seconds: with 1,500,000 µs left, (1,500,000 + 999,999) / 1,000,000 = 2.
    const int64_t waitSeconds = (throttle->refusedUntilMicros - nowMicros() + 999'999) / 1'000'000;
    throw CallFailure("too-many-requests",
                      "Access to this account has been temporarily disabled after too many attempts. Try again later.",
                      ValueMap{{"retryAfterSeconds", waitSeconds}});
  }
  if (!passwordMatches(account->passwordHash, password)) {
    countFailedSignIn(account->uid);
    throw CallFailure("wrong-password", "The password is invalid or the user does not have a password.");
  }
  // A right password clears the count, so the next wrong ones are free again.
  _failedSignIns.remove(account->uid);
  return startSession(*account);
}

void AccountService::countFailedSignIn(const QString& uid) {
  // operator[] inserts a zeroed entry on the first failure.
  FailedSignIns& failed = _failedSignIns[uid];
  if (++failed.count <= kFreeFailures) return;
  // Capped at 30 so the shift stays within int64 before std::min clamps the wait to
  // kLongestWaitMicros.
  const int doublings = std::min(failed.count - kFreeFailures - 1, 30);
  failed.refusedUntilMicros = nowMicros() + std::min(kFirstWaitMicros << doublings, kLongestWaitMicros);
}

Value AccountService::createUserWithEmailAndPassword(const ValueMap& args) {
  const QString email = checkedEmail(args);
  const QString password = checkedPassword(args);
  // The minimum is counted in code points, after checkedPassword has already applied the maximum.
  if (password.toUcs4().size() < kMinPasswordLength)
    throw CallFailure("weak-password", "Password should be at least 6 characters.");
  // The UNIQUE email column would refuse the insert as well; this check gives the specific error.
  if (findBy("email", email))
    throw CallFailure("email-already-in-use", "The email address is already in use by another account.");
  const Account account{randomAlphanumeric(kAccountIdLength), email, hashPassword(password), {}, {}, false};
  // The insert and the session row commit together, so a failure in either leaves neither the
  // account nor the sign-in.
  return _db.transaction([&] {
    _db.exec("INSERT INTO accounts (uid, email, password_hash, created_at) VALUES (?, ?, ?, ?)",
             {account.uid, account.email, account.passwordHash, qint64(nowSeconds())});
    return startSession(account);
  });
}

void AccountService::sendPasswordResetEmail(const ValueMap& args) {
  const QString email = checkedEmail(args);
  if (!findBy("email", email))
    throw CallFailure("user-not-found", "There is no user record corresponding to this identifier.");
  writeResetMail(email);
}

void AccountService::writeResetMail(const QString& email) {
  if (!makeOwnerOnlyFolder(_settings.outboxDir))
    throw CallFailure("internal-error", "The outbox folder " + _settings.outboxDir + " cannot be created.");
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const QString path =
      QDir(_settings.outboxDir).filePath(now.toString("yyyyMMdd-HHmmss") + '-' + randomAlphanumeric(8) + ".eml");
  const QString code = randomAlphanumeric(48);
  // removeResetMails matches the first line byte for byte, so it must stay "To: <email>\r\n".
  const QString message = QStringLiteral(
                              "To: %1\r\nSubject: Reset your password\r\nDate: %2\r\n"
                              "Content-Type: text/plain; charset=utf-8\r\n\r\n"
                              "Someone asked to reset the password of the account %1.\r\n"
                              "Your reset code: %3\r\n\r\n"
                              "If you did not ask for it, you can ignore this message.\r\n")
                              .arg(email, now.toString(Qt::RFC2822Date), code);
  // QSaveFile writes to a temporary file and renames it on commit, so no partly written mail
  // appears under the .eml name; the permissions are set before that rename.
  QSaveFile file(path);
  // The message holds a secret: readable by its owner only.
  if (!file.open(QIODevice::WriteOnly) || file.write(message.toUtf8()) < 0 || !file.setPermissions(kOwnerOnlyFile) ||
      !file.commit())
    throw CallFailure("internal-error", "The password-reset mail cannot be written: " + file.errorString());
  qCInfo(lcAccounts).noquote() << "Password-reset mail written to" << path;
}

QString AccountService::checkedGoogleSubject(const ValueMap& args, IdTokenClaims* claims) {
  // Checked before the credential, so an unconfigured application refuses every credential the
  // same way.
  if (_settings.googleClientId.isEmpty())
    throw CallFailure("operation-not-allowed", "Google sign-in is not configured for this application.");
  const Value& credential = args.value("credential");
  if (!credential.isMap() || credential["providerId"] != Value("google.com"))
    throw CallFailure("invalid-credential", "Only Google credentials are accepted.");
  *claims = checkIdToken(text(credential.toMap(), "idToken"), _settings.googleClientId, nowSeconds());
  return claims->subject;
}

Value AccountService::signInWithCredential(const ValueMap& args) {
  IdTokenClaims claims;
  const QString subject = checkedGoogleSubject(args, &claims);
  // A linked account signs in whatever its email is now; only an unlinked subject goes on to
  // creation.
  if (const auto linked = findBy("google_id", subject)) return startSession(*linked);
  const QString email = claims.email.toLower();
  // Lowered the way checkedEmail stores addresses, so a password account with the same address is
  // found. The details carry the credential, so the caller can sign in another way and link it.
  if (findBy("email", email))
    throw CallFailure("account-exists-with-different-credential",
                      "An account already exists with the same email address but different sign-in credentials.",
                      ValueMap{{"email", email}, {"credential", args.value("credential")}});
  // No password hash, so passwordMatches refuses every password for this account.
  const Account account{randomAlphanumeric(kAccountIdLength), email, {}, subject, claims.name, false};
  return _db.transaction([&] {
    _db.exec("INSERT INTO accounts (uid, email, google_id, display_name, created_at) VALUES (?, ?, ?, ?, ?)",
             {account.uid, account.email, account.googleId, orNull(account.displayName), qint64(nowSeconds())});
    return startSession(account);
  });
}

Value AccountService::linkWithCredential(const ValueMap& args) {
  if (_uid.isEmpty()) throw CallFailure("no-current-user", "No user is signed in.");
  IdTokenClaims claims;
  const QString subject = checkedGoogleSubject(args, &claims);
  auto account = findBy("uid", _uid);
  // _uid may name an account deleted since the sign-in.
  if (!account) throw CallFailure("no-current-user", "No user is signed in.");
  // Linking the same subject again to the same account passes both checks and rewrites the same
  // values.
  if (const auto other = findBy("google_id", subject); other && other->uid != account->uid)
    throw CallFailure("credential-already-in-use",
                      "This credential is already associated with a different user account.",
                      ValueMap{{"email", claims.email.toLower()}, {"credential", args.value("credential")}});
  if (!account->googleId.isEmpty() && account->googleId != subject)
    throw CallFailure("provider-already-linked", "The account is already linked to another Google account.");
  account->googleId = subject;
  // An existing display name is kept; only an empty one takes the token's name.
  if (account->displayName.isEmpty()) account->displayName = claims.name;
  _db.exec("UPDATE accounts SET google_id = ?, display_name = ? WHERE uid = ?",
           {subject, orNull(account->displayName), account->uid});
  // No new session is written, so signed_in_at keeps the earlier sign-in time.
  return userValue(*account);
}

void AccountService::signOut() {
  _db.exec("DELETE FROM session");
  _uid.clear();
}

void AccountService::deleteUser(const std::function<void(const QString& uid)>& removeOwnData) {
  if (_uid.isEmpty()) throw CallFailure("no-current-user", "No user is signed in.");
  QSqlQuery& q = _db.exec("SELECT signed_in_at FROM session WHERE uid = ?", {_uid});
  // A missing session row counts as a sign-in at 0, which is never recent. With recentLoginSeconds
  // at 300, a sign-in 200 s ago passes and one 301 s ago is refused.
  const int64_t signedInAt = q.next() ? q.value(0).toLongLong() : 0;
  if (nowSeconds() - signedInAt > _settings.recentLoginSeconds)
    throw CallFailure("requires-recent-login",
                      "This operation is sensitive and requires recent authentication. Log in again before retrying.");
  // Read before the deletion, because its email is needed afterwards to remove the reset mails.
  const std::optional<Account> account = findBy("uid", _uid);
  // If removeOwnData or either delete throws, the transaction removes nothing and the user stays
  // signed in, since _uid is cleared only afterwards.
  _db.transaction([&] {
    removeOwnData(_uid);
    _db.exec("DELETE FROM session");
    _db.exec("DELETE FROM accounts WHERE uid = ?", {_uid});
  });
  _failedSignIns.remove(_uid);
  _uid.clear();
  // Runs only after the commit; removeResetMails logs a failed removal instead of throwing.
  if (account && !account->email.isEmpty()) removeResetMails(account->email);
}

// The outbox is ours alone; a mail is addressed on its first line.
void AccountService::removeResetMails(const QString& email) {
  const QByteArray recipient = "To: " + email.toUtf8() + "\r\n";
  const QDir outbox(_settings.outboxDir);
  for (const QString& name : outbox.entryList({QStringLiteral("*.eml")}, QDir::Files)) {
    QFile mail(outbox.filePath(name));
    // Files that cannot be opened, or that are addressed to someone else, are skipped.
    if (!mail.open(QIODevice::ReadOnly) || mail.read(recipient.size()) != recipient) continue;
    mail.close();
    if (!mail.remove())
      qCWarning(lcAccounts).noquote() << "Cannot remove the reset mail" << mail.fileName() << ":" << mail.errorString();
  }
}

}  // namespace corvane::cloud
