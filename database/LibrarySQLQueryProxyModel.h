#pragma once

#include "DetailRowRoles.h"

#include <QMap>
#include <QSqlQueryModel>
#include <QString>

class TableSet;

namespace Ombrel {
class ColorLibraryColor;
}

// The read-only table of one local library's colours (or a job template's
// patches) that the library pages show. It adds the cloud-colour state to the
// stored rows: column 0 shows 1 for an ordinary colour, 2 for a cloud colour
// the cloud-library cache holds and 3 for one it does not hold; once column 0 of
// a cloud colour has been shown, columns 2 to 6 show the data kinds and the
// display colour of the cached copy.
//
// Column layout: 0 type, 1 name, 2..5 data kind for M0..M3, 6 packed display
// colour; job templates add 7 tolerance flag and 8 patch type.
//
// Each table also reads its colours' row ids, which it does not show: every
// column answers them under RowIdRole, so that a colour is edited, deleted or
// picked by its row, and a cloud colour's cached copy found by its row's
// GUID, even where another colour of the library has its name.
class LibrarySQLQueryProxyModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    // The row id of the row's colour (an int); invalid in a table without them.
    static constexpr int RowIdRole = DetailRowRoles::RowId;

    explicit LibrarySQLQueryProxyModel(QObject* parent = nullptr);
    // The cached colours belong to the cloud-library cache and stay there.
    ~LibrarySQLQueryProxyModel() override;

    // Reads the GUID of every cloud colour of the named library, by its row,
    // from the tables the table set names. Takes and deletes the table set.
    void Initialize(QString name, TableSet* tableSet);

    // The query's last column holds the row ids: it answers RowIdRole and is
    // not counted among the columns shown. Called once the query is set.
    void setRowIdColumnLast();

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // The query column of the row ids; -1 when the table has none.
    int _rowIdColumn = -1;
    QMap<int, QString> _guidByRowId;
    // Row -> the cached cloud colour found when the row's type was shown.
    mutable QMap<int, Ombrel::ColorLibraryColor*> _cloudColorByRow;
};
