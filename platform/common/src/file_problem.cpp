/*
 * Keeps one process-wide file-problem listener behind a mutex; a report calls a copy taken under
 * the lock, so the call itself runs unlocked.
 */
#include <corvane/file_problem.h>

#include <mutex>

namespace corvane {

namespace {

std::mutex gMutex;
FileProblemListener gListener;

}  // namespace

void setFileProblemListener(FileProblemListener listener) {
  std::lock_guard lock(gMutex);
  gListener = std::move(listener);
}

void reportFileProblem(const FileProblem& problem) {
  FileProblemListener listener;
  {
    std::lock_guard lock(gMutex);
    listener = gListener;
  }
  if (listener) listener(problem);
}

}  // namespace corvane
