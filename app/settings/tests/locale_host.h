// The host's side of the locale channel over a real engine's messenger, given to the application's clients.
#pragma once

#include <corvane/channels.h>
#include <corvane/corvane_desktop.h>
#include <corvane/messenger.h>

#include "build_tree.h"

#include <QTest>

#include <functional>
#include <memory>

// Creates a desktop engine that loads the stub application library and installs its messenger as
// the process-wide one, so the provider's locale requests travel through this engine. Teardown
// runs in reverse. A test builds the host before the holder scope, so the messenger is in place
// before the first load starts.
class LocaleHost {
 public:
  using Answer = std::function<void(corvane::MethodResult& result)>;

  LocaleHost() {
    CorvaneDesktopEngineProperties properties{};
    const QByteArray library = corvane::testing::inBuildFolder(ENGINE_STUB_APP).toLocal8Bit();
    properties.aot_library_path = library.constData();
    _engine = CorvaneDesktopEngineCreate(&properties);
    // If creation fails, no messenger is installed; tests check ready() with QVERIFY before
    // touching the engine.
    if (_engine) corvane::setMessenger(CorvaneDesktopEngineGetMessenger(_engine));
  }
  ~LocaleHost() {
    // The channel is dropped first, so its handler is unregistered while the messenger and engine
    // still exist.
    _channel.reset();
    corvane::setMessenger(nullptr);
    if (_engine) CorvaneDesktopEngineDestroy(_engine);
  }
  bool ready() const { return _engine != nullptr; }

  // Answers every "getSystemLocale" call; without it the channel has no handler.
  void answer(Answer answer) {
    // Calling answer again replaces the channel and its handler.
    _channel = std::make_unique<corvane::MethodChannel>(CorvaneDesktopEngineGetMessenger(_engine),
                                                        QStringLiteral("corvane/locale"));
    _channel->setMethodCallHandler(
        [this, answer](const QString& method, const corvane::Value&, std::unique_ptr<corvane::MethodResult> result) {
          // Counts every incoming call, including unknown methods that receive an error.
          ++calls;
          if (method == QStringLiteral("getSystemLocale"))
            answer(*result);
          else
            result->error(QStringLiteral("unknown-method"), method);
        });
  }

  int calls = 0;

 private:
  CorvaneDesktopEngineRef _engine = nullptr;
  std::unique_ptr<corvane::MethodChannel> _channel;
};
