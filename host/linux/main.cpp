// The runner on this machine: the Linux counterpart of the Windows host. It describes
// the project "data" to the engine, creates the view controller for its window, registers the plug-ins,
// shows the window on the engine's first frame and ends with 0 when the window is closed (1 when the view
// cannot be created).
#include <corvane/corvane_desktop.h>

#include "plugin_registrant.h"
#include "project_description.h"
#include "view_controller.h"

#include <QApplication>
#include <QWindow>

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

}  // namespace

int main(int argc, char** argv) {
  // Every argument after the program path reaches the entry point, before Qt takes its own options out.
  // The command line is UTF-8 here (Qt 6 takes the locale's encoding as UTF-8).
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

  QApplication application(argc, argv);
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
  vorbel::ViewController controller(client.width(), client.height(), project);
  if (!controller || !controller.view()) return 1;
  vorbel::RegisterAllPlugins(*controller.engine());

  // The view becomes the window's content and follows its size.
  if (QWindow* content = contentWindow(*controller.view())) {
    content->setParent(&window);
    content->setGeometry(0, 0, window.width(), window.height());
    QObject::connect(&window, &QWindow::widthChanged, content, [content](int width) { content->setWidth(width); });
    QObject::connect(&window, &QWindow::heightChanged, content, [content](int height) { content->setHeight(height); });
    content->setVisible(true);
  }

  controller.engine()->SetNextFrameCallback([&window] { window.show(); });
  controller.ForceRedraw();
  application.exec();
  return 0;
}
