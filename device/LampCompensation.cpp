/*
 * Turns instrument answers into single-precision values and turns those values into the text of
 * table commands, without keeping any state. Two ways of reading exist side by side: a lenient one
 * that replaces a bad field by 0, and a strict one that rejects the whole answer. A row's ratios
 * are first formatted as one line, and that line then becomes the tail of a command.
 */
#include "LampCompensation.h"

#include "MeasurementRange.h"
#include "ReplyReader.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

// A field's value as a single-precision number, when it reads as a finite one.
std::optional<float> fieldValue(const QString& field)
{
    // The limits are those of float, so the narrowing below cannot overflow.
    const std::optional<double> value =
        ReplyReader::number(field, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
    if (!value)
        return std::nullopt;
    return static_cast<float>(*value);
}

} // namespace

QVector<float> LampCompensation::fields(const QString& answer)
{
    // Empty parts are kept so that each value stays at its field's position: "5  7", with two
    // blanks, gives {5, 0, 7}.
    const QStringList parts = answer.split(QLatin1Char(' '), Qt::KeepEmptyParts, Qt::CaseSensitive);
    QVector<float> values;
    values.reserve(parts.size());
    for (const QString& part : parts)
        values.append(fieldValue(part).value_or(0.0f));
    return values;
}

bool LampCompensation::readOut(const QString& answer, QVector<float>* values)
{
    values->clear();
    const std::optional<QVector<double>> numbers = ReplyReader::numbers(answer);
    return numbers && readOut(*numbers, values);
}

bool LampCompensation::readOut(const QVector<double>& numbers, QVector<float>* values)
{
    values->clear();
    if (numbers.size() != SpectrumLength)
        return false;
    // Collected in a local vector, so a bad number halfway leaves `values` empty rather than
    // partly filled.
    QVector<float> read;
    read.reserve(SpectrumLength);
    for (const double number : numbers) {
        const float value = static_cast<float>(number);
        // Tested after narrowing: 1e39 is a finite double but has no finite single-precision
        // value.
        if (!std::isfinite(value))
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
    // The series' length sets the limit: with 62 values, row 1 needs 62 and passes, row 2 needs 93
    // and fails.
    if (reference.size() != SpectrumLength || row < 0 || SpectrumLength * (row + 1) > series.size())
        return false;
    QString text;
    for (int w = 0; w < SpectrumLength; ++w) {
        // A divisor below one count, or an entry beyond what a read-out value
        // over such a divisor gives, is none (MeasurementRange).
        const float divisor = series.at(SpectrumLength * row + w);
        if (!MeasurementRange::isDivisor(divisor))
            return false;
        // A reference of 80 over a divisor of 64 is written as "1.25 ". A reference of 0 gives the
        // ratio 0, which is no table entry and ends the row.
        const float ratio = reference.at(w) / divisor;
        if (!MeasurementRange::isCompensationEntry(ratio))
            return false;
        text += QString::number(ratio, 'g', 6) + QLatin1Char(' ');
    }
    *line = text;
    return true;
}

QString LampCompensation::unityRowCommand(const QString& channelWord, const QString& gainWord, int table, int row)
{
    // The two words are filled in together, then the numbers take the lowest markers left, %3 and
    // %4; the order of the calls therefore matters.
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
    // The line is appended rather than passed to arg(), so it goes out exactly as given, including
    // its closing blank.
    return QStringLiteral("CalSideTable Set Refls %1 %2 %3 %4 ").arg(channelWord, gainWord).arg(table).arg(row) + line;
}

float LampCompensation::sideSensPeakSum(const QStringList& sensData)
{
    // Index 29 is the highest one used. With 2 at indices 18 to 21 and 1 at index 29, the sum is 8
    // - 4 = 4; an unreadable field counts as 0.
    if (sensData.size() < 30)
        return 0.0f;
    const auto value = [&sensData](int i) { return fieldValue(sensData.at(i)).value_or(0.0f); };
    float sum = value(18);
    sum += value(19);
    sum += value(20);
    sum += value(21);
    sum += -4.0f * value(29);
    return sum;
}
