// The account screen's state: the signed-in user, the app's version, sign-out, account deletion and the
// product web site. Signing out or deleting the account makes the router leave the screen; the screen
// itself never navigates.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <qcorotask.h>

class AccountScreenState : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(QString version READ version NOTIFY versionChanged)
  Q_PROPERTY(QString buildNumber READ buildNumber NOTIFY versionChanged)
  // The signed-in user's name and address; empty when there is none.
  Q_PROPERTY(QString displayName READ displayName NOTIFY userChanged)
  Q_PROPERTY(QString email READ email NOTIFY userChanged)

 public:
  // Starts asking for the package information.
  explicit AccountScreenState(QObject* parent = nullptr);

  const QString& version() const { return _version; }
  const QString& buildNumber() const { return _buildNumber; }
  QString displayName() const;
  QString email() const;

  // The buttons; each starts its operation.
  Q_INVOKABLE void signOut();
  Q_INVOKABLE void showDeleteAccountDialog();
  Q_INVOKABLE void openWebsite();

  // The operations the invokables start, awaited as they are by tests.
  QCoro::Task<> _initPackageInfo();
  QCoro::Task<> _signOut();
  QCoro::Task<> _showDeleteAccountDialog();
  QCoro::Task<> _openWebsite();

 signals:
  void versionChanged();
  void userChanged();

 private:
  QString _version = QStringLiteral("Unknown");
  QString _buildNumber = QStringLiteral("Unknown");
};
