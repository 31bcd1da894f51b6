#include "UvScanRatioJournal.h"

#include <QSettings>
#include <QUrl>

QString UvScanRatioJournal::group(const QString& serial)
{
    // A serial number is the instrument's text: escaped to one key segment.
    return QStringLiteral("UvScanRatiosToRestore/")
           + QString::fromLatin1(QUrl::toPercentEncoding(serial.isEmpty() ? QStringLiteral("-") : serial));
}

int UvScanRatioJournal::note(const QString& serial, const QString& parameter, int value)
{
    QSettings settings;
    settings.beginGroup(group(serial));
    bool noted = false;
    const int earlier = settings.value(parameter).toInt(&noted);
    if (noted)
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
    for (const QString& parameter : settings.childKeys()) {
        bool isNumber = false;
        const int value = settings.value(parameter).toInt(&isNumber);
        if (isNumber)
            ratios.append({parameter, value});
    }
    return ratios;
}
