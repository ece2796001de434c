// A failure reported by a platform service: a code callers switch on and a readable message.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace corvane {

class PlatformException : public std::exception {
 public:
  PlatformException(QString code, QString message)
      : code_(std::move(code)), message_(std::move(message)), what_(("[" + code_ + "] " + message_).toUtf8()) {}
  const QString& code() const { return code_; }
  const QString& message() const { return message_; }
  const char* what() const noexcept override { return what_.constData(); }
  // The file the service found damaged and left as it is, when that is why it failed.
  const QString& damagedFile() const { return damagedFile_; }
  void setDamagedFile(QString path) { damagedFile_ = std::move(path); }

 private:
  QString code_, message_;
  QByteArray what_;
  QString damagedFile_;
};

}  // namespace corvane
