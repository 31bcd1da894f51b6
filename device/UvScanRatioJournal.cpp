#include "UvScanRatioJournal.h"

#include "DeviceLog.h"
#include "ScanRatioSearch.h"

#include <QSettings>
#include <QUrl>

namespace {

// The noted value of `parameter` in the current group; false when there is
// none or it is no ratio value. Read from its text: a number converted to
// int directly would wrap beyond 32 bits (4294967301 would read as 5).
bool notedValue(const QSettings& settings, const QString& parameter, int* value)
{
    const QVariant stored = settings.value(parameter);
    if (!stored.isValid())
        return false;
    bool isNumber = false;
    const qint64 number = stored.toString().trimmed().toLongLong(&isNumber);
    if (!isNumber || !UvScanRatioJournal::isRatioValue(number))
        return false;
    *value = static_cast<int>(number);
    return true;
}

// A serial number is the instrument's text: escaped to one key segment.
QString keySegment(const QString& serial)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(serial.isEmpty() ? QStringLiteral("-") : serial));
}

// The key that marks an instrument's scan working settings as changed.
QString scanConditionsKey(const QString& serial)
{
    return QStringLiteral("ScanConditionsToRestore/") + keySegment(serial);
}

} // namespace

bool UvScanRatioJournal::isRatioValue(qint64 value)
{
    return value >= ScanRatioSearch::Lowest && value <= ScanRatioSearch::Highest;
}

QString UvScanRatioJournal::group(const QString& serial)
{
    return QStringLiteral("UvScanRatiosToRestore/") + keySegment(serial);
}

int UvScanRatioJournal::note(const QString& serial, const QString& parameter, int value)
{
    QSettings settings;
    settings.beginGroup(group(serial));
    int earlier = 0;
    if (notedValue(settings, parameter, &earlier))
        return earlier;
    settings.setValue(parameter, value);
    settings.sync();
    return value;
}

void UvScanRatioJournal::drop(const QString& serial, const QString& parameter)
{
    QSettings settings;
    settings.beginGroup(group(serial));
    settings.remove(parameter);
    settings.sync();
}

QVector<UvScanRatioJournal::Ratio> UvScanRatioJournal::pending(const QString& serial)
{
    QSettings settings;
    settings.beginGroup(group(serial));
    QVector<Ratio> ratios;
    bool forgot = false;
    for (const QString& parameter : settings.childKeys()) {
        int value = 0;
        if (notedValue(settings, parameter, &value)) {
            ratios.append({parameter, value});
            continue;
        }
        qCWarning(lcDevice).noquote() << "Not a UV scan ratio value; forgotten:" << parameter.left(32);
        settings.remove(parameter);
        forgot = true;
    }
    if (forgot)
        settings.sync();
    return ratios;
}

void UvScanRatioJournal::noteScanConditions(const QString& serial)
{
    QSettings settings;
    settings.setValue(scanConditionsKey(serial), true);
    settings.sync();
}

void UvScanRatioJournal::dropScanConditions(const QString& serial)
{
    QSettings settings;
    settings.remove(scanConditionsKey(serial));
    settings.sync();
}

bool UvScanRatioJournal::scanConditionsPending(const QString& serial)
{
    return QSettings().contains(scanConditionsKey(serial));
}
