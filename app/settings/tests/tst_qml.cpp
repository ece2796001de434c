// The settings holders as the screens see them: singletons of the Vorbel module, the same instances as
// the scope's, with the themes readable as values.
#include "holder_scope.h"
#include "language_provider.h"
#include "preferences_folder.h"
#include "qml_engine_setup.h"
#include "theme_provider.h"
#include "unit_provider.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

// Reads holder properties through QML and invokes a setter from QML, then checks the C++ side,
// which shows that QML and the scope share one instance of each holder.
class TestSettingsQml : public QObject {
  Q_OBJECT

 private slots:
  void holdersAreTheModuleSingletons() {
    PreferencesFolder folder;
    // Only the unit is stored, so the theme and language holders start from their defaults and the
    // weight shows the stored unit.
    folder.store().setString(QStringLiteral("unit"), QStringLiteral("lbs"));
    HolderScope scope;
    QQmlEngine engine;
    prepareQmlEngine(engine);
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick
      import Vorbel
      QtObject {
        property color primary: ThemeProvider.themeData.primary
        property bool darkSlotDark: ThemeProvider.darkThemeData.dark
        property string titleFont: ThemeProvider.themeData.appBarTitleFontFamily
        property int dark: ThemeProvider.Dark
        property int schemes: ThemeProvider.colorSchemeNames.length
        property bool followsSystem: LanguageProvider.isSystemLanguage
        property string weight: UnitProvider.formatWeight(80) + " " + UnitProvider.getLocalizedUnit()
        function chooseDark() { ThemeProvider.setThemeMode(ThemeProvider.Dark) }
      })",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));

    // With no stored theme settings, the visible theme has the orange primary and Inter title font
    // set by getCustomNextJsTheme.
    QCOMPARE(object->property("primary").value<QColor>(), QColor(0xFF, 0x6A, 0x00));
    QCOMPARE(object->property("darkSlotDark").toBool(), true);
    QCOMPARE(object->property("titleFont").toString(), QStringLiteral("Inter"));
    QCOMPARE(object->property("dark").toInt(), int(ThemeProvider::Dark));
    // Equal to kColorSchemeCount, Custom included.
    QCOMPARE(object->property("schemes").toInt(), 53);
    // No language is stored and no host is set up here, so this is the provider's default
    // follow-system flag.
    QCOMPARE(object->property("followsSystem").toBool(), true);
    QCOMPARE(object->property("weight").toString(), QStringLiteral("80 lbs"));

    // A change made from QML shows up on the scope's ThemeProvider, so both refer to the same
    // object.
    QMetaObject::invokeMethod(object.get(), "chooseDark");
    QCOMPARE(scope.lookup<ThemeProvider>()->themeMode(), ThemeProvider::Dark);
  }
};

QTEST_MAIN(TestSettingsQml)
#include "tst_qml.moc"
