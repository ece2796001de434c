// The entry point of a test that draws with the Material style on the X server its test command starts.
// Without a display it runs on the offscreen platform, where its drawing checks skip, instead of failing
// to start.
#pragma once

#include <QGuiApplication>
#include <QQuickStyle>
#include <QTest>

#define VORBEL_DISPLAY_TEST_MAIN(TestObject) VORBEL_DISPLAY_TEST_MAIN_WITH(QGuiApplication, TestObject)

// The same with another application class: QApplication for the screens that draw Qt Charts.
#define VORBEL_DISPLAY_TEST_MAIN_WITH(Application, TestObject)                           \
  int main(int argc, char** argv) {                                                      \
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QQuickStyle::setStyle(QStringLiteral("Material"));                                   \
    Application app(argc, argv);                                                         \
    TestObject test;                                                                     \
    return QTest::qExec(&test, argc, argv);                                              \
  }
