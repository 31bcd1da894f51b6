/*
 * Presents ToolSettings rows to Qt views as a flat table in which no index has a parent. Cell
 * reads and writes pass through to the row's GetCol and SetCol. Rows are added by insertRows or by
 * setData past the end, and each change of the row count sits between its begin and end calls,
 * which attached views rely on.
 */
#include "ToolSettingsItemsModel.h"

ToolSettingsItemsModel::ToolSettingsItemsModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

int ToolSettingsItemsModel::rowCount(const QModelIndex&) const
{
    return _rows.size();
}

int ToolSettingsItemsModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QModelIndex ToolSettingsItemsModel::index(int row, int column, const QModelIndex&) const
{
    // No range check is made, so an index past the last row is valid, and setData uses such an
    // index to append.
    return createIndex(row, column);
}

QModelIndex ToolSettingsItemsModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

bool ToolSettingsItemsModel::insertRows(int row, int count, const QModelIndex&)
{
    if (count < 1 || row < 0 || row > _rows.size())
        return false;
    // The last position is inclusive: two rows inserted at 3 are announced as 3 to 4.
    beginInsertRows(QModelIndex(), row, row + count - 1);
    for (int i = 0; i < count; ++i)
        _rows.insert(row, ToolSettings());
    endInsertRows();
    return true;
}

bool ToolSettingsItemsModel::removeRows(int row, int count, const QModelIndex&)
{
    if (count < 1 || row < 0 || row + count > _rows.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    _rows.erase(_rows.begin() + row, _rows.begin() + row + count);
    endRemoveRows();
    return true;
}

QVariant ToolSettingsItemsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= _rows.size()
        || index.column() > LastStoredColumn)
        return QVariant();
    return _rows.at(index.row()).GetCol(index.column());
}

bool ToolSettingsItemsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const int column = index.column();
    QModelIndex changed = index;
    if (index.row() < _rows.size()) {
        if (column <= LastStoredColumn)
            _rows[index.row()].SetCol(column, value);
    } else {
        // A row beyond the end is added at the end, whatever its number.
        const int newRow = _rows.size();
        beginInsertRows(QModelIndex(), newRow, newRow);
        ToolSettings row;
        if (column <= LastStoredColumn)
            row.SetCol(column, value);
        _rows.append(row);
        endInsertRows();
        // The signal must name the row really added: with 3 rows, an index at row 7 creates row 3.
        changed = createIndex(newRow, column);
    }
    emit dataChanged(changed, changed);
    return true;
}

Qt::ItemFlags ToolSettingsItemsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}
