#pragma once

// Two connections on one fresh database file of a private folder: the
// program's, and another that never waits for a lock, so that a lock the
// program's connection holds shows at once as "database is locked".

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

class TwoConnections
{
public:
    const QString program = QStringLiteral("program");
    const QString other = QStringLiteral("other");

    // Opens both on a new file made by `statements`; false when any step fails.
    bool open(const QStringList& statements)
    {
        if (!_folder.isValid())
            return false;
        const QString file = _folder.filePath(QStringLiteral("connections.sqlite"));
        QFile::remove(file);
        QSqlDatabase db = add(program, file, QString());
        QSqlQuery query(db);
        for (const QString& statement : statements) {
            if (!query.exec(statement)) {
                qWarning().noquote() << "fixture statement failed:" << statement << query.lastError().text();
                return false;
            }
        }
        return db.isOpen() && add(other, file, QStringLiteral("QSQLITE_BUSY_TIMEOUT=0")).isOpen();
    }

    void close()
    {
        for (const QString& connection : {program, other}) {
            QSqlDatabase::database(connection, false).close();
            QSqlDatabase::removeDatabase(connection);
        }
    }

    QSqlDatabase programDb() const { return QSqlDatabase::database(program); }
    QSqlDatabase otherDb() const { return QSqlDatabase::database(other); }

private:
    static QSqlDatabase add(const QString& connection, const QString& file, const QString& options)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        db.setConnectOptions(options);
        db.open();
        return db;
    }

    QTemporaryDir _folder;
};
