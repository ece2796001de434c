/*
 * Constructs the base that gives every record list its row count.
 */
#include "record_list_model.h"

RecordModel::RecordModel(QObject* parent) : QAbstractListModel(parent) {}
