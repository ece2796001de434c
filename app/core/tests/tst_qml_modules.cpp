// Every QML module the program loads is installed: each QML file of the application compiles, each Qt
// type its files name is made once, and each Qt dialog opens with the implementation Qt loads only then
// (the non-native file dialog's folder model). A missing package fails here, not on a user's click.
#include "import_seance_page.h"
#include "qml_engine_setup.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>

#include <QTest>
#include "display_test.h"

#include <map>
#include <memory>

namespace {

const QString kModuleRoot = QStringLiteral(":/qt/qml/Vorbel");

struct QmlFile {
  QString url;
  QStringList imports;  // the file's import lines, as written
  QSet<QString> types;  // the object types it names, inline components and its own types left out
};

QList<QmlFile> applicationFiles() {
  QList<QmlFile> files;
  QSet<QString> ownTypes;
  QDirIterator it(kModuleRoot, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
  QStringList paths;
  while (it.hasNext()) paths << it.next();
  paths.sort();
  for (const QString& path : paths) ownTypes << QFileInfo(path).baseName();

  static const QRegularExpression importLine(QStringLiteral("^import\\s+[^\\n]+$"),
                                             QRegularExpression::MultilineOption);
  static const QRegularExpression objectType(
      QStringLiteral("(?:^|[\\s:])([A-Z][A-Za-z0-9]*(?:\\.[A-Z][A-Za-z0-9]*)?)\\s*\\{"));
  static const QRegularExpression inlineComponent(QStringLiteral("component\\s+([A-Z][A-Za-z0-9]*)\\s*:"));
  for (const QString& path : paths) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    const QString text = QString::fromUtf8(file.readAll());
    QmlFile qml{QStringLiteral("qrc") + path, {}, {}};
    for (auto m = importLine.globalMatch(text); m.hasNext();) qml.imports << m.next().captured(0);
    QSet<QString> local = ownTypes;
    for (auto m = inlineComponent.globalMatch(text); m.hasNext();) local << m.next().captured(1);
    for (auto m = objectType.globalMatch(text); m.hasNext();) {
      const QString type = m.next().captured(1);
      if (!local.contains(type) && !local.contains(type.section(QLatin1Char('.'), -1))) qml.types << type;
    }
    files << qml;
  }
  return files;
}

}  // namespace

class TestQmlModules : public QObject {
  Q_OBJECT

  std::unique_ptr<QQmlEngine> _engine;

 private slots:
  void init() {
    _engine = std::make_unique<QQmlEngine>();
    prepareQmlEngine(*_engine);
  }
  void cleanup() { _engine.reset(); }

  void everyApplicationFileCompiles() {
    const QList<QmlFile> files = applicationFiles();
    QVERIFY2(files.size() > 30, qPrintable(QString::number(files.size())));
    for (const QmlFile& file : files) {
      QQmlComponent component(_engine.get(), QUrl(file.url));
      QVERIFY2(component.isReady(), qPrintable(file.url + ": " + component.errorString()));
    }
  }

  // Each Qt type an application file names, made with that file's imports (the application's own module
  // left out, so that its state classes stay unmade).
  void everyQtTypeTheFilesUseIsMade() {
    std::map<QString, QString> madeWith;  // type -> the imports it was made with
    for (const QmlFile& file : applicationFiles()) {
      QStringList imports;
      for (const QString& line : file.imports)
        if (line != QLatin1String("import Vorbel")) imports << line;
      for (const QString& type : file.types) {
        if (type == QLatin1String("Component") || madeWith.count(type)) continue;  // nothing to make
        QQmlComponent component(_engine.get());
        component.setData((imports.join('\n') + '\n' + type + QStringLiteral(" {}\n")).toUtf8(), QUrl(file.url));
        if (component.isError() && file.imports.contains(QStringLiteral("import Vorbel")) &&
            component.errorString().contains(QStringLiteral("is not a type")))
          continue;  // one of the application's own C++ types
        std::unique_ptr<QObject> made(component.isReady() ? component.create() : nullptr);
        QVERIFY2(made, qPrintable(QStringLiteral("%1 of %2: %3").arg(type, file.url, component.errorString())));
        madeWith[type] = imports.join(' ');
      }
    }
    for (const char* expected : {"ComboBox", "Dialog", "FileDialog", "Popup", "TextArea", "Tumbler", "ChartView"})
      QVERIFY2(madeWith.count(QLatin1String(expected)), expected);
  }

  // Qt Quick Dialogs loads the implementation of a dialog the desktop does not offer as it opens: it is
  // there, and the file dialog opens with it.
  void theFileDialogOpens() {
    QCOMPARE(ImportSeancePageState::_filePickerProblem(*_engine), QString());
    QQmlComponent component(_engine.get());
    component.setData(R"qml(
      import QtQuick
      import QtQuick.Controls
      import QtQuick.Dialogs
      ApplicationWindow {
        width: 800; height: 600
        property alias dialog: dialog
        FileDialog { id: dialog; fileMode: FileDialog.OpenFiles; nameFilters: ["JSON (*.json)"] }
      })qml",
                      QUrl());
    std::unique_ptr<QObject> window(component.create());
    QVERIFY2(window, qPrintable(component.errorString()));
    auto* dialog = window->property("dialog").value<QObject*>();
    QVERIFY(QMetaObject::invokeMethod(window.get(), "show"));
    QVERIFY(QMetaObject::invokeMethod(dialog, "open"));
    QTRY_VERIFY(dialog->property("visible").toBool());
    QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
  }

  // Where the dialog's implementation cannot be made, the import says so on its status line and opens
  // nothing: here an engine that finds no module outside the application's own. Last: such
  // an engine leaves the process's registered modules in disorder.
  void aPickerThatCannotOpenSaysSo() {
    _engine->setImportPathList({QStringLiteral("qrc:/qt/qml")});
    const QString problem = ImportSeancePageState::_filePickerProblem(*_engine);
    QVERIFY(!problem.isEmpty());
    ImportSeancePageState state;
    QQmlEngine::setContextForObject(&state, _engine->rootContext());
    QVERIFY(!state.pickerReady());
    QCOMPARE(state.status(), QStringLiteral("Error picking files: ") + problem);
  }
};

VORBEL_DISPLAY_TEST_MAIN_WITH(QApplication, TestQmlModules)  // the statistics draw Qt Charts
#include "tst_qml_modules.moc"
