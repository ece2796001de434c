// A failure reported by a platform service: a code callers switch on and a readable message.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace corvane {

class PlatformException : public std::exception {
 public:
  PlatformException(QString code, QString message)
      : _code(std::move(code)), _message(std::move(message)), _what(("[" + _code + "] " + _message).toUtf8()) {}
  const QString& code() const { return _code; }
  const QString& message() const { return _message; }
  const char* what() const noexcept override { return _what.constData(); }
  // The file the service found damaged and left as it is, when that is why it failed.
  const QString& damagedFile() const { return _damagedFile; }
  void setDamagedFile(QString path) { _damagedFile = std::move(path); }

 private:
  QString _code, _message;
  QByteArray _what;
  QString _damagedFile;
};

}  // namespace corvane
