// The entry point of a test that draws with the Material style on the X server that scripts/test starts.
// Without a display it runs on the offscreen platform, where its drawing checks skip, instead of failing
// to start.
#pragma once

#include <QGuiApplication>
#include <QQuickStyle>
#include <QTest>

#define VORBEL_DISPLAY_TEST_MAIN(TestObject)                                             \
  int main(int argc, char** argv) {                                                      \
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QQuickStyle::setStyle(QStringLiteral("Material"));                                   \
    QGuiApplication app(argc, argv);                                                     \
    TestObject test;                                                                     \
    return QTest::qExec(&test, argc, argv);                                              \
  }
