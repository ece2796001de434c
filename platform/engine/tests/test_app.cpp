// A small application library for the engine's and the runner's tests. It exports CorvaneAppMain, loads a
// QML rectangle into the view and answers the method channel "corvane_test/app":
//   "arguments" -> the entry point's arguments; "argvWasNull" -> whether the engine gave no argument list;
//   "echo" -> its arguments; "fail" -> an error carrying them;
//   "assets" -> the engine's assets path; "localeError" -> the error code of its call on "corvane/locale";
//   "drop" -> never answered.
// Arguments it understands: --record=PATH writes, at the first frame, its arguments and the top-level window
// (title, geometry, visibility) to PATH; --close-after-first-frame then closes the top-level window;
// --content-later sets the rectangle only after 300 ms (as an application after its start-up steps);
// --fail-start sets none and fails the start through the engine (kFailure), then writes the message window's
// title and text to the --record PATH and closes that window as a user does.
#include <corvane/channels.h>
#include <corvane/corvane_desktop.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QQuickView>
#include <QTimer>

#include <memory>

namespace {

constexpr const char* kFailure = "The start failed: /srv/vorbel/config.json is not a JSON object.";

class TestApp : public QObject {
 public:
  TestApp(CorvaneDesktopEngineRef engine, QQuickView* view, QStringList arguments, bool argv_was_null)
      : QObject(view),
        _engine(engine),
        argv_was_null_(argv_was_null),
        _view(view),
        _arguments(std::move(arguments)),
        _channel(CorvaneDesktopEngineGetMessenger(engine), QStringLiteral("corvane_test/app")),
        _locale(CorvaneDesktopEngineGetMessenger(engine), QStringLiteral("corvane/locale")) {
    _channel.setMethodCallHandler(
        [this](const QString& method, const corvane::Value& args, std::unique_ptr<corvane::MethodResult> result) {
          handle(method, args, std::move(result));
        });
    askLocale();
    connect(view, &QQuickWindow::frameSwapped, this, &TestApp::onFrame, Qt::QueuedConnection);
    const QUrl root(QStringLiteral("qrc:/corvane_test_app/TestRoot.qml"));
    if (_arguments.contains(QLatin1String("--fail-start"))) {
      // After a step of the start, as the application's own start-up fails.
      QTimer::singleShot(0, this, [this] {
        CorvaneDesktopEngineFailStartup(_engine, kFailure);
        QTimer::singleShot(300, this, &TestApp::closeFailureMessage);
      });
    } else if (_arguments.contains(QLatin1String("--content-later"))) {
      QTimer::singleShot(300, this, [view, root] { view->setSource(root); });
    } else {
      view->setSource(root);
    }
  }

 private:
  void handle(const QString& method, const corvane::Value& args, std::unique_ptr<corvane::MethodResult> result) {
    if (method == QLatin1String("arguments")) {
      corvane::ValueList list;
      for (const QString& argument : _arguments) list.emplace_back(argument);
      result->success(list);
    } else if (method == QLatin1String("argvWasNull")) {
      result->success(argv_was_null_);
    } else if (method == QLatin1String("echo")) {
      result->success(args);
    } else if (method == QLatin1String("fail")) {
      result->error(QStringLiteral("test-failure"), QStringLiteral("It failed as asked"), args);
    } else if (method == QLatin1String("assets")) {
      result->success(QString::fromUtf8(CorvaneDesktopEngineGetAssetsPath(_engine)));
    } else if (method == QLatin1String("localeError")) {
      result->success(locale_error_);
    } else if (method == QLatin1String("drop")) {
      // dropped unanswered
    } else {
      result->error(QStringLiteral("unknown-method"), method);
    }
  }

  QCoro::Task<> askLocale() {
    QPointer<TestApp> self(this);
    QString code;
    try {
      co_await _locale.invoke(QStringLiteral("getSystemLocale"));
      code = QStringLiteral("none");
    } catch (const corvane::ChannelError& error) {
      code = error.code();
    }
    if (self) self->locale_error_ = code;
  }

  void closeFailureMessage() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* message = qobject_cast<QMessageBox*>(widget);
      if (!message || !message->isVisible()) continue;
      record("message-title=" + message->windowTitle().toUtf8() + '\n' +
             "message-text=" + message->text().toUtf8().replace('\n', "\\n") + '\n');
      message->close();
    }
  }

  // Writes the lines to the file of --record=PATH.
  void record(const QByteArray& lines) {
    for (const QString& argument : _arguments) {
      if (!argument.startsWith(QLatin1String("--record="))) continue;
      QFile file(argument.mid(9));
      if (file.open(QIODevice::WriteOnly)) file.write(lines);
    }
  }

  void onFrame() {
    if (_frames++ > 0) return;
    QWindow* top = _view;
    while (top->parent()) top = top->parent();
    QByteArray lines;
    for (const QString& a : _arguments) lines += "arg=" + a.toUtf8() + '\n';
    lines += "title=" + top->title().toUtf8() + '\n';
    const QRect g = top->geometry();
    lines += QStringLiteral("geometry=%1,%2 %3x%4\n").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).toUtf8();
    lines += QStringLiteral("view=%1x%2\n").arg(_view->width()).arg(_view->height()).toUtf8();
    lines += QByteArray("visible=") + (top->isVisible() ? "true" : "false") + '\n';
    lines += "locale-error=" + locale_error_.toUtf8() + '\n';
    record(lines);
    if (_arguments.contains(QLatin1String("--close-after-first-frame"))) {
      QPointer<QWindow> window(top);
      QTimer::singleShot(0, [window] {
        if (window) window->close();
      });
    }
  }

  CorvaneDesktopEngineRef _engine;
  bool argv_was_null_;
  QQuickView* _view;
  QStringList _arguments;
  corvane::MethodChannel _channel;
  corvane::MethodChannel _locale;
  QString locale_error_ = QStringLiteral("pending");
  int _frames = 0;
};

}  // namespace

extern "C" CORVANE_EXPORT void CorvaneAppMain(CorvaneDesktopEngineRef engine, int argc, const char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromUtf8(argv[i]);
  auto* view = static_cast<QQuickView*>(CorvaneDesktopEngineGetQuickView(engine));
  new TestApp(engine, view, arguments, argv == nullptr);  // parented to the view: goes with it
}
