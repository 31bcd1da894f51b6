#include "TransferFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString FolderName = QStringLiteral("ombrel-transfer");

QString translate(const char* text)
{
    return QCoreApplication::translate("TransferFile", text);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// A folder of this user that nobody else may enter, not reached through a link.
bool isPrivateFolder(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

QString TransferFile::folder(QString* error)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty()) {
        setError(error, translate("There is no private folder for the transfer file."));
        return QString();
    }
    const QString path = base + QLatin1Char('/') + FolderName;
    const QByteArray encoded = QFile::encodeName(path);
    if (!QDir().mkpath(base) || (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)) {
        setError(error, translate("The folder %1 could not be made.").arg(QDir::toNativeSeparators(path)));
        return QString();
    }
    if (!isPrivateFolder(path)) {
        setError(error, translate("The folder %1 is not a private folder of this user.")
                            .arg(QDir::toNativeSeparators(path)));
        return QString();
    }
    return path;
}

QString TransferFile::path(const QString& name, QString* error)
{
    if (!isPlainName(name)) {
        setError(error, translate("\"%1\" is not a file name.").arg(name));
        return QString();
    }
    const QString dir = folder(error);
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + name + QLatin1String(Extension);
}

bool TransferFile::create(QFile& file, const QString& name, QString* error)
{
    const QString filePath = path(name, error);
    if (filePath.isEmpty())
        return false;
    QFile::remove(filePath);
    file.setFileName(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        setError(error, translate("The transfer file %1 could not be created: %2")
                            .arg(QDir::toNativeSeparators(filePath), file.errorString()));
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

void TransferFile::remove(const QString& name)
{
    const QString filePath = path(name);
    if (!filePath.isEmpty())
        QFile::remove(filePath);
}
