#include "InstrumentConnection.h"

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
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    if (!ReplyReader::isReadableText(versionReply))
        return {};
    const QStringList parts = versionReply.split(whiteSpace, Qt::KeepEmptyParts);
    if (parts.size() < 4)
        return {};
    const QStringList segments = parts.last().split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (segments.size() < 3)
        return {};
    QVector<qint64> version;
    for (int i = 0; i < 3; ++i) {
        const QString& segment = segments.at(i);
        // Only the segment's own digits: blanks belong to no segment.
        const std::optional<qint64> value =
            segment == segment.trimmed() ? ReplyReader::integer(segment, std::numeric_limits<qint64>::min(),
                                                                std::numeric_limits<qint64>::max())
                                         : std::nullopt;
        version << value.value_or(0);
    }
    return version;
}

bool InstrumentConnection::isFirmwareSupported(const QVector<qint64>& version)
{
    if (version.isEmpty())
        return false;
    const QVector<qint64>& minimum = minimumFirmware();
    for (int i = 0; i < minimum.size(); ++i) {
        const qint64 segment = version.value(i);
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
    return versionReply.contains(QLatin1String("KZ"), Qt::CaseInsensitive);
}

bool InstrumentConnection::isEntryEdition(const QString& modelReply)
{
    return modelReply.contains(QLatin1String("Corla"), Qt::CaseInsensitive);
}

QString InstrumentConnection::clockCommand(const QDateTime& localTime)
{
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
    const QStringList parts = reply.split(QLatin1Char('.'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    return parts.size() == 3 ? parts : QStringList();
}

bool InstrumentConnection::isFileSystemCorrupt(const QString& reply)
{
    return reply.compare(QLatin1String("INVALID"), Qt::CaseInsensitive) == 0;
}

bool InstrumentConnection::isBackupMissing(const QString& reply)
{
    return reply.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0;
}
