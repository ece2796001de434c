// Tells the user on screen of a file of theirs that Vorbel cannot use: the database it cannot read, the
// preferences file it cannot write. The platform services report each such failure where they find it;
// the first report of a file in a run opens a dialog saying, in plain words, what is wrong, which file it
// is and that it was kept as it is. Reports that come before the interface is shown wait for it.
#pragma once

#include <corvane/file_problem.h>

#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

class StorageAlert : public QObject {
  Q_OBJECT

 public:
  static StorageAlert& instance();

  // Starts listening to the platform's reports (once; later calls do nothing).
  void install();
  // The interface is shown: the reports held so far are told, and each later one at once.
  void start();

  // What the user is told of the problem: a title and the text.
  static QString title(const corvane::FileProblem& problem);
  static QString text(const corvane::FileProblem& problem);

 private:
  StorageAlert() = default;
  void take(const corvane::FileProblem& problem);
  void tell(const corvane::FileProblem& problem);

  bool _started = false;
  QVector<corvane::FileProblem> _held;
  QSet<QString> _told;  // kind and path of each problem told in this run
};
