/*
 * Writes and checks firmware versions that carry a SHA-256 digest, either as the last line of a
 * loader program or in a small file beside the state file. Both forms pass through the same check,
 * and a version that fails it comes back as an empty string. The digest is computed from the
 * version alone, so it says nothing about the rest of the program.
 */
#include "PendingFirmware.h"

#include "AtomicFileWriter.h"
#include "RegularFileReader.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace OmbrelSim {

namespace {

// The closing blank is part of the digest's input and of the search text, so changing it makes
// existing payloads fail.
const QByteArray Marker = QByteArrayLiteral("OMBREL-SIM-FIRMWARE ");
// Long enough for any payload line; a longer tail is not firmware.
constexpr int MaximumLine = 256;

} // namespace

bool PendingFirmware::isVersion(const QString& version)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,6}\\.[0-9]{1,6}\\.[0-9]{1,6}$"));
    return form.match(version).hasMatch();
}

QByteArray PendingFirmware::digest(const QString& version)
{
    return QCryptographicHash::hash(Marker + version.toLatin1(), QCryptographicHash::Sha256).toHex();
}

QByteArray PendingFirmware::payload(const QString& version)
{
    return '\n' + Marker + version.toLatin1() + ' ' + digest(version) + '\n';
}

namespace {

// "<version> <digest>" when it checks.
QString checkedVersion(const QByteArray& line, bool (*isVersion)(const QString&), QByteArray (*digest)(const QString&))
{
    // Two blanks in a row give an empty third word, so such a line is refused.
    const QList<QByteArray> words = line.split(' ');
    if (words.size() != 2)
        return QString();
    const QString version = QString::fromLatin1(words.at(0));
    if (!isVersion(version) || words.at(1) != digest(version))
        return QString();
    return version;
}

} // namespace

QString PendingFirmware::versionOf(const QByteArray& program)
{
    if (!program.endsWith('\n'))
        return QString();
    // The last match counts, because the program may hold the marker elsewhere in its own data.
    const int start = program.lastIndexOf('\n' + Marker);
    if (start < 0 || program.size() - start > MaximumLine)
        return QString();
    // Cuts off the leading newline, the marker and the final newline. For "1.2.3" the tail has 92
    // bytes, and 92 - 2 - 20 leaves the 70 of version, blank and digest.
    const QByteArray line = program.mid(start + 1 + Marker.size(), program.size() - start - 2 - Marker.size());
    // Both helpers are private, so they are handed to the free function as pointers.
    return checkedVersion(line, &PendingFirmware::isVersion, &PendingFirmware::digest);
}

QString PendingFirmware::pathBeside(const QString& stateFile)
{
    return QFileInfo(stateFile).absolutePath() + QStringLiteral("/pending-firmware");
}

bool PendingFirmware::leave(const QString& stateFile, const QString& version)
{
    if (!isVersion(version))
        return false;
    const QByteArray content = version.toLatin1() + ' ' + digest(version);
    return AtomicFileWriter::replace(QFile::encodeName(pathBeside(stateFile)).toStdString(), content.constData(),
                                     static_cast<std::size_t>(content.size()));
}

QString PendingFirmware::take(const QString& stateFile)
{
    const QString path = pathBeside(stateFile);
    QByteArray content;
    if (RegularFileReader::read(path, MaximumLine, &content) == RegularFileReader::Result::Missing)
        return QString();
    // Removed before the check, so content that is refused does not come up again at the next
    // start.
    QFile::remove(path);
    return checkedVersion(content.trimmed(), &PendingFirmware::isVersion, &PendingFirmware::digest);
}

} // namespace OmbrelSim
