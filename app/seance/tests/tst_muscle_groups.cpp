// The vocabulary: presets, their groups and the names in three languages.
#include "muscle_groups.h"

#include <QTest>

using namespace muscle_groups;

// Checks the muscle_groups vocabulary on its own: 17 group keys, the preset keys in their fixed
// order, the groups each preset lists, the mapping from language code to language, and the group,
// preset and phase names in English, Spanish and French. Lookups of unknown keys give back the key
// unchanged, except for descriptions, which come back empty.
class MuscleGroupsTest : public QObject {
  Q_OBJECT

 private slots:
  void keys() {
    QCOMPARE(groupKeys().size(), 17);
    QCOMPARE(presetKeys(), (QStringList{"chestTriceps", "backBiceps", "shoulders", "arms", "legs", "push", "pull",
                                        "upperBody", "fullBody", "custom"}));
    // Every group that a preset lists must be one of the known group keys.
    for (const QString& preset : presetKeys())
      for (const QString& group : presetGroups(preset)) QVERIFY2(groupKeys().contains(group), qPrintable(group));
  }

  void presetGroupsOfWhatHasNoFixedGroups() {
    // Lookup is case-sensitive, so "Legs" finds nothing. custom and fullBody have no fixed list
    // either.
    for (const char* key : {"custom", "", "Legs", "fullBody"}) QVERIFY(presetGroups(key).isEmpty());
    QCOMPARE(presetGroups("legs"), (QStringList{"lowerBack", "glutes", "hamstrings", "quads", "calves"}));
  }

  void languageChoice() {
    QCOMPARE(languageFromCode("fr"), Language::French);
    // A region suffix such as _CA still gives French. Any other code, including the empty one,
    // gives English.
    QCOMPARE(languageFromCode("fr_CA"), Language::French);
    QCOMPARE(languageFromCode("es"), Language::Spanish);
    QCOMPARE(languageFromCode("de"), Language::English);
    QCOMPARE(languageFromCode(""), Language::English);
  }

  void names_data() {
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // The names are looked up when each row is built, and names() then only compares the two
    // texts.
    QTest::newRow("French group") << groupName(Language::French, "chest") << "Pectoraux";
    QTest::newRow("French preset") << presetName(Language::French, "custom") << "Personnalisé";
    QTest::newRow("French full body") << presetDescription(Language::French, "fullBody")
                                      << "Cible tous les principaux groupes musculaires.";
    QTest::newRow("French phase") << phaseName(Language::French, "warmup") << "Echauffement";
    QTest::newRow("Spanish group") << groupName(Language::Spanish, "quads") << "Cuádriceps";
    QTest::newRow("Spanish preset") << presetName(Language::Spanish, "pull") << "Tracción";
    QTest::newRow("Spanish description") << presetDescription(Language::Spanish, "arms")
                                         << "Bíceps, Tríceps, Antebrazos";
    QTest::newRow("English group") << groupName(Language::English, "rearDelts") << "Rear Delts";
    QTest::newRow("English preset") << presetName(Language::English, "upperBody") << "Upper Body Half";
    QTest::newRow("English description") << presetDescription(Language::English, "pull")
                                         << "Back, Biceps, Rear Delts, Traps";
  }
  void names() {
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
  }

  void unknownKeysComeBackUnchanged() {
    for (Language language : {Language::English, Language::Spanish, Language::French}) {
      QCOMPARE(groupName(language, "Chest"), QString("Chest"));
      QCOMPARE(presetName(language, "my plan"), QString("my plan"));
      QCOMPARE(phaseName(language, "unknown"), QString("unknown"));
      // Descriptions differ from names: an unknown key or custom gives an empty text, not the key.
      QCOMPARE(presetDescription(language, "custom"), QString());
      QCOMPARE(presetDescription(language, "nothing"), QString());
    }
  }
};

QTEST_GUILESS_MAIN(MuscleGroupsTest)
#include "tst_muscle_groups.moc"
