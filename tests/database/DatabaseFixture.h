#pragma once

// Helpers of the database tests: a private folder per test, databases built
// there through a side connection, and reads through the program's connection.

#include "DataAccessor.h"
#include "SqlScript.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

namespace DatabaseFixture {

inline QString legacySchemaPath()
{
    return QStringLiteral(OMBREL_TEST_DATA_DIR "/database/legacy-1-3-schema.sql");
}

inline QString shippedScriptPath(const QString& name)
{
    return DataAccessor::Instance()->scriptFolder() + QLatin1Char('/') + name;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Runs statements (and script files, named with a leading '@') on a database
// file of the test through a connection of its own, closed again afterwards.
inline bool build(const QString& path, const QStringList& parts)
{
    const QString name = QStringLiteral("fixture-builder");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        ok = ok && query.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        for (const QString& part : parts) {
            QStringList statements{part};
            if (part.startsWith(QLatin1Char('@'))) {
                QString error;
                ok = ok && SqlScript::split(QString::fromUtf8(fileBytes(part.mid(1))), &statements, &error);
            }
            for (const QString& statement : statements) {
                if (ok && !query.exec(statement)) {
                    qWarning().noquote() << "fixture statement failed:" << statement << query.lastError().text();
                    ok = false;
                }
            }
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The first value of a query on the program's connection; invalid when none.
inline QVariant value(const QString& statement)
{
    QSqlQuery query;
    if (!query.exec(statement)) {
        qWarning().noquote() << "query failed:" << statement << query.lastError().text();
        return QVariant();
    }
    return query.next() ? query.value(0) : QVariant();
}

// Every row of a query, each as its values joined with '|'.
inline QStringList rows(const QString& statement)
{
    QSqlQuery query;
    QStringList result;
    if (!query.exec(statement)) {
        qWarning().noquote() << "query failed:" << statement << query.lastError().text();
        return result;
    }
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values.append(query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        result.append(values.join(QLatin1Char('|')));
    }
    return result;
}

inline bool exec(const QString& statement)
{
    QSqlQuery query;
    if (query.exec(statement))
        return true;
    qWarning().noquote() << "statement failed:" << statement << query.lastError().text();
    return false;
}

// A fresh database of this release at `path`, opened as the program's database.
inline bool openNewDatabase(const QString& path)
{
    DataAccessor* accessor = DataAccessor::Instance();
    accessor->setScriptFolder(QString());
    accessor->setDatabasePath(path);
    QString reason;
    if (!accessor->prepareDatabase(&reason)) {
        qWarning().noquote() << reason;
        return false;
    }
    return true;
}

} // namespace DatabaseFixture

namespace DatabaseFixture {

// The layout of the program's database, table by table: columns with their
// types, defaults and keys, foreign keys and indexes.
inline QStringList schemaDump()
{
    QStringList dump;
    for (const QString& table : rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                    "AND name NOT LIKE 'sqlite_%' ORDER BY name"))) {
        dump.append(QStringLiteral("table ") + table);
        dump += rows(QStringLiteral("SELECT cid, name, type, \"notnull\", dflt_value, pk FROM pragma_table_info('%1')")
                         .arg(table));
        dump += rows(QStringLiteral("SELECT \"table\", \"from\", \"to\", on_delete FROM pragma_foreign_key_list('%1')")
                         .arg(table));
        dump += rows(QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list('%1') ORDER BY name").arg(table));
    }
    return dump;
}

} // namespace DatabaseFixture
