/*
 * Drives the real program from outside, the way a user would. Each Vorbel starts the program with
 * its home, data, config and cache folders inside one test folder and its merged output written to
 * a temporary log file; waitForWindow then finds its window with xdotool, and every later picture,
 * click, key and scroll goes to that window. Progress is judged in two ways: by comparing window
 * pictures (a change, then stillness) and by finding lines in the log. Screens numbers and saves
 * the pictures, the preference functions read and write the program's JSON preferences, and
 * ProgramStore opens the program's SQLite store to read and write workout documents under its
 * single account.
 */
#include "vorbel_driver.h"

#include "build_tree.h"
#include "x_display.h"

#include <embedded/database.h>
#include <embedded/document_service.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>

namespace e2e {

// Success means only exit code 0; QProcess::execute also gives a negative code when xdotool cannot
// be started or crashes.
bool xdotool(const QStringList& arguments) { return QProcess::execute(QStringLiteral(XDOTOOL), arguments) == 0; }

// For example, pressKey("Down", 4) sends four Down presses 60 ms apart; the result of xdotool is
// not checked.
void pressKey(const QString& key, int times) {
  xdotool({QStringLiteral("key"), QStringLiteral("--repeat"), QString::number(times), QStringLiteral("--delay"),
           QStringLiteral("60"), key});
}

void type(const QString& text) {
  xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

// ---- Vorbel ----

Vorbel::Vorbel(const QString& home) {
  // Every folder the program uses lies under the given home, so runs with different homes share no
  // preferences, store or settings.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("HOME"), home);
  environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
  environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
  environment.insert(QStringLiteral("CORVANE_TEST_DPI"), QStringLiteral("96"));
  // A platform chosen for the test process itself does not carry over to the program.
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  _process.setProcessEnvironment(environment);
  // The output goes to a file: it is all there whenever the driver looks, even while it waits on something
  // else, and the program never blocks on a full pipe.
  _logFile.open();
  // stdout and stderr share the one log file, so log() and waitForLine see both streams in one
  // order.
  _process.setProcessChannelMode(QProcess::MergedChannels);
  _process.setStandardOutputFile(_logFile.fileName());
  _process.setWorkingDirectory(home);
  // The result of waitForStarted is not checked here; a program that did not start shows up later,
  // when waitForWindow finds it not running.
  _process.start(corvane::testing::inBuildFolder(VORBEL_PROGRAM), QStringList{});
  _process.waitForStarted(kStartTimeout);
}

Vorbel::~Vorbel() {
  // Only a program that is still running is killed, so a destructor after closeWithZero does
  // nothing.
  if (_process.state() == QProcess::NotRunning) return;
  _process.kill();
  _process.waitForFinished();
}

// QTest::qFail only records the failure: callers return right after it. The file and line it
// reports are those of this function, not of the test.
void Vorbel::fail(const QString& what) {
  QTest::qFail(qPrintable(what + QStringLiteral("; the log:\n") + log()), __FILE__, __LINE__);
}

// Where the program stands, for a start that shows no window or a close that does not end it: how it ended,
// or its process's state as the kernel has it and what each of its threads is doing, through gdb.
QString Vorbel::processReport() {
  // A program that has already ended is reported by how it ended, and no process is inspected.
  if (_process.state() == QProcess::NotRunning) {
    return _process.exitStatus() == QProcess::CrashExit
               ? QStringLiteral("the program has crashed")
               : QStringLiteral("the program has ended with %1").arg(_process.exitCode());
  }
  const QString pid = QString::number(_process.processId());
  QString report = QStringLiteral("process %1").arg(pid);
  // The kernel's status file gives a line such as "State: S (sleeping)", which simplified()
  // reduces to single spaces.
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("State:")) report += QStringLiteral(", ") + QString::fromLatin1(line.simplified());
    }
  }
  QProcess gdb;
  gdb.setProcessChannelMode(QProcess::MergedChannels);
  // gdb attaches to the process, prints up to 25 frames of every thread and detaches; the answer
  // is awaited for at most 60 s.
  gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), pid, QStringLiteral("-batch"), QStringLiteral("-ex"),
                                    QStringLiteral("thread apply all bt 25")});
  if (!gdb.waitForStarted()) return report + QStringLiteral("\n(gdb cannot be started)");
  if (!gdb.waitForFinished(60'000)) return report + QStringLiteral("\n(gdb did not answer)");
  return report + u'\n' + QString::fromLocal8Bit(gdb.readAll());
}

// The order matters: picture() and click() need the window id set by waitForWindow, and the first
// expected line is looked for only once the window exists.
void Vorbel::start(const QString& firstLine) {
  if (!waitForWindow(kStartTimeout)) return fail(QStringLiteral("no window; %1").arg(processReport()));
  STEP(expectLine(firstLine));
  if (!waitUntilStill()) fail(QStringLiteral("the window never settled after the start"));
}

// With afterPrevious the search starts at _cursor and moves it past the match, so a repeated line
// such as "Draft saved to Firestore." must appear again each time; without it the whole log is
// searched and the cursor stays where it is.
void Vorbel::expectLine(const QString& text, bool afterPrevious) {
  if (!waitForLine(text, afterPrevious)) fail(QStringLiteral("no line \"%1\"").arg(text));
}

// Needs a change and then stillness. Screens whose picture never settles, such as running timers,
// use clickAndAnswer instead.
void Vorbel::clickAndSettle(QPoint point) {
  const QImage before = picture();
  click(point);
  if (!waitUntilChanged(before) || !waitUntilStill())
    fail(QStringLiteral("no answer to a click at %1, %2").arg(point.x()).arg(point.y()));
}

void Vorbel::clickAndAnswer(QPoint point) {
  const QImage before = picture();
  click(point);
  if (!waitUntilChanged(before))
    return fail(QStringLiteral("no answer to a click at %1, %2").arg(point.x()).arg(point.y()));
  QThread::msleep(500);  // the rest of the answer's transition
}

// waitForExit gives -1 both for a timeout and for a crash; the process state tells the two apart
// in the report.
void Vorbel::closeWithZero() {
  if (!x_display::requestClose(_window)) return fail(QStringLiteral("the close request could not be sent"));
  const int code = waitForExit();
  if (code == 0) return;
  // A program still running after the close request tells where it stands, as a start without window does.
  if (_process.state() != QProcess::NotRunning)
    return fail(QStringLiteral("still running %1 s after the close request; %2")
                    .arg(kStartTimeout / 1000)
                    .arg(processReport()));
  fail(QStringLiteral("closed with %1").arg(code));
}

// For a new account the mode switch is clicked after the other-options button. Each opening click
// is tried up to three times, until the picture changes.
void Vorbel::signIn(const QString& email, bool newAccount) {
  QList<QPoint> opening{sign_in_form::otherLoginOptions};
  if (newAccount) opening << sign_in_form::modeSwitch;
  // The first click after the start is sometimes lost: each is tried until the form answers.
  for (const QPoint point : opening) {
    bool answered = false;
    for (int attempt = 0; attempt < 3 && !answered; ++attempt) {
      const QImage before = picture();
      click(point);
      answered = waitUntilChanged(before);
    }
    if (!answered)
      return fail(QStringLiteral("the sign-in form did not answer at %1, %2").arg(point.x()).arg(point.y()));
    waitUntilStill();  // the form's opening and its change of mode
  }
  STEP(clickAndAnswer(sign_in_form::emailField));
  // Return after the email moves on to the password, and Return after the password submits the
  // form; the sign-in is confirmed by the program's signed-in line.
  type(email);
  pressKey(QStringLiteral("Return"));
  type(QString::fromLatin1(kPassword));
  pressKey(QStringLiteral("Return"));
  STEP(expectLine(signedIn(email)));
  if (!waitUntilStill()) fail(QStringLiteral("the window never settled after the sign-in"));
}

// Positive steps scroll down (wheel button 5), and ctrl+a selects the field's old text so that the
// typed text replaces it.
void Vorbel::enterBodyWeight(const QString& text) {
  // Far more wheel steps than the body needs: it stops at its end, also when a slow run drops some.
  scroll(workout_screen::body, 40);
  QThread::msleep(1500);  // the flick's end
  STEP(clickAndAnswer(workout_screen::bodyWeightAtEnd));
  pressKey(QStringLiteral("ctrl+a"));
  type(text);
}

bool Vorbel::waitForWindow(int timeoutMs) {
  // Only visible windows of this process whose name is exactly "vorbel" match; the first id
  // printed is taken.
  const QStringList search{QStringLiteral("search"),  QStringLiteral("--onlyvisible"),       QStringLiteral("--all"),
                           QStringLiteral("--pid"),   QString::number(_process.processId()), QStringLiteral("--name"),
                           QStringLiteral("^vorbel$")};
  // Waiting on the program between looks lets its end be seen (a program that cannot start ends at once).
  for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); _process.waitForFinished(200)) {
    if (_process.state() != QProcess::Running) return false;
    QProcess xdotool;
    xdotool.start(QStringLiteral(XDOTOOL), search);
    xdotool.waitForFinished();
    const QList<QByteArray> ids = xdotool.readAllStandardOutput().split('\n');
    // Output with no ids splits into one empty element, hence the test on the first element as
    // well.
    if (xdotool.exitCode() == 0 && !ids.isEmpty() && !ids.first().isEmpty()) {
      _window = ids.first().toULong();
      return true;
    }
  }
  return false;
}

bool Vorbel::waitForLine(const QString& text, bool afterPrevious) {
  // The log is searched before the deadline and the process state are checked, so a line the
  // program wrote just before it ended is still found.
  for (QDeadlineTimer deadline(kLineTimeout);; _process.waitForFinished(100)) {
    const qsizetype found = log().indexOf(text, afterPrevious ? _cursor : 0);
    if (found >= 0) {
      if (afterPrevious) _cursor = found + text.size();
      return true;
    }
    if (deadline.hasExpired() || _process.state() != QProcess::Running) return false;
  }
}

// After this, a line is found with afterPrevious only if it is written later.
void Vorbel::skipLog() { _cursor = log().size(); }

QImage Vorbel::picture() const { return x_display::windowImage(_window); }

bool Vorbel::waitUntilChanged(const QImage& before) const {
  // A null picture, when the window cannot be read, never counts as a change.
  for (QDeadlineTimer deadline(kStillTimeout); !deadline.hasExpired(); QThread::msleep(50)) {
    const QImage current = picture();
    if (!current.isNull() && current != before) return true;
  }
  return false;
}

// Still means three comparisons in a row, 120 ms apart (about 360 ms), that differ at most by a
// cursor-sized strip, so a blinking text cursor does not keep the window from settling; any larger
// change starts the count again.
bool Vorbel::waitUntilStill() const {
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

// The pixels that differ fit in a thin upright strip: a cursor is 1 to 3 pixels wide and a line of text high.
bool Vorbel::differsAtMostByACursor(const QImage& a, const QImage& b) {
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

// Coordinates are relative to the program's window; button 1 is the left button.
void Vorbel::click(QPoint point) const {
  xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(_window),
           QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// X sends wheel steps as buttons 4 (up) and 5 (down); |steps| clicks are sent 40 ms apart.
void Vorbel::scroll(QPoint point, int steps) const {
  xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(_window),
           QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
           QString::number(std::abs(steps)), QStringLiteral("--delay"), QStringLiteral("40"),
           steps > 0 ? QStringLiteral("5") : QStringLiteral("4")});
}

// -1 means the close request could not be sent, or waitForExit gave -1; otherwise the exit code.
int Vorbel::close() {
  if (!x_display::requestClose(_window)) return -1;
  return waitForExit();
}

int Vorbel::waitForExit() {
  // Waits up to kStartTimeout; a crash gives -1 whatever its exit code.
  if (!_process.waitForFinished(kStartTimeout)) return -1;
  return _process.exitStatus() == QProcess::NormalExit ? _process.exitCode() : -1;
}

// The whole file is read again on each call; _cursor is an offset into this text.
QString Vorbel::log() {
  QFile file(_logFile.fileName());
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// ---- screenshots, preferences ----

void Screens::shoot(const Vorbel& vorbel, const QString& name) {
  // For example, scenario "tools", step 3 and name "rest-timer" give
  // screens/tools-03-rest-timer.png, relative to the working folder where checkTheDisplay made
  // screens.
  const QString file =
      QStringLiteral("screens/%1-%2-%3.png").arg(_scenario).arg(++_step, 2, 10, QLatin1Char('0')).arg(name);
  QVERIFY2(vorbel.picture().save(file), qPrintable(file));
}

void checkTheDisplay() {
  QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "runs on an X server (the test command starts one)");
  QVERIFY(QDir().mkpath(QStringLiteral("screens")));
}

namespace {
QString preferencesFile(const QString& home) { return home + QStringLiteral("/.local/share/vorbel/preferences.json"); }

// A missing or unreadable file, or text that is not a JSON object, gives an empty object.
QJsonObject sharedPreferences(const QString& home) {
  QFile file(preferencesFile(home));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}
}  // namespace

// The values as the program reads them: the shared file, and the texts kept in files of their own
// (preferences.d/<key>.txt), which win over a copy left in the shared file.
QJsonObject preferences(const QString& home) {
  // For example, preferences.d/draft_seance.txt sets the key draft_seance to the file's text as a
  // string.
  QJsonObject values = sharedPreferences(home);
  const QDir own(QFileInfo(preferencesFile(home)).dir().filePath(QStringLiteral("preferences.d")));
  for (const QFileInfo& text : own.entryInfoList({QStringLiteral("*.txt")}, QDir::Files)) {
    QFile bytes(text.filePath());
    if (bytes.open(QIODevice::ReadOnly)) values.insert(text.completeBaseName(), QString::fromUtf8(bytes.readAll()));
  }
  return values;
}

// New values are merged into the shared file only; a key that also has its own preferences.d text
// is still read from that text by preferences().
void setPreferences(const QString& home, const QJsonObject& values) {
  QJsonObject stored = sharedPreferences(home);
  for (auto it = values.begin(); it != values.end(); ++it) stored.insert(it.key(), it.value());
  QVERIFY(QDir().mkpath(QFileInfo(preferencesFile(home)).path()));
  QFile file(preferencesFile(home));
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QVERIFY(file.write(QJsonDocument(stored).toJson()) > 0);
}

// The draft is kept as JSON text under draft_seance; a missing key gives an empty object.
QJsonObject localDraft(const QJsonObject& preferences) {
  return QJsonDocument::fromJson(preferences.value("draft_seance").toString().toUtf8()).object();
}

// ---- the store ----

ProgramStore::ProgramStore(const QString& home) {
  // The first cloud.sqlite found anywhere under home, hidden folders included, is opened.
  QDirIterator files(home, {QStringLiteral("cloud.sqlite")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  if (!files.hasNext()) {
    _failure = QStringLiteral("no cloud.sqlite under the program's data folder");
    return;
  }
  _database = std::make_unique<corvane::cloud::Database>(files.next());
  _failure = _database->failure();
  if (!_failure.isEmpty()) return;
  // The uid is taken from the first account row; callers check failure() before using the store.
  QSqlQuery& account = _database->exec(QStringLiteral("SELECT uid FROM accounts"));
  if (account.next()) _uid = account.value(0).toString();
  _database->finishStatements();
  if (_uid.isEmpty()) _failure = QStringLiteral("no account in the store");
  _documents = std::make_unique<corvane::cloud::DocumentService>(*_database, [](const QString&) {});
}

ProgramStore::~ProgramStore() = default;

namespace {
// For example, uid "u1" and id "w0" give users/u1/seances/w0.
QString seancePath(const QString& uid, const QString& id) { return QStringLiteral("users/%1/seances/%2").arg(uid, id); }
}  // namespace

void ProgramStore::setWorkout(const QString& id, const corvane::ValueMap& document) {
  // With merge false, the stored document is replaced whole by the given one.
  _documents->set({{"path", seancePath(_uid, id)}, {"data", document}, {"merge", false}});
}

std::optional<corvane::ValueMap> ProgramStore::workout(const QString& id) {
  // get answers with a snapshot whose "exists" flag tells whether the document is there; a missing
  // document gives nullopt.
  const corvane::ValueMap snapshot = _documents->get({{"path", seancePath(_uid, id)}}).toMap();
  if (!snapshot.value("exists").toBool()) return std::nullopt;
  return snapshot.value("data").toMap();
}

void ProgramStore::setDraft(const corvane::ValueMap& draft) {
  _documents->set(
      {{"path", QStringLiteral("users/%1/drafts/current_draft").arg(_uid)}, {"data", draft}, {"merge", false}});
}

QStringList ProgramStore::workoutIds() {
  QStringList ids;
  // Each entry of the query's "docs" list carries the document's id; the sort lets tests compare
  // ids without depending on the store's order.
  const corvane::Value result = _documents->query({{"path", QStringLiteral("users/%1/seances").arg(_uid)}});
  for (const corvane::Value& document : result.toMap().value("docs").toList())
    ids << document.toMap().value("id").toString();
  ids.sort();
  return ids;
}

}  // namespace e2e
