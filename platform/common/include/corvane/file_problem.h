// A file of the user's that a platform service cannot use and has left as it is: the database it cannot
// read, the preferences file it cannot write. The service reports it where it finds it, whichever screen
// made the call, so that the application can tell the user.
#pragma once

#include <QString>

#include <functional>

namespace corvane {

struct FileProblem {
  enum class Kind { Damaged, NotWritable };
  Kind kind;
  QString path;
  QString reason;  // the service's own words, for the log
};

using FileProblemListener = std::function<void(const FileProblem&)>;

// The process's one listener (none: reports go nowhere). It is called on the thread that found the
// problem, which may be a service's worker thread.
void setFileProblemListener(FileProblemListener listener);
void reportFileProblem(const FileProblem& problem);

}  // namespace corvane
