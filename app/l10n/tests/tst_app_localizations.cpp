/*
 * Checks the hand-written .ts catalogues against each other and against the catalogues compiled
 * into the library. readCatalogue parses one .ts file into its language attribute, an id-to-text
 * map and a list of faults, and arguments pulls out the placeholders of a text so the languages
 * can be compared. The tests then load locales through AppLocalizations::load and compare the
 * qtTrId results with the file texts. They also check which locales count as supported, that an
 * unsupported one throws and keeps the current catalogue, and that load retranslates QML bindings.
 * init reloads English before every test function, so each one starts from the same state.
 */
#include "app_localizations.h"
#include "build_tree.h"

#include <QFile>
#include <QMap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

const QStringList kLanguages{"en", "es", "fr"};

struct Catalogue {
  QString language;              // the file's language attribute
  QMap<QString, QString> texts;  // message id to translation
  QStringList faults;            // duplicate ids, unfinished or empty translations
};

Catalogue readCatalogue(const QString& language) {
  Catalogue catalogue;
  QFile file(corvane::testing::inBuildFolder(L10N_SOURCE_DIR) + QStringLiteral("/app_%1.ts").arg(language));
  // An unreadable file is recorded as a fault instead of failing here, so the caller's faults
  // check reports it under the file's name.
  if (!file.open(QIODevice::ReadOnly)) {
    catalogue.faults << file.fileName() + ": cannot be read";
    return catalogue;
  }
  QXmlStreamReader xml(&file);
  // id is kept from the last message start element for the translation element nested inside it; a
  // translation seen before any message would get an empty id.
  QString id;
  while (!xml.atEnd()) {
    // Only start elements are handled; readElementText then reads the translation's text up to its
    // end tag.
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto name = xml.name();
    if (name == QLatin1String("TS")) {
      catalogue.language = xml.attributes().value("language").toString();
    } else if (name == QLatin1String("message")) {
      id = xml.attributes().value("id").toString();
      if (id.isEmpty()) catalogue.faults << "a message without id";
    } else if (name == QLatin1String("translation")) {
      const QString type = xml.attributes().value("type").toString();
      const QString text = xml.readElementText();
      // Any type attribute counts as a fault, for example the "unfinished" type Qt Linguist sets
      // on a translation that is not yet final.
      if (!type.isEmpty()) catalogue.faults << id + ": translation marked " + type;
      if (text.isEmpty()) catalogue.faults << id + ": empty translation";
      // Checked before the insert so a repeated id is reported; the later text then replaces the
      // earlier one in the map.
      if (catalogue.texts.contains(id)) catalogue.faults << id + ": given twice";
      catalogue.texts.insert(id, text);
    }
  }
  // A parse error makes atEnd true and ends the loop; it is recorded here with the file name.
  if (xml.hasError()) catalogue.faults << file.fileName() + ": " + xml.errorString();
  return catalogue;
}

QSet<QString> arguments(const QString& text) {
  QSet<QString> found;
  // Matches % followed by digits, so "Erreur : %1" gives {"%1"}; a set, so order and repeats do
  // not matter.
  static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
  for (const auto& match : placeholder.globalMatch(text)) found.insert(match.captured());
  return found;
}

}  // namespace

class TestAppLocalizations : public QObject {
  Q_OBJECT

 private slots:
  void init() { AppLocalizations::load(nullptr, QLocale("en")); }

  // The hand-written catalogues: every message has its three texts, with the same inserted values.
  void catalogues_giveEveryMessageInEachLanguage() {
    const Catalogue english = readCatalogue("en");
    QVERIFY2(english.faults.isEmpty(), qPrintable(english.faults.join('\n')));
    QCOMPARE(english.language, QString("en"));
    // Guards against a nearly empty file, which would let the key comparisons below pass without
    // checking much.
    QVERIFY(english.texts.size() > 200);
    for (const QString& language : {QString("es"), QString("fr")}) {
      const Catalogue other = readCatalogue(language);
      QVERIFY2(other.faults.isEmpty(), qPrintable(other.faults.join('\n')));
      QCOMPARE(other.language, language);
      // QMap returns its keys sorted, so equal lists mean both files have the same set of ids.
      QCOMPARE(other.texts.keys(), english.texts.keys());
      for (auto it = english.texts.cbegin(); it != english.texts.cend(); ++it) {
        QVERIFY2(arguments(other.texts[it.key()]) == arguments(it.value()),
                 qPrintable(language + ": " + it.key() + " has other inserted values than in English"));
      }
    }
    for (auto it = english.texts.cbegin(); it != english.texts.cend(); ++it) {
      const auto found = arguments(it.value());
      // Placeholders must be exactly %1 to %n: for {"%1", "%3"}, n runs to 2 and "%2" is missing,
      // so the check fails.
      for (int n = 1; n <= found.size(); ++n) {
        QVERIFY2(found.contains(QString("%%1").arg(n)), qPrintable(it.key() + ": arguments not numbered 1 to n"));
      }
    }
  }

  // What the library embeds reads back exactly as written, for every message of every language.
  void loadedCatalogue_givesTheWrittenTexts_data() {
    QTest::addColumn<QString>("language");
    for (const QString& language : kLanguages) QTest::newRow(qPrintable(language)) << language;
  }
  void loadedCatalogue_givesTheWrittenTexts() {
    QFETCH(QString, language);
    const Catalogue written = readCatalogue(language);
    // The lookups below go through the compiled catalogues installed by load, so every text must
    // equal what the .ts file says.
    AppLocalizations::load(nullptr, QLocale(language));
    QCOMPARE(AppLocalizations::language(), language);
    for (auto it = written.texts.cbegin(); it != written.texts.cend(); ++it) {
      QCOMPARE(qtTrId(it.key().toUtf8().constData()), it.value());
    }
  }

  void messages_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<std::function<QString()>>("message");
    QTest::addColumn<QString>("expected");
    const std::function<QString()> error = [] { return AppLocalizations::error("x"); };
    const std::function<QString()> saveError = [] { return AppLocalizations::saveError("x"); };
    const std::function<QString()> no = [] { return qtTrId("no"); };
    const std::function<QString()> lastDate = [] { return AppLocalizations::last_exercise_date("d", "e"); };
    QTest::newRow("error en") << "en" << error << "Error: x";
    QTest::newRow("error es") << "es" << error << "Error: x";
    QTest::newRow("error fr") << "fr" << error << "Erreur : x";
    QTest::newRow("saveError en") << "en" << saveError << "Error: x";
    QTest::newRow("saveError es") << "es" << saveError << "Error: x";
    QTest::newRow("saveError fr") << "fr" << saveError << "Erreur: x";
    QTest::newRow("no en") << "en" << no << "No";
    QTest::newRow("no es") << "es" << no << "No";
    QTest::newRow("no fr") << "fr" << no << "Non";
    // Spanish keeps the parameter order: date first, exercise second.
    QTest::newRow("values in order") << "es" << lastDate << "Último d el e";
    QTest::newRow("count") << "fr" << std::function<QString()>([] { return AppLocalizations::setsCount(3); })
                           << "3 séries";
    // Regional variants get their language's catalogue.
    QTest::newRow("English of Britain") << "en_GB" << no << "No";
    QTest::newRow("Spanish of Mexico") << "es_MX" << no << "No";
    QTest::newRow("French of Canada") << "fr_CA" << no << "Non";
  }
  void messages() {
    QFETCH(QString, locale);
    QFETCH(std::function<QString()>, message);
    QFETCH(QString, expected);
    AppLocalizations::load(nullptr, QLocale(locale));
    QCOMPARE(message(), expected);
  }

  void isSupported_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("supported");
    for (const char* name : {"en", "en_US", "en_GB", "es", "es_ES", "es_AR", "fr", "fr_FR", "fr_BE"}) {
      QTest::newRow(name) << name << true;
    }
    for (const char* name : {"de", "de_DE", "pt", "pt_BR", "it", "iw", "C"}) QTest::newRow(name) << name << false;
  }
  void isSupported() {
    QFETCH(QString, locale);
    QFETCH(bool, supported);
    QCOMPARE(AppLocalizations::isSupported(QLocale(locale)), supported);
  }

  void unsupportedLocale_throwsAndKeepsTheCurrentCatalogue_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    // The message names the language code, not the whole locale.
    QTest::newRow("German") << "de_DE"
                            << "de";
    QTest::newRow("Portuguese of Brazil") << "pt_BR"
                                          << "pt";
    // QLocale takes "iw" as Hebrew, whose current code "he" is what the message shows.
    QTest::newRow("Hebrew by its old code") << "iw_IL"
                                            << "he";
  }
  void unsupportedLocale_throwsAndKeepsTheCurrentCatalogue() {
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    const QString expected = "AppLocalizations.delegate failed to load unsupported locale \"" + shown +
                             "\". This is likely an issue with the localizations generation tool. Please file "
                             "an issue on GitHub with a reproducible sample app and the gen-l10n configuration "
                             "that was used.";
    // French is loaded first, so the check after the throws can tell a kept catalogue apart from
    // one reset to English.
    AppLocalizations::load(nullptr, QLocale("fr"));
    // Both entry points must throw the same message, and load must throw before it touches the
    // installed translators.
    for (const auto& attempt : {std::function<void()>([&] { AppLocalizations::lookupLanguage(QLocale(locale)); }),
                                std::function<void()>([&] { AppLocalizations::load(nullptr, QLocale(locale)); })}) {
      try {
        attempt();
        // Reached only when no exception was thrown.
        QFAIL("no error");
      } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromStdString(e.what()), expected);
      }
    }
    QCOMPARE(AppLocalizations::language(), QString("fr"));
    // "cancel" still reads in French, so the French translators are still installed.
    QCOMPARE(qtTrId("cancel"), QString("Annuler"));
  }

  // A change of language reaches the QML bindings that read a message.
  void load_retranslatesTheEngine() {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The binding joins a plain id and an id with an inserted value, so both ways QML reads
    // messages are covered.
    component.setData(
        "import QtQml\nQtObject { property string text: qsTrId(\"cancel\") + \" \" + "
        "qsTrId(\"workoutDate\").arg(\"1/2\") }",
        QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("text").toString(), QString("Cancel Workout of 1/2"));
    // Passing the engine makes load call retranslate, so the same object's property changes
    // without being created again.
    AppLocalizations::load(&engine, QLocale("fr"));
    QCOMPARE(object->property("text").toString(), QString("Annuler Séance du 1/2"));
    AppLocalizations::load(&engine, QLocale("es"));
    QCOMPARE(object->property("text").toString(), QString("Cancelar Sesión del 1/2"));
  }
};

QTEST_GUILESS_MAIN(TestAppLocalizations)
#include "tst_app_localizations.moc"
