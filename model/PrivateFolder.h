#pragma once

#include <QStandardPaths>
#include <QString>

// A folder of this user that nobody else may enter: created with mode 0700,
// and accepted only when it is a real folder (not a link), owned by this user
// and closed to group and others. Every private folder of the program (the
// instrument's transfer files, downloaded updates) is made here.
class PrivateFolder
{
public:
    // "<base>/<name>", made when missing (its base too); empty, with the
    // reason, when it cannot be made or is not private. `name` is one path
    // segment.
    static QString make(const QString& base, const QString& name, QString* error = nullptr);
    // The same under the first of the given standard locations that exists on
    // this system.
    static QString make(std::initializer_list<QStandardPaths::StandardLocation> locations, const QString& name,
                        QString* error = nullptr);
    static bool isPrivate(const QString& path);
    // A single path segment: not empty, not "." or "..", without "/" or NUL.
    static bool isSegment(const QString& name);
};
