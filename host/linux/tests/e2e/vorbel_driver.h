// Driving the real `vorbel` program in its window as a user does, for the end-to-end tests: xdotool moves
// the pointer, clicks and types, the window's picture is read through Xlib, and the window is closed with
// the window manager's close request. Each run has a home folder of its own.
#pragma once

#include "x_display.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <algorithm>

namespace e2e {

// The sign-in screen in the 1280 x 720 window: a 480-pixel column in the middle; its form shows below
// "Other login options", each field under its name.
namespace sign_in_form {
constexpr QPoint otherLoginOptions{640, 367};
constexpr QPoint emailField{640, 435};
constexpr QPoint modeSwitch{640, 608};
}  // namespace sign_in_form

// The program is slow under the sanitizers: every wait is long but bounded.
constexpr int kStartTimeout = 120000;
constexpr int kLineTimeout = 30000;
constexpr int kStillTimeout = 15000;

bool xdotool(const QStringList& arguments) { return QProcess::execute(QStringLiteral(XDOTOOL), arguments) == 0; }

// One run of the program on a home folder, with its log (standard error and output together).
class Vorbel {
 public:
  explicit Vorbel(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("CORVANE_TEST_DPI"), QStringLiteral("96"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setWorkingDirectory(home);
    process_.start(QStringLiteral(VORBEL_PROGRAM), QStringList{});
    process_.waitForStarted(kStartTimeout);
  }
  ~Vorbel() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();  // a failed scenario leaves no program behind
    process_.waitForFinished();
  }

  // Waits for the program's visible window titled "vorbel"; false when it does not come.
  bool waitForWindow() {
    const QStringList search{QStringLiteral("search"),  QStringLiteral("--onlyvisible"),       QStringLiteral("--all"),
                             QStringLiteral("--pid"),   QString::number(process_.processId()), QStringLiteral("--name"),
                             QStringLiteral("^vorbel$")};
    for (QDeadlineTimer deadline(kStartTimeout); !deadline.hasExpired(); QThread::msleep(200)) {
      if (process_.state() != QProcess::Running) return false;
      QProcess xdotool;
      xdotool.start(QStringLiteral(XDOTOOL), search);
      xdotool.waitForFinished();
      const QList<QByteArray> ids = xdotool.readAllStandardOutput().split('\n');
      if (xdotool.exitCode() == 0 && !ids.isEmpty() && !ids.first().isEmpty()) {
        window_ = ids.first().toULong();
        return true;
      }
    }
    return false;
  }

  // Waits until the log shows `text`: after the previous line waited for in order, or anywhere in it.
  bool waitForLine(const QString& text, bool afterPrevious = true) {
    for (QDeadlineTimer deadline(kLineTimeout);; process_.waitForReadyRead(100)) {
      log_ += QString::fromUtf8(process_.readAll());
      const qsizetype found = log_.indexOf(text, afterPrevious ? cursor_ : 0);
      if (found >= 0) {
        if (afterPrevious) cursor_ = found + text.size();
        return true;
      }
      if (deadline.hasExpired() || process_.state() != QProcess::Running) return false;
    }
  }

  QImage picture() const { return x_display::windowImage(window_); }

  // Waits until the window's picture differs from `before` (the program has answered an input).
  bool waitUntilChanged(const QImage& before) const {
    for (QDeadlineTimer deadline(kStillTimeout); !deadline.hasExpired(); QThread::msleep(50)) {
      const QImage current = picture();
      if (!current.isNull() && current != before) return true;
    }
    return false;
  }

  // Waits until the window's picture has not changed for a while (transitions and loading done). A focused
  // text field's blinking cursor never stops, so a change no wider than a cursor does not count.
  bool waitUntilStill() const {
    QImage previous = picture();
    int unchanged = 0;
    for (QDeadlineTimer deadline(kStillTimeout); !deadline.hasExpired() && unchanged < 3;) {
      QThread::msleep(120);
      QImage current = picture();
      unchanged = !current.isNull() && differsAtMostByACursor(previous, current) ? unchanged + 1 : 0;
      previous = std::move(current);
    }
    return unchanged >= 3;
  }

  // Whether the pictures are the same but for a text cursor: the pixels that differ fit in a thin upright
  // strip (a cursor is 1 to 3 pixels wide and a line of text high).
  static bool differsAtMostByACursor(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) return false;
    constexpr int kCursorWidth = 4;
    constexpr int kCursorHeight = 64;
    int left = a.width(), right = -1, top = a.height(), bottom = -1;
    for (int y = 0; y < a.height(); ++y) {
      const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
      const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
      if (std::equal(lineA, lineA + a.width(), lineB)) continue;
      for (int x = 0; x < a.width(); ++x) {
        if (lineA[x] == lineB[x]) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
      top = std::min(top, y);
      bottom = y;
      if (right - left >= kCursorWidth || bottom - top >= kCursorHeight) return false;
    }
    return true;
  }

  void click(QPoint point) const {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window_),
             QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")});
  }
  // Types into the control with the keyboard focus, and presses Return.
  static void typeAndReturn(const QString& text) {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  }

  // Clicks where the window answers with a change of its picture, and waits for that change to end.
  bool clickAndSettle(QPoint point) const {
    const QImage before = picture();
    click(point);
    return waitUntilChanged(before) && waitUntilStill();
  }

  bool saveScreenshot(const QString& file) const { return picture().save(file); }

  // Asks the window to close as a window manager does, and gives the exit code (-1 when the program does not
  // end by itself in time, or crashes).
  int close() {
    if (!x_display::requestClose(window_) || !process_.waitForFinished(kStartTimeout)) return -1;
    log_ += QString::fromUtf8(process_.readAll());
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  }

  // Waits for the program to end by itself, and gives its exit code (-1 when it does not end in time, or
  // crashes).
  int waitForExit() {
    if (!process_.waitForFinished(kStartTimeout)) return -1;
    log_ += QString::fromUtf8(process_.readAll());
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  }

  QString log() {
    log_ += QString::fromUtf8(process_.readAll());
    return log_;
  }

 private:
  QProcess process_;
  unsigned long window_ = 0;
  QString log_;
  qsizetype cursor_ = 0;
};

}  // namespace e2e

// Ends the test function when a step helper has failed.
#define STEP(call)                          \
  do {                                      \
    call;                                   \
    if (QTest::currentTestFailed()) return; \
  } while (false)
