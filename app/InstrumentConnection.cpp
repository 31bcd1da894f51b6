/*
 * Turns reply texts into version segments and yes/no answers, leaving version parsing, edition
 * rules and the corrupt-file-system test to other classes. The segments from firmwareVersion are
 * what isFirmwareSupported expects, and a failed parse reaches it as an empty list.
 */
#include "InstrumentConnection.h"

#include "EditionRules.h"
#include "InstrumentVersion.h"
#include "ReplyReader.h"

#include <QRegularExpression>

#include <limits>

const QVector<qint64>& InstrumentConnection::minimumFirmware()
{
    static const QVector<qint64> minimum{4, 0, 6370};
    return minimum;
}

QVector<qint64> InstrumentConnection::firmwareVersion(const QString& versionReply)
{
    const std::optional<InstrumentVersion> version = InstrumentVersion::parse(versionReply);
    return version ? version->segments() : QVector<qint64>();
}

bool InstrumentConnection::isFirmwareSupported(const QVector<qint64>& version)
{
    if (version.isEmpty())
        return false;
    const QVector<qint64>& minimum = minimumFirmware();
    for (int i = 0; i < minimum.size(); ++i) {
        // A segment the version lacks counts as 0, so 4.0 fails against 4.0.6370.
        const qint64 segment = version.value(i);
        // The first differing segment decides: 4.1.5 passes on 1 > 0, and its 5 is never compared
        // with 6370.
        if (segment != minimum.at(i))
            return segment > minimum.at(i);
    }
    return true;
}

bool InstrumentConnection::isMonitorMode(const QString& versionReply)
{
    return versionReply.contains(QLatin1String("Monitor"), Qt::CaseSensitive);
}

bool InstrumentConnection::isFilmEdition(const QString& versionReply)
{
    return !EditionRules::allowsM3(InstrumentVersion::parse(versionReply));
}

bool InstrumentConnection::isEntryEdition(const QString& modelReply)
{
    return EditionRules::isEntryEdition(EditionRules::model(modelReply));
}

QString InstrumentConnection::clockCommand(const QDateTime& localTime)
{
    // The fields are taken as given, with no time zone conversion: 5 March 2024, 09:07:00 gives
    // "Clock Set 3 5 2024 9 7 0".
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    return QStringLiteral("Clock Set %1 %2 %3 %4 %5 %6")
        .arg(date.month())
        .arg(date.day())
        .arg(date.year())
        .arg(time.hour())
        .arg(time.minute())
        .arg(time.second());
}

QStringList InstrumentConnection::firmwareParts(const QString& reply)
{
    if (!InstrumentVersion::isDottedNumber(reply))
        return QStringList();
    // The parts stay text, so leading zeros survive.
    const QStringList parts = reply.split(QLatin1Char('.'));
    return parts.size() == 3 ? parts : QStringList();
}

bool InstrumentConnection::isFileSystemCorrupt(const QString& reply)
{
    return ReplyReader::corruptFileSystem(reply);
}
