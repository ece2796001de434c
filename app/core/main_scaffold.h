// The shell page's state: which bar item the location highlights and where each item goes.
#pragma once

#include "path_router.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

class MainScaffoldState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(PathRouter* router READ router WRITE setRouter NOTIFY routerChanged)
  Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)

 public:
  explicit MainScaffoldState(QObject* parent = nullptr);

  PathRouter* router() const { return _router; }
  void setRouter(PathRouter* router);
  int selectedIndex() const { return _selectedIndex; }

  // The bar item of a location, by the beginning of its full text.
  static int _calculateSelectedIndex(const QString& location);
  // Goes to the location of bar item `index`; any other index does nothing.
  Q_INVOKABLE void _onItemTapped(int index);

 signals:
  void routerChanged();
  void selectedIndexChanged();

 private:
  void updateSelectedIndex();

  QPointer<PathRouter> _router;
  int _selectedIndex = 0;
};
