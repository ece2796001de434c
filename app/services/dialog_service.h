// Dialogs and short messages that state classes await, shown by the root of the interface.
//
// A state class asks:   bool ok = co_await DialogService::instance().confirm(title, text, cancel, confirm);
// The root (QML) listens to confirmRequested, shows a two-button dialog (the cancelling button first; none
// when its text is empty) and calls answer(id, accepted); dismissing the dialog any other way answers false. Short
// messages at the bottom of the screen go through showMessage. Tests install an answerer instead of a root.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

#include <qcorotask.h>

class QQmlEngine;
class QJSEngine;

class DialogService : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  struct Request {
    QString title;
    QString content;
    QString cancelText;
    QString confirmText;
    bool destructive = false;  // the confirming button is drawn in the error colour
    bool dismissible = true;   // a press outside the dialog or Escape closes it (answering false)
  };
  using Answerer = std::function<bool(const Request&)>;

  static DialogService& instance();
  static DialogService* create(QQmlEngine*, QJSEngine*);

  // True when the confirming button was chosen; false when cancelled or dismissed.
  QCoro::Task<bool> confirm(QString title, QString content, QString cancelText, QString confirmText,
                            bool destructive = false, bool dismissible = true);
  // A dialog with one button (closeText) that tells the user something; done when it is closed.
  QCoro::Task<> inform(QString title, QString content, QString closeText);
  // A short message, shown for the given time.
  void showMessage(const QString& text, int durationMs = 4000);

  // The root's answer to a confirmRequested.
  Q_INVOKABLE void answer(int id, bool accepted);

  // Tests: answer every request at once with this function (null: back to the root).
  void setAnswerer(Answerer answerer);
  const QString& lastMessage() const { return _lastMessage; }

 signals:
  void confirmRequested(int id, const QString& title, const QString& content, const QString& cancelText,
                        const QString& confirmText, bool destructive, bool dismissible);
  void messageRequested(const QString& text, int durationMs);

 public:
  struct Pending;  // one request waiting for its answer

 private:
  DialogService() = default;
  std::map<int, std::shared_ptr<Pending>> _pending;
  int _nextId = 1;
  Answerer _answerer;
  QString _lastMessage;
};
