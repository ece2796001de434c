// The appearance settings: stored keys and their defaults, setters, and the themes they select.
#include "color_schemes.h"
#include "nextjs_app_theme.h"
#include "notify_recorder.h"
#include "preferences_folder.h"
#include "theme_provider.h"

#include "holder_scope.h"

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

#include <functional>
#include <optional>

// Optional values let a data row leave a key out of the store, which is different from storing any
// value. The metatype declarations let QTest carry these optionals as columns.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<bool>)

// Counts the times a file is put in place in a folder, as the kernel reports them: each write of the
// store links a new file under the name (the first) or renames one over the old file.
class ReplacementCounter {
 public:
  // Only files created in the folder or moved into it are watched. IN_NONBLOCK lets count() empty
  // the queue without blocking. If the folder cannot be watched the run stops, because no count
  // from it could be trusted.
  ReplacementCounter(const QString& folder, QByteArray name) : _name(std::move(name)) {
    _fd = inotify_init1(IN_NONBLOCK);
    if (_fd < 0 || inotify_add_watch(_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CREATE) < 0)
      qFatal("cannot watch %s", qPrintable(folder));
  }
  ~ReplacementCounter() { ::close(_fd); }
  // count() reads every queued event and adds to a running total, so repeated calls return a
  // cumulative count. Once the queue is empty, read returns -1, which ends the loop.
  int count() {
    // alignas keeps the cast to inotify_event properly aligned. A full buffer is simply read again
    // on the next pass of the loop.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t length; (length = ::read(_fd, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        // Events with a length of 0 carry no name and are about the folder itself. The name field
        // is NUL-padded, and comparing it as a C string stops at the first NUL.
        if (event->len && _name == event->name) ++_count;
        // Each record is a header followed by len bytes of name, so this step lands on the next
        // header.
        at += sizeof(inotify_event) + event->len;
      }
    }
    return _count;
  }

 private:
  QByteArray _name;
  int _fd = -1;
  int _count = 0;
};

using Setter = std::function<void(ThemeProvider&)>;
// This declaration lets std::function values travel as a data column, one lambda per row.
Q_DECLARE_METATYPE(Setter)

class TestThemeProvider : public QObject {
  Q_OBJECT

 private slots:
  void firstStartUsesDefaults() {
    PreferencesFolder folder;
    HolderScope scope_provider;
    ThemeProvider& provider = *scope_provider.lookup<ThemeProvider>();
    QCOMPARE(provider.themeMode(), ThemeProvider::Light);
    QCOMPARE(provider.colorScheme(), 16);
    QCOMPARE(provider.useNextJsTheme(), true);
    // A provider that loads its defaults must leave the folder without a preferences file.
    QVERIFY(!folder.fileExists());  // loading writes nothing
  }

  void loadsStoredKeys_data() {
    QTest::addColumn<std::optional<qint64>>("storedMode");
    QTest::addColumn<std::optional<qint64>>("storedScheme");
    QTest::addColumn<std::optional<bool>>("storedUse");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<bool>("use");
    using Int = std::optional<qint64>;
    const Int none;
    const std::optional<bool> unset;
    const int light = ThemeProvider::Light;
    // As the written values in settersSaveAllKeysThenNotify show, stored modes map 0 to System, 1
    // to Light and 2 to Dark. Any other value, such as 3 or -1 below, gives back the default
    // Light.
    QTest::newRow("all stored") << Int(2) << Int(5) << std::optional<bool>(false) << int(ThemeProvider::Dark) << 5
                                << false;
    QTest::newRow("system mode") << Int(0) << none << unset << int(ThemeProvider::System) << 16 << true;
    QTest::newRow("scheme 0") << none << Int(0) << unset << light << 0 << true;
    // Valid schemes run from 0 to 52. 53 and -1 fall back to 16, the Grey scheme.
    QTest::newRow("scheme 52 is the custom entry") << none << Int(52) << unset << light << 52 << true;
    QTest::newRow("scheme 53 gives the default") << none << Int(53) << unset << light << 16 << true;
    QTest::newRow("scheme -1 gives the default") << none << Int(-1) << unset << light << 16 << true;
    QTest::newRow("mode 3 gives the default") << Int(3) << none << unset << light << 16 << true;
    QTest::newRow("mode -1 gives the default") << Int(-1) << none << unset << light << 16 << true;
  }
  void loadsStoredKeys() {
    QFETCH(std::optional<qint64>, storedMode);
    QFETCH(std::optional<qint64>, storedScheme);
    QFETCH(std::optional<bool>, storedUse);
    QFETCH(int, mode);
    QFETCH(int, scheme);
    QFETCH(bool, use);
    PreferencesFolder folder;
    // Only rows that hold a value write the key, so an absent key and a stored default are told
    // apart.
    if (storedMode) folder.store().setInt(QStringLiteral("themeMode"), *storedMode);
    if (storedScheme) folder.store().setInt(QStringLiteral("colorScheme"), *storedScheme);
    if (storedUse) folder.store().setBool(QStringLiteral("useNextJsTheme"), *storedUse);

    // The scope is opened only after the store is written, so the provider finds the keys when it
    // loads them.
    HolderScope scope_provider;

    ThemeProvider& provider = *scope_provider.lookup<ThemeProvider>();
    QCOMPARE(int(provider.themeMode()), mode);
    QCOMPARE(provider.colorScheme(), scheme);
    QCOMPARE(provider.useNextJsTheme(), use);
  }

  void unreadableStoreKeepsDefaults() {
    PreferencesFolder folder;
    folder.makeReadsFail();
    // The failing load must log a warning tagged with the loader's name. If the expected message
    // never appears, ignoreMessage makes the test fail.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[ThemeProvider/_loadPreferences\\]")));
    HolderScope scope_provider;
    ThemeProvider& provider = *scope_provider.lookup<ThemeProvider>();
    QCOMPARE(provider.themeMode(), ThemeProvider::Light);
    QCOMPARE(provider.colorScheme(), 16);
    QCOMPARE(provider.useNextJsTheme(), true);
  }

  void settersWithTheCurrentValueDoNothing_data() {
    QTest::addColumn<Setter>("setter");
    QTest::newRow("mode") << Setter([](ThemeProvider& p) { p.setThemeMode(ThemeProvider::Light); });
    QTest::newRow("scheme") << Setter([](ThemeProvider& p) { p.setColorScheme(16); });
    QTest::newRow("custom theme") << Setter([](ThemeProvider& p) { p.setUseNextJsTheme(true); });
    // An out-of-range scheme is neither applied nor stored: the scheme stays at 16, nothing is
    // heard and no file is written.
    QTest::newRow("scheme out of range") << Setter([](ThemeProvider& p) { p.setColorScheme(53); });
  }
  void settersWithTheCurrentValueDoNothing() {
    QFETCH(Setter, setter);
    PreferencesFolder folder;
    HolderScope scope_provider;
    ThemeProvider& provider = *scope_provider.lookup<ThemeProvider>();
    NotifyRecorder recorder(&provider);
    setter(provider);
    QCOMPARE(recorder.heard(), QStringList());
    QVERIFY(!folder.fileExists());
    QCOMPARE(provider.colorScheme(), 16);
  }

  // Every change writes all three keys in one write of the file, done by the time listeners hear of it;
  // the custom theme fills both slots, so while it is on a mode or a scheme leaves the themes as they are.
  void settersSaveAllKeysThenNotify_data() {
    QTest::addColumn<Setter>("setter");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<bool>("use");
    QTest::addColumn<QStringList>("signalled");
    // Each row also gives the values that should be written. Keys the setter leaves alone keep
    // their defaults: mode 1 (Light), scheme 16 and the custom theme on.
    QTest::newRow("mode") << Setter([](ThemeProvider& p) { p.setThemeMode(ThemeProvider::Dark); }) << 2 << 16 << true
                          << QStringList{"themeMode"};
    QTest::newRow("scheme") << Setter([](ThemeProvider& p) { p.setColorScheme(52); }) << 1 << 52 << true
                            << QStringList{"colorScheme"};
    QTest::newRow("custom theme off") << Setter([](ThemeProvider& p) { p.setUseNextJsTheme(false); }) << 1 << 16
                                      << false
                                      << QStringList{"useNextJsTheme", "themeData", "lightThemeData", "darkThemeData"};
  }
  void settersSaveAllKeysThenNotify() {
    QFETCH(Setter, setter);
    QFETCH(int, mode);
    QFETCH(int, scheme);
    QFETCH(bool, use);
    QFETCH(QStringList, signalled);
    PreferencesFolder folder;
    HolderScope scope_provider;
    ThemeProvider& provider = *scope_provider.lookup<ThemeProvider>();
    QList<QJsonObject> writtenWhenNotified;
    for (auto setting :
         {&ThemeProvider::themeModeChanged, &ThemeProvider::colorSchemeChanged, &ThemeProvider::useNextJsThemeChanged})
      connect(&provider, setting, this, [&] { writtenWhenNotified << folder.written(); });
    NotifyRecorder recorder(&provider);
    // The counter is made just before the change, so only the setter's own write is counted. One
    // replacement means all three keys went out in a single write.
    ReplacementCounter replacements(folder.path(), "preferences.json");

    setter(provider);

    QCOMPARE(recorder.heard(), signalled);
    QCOMPARE(replacements.count(), 1);
    QCOMPARE(writtenWhenNotified.size(), 1);
    const QJsonObject written = writtenWhenNotified.first();
    // toInt(-9) turns a missing or non-integer key into -9, which matches no expected value.
    QCOMPARE(written.value(QStringLiteral("themeMode")).toInt(-9), mode);
    QCOMPARE(written.value(QStringLiteral("colorScheme")).toInt(-9), scheme);
    QCOMPARE(written.value(QStringLiteral("useNextJsTheme")).toVariant(), QVariant(use));
    QCOMPARE(int(provider.themeMode()), mode);
    QCOMPARE(provider.colorScheme(), scheme);
    QCOMPARE(provider.useNextJsTheme(), use);

    // The provider from a new scope loads from the file, so the saved values must come back
    // unchanged.
    HolderScope scope_reloaded;

    ThemeProvider& reloaded = *scope_reloaded.lookup<ThemeProvider>();
    QCOMPARE(int(reloaded.themeMode()), mode);
    QCOMPARE(reloaded.colorScheme(), scheme);
    QCOMPARE(reloaded.useNextJsTheme(), use);
  }

  void failedSaveKeepsTheChangeAndNotifies() {
    PreferencesFolder folder;
    HolderScope scope_provider;
    ThemeProvider& provider = *scope_provider.lookup<ThemeProvider>();
    // Writes are made to fail only after the provider has loaded, so the failure hits the save
    // alone.
    folder.makeWritesFail();
    QSignalSpy changed(&provider, &ThemeProvider::themeModeChanged);
    // The save must warn under its own tag, and the in-memory mode and the signal must still
    // follow.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[ThemeProvider/_savePreferences\\]")));
    provider.setThemeMode(ThemeProvider::Dark);
    QCOMPARE(provider.themeMode(), ThemeProvider::Dark);
    QCOMPARE(changed.count(), 1);
  }

  void customThemeFillsBothSlots() {
    PreferencesFolder folder;
    HolderScope scope_provider;
    ThemeProvider& provider = *scope_provider.lookup<ThemeProvider>();
    const AppTheme custom = getCustomNextJsTheme();
    QVERIFY(provider.themeData() == custom);
    QVERIFY(provider.darkThemeData() == custom);
  }

  void withoutCustomThemeTheSchemeGivesALightAndADarkTheme() {
    PreferencesFolder folder;
    folder.store().setInt(QStringLiteral("colorScheme"), 3);
    HolderScope scope_provider;
    ThemeProvider& provider = *scope_provider.lookup<ThemeProvider>();
    QSignalSpy changed(&provider, &ThemeProvider::useNextJsThemeChanged);
    // Scheme 3 was stored while the custom theme was on. Turning the custom theme off brings out
    // the light and dark themes built from that scheme.
    provider.setUseNextJsTheme(false);
    QCOMPARE(changed.count(), 1);

    const AppTheme light = provider.themeData();
    const AppTheme dark = provider.darkThemeData();
    QVERIFY(!light.dark);
    QVERIFY(dark.dark);
    QVERIFY(!(light == getCustomNextJsTheme()));
    // Themes built from a scheme use Roboto, while the custom theme uses Inter.
    QCOMPARE(light.fontFamily, QStringLiteral("Roboto"));
    QCOMPARE(dark.fontFamily, QStringLiteral("Roboto"));
    QCOMPARE(light.visualDensity, -1);

    provider.setColorScheme(kGreyColorScheme);
    QVERIFY(!(provider.themeData() == light));  // the scheme reaches the themes at once
  }

  // Following the system, a change of the platform's brightness changes the theme on show and neither slot.
  void platformBrightnessChangesOnlyTheShownTheme() {
    PreferencesFolder folder;
    folder.store().setInt(QStringLiteral("themeMode"), ThemeProvider::System);
    // With the custom theme on, both slots would hold the same theme and a brightness flip would
    // change nothing on show, so it is switched off here.
    folder.store().setBool(QStringLiteral("useNextJsTheme"), false);
    const QPalette original = QGuiApplication::palette();
    QPalette flipped = original;
    // The window colour is set to the opposite of its current lightness: below 128 it becomes
    // white, otherwise black. This flips the platform brightness whichever way it started.
    flipped.setColor(QPalette::Window, QColor(original.color(QPalette::Window).lightness() < 128 ? "white" : "black"));
    HolderScope scope_provider;
    ThemeProvider& provider = *scope_provider.lookup<ThemeProvider>();
    const bool wasDark = provider.platformDark();
    NotifyRecorder recorder(&provider);

    QGuiApplication::setPalette(flipped);
    QCOMPARE(provider.platformDark(), !wasDark);
    // Only themeData is heard; the mode and the light and dark slots stay as they were.
    QCOMPARE(recorder.heard(), QStringList{"themeData"});
    // The palette is restored only when both checks pass, because a failed QCOMPARE returns from
    // the slot early.
    QGuiApplication::setPalette(original);
  }
};

QTEST_MAIN(TestThemeProvider)
#include "tst_theme_provider.moc"
