#pragma once

#include <QSqlDatabase>
#include <QString>

// A unit of work on a connection that is kept whole or undone whole. Outside
// any transaction it is a transaction of its own (BEGIN IMMEDIATE ... COMMIT, or
// ROLLBACK, which leaves the file byte for byte as it was); inside one it is a
// savepoint, so the same code runs alone or as a step of a larger unit. Every
// step is checked. A unit that is neither released nor rolled back is rolled
// back when it goes out of scope.
class SqlSavepoint
{
public:
    explicit SqlSavepoint(const QString& name, const QSqlDatabase& db = QSqlDatabase::database());
    ~SqlSavepoint();

    SqlSavepoint(const SqlSavepoint&) = delete;
    SqlSavepoint& operator=(const SqlSavepoint&) = delete;

    bool begin(QString* error = nullptr);
    // Keeps the work since begin(); commits it when this is the outermost unit.
    bool release(QString* error = nullptr);
    // Undoes the work since begin() and ends the unit.
    bool rollback(QString* error = nullptr);

    bool isActive() const { return _active; }

private:
    // Failures are logged unless their native error code is asked for.
    bool run(const QString& statement, QString* error, QString* nativeCode = nullptr);

    QSqlDatabase _db;
    QString _name;
    bool _active = false;
    bool _outermost = false;
};
