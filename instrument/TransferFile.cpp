/*
 * Manages the job-template transfer files in their private folder and reads back which template
 * such a file announces. create() and remove() get their location from path(), which checks the
 * name and has folder() provide the folder, so an empty path means failure throughout.
 * announcedTemplate() works on a full path instead, and removeAll() goes by the extension alone.
 */
#include "TransferFile.h"

#include "PrivateFolder.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringView>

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

} // namespace

QString TransferFile::folder(QString* error)
{
    return PrivateFolder::make({QStandardPaths::RuntimeLocation, QStandardPaths::CacheLocation}, FolderName, error);
}

QString TransferFile::path(const QString& name, QString* error)
{
    // Checked before folder() is called, so a refused name does not cause the folder to be made.
    if (!PrivateFolder::isSegment(name)) {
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
    // The result needs no check: should the old file remain, NewOnly makes the open below fail,
    // and the error is reported there.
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

// `templateName` and `patchCount` must not be null. On false they may be unchanged or partly
// filled, so use them only after true.
bool TransferFile::announcedTemplate(const QString& filePath, QString* templateName, int* patchCount, bool* readOnly,
                                     QVector<int>* tolerances)
{
    if (readOnly)
        *readOnly = false;
    if (tolerances)
        tolerances->clear();
    QFile file(filePath);
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    // Read whole and decoded once: a text file, its line ends with or without
    // a carriage return, a byte-order mark at its start skipped.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    bytes.replace('\r', QByteArray());
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    bool inTemplate = false;
    bool sized = false;
    templateName->clear();
    for (int start = 0; start < text.size();) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        // A last line without a line end runs to the end of the text; `start` then passes the size
        // and the loop ends.
        if (end < 0)
            end = text.size();
        const QStringView line = QStringView(text).mid(start, end - start);
        start = end + 1;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Any other section header ends the template section, so a "Name" under "[Patch]" is
            // not taken for the template's. The sections [Patch], [Tolerance], [Tolerance],
            // [Patch] give the counts 2 and 0; a "[Tolerance]" before the first "[Patch]" is not
            // counted.
            inTemplate = line.compare(QLatin1String("[JobTemplate]"), Qt::CaseInsensitive) == 0;
            if (tolerances && line.compare(QLatin1String("[Patch]"), Qt::CaseInsensitive) == 0)
                tolerances->append(0);
            else if (tolerances && !tolerances->isEmpty()
                     && line.compare(QLatin1String("[Tolerance]"), Qt::CaseInsensitive) == 0)
                ++tolerances->last();
            continue;
        }
        // The first equals sign splits the line, so "Name=A=B" has the value "A=B"; a line without
        // one, or with nothing before it, is skipped.
        const int equals = int(line.indexOf(QLatin1Char('=')));
        if (!inTemplate || equals <= 0)
            continue;
        const QStringView key = line.left(equals);
        const QStringView value = line.mid(equals + 1);
        if (key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
            *templateName = Utilities::ucn2wcs(value.toString());
        } else if (key.compare(QLatin1String("Size"), Qt::CaseInsensitive) == 0) {
            *patchCount = value.trimmed().toInt(&sized);
            // toInt() has cleared `sized` if the value is no number. "Size=0" counts, "Size=-1"
            // does not, and of several Size lines the last decides.
            sized = sized && *patchCount >= 0;
        } else if (readOnly && key.compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) == 0) {
            *readOnly = value.trimmed() == QLatin1String("1");
        }
    }
    return !templateName->isEmpty() && sized;
}

void TransferFile::removeAll()
{
    const QString dir = folder();
    if (dir.isEmpty())
        return;
    // Hidden and System widen the listing to hidden files and broken links, which Files alone
    // leaves out.
    const QStringList names = QDir(dir).entryList({QLatin1Char('*') + QLatin1String(Extension)},
                                                  QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        QFile::remove(dir + QLatin1Char('/') + name);
}
