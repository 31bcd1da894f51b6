#pragma once

#include "ToolSettings.h"

#include <QAbstractItemModel>
#include <QList>

// An editable table whose rows are ToolSettings values, 52 columns wide.
class ToolSettingsItemsModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 52;
    // Cells are kept up to this column, beyond the reported column count.
    static constexpr int LastStoredColumn = 69;

    explicit ToolSettingsItemsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // The cell, for the display role only.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Edit role only. Writing a row that does not exist appends a new row.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<ToolSettings> _rows;
};
