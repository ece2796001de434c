// The engine's objects behind the opaque handles of the C interface.
#pragma once

#include <corvane/corvane_desktop.h>

#include "messenger.h"

#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QQuickView>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

using PathString = std::basic_string<CorvanePathChar>;

// A frame of the view: before the application's content, with it in a window not shown yet, with it shown.
enum class Frame { Blank, Hidden, Shown };

struct CorvaneDesktopPluginRegistrar {
  CorvaneDesktopEngine* engine = nullptr;
  std::string name;
  CorvaneDesktopOnPluginRegistrarDestroyed on_destroyed = nullptr;
};

struct CorvaneDesktopEngine {
  QLibrary library;
  CorvaneAppEntryPoint entry_point = nullptr;
  PathString assets_path;  // absolute, resolved against the program's folder
  PathString icu_data_path;
  std::vector<std::string> arguments;

  std::shared_ptr<corvane::engine::Messenger> messenger;
  // In order of first request; destruction handlers run in reverse order.
  std::vector<std::unique_ptr<CorvaneDesktopPluginRegistrar>> registrars;

  CorvaneDesktopViewController* controller = nullptr;  // the owner, once handed over
  QPointer<QQuickView> view;
  std::unique_ptr<QObject> context;  // receives the queued frame notifications on the event-loop thread

  CorvaneDesktopOnNextFrameCallback next_frame_callback = nullptr;
  void* next_frame_user_data = nullptr;
  bool callback_scheduled = false;
  // What the last synchronised frame drew; written on the render thread while the event loop waits.
  std::atomic<Frame> synced_frame{Frame::Blank};
  bool shown_content_drawn = false;
};

struct CorvaneDesktopView {
  QPointer<QQuickView> window;
};

struct CorvaneDesktopViewController {
  CorvaneDesktopEngine* engine = nullptr;
  // Guarded: a host that made the view a child of its window may have destroyed it with that window.
  QPointer<QQuickView> window;
  CorvaneDesktopView view;
};
