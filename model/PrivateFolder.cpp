/*
 * Hands back a directory's path only once a check of the directory itself has passed. Both
 * overloads of make end in the one that takes a base: it tests the name, looks for the folder,
 * creates it if that look-up fails, then checks again. An empty result means failure, with the
 * reason in the optional error.
 */
#include "PrivateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString translate(const char* text)
{
    return QCoreApplication::translate("PrivateFolder", text);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

bool PrivateFolder::isSegment(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool PrivateFolder::isPrivate(const QString& path)
{
    struct stat info {};
    // lstat reports on a link itself, so a link to a private directory fails S_ISDIR below.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // 0700 & 077 is 0 and passes; 0750 & 077 is 050 and fails.
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

QString PrivateFolder::make(const QString& base, const QString& name, QString* error)
{
    if (base.isEmpty() || !isSegment(name)) {
        setError(error, translate("There is no place for the private folder \"%1\".").arg(name));
        return QString();
    }
    const QString path = base + QLatin1Char('/') + name;
    // Found as it must be: nothing to make (a look-up costs one stat).
    if (isPrivate(path))
        return path;
    const QByteArray encoded = QFile::encodeName(path);
    // EEXIST is no failure yet: the name may have been taken since the look-up, or have failed it;
    // the check below decides.
    if (!QDir().mkpath(base) || (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)) {
        setError(error, translate("The folder %1 could not be made.").arg(QDir::toNativeSeparators(path)));
        return QString();
    }
    if (!isPrivate(path)) {
        setError(error, translate("The folder %1 is not a private folder of this user.")
                            .arg(QDir::toNativeSeparators(path)));
        return QString();
    }
    return path;
}

QString PrivateFolder::make(std::initializer_list<QStandardPaths::StandardLocation> locations, const QString& name,
                            QString* error)
{
    for (const QStandardPaths::StandardLocation location : locations) {
        const QString base = QStandardPaths::writableLocation(location);
        if (!base.isEmpty())
            return make(base, name, error);
    }
    return make(QString(), name, error);
}
