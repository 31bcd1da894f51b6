/*
 * Gives a flat, one-row shape that ignores its index arguments, leaving columnCount and data,
 * which QAbstractItemModel keeps pure virtual, to a derived class.
 */
#include "SettingsRowModel.h"

SettingsRowModel::SettingsRowModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

int SettingsRowModel::rowCount(const QModelIndex&) const
{
    return 1;
}

QModelIndex SettingsRowModel::index(int row, int column, const QModelIndex&) const
{
    return createIndex(row, column);
}

QModelIndex SettingsRowModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

Qt::ItemFlags SettingsRowModel::flags(const QModelIndex&) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}
