/*
 * Shows the rows of a colour query with the state of the cloud-library cache laid over them.
 * Initialize() maps row ids to GUIDs, and data() uses that map when the type column is asked for:
 * it fetches the cached colour from the controller and remembers it under the row number. The kind
 * and colour columns consult only that memory, so they fall back to the stored value until the
 * type of their row has been read.
 */
#include "LibrarySQLQueryProxyModel.h"

#include "ColorLibraryColor.h"
#include "DatabaseLog.h"
#include "KolvaneController.h"
#include "SqlTruth.h"
#include "TableSet.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace {

enum Column { TypeColumn = 0, NameColumn = 1, FirstKindColumn = 2, LastKindColumn = 5, ColorColumn = 6,
              PatchTypeColumn = 8 };

enum RowType { OrdinaryColor = 1, CachedCloudColor = 2, MissingCloudColor = 3 };

} // namespace

LibrarySQLQueryProxyModel::LibrarySQLQueryProxyModel(QObject* parent)
    : QSqlQueryModel(parent)
{
}

LibrarySQLQueryProxyModel::~LibrarySQLQueryProxyModel() = default;

void LibrarySQLQueryProxyModel::Initialize(QString name, TableSet* tableSet)
{
    // Takes ownership first, so that the early return after a failed query deletes the table set
    // too. The pointer must not be null, as the statement text is built from it.
    const std::unique_ptr<TableSet> tables(tableSet);
    QSqlQuery query;
    query.setForwardOnly(true);
    // Only cloud colours are looked up by GUID, so only theirs are kept; by
    // row, as two cloud colours may share a name.
    query.prepare(QStringLiteral("SELECT c.id, c.guid FROM %1 c JOIN %2 l ON c.%3 = l.id WHERE l.name = :name AND %4")
                      .arg(tables->colorTable(), tables->libraryTable(), tables->libraryIdColumn(),
                           SqlTruth::isTrue(QStringLiteral("c.IsKolvane"))));
    // The name is bound as a value, so quotes in it cannot break the statement; table and column
    // names cannot be bound and go into the text.
    query.bindValue(QStringLiteral(":name"), name);
    if (!query.exec()) {
        qCDebug(lcDatabase).noquote() << "alQuery error: " << query.lastError().text();
        return;
    }
    while (query.next())
        _guidByRowId.insert(query.value(0).toInt(), query.value(1).toString());
}

void LibrarySQLQueryProxyModel::setRowIdColumnLast()
{
    // Asks the base class, because the override leaves the id column out once it is set. A query
    // of 10 columns gives 9 here, however often this is called.
    _rowIdColumn = QSqlQueryModel::columnCount() - 1;
}

int LibrarySQLQueryProxyModel::columnCount(const QModelIndex& parent) const
{
    const int columns = QSqlQueryModel::columnCount(parent);
    // With the ids in column 9 of 10, 9 columns are reported. A query with no more than 9 columns
    // keeps its own count.
    return _rowIdColumn >= 0 && columns > _rowIdColumn ? _rowIdColumn : columns;
}

QVariant LibrarySQLQueryProxyModel::data(const QModelIndex& index, int role) const
{
    if (role == RowIdRole) {
        if (_rowIdColumn < 0 || !index.isValid())
            return QVariant();
        // createIndex() is needed because index() checks against columnCount(), which hides this
        // column, and would give an invalid index.
        return QSqlQueryModel::data(createIndex(index.row(), _rowIdColumn), Qt::DisplayRole).toInt();
    }
    const QVariant base = QSqlQueryModel::data(index, role);
    if (role == Qt::ToolTipRole) {
        if (index.column() == PatchTypeColumn)
            return QSqlQueryModel::data(index, Qt::DisplayRole);
        return base;
    }
    if (role != Qt::DisplayRole)
        return base;

    const int column = index.column();
    const int row = index.row();
    if (column == TypeColumn) {
        // The stored flag and the shown type number differ: a stored 1 becomes 2 or 3, while a
        // stored 0 or NULL shows as 1.
        if (base.toInt() != 1)
            return OrdinaryColor;
        const int rowId = data(index, RowIdRole).toInt();
        // Without a controller, or with a row id that has no GUID, the colour counts as missing.
        Ombrel::ColorLibraryColor* cloudColor = KolvaneController::_Instance && _guidByRowId.contains(rowId)
            ? KolvaneController::_Instance->ColorLibraryColor(_guidByRowId.value(rowId))
            : nullptr;
        if (!cloudColor)
            return MissingCloudColor;
        _cloudColorByRow.insert(row, cloudColor);
        return CachedCloudColor;
    }
    if (column >= FirstKindColumn && column <= LastKindColumn) {
        const Ombrel::ColorLibraryColor* cloudColor = _cloudColorByRow.value(row);
        if (!cloudColor)
            return base;
        // Columns 2 to 5 become filter values 0 to 3, so column 4 asks for filter 2. Spectral data
        // is tested first and wins when both kinds are present.
        const auto filter = static_cast<Ombrel::EFilter>(column - FirstKindColumn);
        if (cloudColor->HasReflectanceData(filter))
            return QStringLiteral("SPECTRAL");
        if (cloudColor->HasLabData(filter))
            return QStringLiteral("LAB");
        return base;
    }
    if (column == ColorColumn) {
        const Ombrel::ColorLibraryColor* cloudColor = _cloudColorByRow.value(row);
        return cloudColor ? QVariant(cloudColor->RGBValue()) : base;
    }
    return base;
}
