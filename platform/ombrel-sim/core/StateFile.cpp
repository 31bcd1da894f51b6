/*
 * Reads and writes the instrument's state as a JSON object, keeping no file open and caching no
 * content between calls. The constructor converts the path once; exists() and write() use the
 * native bytes, read() goes through QFile. write() first makes the missing folders, then hands the
 * whole text to AtomicFileWriter.
 */
#include "StateFile.h"

#include "AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace OmbrelSim {

QString StateFile::defaultPath()
{
    // A variable set to an empty text counts as unset.
    const QByteArray overridden = qgetenv("OMBREL_SIM_STATE");
    if (!overridden.isEmpty())
        return QString::fromLocal8Bit(overridden);
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/Morvex/Ombrel Simulator/instrument.json");
}

StateFile::StateFile(const QString& path)
    : m_path(path)
    , m_nativePath(QFile::encodeName(path).toStdString())
    , m_folder(QFile::encodeName(QFileInfo(path).absolutePath()).toStdString())
{
}

bool StateFile::exists() const
{
    struct stat info;
    return ::stat(m_nativePath.c_str(), &info) == 0;
}

bool StateFile::read(QJsonObject* json, QString* error) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // An array such as [1] parses without error yet is refused; `json` is assigned only after both
    // checks pass.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not a JSON object");
        return false;
    }
    *json = document.object();
    return true;
}

namespace {

bool makeFolders(const std::string& folder)
{
    struct stat info;
    if (::stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    // Parents come first: for "/a/b/c" with only "/a" present, the recursion makes "/a/b", then
    // "/a/b/c". A slash at position 0 ends it, the parent being the root.
    const std::string::size_type slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder.substr(0, slash)))
        return false;
    // EEXIST passes because another process may make the folder after the stat() above.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace

bool StateFile::write(const QJsonObject& json) const
{
    if (m_nativePath.empty() || !makeFolders(m_folder))
        return false;
    const QByteArray content = QJsonDocument(json).toJson(QJsonDocument::Indented);
    return AtomicFileWriter::replace(m_nativePath, content.constData(), static_cast<std::size_t>(content.size()));
}

} // namespace OmbrelSim
