// The rows of a list on screen as a model: a page loaded later is inserted after the rows on show, a row
// that changes is signalled alone, so that a view keeps its position and its delegates.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

// What QML sees of every such list besides its roles: its number of rows.
class RecordModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  explicit RecordModel(QObject* parent = nullptr);

  int count() const { return rowCount(); }

 signals:
  void countChanged();
};

// Rows of one record type; each role is read from a row by its own function.
template <typename Row>
class RecordListModel : public RecordModel {
 public:
  struct Role {
    QByteArray name;
    std::function<QVariant(const Row&)> read;
  };

  explicit RecordListModel(std::vector<Role> roles, QObject* parent = nullptr)
      : RecordModel(parent), _roles(std::move(roles)) {}

  // The role that shows a member of the row as it is.
  template <typename T>
  static Role field(QByteArray name, T Row::*member) {
    return {std::move(name), [member](const Row& row) { return QVariant::fromValue(row.*member); }};
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(_rows.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const int column = role - Qt::UserRole;
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || column < 0 || column >= static_cast<int>(_roles.size()))
      return {};
    return _roles[column].read(_rows[index.row()]);
  }
  QHash<int, QByteArray> roleNames() const override {
    QHash<int, QByteArray> names;
    for (size_t i = 0; i < _roles.size(); ++i) names.insert(Qt::UserRole + static_cast<int>(i), _roles[i].name);
    return names;
  }

  const std::vector<Row>& rows() const { return _rows; }
  const Row& at(int row) const { return _rows.at(row); }
  int size() const { return static_cast<int>(_rows.size()); }

  // Takes these rows in place of the ones on show: each row that differs from the one in its place is
  // signalled as changed, the rows beyond the old end are inserted and those past the new end removed.
  void assign(std::vector<Row> rows) {
    const size_t common = std::min(rows.size(), _rows.size());
    for (size_t i = 0; i < common; ++i) set(static_cast<int>(i), std::move(rows[i]));
    if (rows.size() < _rows.size()) {
      beginRemoveRows({}, static_cast<int>(rows.size()), size() - 1);
      _rows.resize(rows.size());
      endRemoveRows();
      emit countChanged();
    } else if (rows.size() > _rows.size()) {
      append({std::make_move_iterator(rows.begin() + common), std::make_move_iterator(rows.end())});
    }
  }
  void append(std::vector<Row> rows) {
    if (rows.empty()) return;
    beginInsertRows({}, size(), size() + static_cast<int>(rows.size()) - 1);
    std::move(rows.begin(), rows.end(), std::back_inserter(_rows));
    endInsertRows();
    emit countChanged();
  }
  // Signals the row only when it differs from the one in place.
  void set(int row, Row value) {
    if (_rows.at(row) == value) return;
    _rows[row] = std::move(value);
    emit dataChanged(index(row), index(row));
  }
  void remove(int row) {
    if (row < 0 || row >= size()) return;
    beginRemoveRows({}, row, row);
    _rows.erase(_rows.begin() + row);
    endRemoveRows();
    emit countChanged();
  }
  void clear() { assign({}); }

 private:
  std::vector<Role> _roles;
  std::vector<Row> _rows;
};
