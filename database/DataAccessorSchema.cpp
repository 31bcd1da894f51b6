// Preparing the database file at start-up: creating a missing one from the
// schema, checking an existing one, and converting it to this release.

#include "DataAccessor.h"
#include "DatabaseLog.h"
#include "SchemaUpgradePlan.h"
#include "SqlSavepoint.h"
#include "SqlScript.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char SchemaScript[] = "OmbrelSchema.sql";
// Every SQLite database file begins with these 16 bytes.
const char SqliteHeader[] = "SQLite format 3";
constexpr int SqliteHeaderSize = 16;
constexpr int SqliteMinimumSize = 100;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Reads a script whole; false with the reason when it cannot be read or parsed.
bool readScript(const QString& path, QStringList* statements, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = DataAccessor::tr("the script %1 cannot be read (%2)").arg(native(path), file.errorString());
        return false;
    }
    QString parseError;
    if (!SqlScript::split(QString::fromUtf8(file.readAll()), statements, &parseError)) {
        *error = DataAccessor::tr("the script %1 cannot be read: %2").arg(native(path), parseError);
        return false;
    }
    return true;
}

// Runs every statement inside one savepoint of `db`; nothing remains on failure.
bool runStatements(QSqlDatabase& db, const QStringList& statements, const QString& savepointName, QString* error)
{
    SqlSavepoint savepoint(savepointName, db);
    if (!savepoint.begin(error))
        return false;
    QSqlQuery query(db);
    for (const QString& statement : statements) {
        if (!query.exec(statement)) {
            *error = query.lastError().text();
            qCDebug(lcDatabase).noquote() << "db conversion error:" << *error;
            query.finish();
            savepoint.rollback();
            return false;
        }
        query.finish();
    }
    if (!savepoint.release(error)) {
        savepoint.rollback();
        return false;
    }
    return true;
}

// The folder of the database, made owner-only when it is created.
bool makeDatabaseFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(QFileInfo(folder).absolutePath()))
        return false;
    const QByteArray encoded = QFile::encodeName(folder);
    return ::mkdir(encoded.constData(), 0700) == 0 || (errno == EEXIST && QFileInfo(folder).isDir());
}

// Whether the database holds the tables that every release of Ombrel Manager
// has had (the oldest one records no release): another program's SQLite file
// does not.
bool holdsOmbrelTables(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                     "('color_libraries', 'job_templates', 'job_templates_colors')"))
           && query.next() && query.value(0).toInt() == 3;
}

} // namespace

bool DataAccessor::prepareDatabase(QString* reason, bool* foreign)
{
    QString local;
    QString* message = reason ? reason : &local;
    bool localForeign = false;
    bool* notOurs = foreign ? foreign : &localForeign;
    *notOurs = false;
    if (!QFileInfo::exists(_databasePath) && !createDatabase(message))
        return false;
    if (!checkDatabase(message, notOurs) || !upgradeToCurrent(message, notOurs))
        return false;
    // The two default quick tools of every user profile without one, once the
    // schema is current. A profile whose pass fails is logged and keeps its
    // tools as they were; the program can still start.
    addDefaultQuickTools();
    return true;
}

bool DataAccessor::createDatabase(QString* reason)
{
    const QString folder = QFileInfo(_databasePath).absolutePath();
    const QString schemaPath = scriptFolder() + QLatin1Char('/') + QLatin1String(SchemaScript);
    QStringList statements;
    QString error;
    if (!readScript(schemaPath, &statements, &error)) {
        *reason = tr("The database %1 does not exist and cannot be created: %2.").arg(native(_databasePath), error);
        return false;
    }
    if (!makeDatabaseFolder(folder)) {
        *reason = tr("The folder %1 for the database cannot be made.").arg(native(folder));
        return false;
    }

    // The new database is built in a temporary file of the same folder and
    // linked into place only when complete: no half-made database is ever seen
    // under the real name, and an existing file is never replaced.
    QTemporaryFile file(folder + QStringLiteral("/db.sqlite.XXXXXX"));
    if (!file.open()) {
        *reason = tr("The database %1 cannot be created: %2.").arg(native(_databasePath), file.errorString());
        return false;
    }
    file.close();

    const QString connection = QStringLiteral("ombrel-create-database");
    bool built = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file.fileName());
        if (db.open()) {
            QSqlQuery pragma(db);
            built = pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"))
                && runStatements(db, statements, QStringLiteral("ombrel_create"), &error);
            if (!built && error.isEmpty())
                error = pragma.lastError().text();
            pragma.finish();
            db.close();
        } else {
            error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (!built) {
        *reason = tr("The database %1 cannot be created: the schema %2 failed: %3.")
                      .arg(native(_databasePath), native(schemaPath), error);
        return false;
    }
    if (::link(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(_databasePath).constData()) != 0) {
        *reason = tr("The database %1 cannot be created: %2.")
                      .arg(native(_databasePath), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    qCDebug(lcDatabase).noquote() << "created the database" << _databasePath;
    return true; // the temporary name is removed with `file`
}

bool DataAccessor::checkDatabase(QString* reason, bool* foreign)
{
    QFile file(_databasePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = tr("The database %1 cannot be read: %2.").arg(native(_databasePath), file.errorString());
        return false;
    }
    const qint64 size = file.size();
    const QByteArray header = file.read(SqliteHeaderSize);
    file.close();
    if (size == 0) {
        *reason = tr("The database %1 is an empty file and holds no data. Remove it to let Ombrel Manager "
                     "create a new database.")
                      .arg(native(_databasePath));
        return false;
    }
    if (size < SqliteMinimumSize || header != QByteArray(SqliteHeader, SqliteHeaderSize)) {
        *reason = tr("The file %1 is not a database of Ombrel Manager (it is no SQLite database).")
                      .arg(native(_databasePath));
        *foreign = true;
        return false;
    }

    initDb();
    if (!_db.isOpen()) {
        *reason = tr("The database %1 cannot be opened: %2.").arg(native(_databasePath), _db.lastError().text());
        return false;
    }
    QSqlQuery check(_db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check"))) {
        *reason = tr("The database %1 cannot be read: %2.").arg(native(_databasePath), check.lastError().text());
        return false;
    }
    QStringList problems;
    while (check.next())
        problems.append(check.value(0).toString());
    check.finish();
    if (problems != QStringList{QStringLiteral("ok")}) {
        *reason = tr("The database %1 is damaged: %2.")
                      .arg(native(_databasePath), problems.mid(0, 3).join(QStringLiteral("; ")));
        return false;
    }
    return true;
}

bool DataAccessor::readRecordedVersion(std::optional<double>* version, QString* problem)
{
    QSqlQuery query(_db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'system'"))
        || !query.next()) {
        *problem = query.lastError().text();
        return false;
    }
    if (query.value(0).toInt() == 0) {
        version->reset();
        return true;
    }
    if (!query.exec(QStringLiteral("SELECT releaseVersion FROM system"))) {
        *problem = query.lastError().text();
        return false;
    }
    bool numeric = false;
    const double value = query.next() ? query.value(0).toDouble(&numeric) : 0.0;
    if (!numeric) {
        *problem = tr("It records no release version.");
        return false;
    }
    *version = value;
    return true;
}

bool DataAccessor::upgradeToCurrent(QString* reason, bool* foreign)
{
    std::optional<double> recorded;
    QString problem;
    if (!readRecordedVersion(&recorded, &problem)) {
        *reason = tr("The database %1 cannot be used: %2").arg(native(_databasePath), problem);
        return false;
    }
    if (!recorded && !holdsOmbrelTables(_db)) {
        *reason = tr("The file %1 is not a database of Ombrel Manager (it is the SQLite database of another program).")
                      .arg(native(_databasePath));
        *foreign = true;
        return false;
    }
    const SchemaUpgradePlan plan = SchemaUpgradePlan::make(recorded);
    if (!plan.isValid()) {
        *reason = tr("The database %1 cannot be used. %2").arg(native(_databasePath), plan.problem());
        return false;
    }
    if (plan.steps().isEmpty())
        return true;

    const QString from = recorded ? SchemaUpgradePlan::versionText(plan.fromTenths()) : tr("before 1.4");
    const QString to = SchemaUpgradePlan::versionText(SchemaUpgradePlan::CurrentTenths);
    auto fail = [&](const QString& what, const QString& error) {
        *reason = tr("The database %1 could not be converted from release %2 to %3: %4 failed: %5. "
                     "The file was left as it was.")
                      .arg(native(_databasePath), from, to, what, error);
        return false;
    };

    // The whole plan is one transaction, each step a savepoint in it: a failure,
    // or the end of the process, leaves the file as it was.
    SqlSavepoint upgrade(QStringLiteral("ombrel_upgrade"), _db);
    QString error;
    if (!upgrade.begin(&error))
        return fail(tr("beginning the conversion"), error);
    for (const SchemaUpgradePlan::Step& step : plan.steps()) {
        const bool done = step.kind == SchemaUpgradePlan::Step::Script ? runScript(step.script, &error)
                                                                       : migrateJobTemplates(&error);
        if (!done) {
            upgrade.rollback();
            return fail(step.kind == SchemaUpgradePlan::Step::Script ? step.script : tr("the job-template migration"),
                        error);
        }
    }
    int reached = 0;
    if (!readRecordedVersion(&recorded, &problem) || !recorded || !SchemaUpgradePlan::toTenths(*recorded, &reached)
        || reached != SchemaUpgradePlan::CurrentTenths) {
        upgrade.rollback();
        return fail(tr("recording the release"), tr("the scripts did not record release %1").arg(to));
    }
    if (!upgrade.release(&error)) {
        upgrade.rollback();
        return fail(tr("saving the conversion"), error);
    }
    qCDebug(lcDatabase).noquote() << "converted the database" << _databasePath << "from" << from << "to" << to;
    return true;
}

bool DataAccessor::upgradeDatabase(const QString& scriptName)
{
    QString error;
    return runScript(scriptName, &error);
}

bool DataAccessor::runScript(const QString& scriptName, QString* error)
{
    // Script names are the program's own constants; the callers of old passed
    // them with a leading separator.
    const QString name = scriptName.startsWith(QLatin1Char('/')) ? scriptName.mid(1) : scriptName;
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))) {
        *error = tr("\"%1\" is no script name").arg(scriptName);
        return false;
    }
    QStringList statements;
    if (!readScript(scriptFolder() + QLatin1Char('/') + name, &statements, error))
        return false;
    ensureOpen();
    if (!_db.isOpen()) {
        *error = tr("the database is not open");
        return false;
    }
    // The script changes the schema the kept statements were planned for.
    _statements.clear();
    return runStatements(_db, statements, QStringLiteral("ombrel_script"), error);
}
