#pragma once

#include <QSqlTableModel>

// A table model on the default connection that announces every selection,
// successful or not, with selected(); the editing forms move their widget
// mappers to the first row on it.
class MySqlTableModel : public QSqlTableModel
{
    Q_OBJECT

public:
    using QSqlTableModel::QSqlTableModel;
    ~MySqlTableModel() override;

    bool select() override;

signals:
    void selected();
};
