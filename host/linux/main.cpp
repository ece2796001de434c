// The runner on this machine: the Linux counterpart of the Windows host. It describes
// the project "data" to the engine, creates the view controller for its window, registers the plug-ins,
// shows the window on the engine's first frame and ends with 0 when the window is closed (1 when the view
// cannot be created or the start fails).
#include <corvane/corvane_desktop.h>

#include "plugin_registrant.h"
#include "project_description.h"
#include "view_controller.h"

#include <corvane/file_identity.h>
#include <corvane/owner_only.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The view's Qt window behind its native window, to become the main window's content.
QWindow* contentWindow(const vorbel::View& view) {
  const auto id = reinterpret_cast<WId>(view.GetNativeWindow());
  for (QWindow* window : QGuiApplication::allWindows()) {
    if (window->handle() && window->winId() == id) return window;
  }
  return nullptr;
}

// The name the running program listens on for later starts on the same data folder.
QString raiseServerName(const QString& dataFolder) {
  return QStringLiteral("vorbel-") +
         QString::fromLatin1(
             QCryptographicHash::hash(QDir(dataFolder).absolutePath().toUtf8(), QCryptographicHash::Sha256)
                 .toHex()
                 .left(16));
}

// Asks the program running on `dataFolder` to raise its window; false when it does not answer. A program
// still starting holds the lock before it listens: it gets a few seconds.
bool raiseRunningProgram(const QString& dataFolder) {
  QLocalSocket socket;
  for (QDeadlineTimer deadline(20000); socket.state() != QLocalSocket::ConnectedState; QThread::msleep(200)) {
    if (deadline.hasExpired()) return false;
    socket.connectToServer(raiseServerName(dataFolder));
    socket.waitForConnected(1000);
  }
  socket.write("raise\n");
  return socket.waitForBytesWritten(3000) && socket.waitForReadyRead(3000) && socket.readAll().startsWith("ok");
}

// Why nothing can be written in `folder`, in the system's words: a file is made there and filled, as the
// lock file was to be.
QString writeProblem(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return QStringLiteral("it cannot be created");
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("write-check-XXXXXX")));
  if (!probe.open()) return probe.errorString();
  const QByteArray block(4096, '\0');
  if (probe.write(block) != block.size() || !probe.flush()) return probe.errorString();
  return QStringLiteral("its lock file cannot be made");
}

}  // namespace

int main(int argc, char** argv) {
  // Every argument after the program path reaches the entry point, before Qt takes its own options out.
  // The command line is UTF-8 here (Qt 6 takes the locale's encoding as UTF-8).
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

  QApplication application(argc, argv);

  // One program per data folder: two would each keep the settings and the workout draft in memory and
  // overwrite the other's files. A later start raises the running window (or says that the program runs)
  // and ends.
  const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  corvane::makeOwnerOnlyFolder(dataFolder);
  const QString lockPath = QDir(dataFolder).filePath(QStringLiteral("vorbel.lock"));
  auto lock = std::make_unique<QLockFile>(lockPath);
  if (!lock->tryLock(0)) {
    if (lock->error() != QLockFile::LockFailedError) {
      // Not another copy: the folder is read-only, full or cannot be made, and nothing could be kept in it.
      const QString problem = writeProblem(dataFolder);
      qCritical("Vorbel cannot start: its data folder %s cannot be written: %s", qPrintable(dataFolder),
                qPrintable(problem));
      QMessageBox::critical(nullptr, QStringLiteral("Vorbel"),
                            QStringLiteral("Vorbel cannot start.\n\nIts data folder %1 cannot be written: %2.")
                                .arg(QDir::toNativeSeparators(dataFolder), problem));
      return 1;
    }
    if (raiseRunningProgram(dataFolder)) {
      qInfo("Vorbel is already running on %s: its window was raised", qPrintable(dataFolder));
      return 0;
    }
    qWarning("Vorbel is already running on %s", qPrintable(dataFolder));
    QMessageBox::information(nullptr, QStringLiteral("Vorbel"),
                             QStringLiteral("Vorbel is already running.\n\nIts data folder %1 is in use by another "
                                            "copy of the program; this one closes.")
                                 .arg(QDir::toNativeSeparators(dataFolder)));
    return 0;
  }
  corvane::restrictToOwner(lockPath);
  corvane::FileIdentity lockIdentity = corvane::fileIdentity(lockPath);
  // The folder removed or replaced while the program runs takes the lock file with it, and a later start
  // would run beside this one: the lock is taken again in the folder as it is now. (The application writes
  // back what it holds.) The old lock is let go without unlocking: that would remove the new file.
  QTimer lockWatch;
  QObject::connect(&lockWatch, &QTimer::timeout, [&] {
    if (corvane::fileIdentity(lockPath) == lockIdentity) return;
    corvane::makeOwnerOnlyFolder(dataFolder);
    auto retaken = std::make_unique<QLockFile>(lockPath);
    if (!retaken->tryLock(0)) {
      qWarning("Vorbel's lock file %s is gone and cannot be taken again", qPrintable(lockPath));
      return;
    }
    (void)lock.release();
    lock = std::move(retaken);
    corvane::restrictToOwner(lockPath);
    lockIdentity = corvane::fileIdentity(lockPath);
    qWarning("Vorbel's data folder %s was removed or replaced: its lock was taken again", qPrintable(dataFolder));
  });
  lockWatch.start(2000);
  vorbel::ProjectDescription project("data");
  project.set_entry_point_arguments(std::move(arguments));

  // The main window: origin (10, 10), size 1280 x 720, each scaled by the screen's DPI / 96 and truncated.
  const double scale = CorvaneDesktopGetDpiForMonitor(nullptr) / 96.0;
  QWindow window;
  window.setTitle(QStringLiteral("vorbel"));
  window.setGeometry(static_cast<int>(10 * scale), static_cast<int>(10 * scale), static_cast<int>(1280 * scale),
                     static_cast<int>(720 * scale));
  window.create();  // created hidden

  // The client area in physical pixels.
  const QSize client = window.size() * window.devicePixelRatio();
  auto controller = std::make_unique<vorbel::ViewController>(client.width(), client.height(), project);
  if (!*controller || !controller->view()) return 1;
  vorbel::RegisterAllPlugins(*controller->engine());

  // The view becomes the window's content and follows its size. It is shown with the window, on the engine's
  // first frame: shown before, it would draw a frame of its own that nobody sees (a blank one, before the
  // application's content) and hold up the first frame on screen.
  QWindow* content = contentWindow(*controller->view());
  if (content) {
    content->setParent(&window);
    content->setGeometry(0, 0, window.width(), window.height());
    QObject::connect(&window, &QWindow::widthChanged, content, [content](int width) { content->setWidth(width); });
    QObject::connect(&window, &QWindow::heightChanged, content, [content](int height) { content->setHeight(height); });
  }

  QLocalServer raiseServer;
  QLocalServer::removeServer(raiseServerName(dataFolder));  // a crashed run's socket; the lock is ours
  QObject::connect(&raiseServer, &QLocalServer::newConnection, &raiseServer, [&raiseServer, &window] {
    while (QLocalSocket* socket = raiseServer.nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, &window] {
        if (!socket->readAll().startsWith("raise")) return;
        qInfo("Another start on this data folder: raising the window");
        window.show();
        window.raise();
        window.requestActivate();
        socket->write("ok\n");
      });
    }
  });
  raiseServer.setSocketOptions(QLocalServer::UserAccessOption);
  if (!raiseServer.listen(raiseServerName(dataFolder)))
    qWarning("Cannot listen for later starts: %s", qPrintable(raiseServer.errorString()));

  controller->engine()->SetNextFrameCallback([&window, content] {
    if (content) content->setVisible(true);
    window.show();
  });
  controller->ForceRedraw();
  // 1 when the start failed (the engine ends the loop so).
  const int code = application.exec();

  // The window is gone. What is kept goes first: the interface with the application, whose last writes are
  // on the disk when the view is gone, then the plug-ins (the store checkpoints and closes its file), then
  // the socket and the lock. The process then ends without taking Qt apart and unloading every library:
  // that only gave memory back, and took longer than all the rest.
  controller.reset();
  raiseServer.close();
  lockWatch.stop();
  lock->unlock();
  std::fflush(nullptr);
  std::_Exit(code);
}
