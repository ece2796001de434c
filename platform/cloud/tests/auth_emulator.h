// The Firebase Authentication emulator (firebase-tools, installed by scripts/test) on free loopback ports,
// for one test program: started once, reset between tests, stopped by its process id. Offline: a "demo-"
// project needs no login, and nothing is fetched.
#pragma once

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>

namespace cloud_test {

class AuthEmulator {
 public:
  // Starts the emulator and waits until it answers (at most two minutes); qFatal with its output otherwise.
  AuthEmulator();
  // Asks it to stop; kills it (and what it started) after ten seconds.
  ~AuthEmulator();

  const QString& projectId() const { return _projectId; }
  // The deployment settings that point the cloud backend at the emulator.
  QByteArray deploymentSettings() const;

  // Administration, as the project's owner.
  void reset();  // no accounts, e-mail enumeration protection off
  void setEmailEnumerationProtection(bool on);
  void disable(const QString& uid);
  void remove(const QString& uid);
  void revokeIdTokens(const QString& uid);  // every ID token issued before this second is refused
  // The account an ID token names, or empty when the emulator refuses the token.
  QString uidOf(const QString& idToken);
  // The addresses password-reset mails went to.
  QStringList resetMailAddresses();

 private:
  // As the owner, unless a status is asked for: then as a client, and a refusal is no failure.
  QJsonObject call(const QByteArray& verb, const QString& path, const QJsonObject& body = {}, int* status = nullptr);

  QTemporaryDir _home;
  QString _projectId;
  int _port = 0;
  QProcess _process;
  QNetworkAccessManager _network;
};

}  // namespace cloud_test
