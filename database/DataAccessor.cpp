/*
 * Opens the one SQLite connection and holds the generic queries and the guard against overlapping
 * operations. The read helpers call ensureOpen first, which runs initDb when the connection is
 * closed; initDb either leaves a connection with foreign keys on or leaves it closed. Cached
 * statements and _fkOn describe the current connection, so both are reset whenever it is closed
 * for a new file or a reopening. Operation objects share one counter, which refusedInsideOperation
 * also reads.
 */
#include "DataAccessor.h"

#include "ColorLibraryFile.h"
#include "DatabaseLog.h"
#include "UserProfileSingleValuesModel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

DataAccessor* DataAccessor::_pInstance = nullptr;

namespace {

// A busy database (another process writing it) is waited for this long before
// a statement fails.
constexpr int BusyTimeoutMs = 5000;

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// The first call decides the thread: Qt ties a QSqlDatabase to the thread that created it.
DataAccessor* DataAccessor::Instance()
{
    if (!_pInstance)
        _pInstance = new DataAccessor;
    return _pInstance;
}

// Members are built in the order the class declares them, so _db must stay declared ahead of the
// statement cache and the three models that receive it. Nothing is opened here.
DataAccessor::DataAccessor()
    : _db(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE")))
    , _statements(_db)
    , _profileValuesModel(new UserProfileSingleValuesModel(this, _db))
    , _profileFunctionSettingsModel(new MySqlTableModel(this, _db))
    , _profileColorSettingsModel(new MySqlTableModel(this, _db))
    , _databasePath(defaultDatabasePath())
{
    // The CxF3 reader of cloud palettes finds a library's palette id here.
    Ombrel::ColorLibraryFile::setPaletteIdLookup([this](QString& paletteId, const QString& name) {
        // The callback holds a bare `this`, which relies on the singleton never being deleted.
        return DidGetPaletteOIDWithName(paletteId, name);
    });
}

QString DataAccessor::defaultDatabasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Morvex/Ombrel Manager/db.sqlite");
}

void DataAccessor::setDatabasePath(const QString& path)
{
    // The editor models hold rows of the file being left.
    _profileValuesModel->clear();
    _profileFunctionSettingsModel->clear();
    _profileColorSettingsModel->clear();
    // These ids come from the old file and could name other profiles in the new one.
    _userProfiles.clear();
    _statements.clear();
    _db.close();
    _fkOn = false;
    _databasePath = path;
}

void DataAccessor::setScriptFolder(const QString& folder)
{
    _scriptFolder = folder;
}

QString DataAccessor::scriptFolder() const
{
    // Decided at each call, so setting an empty folder brings the application folder back.
    return _scriptFolder.isEmpty() ? QCoreApplication::applicationDirPath() : _scriptFolder;
}

// Each early return leaves the connection closed, so the next query that calls ensureOpen tries
// again and finds a file that has appeared since.
void DataAccessor::initDb()
{
    _statements.clear();
    _db.close();
    _fkOn = false;
    qCDebug(lcDatabase).noquote() << "Application Directory is:" << QCoreApplication::applicationDirPath();
    qCDebug(lcDatabase).noquote() << "commAppPath is:" << _databasePath;

    if (!QFileInfo::exists(_databasePath)) {
        // Opening would leave an empty file behind, which is no database of
        // this program; a new database is made whole by prepareDatabase.
        qCDebug(lcDatabase).noquote() << "dbOpened is false: no database file" << _databasePath;
        return;
    }
    // mode=rw: SQLite opens the file for reading and writing and never creates it.
    QUrl uri = QUrl::fromLocalFile(_databasePath);
    uri.setQuery(QStringLiteral("mode=rw"));
    // Full encoding keeps characters such as a space, "?" or "#" in the path from being read as
    // URI syntax; "Ombrel Manager" becomes "Ombrel%20Manager". SQLite reads the name as a URI only
    // with QSQLITE_OPEN_URI, and the options must be set before open() to count.
    _db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
    _db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    const bool opened = _db.open();
    qCDebug(lcDatabase).noquote() << "dbOpened is" << boolText(opened);
    if (!opened) {
        qCDebug(lcDatabase).noquote() << "open error:" << _db.lastError().text();
        return;
    }

    // Foreign-key enforcement belongs to the connection: it is switched on at
    // every open, and a connection without it is not used (deletes would leave
    // orphaned rows behind).
    QSqlQuery pragma(_db);
    _fkOn = pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"))
        && pragma.exec(QStringLiteral("PRAGMA foreign_keys")) && pragma.next() && pragma.value(0).toInt() == 1;
    qCDebug(lcDatabase).noquote() << "_fkOn in initDb is" << boolText(_fkOn);
    if (!_fkOn) {
        qCDebug(lcDatabase).noquote() << "foreign keys error:" << pragma.lastError().text();
        // Ends the active statement first, since it would still be using the connection being
        // closed.
        pragma.finish();
        _db.close();
        return;
    }
    pragma.finish();
    qCDebug(lcDatabase).noquote() << "Driver supports transactions?"
                       << boolText(_db.driver()->hasFeature(QSqlDriver::Transactions));
}

void DataAccessor::ensureOpen()
{
    if (!_db.isOpen())
        initDb();
}

// Does not open the connection itself: on a closed one prepare fails and the result is 0. Table
// and column names go into the SQL text as they are, because only values can be bound.
int DataAccessor::insertIntoTable(const QString& table, const QMap<QString, QVariant>& values)
{
    const QStringList columns = values.keys();
    // The first ":" stands in the pattern and the others come from the separator: keys a and b
    // give "(a, b) VALUES(:a, :b)".
    const QString statement = QStringLiteral("INSERT INTO %1 (%2) VALUES(:%3)")
                                  .arg(table, columns.join(QStringLiteral(", ")),
                                       columns.join(QStringLiteral(", :")));
    QSqlQuery query(_db);
    bool ok = !columns.isEmpty() && query.prepare(statement);
    if (ok) {
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            query.bindValue(QLatin1Char(':') + it.key(), it.value());
        ok = query.exec();
    }
    if (!ok) {
        qCDebug(lcDatabase).noquote() << "DataAccessor::insertIntoTable error" << table << query.lastError().text()
                           << statement;
        return 0;
    }
    return query.lastInsertId().toInt();
}

// SQLite creates sqlite_sequence with the first AUTOINCREMENT table; before that the query fails
// and the result is invalid, as for a table without an entry.
QVariant DataAccessor::findSequenceNumber(const QString& table)
{
    ensureOpen();
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), table);
    if (query.exec() && query.next())
        return query.value(0);
    return QVariant();
}

bool DataAccessor::doesTableExist(const QString& name)
{
    // Logged before ensureOpen, so it shows the state the call found.
    qCDebug(lcDatabase).noquote() << "dbOpened in doesTableExist is" << boolText(_db.isOpen());
    ensureOpen();
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("SELECT count(*) AS tableCount FROM sqlite_master WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), name);
    if (!query.exec() || !query.next())
        return false;
    return query.value(QStringLiteral("tableCount")).toInt() >= 1;
}

bool DataAccessor::isValidVersion(const double& appVersion, double& dbVersion)
{
    ensureOpen();
    if (appVersion == 0.0)
        return false;
    QSqlQuery query(_db);
    if (!query.exec(QStringLiteral("SELECT releaseVersion AS releaseVersion FROM system")) || !query.next())
        return false;
    dbVersion = query.value(0).toDouble();
    // Exact comparison works for a release such as 1.4, as the same decimal gives the same double
    // on both sides. A NULL release reads as 0.0 and cannot match, since an appVersion of 0 has
    // already returned.
    return dbVersion == appVersion;
}

bool DataAccessor::DidSetScanData(const QVector<double>&)
{
    return false;
}

bool DataAccessor::DidSetSpotData(const QVector<double>&)
{
    return false;
}

void DataAccessor::cancel()
{
}

// The first object raises the counter from 0 to 1; one made while it lives sees 1, is refused and
// leaves the counter alone.
DataAccessor::Operation::Operation(const char* what)
{
    DataAccessor* accessor = DataAccessor::Instance();
    if (accessor->_runningOperations > 0) {
        _refused = true;
        qCWarning(lcDatabase, "DataAccessor: %s refused: another database operation is running.", what);
        return;
    }
    // The counter is raised before the signal, so a directly connected slot already sees
    // operationRunning() as true.
    if (accessor->_runningOperations++ == 0)
        emit accessor->operationRunningChanged(true);
}

DataAccessor::Operation::~Operation()
{
    // A refused object never raised the counter; lowering it here would end the running
    // operation's protection early.
    if (_refused)
        return;
    DataAccessor* accessor = DataAccessor::Instance();
    if (--accessor->_runningOperations == 0)
        emit accessor->operationRunningChanged(false);
}

// For changes that only check the counter and do not hold an Operation. The counter cannot tell
// who holds it, so code calling this within its own Operation is refused too.
bool DataAccessor::refusedInsideOperation(const char* what) const
{
    if (_runningOperations == 0)
        return false;
    qCWarning(lcDatabase, "DataAccessor: %s refused: another database operation is running.", what);
    return true;
}
