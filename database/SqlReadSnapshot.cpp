#include "SqlReadSnapshot.h"

#include "DatabaseLog.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString Begin = QStringLiteral("SAVEPOINT read_snapshot");
const QString End = QStringLiteral("RELEASE read_snapshot");

} // namespace

SqlReadSnapshot::SqlReadSnapshot(const QSqlDatabase& db)
    : _db(db)
{
    // Without it the reads still run, each under a lock of its own.
    QSqlQuery query(_db);
    _open = query.exec(Begin);
    if (!_open)
        qCDebug(lcDatabase).noquote() << "read snapshot not taken:" << query.lastError().text();
}

SqlReadSnapshot::~SqlReadSnapshot()
{
    if (!_open)
        return;
    QSqlQuery query(_db);
    if (query.exec(End))
        return;
    // Nothing was written under it: undoing it ends it just as well, and no
    // transaction stays open behind the reads.
    qCDebug(lcDatabase).noquote() << "read snapshot not released:" << query.lastError().text();
    if (!query.exec(QStringLiteral("ROLLBACK TO read_snapshot")) || !query.exec(End))
        qCWarning(lcDatabase).noquote() << "read snapshot not ended:" << query.lastError().text();
}
