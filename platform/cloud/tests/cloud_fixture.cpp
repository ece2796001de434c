#include "cloud_fixture.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

extern "C" {
void CloudFirestorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
void FirebaseAuthPluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
void FirebaseCorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
}

namespace cloud_test {

std::vector<std::pair<const char*, corvane::testing::RegisterPlugin>> CloudFixture::cloudPlugins() {
  return {{"CloudFirestorePluginCApi", CloudFirestorePluginCApiRegisterWithRegistrar},
          {"FirebaseAuthPluginCApi", FirebaseAuthPluginCApiRegisterWithRegistrar},
          {"FirebaseCorePluginCApi", FirebaseCorePluginCApiRegisterWithRegistrar}};
}

QString CloudFixture::dataDir() const { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

void CloudFixture::sql(const QString& statement, const QVariantList& params) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "cloud-test-admin");
    db.setDatabaseName(databasePath());
    if (!db.open()) qFatal("cannot open the test database");
    QSqlQuery q(db);
    q.prepare(statement);
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) qFatal("%s", qPrintable(q.lastError().text()));
  }
  QSqlDatabase::removeDatabase("cloud-test-admin");
}

}  // namespace cloud_test
