/*
 * Runs the base selection, then emits selected() before handing back the result.
 */
#include "MySqlTableModel.h"

MySqlTableModel::~MySqlTableModel() = default;

bool MySqlTableModel::select()
{
    const bool selectedRows = QSqlTableModel::select();
    emit selected();
    return selectedRows;
}
