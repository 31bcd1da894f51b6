// The colour-library catalogue: the list of local and subscribed cloud colour
// libraries, their creation, renaming, protection and deletion, the registry of
// cloud libraries, and unique names for every table with a `name` column.

#include "DataAccessor.h"

#include "DatabaseLog.h"
#include "FreeNames.h"
#include "KolvaneCache.h"
#include "PaletteListRevisions.h"
#include "Preferences.h"
#include "SqlSavepoint.h"
#include "SqlTruth.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Works on library rows through SQL statements in which the table name is spliced into the text
// and the row name is bound as a value. The methods for one kind of library mostly hand a table
// constant to shared helpers that look up, rename, flag or delete rows by name, and the job
// methods use the same helpers with their own tables. Renaming, deleting by name and marking
// read-only first ask refusedInsideOperation and give up if it objects. Adding a local library
// runs its name through checkDuplicates, so the caller's string can come back changed. A cloud
// library is a name with a palette id, and that id leads to its cached file and its revision.
const QString ColorLibraries = QStringLiteral("color_libraries");
const QString KolvaneLibraries = QStringLiteral("KV_color_libraries");
const QString DesignationReset = QStringLiteral("KV_color_libraries_KV_designation_reset");

// Names sort without case, then by their exact text, so that names differing
// only in case keep one order.
const QString NameOrder = QStringLiteral("ORDER BY name COLLATE NOCASE, name");

} // namespace

// Gives false both for a name that is not there and for a query that failed. SQL cannot bind a
// table name, so the caller must pass a fixed table name and not text from outside.
bool DataAccessor::nameExists(const QString& table, const QString& name)
{
    ensureOpen();
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE name = :name LIMIT 1").arg(table));
    query.bindValue(QStringLiteral(":name"), name);
    return query.exec() && query.next();
}

// An empty list can mean an empty table or a failed query.
QStringList DataAccessor::sortedNames(const QString& table)
{
    ensureOpen();
    QStringList names;
    QSqlQuery query(_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT name FROM %1 %2").arg(table, NameOrder)))
        return names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

// Expects the old name at index 0 and the new one at index 1; further entries are ignored.
// Renaming "A" to "B" gives false when no row is called "A" and also when "B" is taken.
bool DataAccessor::renameUniqueName(const QString& table, const QList<QString>& names)
{
    if (refusedInsideOperation("a rename"))
        return false;
    ensureOpen();
    if (names.size() < 2)
        return false;
    const QString& oldName = names.at(0);
    const QString& newName = names.at(1);
    // The statement below would find the row itself under the new name and refuse, so an unchanged
    // name is settled here: it succeeds if the row exists.
    if (oldName == newName)
        return nameExists(table, oldName);
    // One statement: the check that the new name is free and the rename cannot
    // be separated by another writer.
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("UPDATE %1 SET name = :newName WHERE name = :oldName "
                                 "AND NOT EXISTS (SELECT 1 FROM %1 WHERE name = :takenName)")
                      .arg(table));
    query.bindValue(QStringLiteral(":newName"), newName);
    query.bindValue(QStringLiteral(":oldName"), oldName);
    query.bindValue(QStringLiteral(":takenName"), newName);
    if (!query.exec()) {
        qCDebug(lcDatabase).noquote() << "rename in" << table << "failed:" << query.lastError().text();
        return false;
    }
    // The statement also runs without error when it matches nothing, so the number of changed rows
    // decides.
    return query.numRowsAffected() > 0;
}

// The deletion runs inside a savepoint called unitName, and releasing that savepoint gives the
// result. A name without a row still gives true, because deleting nothing is no error.
bool DataAccessor::deleteNamedRows(const QString& table, const QString& name, const char* unitName)
{
    if (refusedInsideOperation("a deletion"))
        return false;
    ensureOpen();
    SqlSavepoint unit(QString::fromLatin1(unitName), _db);
    if (!unit.begin())
        return false;
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE name = ?").arg(table));
    query.addBindValue(name);
    if (!query.exec()) {
        qCDebug(lcDatabase).noquote() << "delete from" << table << "failed:" << query.lastError().text();
        // The statement is closed before the savepoint ends, so that none is active on the
        // connection during the rollback; the path of success keeps the same order before the
        // release.
        query.finish();
        unit.rollback();
        return false;
    }
    query.finish();
    return unit.release();
}

// True tells the caller to stop. A name of exactly maxLength passes, and the length counts UTF-16
// units, so a character outside the basic plane counts as two.
bool DataAccessor::refusesOverlongName(const QString& name, int maxLength, const char* what)
{
    if (name.size() <= maxLength)
        return false;
    qCWarning(lcDatabase, "DataAccessor: %s refused: the name is longer than the %d characters the instrument keeps.",
              what, maxLength);
    return true;
}

// Changes name only if the table already holds it. With three names that begin with "Job", "Job"
// itself among them, the numbering starts at 4, and firstFree gets nameExists as its test for a
// free candidate.
void DataAccessor::checkDuplicates(QString& name, const QString& table, int maxLength)
{
    if (!nameExists(table, name))
        return;
    QSqlQuery query(_db);
    // This count only says where to start numbering, since the pattern for "Job 1" also matches
    // "Job 12". Whether a candidate is free is left to nameExists.
    query.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE name LIKE :pattern").arg(table));
    query.bindValue(QStringLiteral(":pattern"), name + QLatin1Char('%'));
    // The name itself is known to be taken, so the count is at least 1 and numbering starts at 2
    // or higher even if the query fails.
    int count = 1;
    if (query.exec() && query.next())
        count = qMax(1, query.value(0).toInt());
    query.finish();
    name = Ombrel::FreeNames::firstFree(name, QString(), count + 1, Ombrel::FreeNames::Numbering::Hyphenated,
                                        [this, &table](const QString& candidate) { return nameExists(table, candidate); },
                                        maxLength);
}

// Local libraries come first and cloud libraries after them, each group sorted on its own. If the
// local query fails, the cloud group is still added.
void DataAccessor::getColorLibraryItems(QVector<GeneralListItem>& items)
{
    items.clear();
    ensureOpen();
    QSqlQuery query(_db);
    query.setForwardOnly(true);
    if (query.exec(QStringLiteral("SELECT name, versionDate, %1 FROM color_libraries %2")
                       .arg(SqlTruth::isTrue(QStringLiteral("IsReadOnly")), NameOrder))) {
        while (query.next()) {
            GeneralListItem item;
            item.name = query.value(0).toString();
            item.description = QStringLiteral("%1 - %2").arg(item.name, query.value(1).toString());
            item.type = GeneralListItem::E_ColorLibrary;
            item.readOnly = query.value(2).toBool();
            items.append(item);
        }
    }
    query.finish();

    const QString cacheFolder = KolvaneCache::folder(Preferences());
    // Read once for all rows. A palette id without an entry gives an empty revision, so the
    // description then ends after the word "Revision".
    const QHash<QString, QString> revisions = PaletteListRevisions::read(cacheFolder);
    if (!query.exec(QStringLiteral("SELECT name, PaletteOID FROM KV_color_libraries ORDER BY name")))
        return;
    while (query.next()) {
        GeneralListItem item;
        item.name = query.value(0).toString();
        const QString paletteId = query.value(1).toString();
        item.description = QStringLiteral("%1 - Revision %2").arg(item.name, revisions.value(paletteId));
        // An id that cannot name a cache file is a missing palette; nothing is
        // looked for on disk under it.
        const bool cached = KolvaneCache::isValidPaletteId(paletteId)
            && QFileInfo::exists(cacheFolder + KolvaneCache::paletteFileName(paletteId));
        item.type = cached ? GeneralListItem::E_KolvaneLibrary : GeneralListItem::E_KolvaneLibraryMissing;
        // Cloud libraries are edited only on the service.
        item.readOnly = true;
        items.append(item);
    }
}

void DataAccessor::getKolvaneColorLibraryItems(QList<QString>& names)
{
    names.clear();
    ensureOpen();
    QSqlQuery query(_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT name FROM KV_color_libraries ORDER BY name")))
        return;
    while (query.next())
        names.append(query.value(0).toString());
}

// The name serves as input and output: on return it is the one tried for the new row, even if the
// insert failed.
bool DataAccessor::addColorLibrary(QString& name)
{
    ensureOpen();
    checkDuplicates(name, ColorLibraries, Ombrel::MaxNameLength);
    QSqlQuery query(_db);
    query.prepare(QStringLiteral(
        "INSERT INTO color_libraries (name, VersionDate, IsReadOnly) VALUES(:name, :VersionDate, :IsReadOnly)"));
    query.bindValue(QStringLiteral(":name"), name);
    query.bindValue(QStringLiteral(":VersionDate"), QDateTime::currentDateTimeUtc());
    query.bindValue(QStringLiteral(":IsReadOnly"), 0);
    if (!query.exec()) {
        qCDebug(lcDatabase).noquote() << "addColorLibrary failed:" << query.lastError().text();
        return false;
    }
    return true;
}

// True means that the change must not go ahead. A library that is not found counts as writable,
// because readOnlyFlag answers false for it.
bool DataAccessor::refusesColorChange(const QString& library, const char* what)
{
    ensureOpen();
    if (!readOnlyFlag(ColorLibraries, library))
        return false;
    qCWarning(lcDatabase, "DataAccessor: %s refused: the colour library \"%s\" is read only.", what,
              qUtf8Printable(library));
    return true;
}

// The id must belong to the named library; an id from another library deletes nothing. True says
// that the statement ran, not that a row went away.
bool DataAccessor::deleteColor(QString library, int colorId)
{
    if (refusesColorChange(library, "a colour deletion"))
        return false;
    ensureOpen();
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("DELETE FROM colors WHERE id = :color AND color_library_id IN "
                                 "(SELECT id FROM color_libraries WHERE name = :library)"));
    query.bindValue(QStringLiteral(":color"), colorId);
    query.bindValue(QStringLiteral(":library"), library);
    return query.exec();
}

bool DataAccessor::deleteColorLibrary(const QString& name)
{
    QElapsedTimer timer;
    timer.start();
    const bool deleted = deleteNamedRows(ColorLibraries, name, "delete_color_library");
    qCDebug(lcDatabase).noquote() << "DataAccessor::deleteColorLibrary" << timer.elapsed();
    return deleted;
}

bool DataAccessor::deleteKVColorLibrary(const QString& name)
{
    return deleteNamedRows(KolvaneLibraries, name, "delete_cloud_library");
}

// Stores the name as given, without the search for a free one that addColorLibrary makes.
bool DataAccessor::addKolvaneLibrary(const QString& name, const QString& paletteId)
{
    if (!KolvaneCache::isValidPaletteId(paletteId)) {
        qCDebug(lcDatabase) << "cloud library with an unusable palette id not registered";
        return false;
    }
    ensureOpen();
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("INSERT INTO KV_color_libraries (name, PaletteOID) VALUES(:name, :PaletteOID)"));
    query.bindValue(QStringLiteral(":name"), name);
    query.bindValue(QStringLiteral(":PaletteOID"), paletteId);
    return query.exec();
}

// The id is cleared first and set only on success, so after false it is null. A stored id that
// fails the validity check is treated like a missing library.
bool DataAccessor::DidGetPaletteOIDWithName(QString& paletteId, QString name)
{
    ensureOpen();
    paletteId.clear();
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("SELECT PaletteOID FROM KV_color_libraries WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), name);
    if (!query.exec() || !query.next())
        return false;
    const QString stored = query.value(0).toString();
    if (!KolvaneCache::isValidPaletteId(stored))
        return false;
    paletteId = stored;
    return true;
}

bool DataAccessor::doesColorLibraryExist(const QString& name)
{
    return nameExists(ColorLibraries, name);
}

bool DataAccessor::renameColorLibrary(QList<QString> names)
{
    return renameUniqueName(ColorLibraries, names);
}

bool DataAccessor::markColorLibraryReadOnly(const QString& name)
{
    return markReadOnly(ColorLibraries, name);
}

bool DataAccessor::getColorLibraryReadOnly(const QString& name)
{
    ensureOpen();
    return readOnlyFlag(ColorLibraries, name);
}

// An empty name is refused, but an unknown one gives true, because only the running of the
// statement is judged.
bool DataAccessor::markReadOnly(const QString& table, const QString& name)
{
    if (refusedInsideOperation("a read-only mark"))
        return false;
    ensureOpen();
    if (name.isEmpty())
        return false;
    QSqlQuery query(_db);
    // The mark is the text 'true', while addColorLibrary writes the number 0. Readers therefore go
    // through SqlTruth::isTrue and not the raw column.
    query.prepare(QStringLiteral("UPDATE %1 SET IsReadOnly = 'true' WHERE name = :name").arg(table));
    query.bindValue(QStringLiteral(":name"), name);
    return query.exec();
}

// Does not open the connection itself, so it must be open before the call. A failed query and an
// unknown name both read as not read-only.
bool DataAccessor::readOnlyFlag(const QString& table, const QString& name)
{
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE name = :name")
                      .arg(SqlTruth::isTrue(QStringLiteral("IsReadOnly")), table));
    query.bindValue(QStringLiteral(":name"), name);
    return query.exec() && query.next() && query.value(0).toBool();
}

// The presence of a row is the flag; no column is read.
bool DataAccessor::DidGetKolvaneColorLibraryDesignationReset(const QString& name)
{
    return nameExists(DesignationReset, name);
}

bool DataAccessor::DidSetKolvaneColorLibraryDesignationReset(const QString& name)
{
    QString paletteId;
    // This call also opens the connection for the insert below. Its result is not needed, since an
    // unknown library leaves the id null and is handled at the binding.
    DidGetPaletteOIDWithName(paletteId, name);
    QSqlQuery query(_db);
    query.prepare(QStringLiteral(
        "INSERT INTO KV_color_libraries_KV_designation_reset (name, PaletteOID) VALUES(:name, :PaletteOID)"));
    query.bindValue(QStringLiteral(":name"), name);
    // A null QString would be bound as SQL NULL, so a literal that is not null stands in when
    // there is no usable id.
    query.bindValue(QStringLiteral(":PaletteOID"), paletteId.isNull() ? QStringLiteral("") : paletteId);
    return query.exec();
}
