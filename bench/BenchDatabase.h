#pragma once

// Local databases for the benchmarks: a fresh database of this release in a
// private folder, and colour libraries written straight through SQL, far
// faster than through the program's own writers.

#include "DataAccessor.h"

#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>
#include <functional>

namespace BenchDatabase {

// Opens a fresh database in `folder` as the program's database; false, with
// the reason printed, when it cannot be prepared.
inline bool prepare(const QTemporaryDir& folder)
{
    DataAccessor* db = DataAccessor::Instance();
    db->setDatabasePath(folder.filePath(QStringLiteral("db.sqlite")));
    QString reason;
    if (!db->prepareDatabase(&reason)) {
        std::fprintf(stderr, "database not prepared: %s\n", qPrintable(reason));
        return false;
    }
    return true;
}

// Adds a library of `count` colours (spectral, L*a*b* and L*C*h data kinds, an
// RGB value each) named by `colorName`, inside the caller's transaction.
inline void addColorLibrary(QSqlQuery& query, const QString& name, int count,
                            const std::function<QString(int)>& colorName)
{
    query.prepare(QStringLiteral("INSERT INTO color_libraries (name, VersionDate, IsReadOnly) VALUES (?, '2026-01-01', 0)"));
    query.addBindValue(name);
    query.exec();
    const int libraryId = query.lastInsertId().toInt();
    query.prepare(QStringLiteral("INSERT INTO colors (color_library_id, name, guid, m0type, m1type, m2type, m3type, "
                                 "RGB, IsKolvane) VALUES (?, ?, ?, 'SPECTRAL', 'LAB', '', 'LCH', ?, 0)"));
    for (int c = 0; c < count; ++c) {
        query.addBindValue(libraryId);
        query.addBindValue(colorName(c));
        query.addBindValue(QStringLiteral("{guid-%1}").arg(c));
        query.addBindValue(c * 97);
        query.exec();
    }
}

// A database prepared once and filled by `fill` in one transaction; `ready`
// when both worked.
struct Filled {
    QTemporaryDir dir;
    bool ready = false;

    explicit Filled(const std::function<void(QSqlQuery&)>& fill)
    {
        if (!prepare(dir))
            return;
        QSqlQuery query;
        query.exec(QStringLiteral("BEGIN"));
        fill(query);
        ready = query.exec(QStringLiteral("COMMIT"));
    }
};

} // namespace BenchDatabase
