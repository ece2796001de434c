// RegisterAllPlugins: the five plug-ins, in the host's fixed order, each given the registrar of its own name.
// This test provides the five registration functions itself, recording what they are given.
#include "build_tree.h"
#include "plugin_registrant.h"
#include "view_controller.h"

#include <QTest>

#include <string>
#include <utility>
#include <vector>

namespace {
// Filled in call order by the five registration functions below, each adding a short name and the
// registrar it got; each test clears it before registering.
std::vector<std::pair<std::string, CorvaneDesktopPluginRegistrarRef>> calls;
}

extern "C" {
// Defined here with C linkage, so the calls RegisterAllPlugins makes land in these functions and
// are recorded.
void CloudFirestorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef r) {
  calls.emplace_back("firestore", r);
}
void FirebaseAuthPluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef r) { calls.emplace_back("auth", r); }
void FirebaseCorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef r) { calls.emplace_back("core", r); }
void SecureStoragePluginRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef r) { calls.emplace_back("secure", r); }
void UrlLauncherPluginRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef r) { calls.emplace_back("url", r); }
}

class PluginRegistrationTest : public QObject {
  Q_OBJECT

 private slots:
  void registersTheFivePluginsInOrder() {
    CorvaneDesktopEngineProperties properties{};
    const QByteArray library = corvane::testing::inBuildFolder(TEST_APP_PATH).toLocal8Bit();
    properties.aot_library_path = library.constData();
    CorvaneDesktopEngineRef engine = CorvaneDesktopEngineCreate(&properties);
    QVERIFY(engine);
    // Cleared just before registering, so only RegisterAllPlugins' calls are compared, and none
    // left from an earlier test.
    calls.clear();
    vorbel::RegisterAllPlugins(engine);
    // The expected registrars are asked of the engine by plug-in name; equality shows that each
    // function got the registrar of its own name, in the fixed order.
    const std::vector<std::pair<std::string, CorvaneDesktopPluginRegistrarRef>> expected{
        {"firestore", CorvaneDesktopEngineGetPluginRegistrar(engine, "CloudFirestorePluginCApi")},
        {"auth", CorvaneDesktopEngineGetPluginRegistrar(engine, "FirebaseAuthPluginCApi")},
        {"core", CorvaneDesktopEngineGetPluginRegistrar(engine, "FirebaseCorePluginCApi")},
        {"secure", CorvaneDesktopEngineGetPluginRegistrar(engine, "SecureStoragePlugin")},
        {"url", CorvaneDesktopEngineGetPluginRegistrar(engine, "UrlLauncherPlugin")},
    };
    QVERIFY(calls == expected);
    // The comparison alone would pass if both sides were null, so each recorded registrar must
    // also be non-null.
    for (const auto& [name, registrar] : calls) QVERIFY(registrar);
    QVERIFY(CorvaneDesktopEngineDestroy(engine));
  }

  // The same registration through the vorbel::Engine overload, with the project folder taken as
  // the library path cut at its last '/'; only the count and the fourth call's registrar are
  // checked.
  void hostEngineObjectRegistersTheSameWay() {
    const std::string library = corvane::testing::inBuildFolder(TEST_APP_PATH).toStdString();
    vorbel::ProjectDescription project(library.substr(0, library.rfind('/')));
    vorbel::Engine engine(project);
    QVERIFY(engine.handle());
    calls.clear();
    vorbel::RegisterAllPlugins(engine);
    QCOMPARE(calls.size(), size_t{5});
    QVERIFY(calls[3].second == engine.GetRegistrarForPlugin("SecureStoragePlugin"));
  }
};

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(PluginRegistrationTest)
#include "tst_plugin_registration.moc"
