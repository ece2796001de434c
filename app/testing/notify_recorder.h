// Which of an object's properties signal a change, heard from their notify signals.
#pragma once

#include <QObject>
#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <vector>

class NotifyRecorder {
 public:
  explicit NotifyRecorder(QObject* watched);
  // A property's name once per emission of its notify signal, the properties in declaration order.
  QStringList heard() const;

 private:
  struct Watch {
    QString property;
    std::unique_ptr<QSignalSpy> spy;
  };
  std::vector<Watch> _watches;
};
