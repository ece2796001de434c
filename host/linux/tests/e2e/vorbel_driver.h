// Driving the real `vorbel` program in its window as a user does, for the end-to-end tests: xdotool moves
// the pointer, clicks and types, the window's picture is read through Xlib, and the window is closed with
// the window manager's close request. Each run has a home folder of its own; what the program leaves in it
// (its preferences file, its embedded store) is read once it has ended.
//
// The window is 1280 x 720 at (10, 10) (CORVANE_TEST_DPI=96 keeps it at that size whatever the screen), so
// the controls are at fixed places in it.
//
// The steps (start, expectLine, clickAndSettle, signUp, ...) fail the current test function with the log
// when they do not happen; call them inside STEP(...) to end the test function there.
#pragma once

#include <corvane/value.h>

#include <QImage>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QTest>

#include <memory>
#include <optional>

namespace corvane::cloud {
class Database;
class DocumentService;
}  // namespace corvane::cloud

namespace e2e {

// The sign-in screen in the 1280 x 720 window: a 480-pixel column in the middle; its form shows below
// "Other login options", each field under its name.
namespace sign_in_form {
constexpr QPoint otherLoginOptions{640, 367};
constexpr QPoint emailField{640, 435};
constexpr QPoint modeSwitch{640, 608};
}  // namespace sign_in_form

// The home screen's "New Workout" and the shell's bottom bar of five equal cells.
namespace home_screen {
constexpr QPoint newWorkout{640, 283};
constexpr QPoint homeTab{128, 690};
constexpr QPoint workoutTab{384, 690};
constexpr QPoint statsTab{896, 690};
constexpr QPoint toolsTab{640, 690};
constexpr QPoint accountTab{1152, 690};
}  // namespace home_screen

// The workout screen: a place in its body, for the mouse wheel; the floating save button. Scrolled to its
// top (all cards collapsed), the add buttons; scrolled to its end, the body weight field.
namespace workout_screen {
constexpr QPoint body{640, 400};
constexpr QPoint saveButton{1180, 600};
constexpr QPoint addExercise{330, 600};
constexpr QPoint addCardio{960, 600};
constexpr QPoint bodyWeightAtEnd{640, 300};
}  // namespace workout_screen

// The program is slow under the sanitizers: every wait is long but bounded.
constexpr int kStartTimeout = 120000;
constexpr int kLineTimeout = 30000;
constexpr int kStillTimeout = 15000;

constexpr auto kPassword = "secret1";
inline QString signedOut() { return QStringLiteral("Utilisateur déconnecté"); }
inline QString signedIn(const QString& email) { return QStringLiteral("Utilisateur connecté: ") + email; }

// xdotool with these arguments; false when it fails.
bool xdotool(const QStringList& arguments);
// Presses a key (an X keysym name: "Return", "Down", "Tab", "ctrl+a") `times` times.
void pressKey(const QString& key, int times = 1);
// Types into the control with the keyboard focus.
void type(const QString& text);

// One run of the program on a home folder, with its log (standard error and output together).
class Vorbel {
 public:
  explicit Vorbel(const QString& home);
  ~Vorbel();  // a failed scenario leaves no program behind
  Vorbel(const Vorbel&) = delete;
  Vorbel& operator=(const Vorbel&) = delete;

  // ---- steps ----
  // Waits for the window and the log's `firstLine` (the first sign-in state), then for the window to settle.
  void start(const QString& firstLine);
  // Waits for the log's line: after the previous line waited for in order, or anywhere in the log.
  void expectLine(const QString& text, bool afterPrevious = true);
  // Clicks where the window answers with a change of its picture, and waits for that change to end.
  void clickAndSettle(QPoint point);
  // Clicks and waits for the window's answer and a short pause: for a screen whose picture never settles
  // (a running clock, a focused field's cursor).
  void clickAndAnswer(QPoint point);
  // Closes the window and expects the exit code 0.
  void closeWithZero();
  // Signs in through the sign-in form from the keyboard (Return moves from the address to the password,
  // and submits); a new account switches the form to sign-up first.
  void signIn(const QString& email, bool newAccount);
  void signUp(const QString& email) { signIn(email, true); }
  // On the workout screen: scrolls its body to the end and replaces the body weight with `text`.
  void enterBodyWeight(const QString& text);

  // ---- primitives ----
  // Waits for the program's visible window titled "vorbel"; false when it does not come.
  bool waitForWindow(int timeoutMs);
  bool waitForLine(const QString& text, bool afterPrevious = true);
  // The next wait in order looks only at what the log shows after now: a line that several steps print
  // then stands for the step that follows.
  void skipLog();
  QImage picture() const;
  // Waits until the window's picture differs from `before` (the program has answered an input).
  bool waitUntilChanged(const QImage& before) const;
  // Waits until the window's picture has not changed for a while (transitions and loading done). A focused
  // text field's blinking cursor never stops, so a change no wider than a cursor does not count.
  bool waitUntilStill() const;
  // Whether the pictures are the same but for a text cursor.
  static bool differsAtMostByACursor(const QImage& a, const QImage& b);
  void click(QPoint point) const;
  // Turns the mouse wheel over `point`: positive steps scroll down.
  void scroll(QPoint point, int steps) const;
  // Asks the window to close as a window manager does, and gives the exit code (-1 when the program does not
  // end by itself in time, or crashes).
  int close();
  // Waits for the program to end by itself, and gives its exit code (-1 as for close()).
  int waitForExit();
  QString log();

 private:
  QString processReport();  // where a program that shows no window, or does not end, stands
  int exitCode();
  void fail(const QString& what);

  QTemporaryFile _logFile;
  QProcess _process;
  unsigned long _window = 0;
  qsizetype _cursor = 0;
};

// The screenshots of a scenario: screens/<scenario>-<step>-<name>.png, the steps numbered in order.
class Screens {
 public:
  explicit Screens(QString scenario) : _scenario(std::move(scenario)) {}
  void shoot(const Vorbel& vorbel, const QString& name);

 private:
  QString _scenario;
  int _step = 0;
};

// The checks every program starts with: an X server, and the screenshots' folder.
void checkTheDisplay();

// The program's preferences file in a home folder (empty when missing).
QJsonObject preferences(const QString& home);
// Writes these keys into the preferences file while the program is closed (a setting chosen beforehand).
void setPreferences(const QString& home, const QJsonObject& values);
// The workout engine's draft in the preferences, kept there as JSON text.
QJsonObject localDraft(const QJsonObject& preferences);

// The program's embedded store, opened through the store's own code on the database file of a home
// folder while the program is closed, for the one account there.
class ProgramStore {
 public:
  explicit ProgramStore(const QString& home);
  ~ProgramStore();
  // Empty when the store is usable.
  QString failure() const { return _failure; }
  const QString& uid() const { return _uid; }
  // The account's saved workouts: set as the workout screen sets one, read back, listed by identifier.
  void setWorkout(const QString& id, const corvane::ValueMap& document);
  std::optional<corvane::ValueMap> workout(const QString& id);
  QStringList workoutIds();
  // The account's cloud draft of the workout in progress, replaced as the engine replaces it.
  void setDraft(const corvane::ValueMap& draft);

 private:
  QString _failure;
  QString _uid;
  std::unique_ptr<corvane::cloud::Database> _database;
  std::unique_ptr<corvane::cloud::DocumentService> _documents;
};

}  // namespace e2e

// Ends the test function when a step has failed.
#define STEP(call)                          \
  do {                                      \
    call;                                   \
    if (QTest::currentTestFailed()) return; \
  } while (false)
