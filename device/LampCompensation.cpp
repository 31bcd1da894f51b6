#include "LampCompensation.h"

#include <cmath>

QVector<float> LampCompensation::fields(const QString& answer)
{
    const QStringList parts = answer.split(QLatin1Char(' '), Qt::KeepEmptyParts, Qt::CaseSensitive);
    QVector<float> values;
    values.reserve(parts.size());
    for (const QString& part : parts)
        values.append(part.toFloat());
    return values;
}

bool LampCompensation::readOut(const QString& answer, QVector<float>* values)
{
    values->clear();
    const QStringList parts = answer.split(QLatin1Char(' '), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() != SpectrumLength)
        return false;
    QVector<float> read;
    read.reserve(SpectrumLength);
    for (const QString& part : parts) {
        bool ok = false;
        const float value = part.toFloat(&ok);
        if (!ok || !std::isfinite(value))
            return false;
        read.append(value);
    }
    *values = read;
    return true;
}

QString LampCompensation::gainWord(Ombrel::EGain gain)
{
    switch (gain) {
    case Ombrel::GainHigh:
        return QStringLiteral("HIGH");
    case Ombrel::GainLow:
        return QStringLiteral("LOW");
    }
    return QStringLiteral("Unknown Gain");
}

bool LampCompensation::rowLine(const QVector<float>& reference, const QVector<float>& series, int row,
                               QString* line)
{
    line->clear();
    if (reference.size() != SpectrumLength || row < 0 || SpectrumLength * (row + 1) > series.size())
        return false;
    QString text;
    for (int w = 0; w < SpectrumLength; ++w) {
        const float divisor = series.at(SpectrumLength * row + w);
        if (!(divisor > 0.0f))
            return false;
        const float ratio = reference.at(w) / divisor;
        if (!std::isfinite(ratio))
            return false;
        text += QString::number(ratio, 'g', 6) + QLatin1Char(' ');
    }
    *line = text;
    return true;
}

QString LampCompensation::unityRowCommand(const QString& channelWord, const QString& gainWord, int table, int row)
{
    QString command =
        QStringLiteral("CALSIDETABLE SET REFLS %1 %2 %3 %4").arg(channelWord, gainWord).arg(table).arg(row);
    for (int w = 0; w < SpectrumLength; ++w)
        command += QLatin1String(" 1.00000");
    return command;
}

QString LampCompensation::secondsCommand(int table)
{
    return QStringLiteral("CalSideTable Set Seconds %1 %2").arg(table).arg(table == CoolTable ? 30 : 60);
}

QString LampCompensation::indicesCommand(const QString& channelWord, const QString& gainWord, int table, int row,
                                         float index)
{
    return QStringLiteral("CalSideTable Set Indices %1 %2 %3 %4 %5")
        .arg(channelWord, gainWord)
        .arg(table)
        .arg(row)
        .arg(QString::number(index, 'g', 6));
}

QString LampCompensation::reflsCommand(const QString& channelWord, const QString& gainWord, int table, int row,
                                       const QString& line)
{
    return QStringLiteral("CalSideTable Set Refls %1 %2 %3 %4 ").arg(channelWord, gainWord).arg(table).arg(row) + line;
}

float LampCompensation::sideSensPeakSum(const QStringList& sensData)
{
    if (sensData.size() < 30)
        return 0.0f;
    float sum = sensData.at(18).toFloat();
    sum += sensData.at(19).toFloat();
    sum += sensData.at(20).toFloat();
    sum += sensData.at(21).toFloat();
    sum += -4.0f * sensData.at(29).toFloat();
    return sum;
}
