/*
 * Turns setting values held as QVariant into checked argument texts for the instrument's command
 * lines, sends lines, and compares or reformats what comes back. The converters that return a bool
 * write their output only on success, so a caller has to look at the result before using the
 * argument. Numeric checks meet in number() and integer(), word checks in word(); the other
 * converters build on these or compare texts themselves. Nothing is kept between calls.
 */
#include "InstrumentSettingsLine.h"

#include "InstrumentSource.h"
#include "ReplyReader.h"
#include "SettingsVocabulary.h"
#include "Spectro.h"

#include <cmath>
#include <limits>

namespace {

// Larger values are no setting of the instrument and would not fit its numbers.
constexpr double LargestNumber = 1.0e7;

bool isNumberType(const QVariant& value)
{
    // The cast allows a comparison with QMetaType ids, since QVariant::Type has no name for Float.
    // Bool is not in the list, so flag() and isOn() deal with it before they ask here.
    switch (int(value.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

bool InstrumentSettingsLine::connected()
{
    return InstrumentSource::isConnected();
}

bool InstrumentSettingsLine::send(const QString& line)
{
    return !ReplyReader::ask(line).refused();
}

bool InstrumentSettingsLine::sameValue(const QString& sent, const QString& read)
{
    if (sent.trimmed().compare(read.trimmed(), Qt::CaseInsensitive) == 0)
        return true;
    // Texts that differ may still be one number, as "1.50" and "1.5" are. The whole range of
    // double is allowed because this only compares, and it does so exactly, without a tolerance.
    // Two texts that are no numbers do not match here.
    const double largest = std::numeric_limits<double>::max();
    const std::optional<double> a = ReplyReader::number(sent, -largest, largest);
    const std::optional<double> b = ReplyReader::number(read, -largest, largest);
    return a && b && *a == *b;
}

QString InstrumentSettingsLine::get(const QString& line, QString* failed)
{
    // A reply that is no text (ReplyReader) is no setting: the read fails
    // there as when the instrument did not answer, once asked again (a get
    // line changes nothing).
    const ReplyReader::Answer answer = ReplyReader::askToRead(line);
    if (!answer.answered() && failed && failed->isEmpty())
        *failed = line;
    return answer.text();
}

QString InstrumentSettingsLine::fromHundredths(const QString& reply)
{
    const std::optional<double> value =
        ReplyReader::number(reply, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    if (!value)
        return QStringLiteral("0");
    // Trailing zeros are dropped and long values lose digits: "150" gives "1.5", "1234567" gives
    // "12345.7", and "100000000" gives "1e+06".
    return QString::number(*value / 100.0, 'g', 6);
}

bool InstrumentSettingsLine::number(const QVariant& value, double* result)
{
    bool ok = false;
    double parsed = 0.0;
    if (value.type() == QVariant::Bool)
        return false;
    if (isNumberType(value))
        parsed = value.toDouble(&ok);
    else if (value.canConvert<QString>())
        parsed = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(parsed) || std::fabs(parsed) > LargestNumber)
        return false;
    *result = parsed;
    return true;
}

bool InstrumentSettingsLine::toHundredths(const QVariant& value, QString* argument)
{
    // Adding 0.5 before floor() absorbs the binary error of the product: 1.15 * 100 is
    // 114.99999999999999, which becomes 115. Halves go up for negative values too, so -1.125 gives
    // -112. The limit in number() keeps the result within 1e9, well inside qint64.
    double parsed = 0.0;
    if (!number(value, &parsed))
        return false;
    // A float handed in as itself is taken at its decimal face value (1.15f is
    // 1.15, not 1.1499999761).
    if (int(value.type()) == QMetaType::Float)
        parsed = value.toString().toDouble();
    *argument = QString::number(static_cast<qint64>(std::floor(parsed * 100.0 + 0.5)));
    return true;
}

bool InstrumentSettingsLine::word(const QVariant& value, const QStringList& words, QString* argument)
{
    if (!value.canConvert<QString>())
        return false;
    // The text is not trimmed, so a word with a blank before or after it matches nothing.
    const QString text = value.toString();
    for (const QString& candidate : words) {
        if (text.compare(candidate, Qt::CaseInsensitive) == 0) {
            *argument = candidate;
            return true;
        }
    }
    return false;
}

bool InstrumentSettingsLine::integer(const QVariant& value, int low, int high, int* result)
{
    bool ok = false;
    qlonglong parsed = 0;
    if (value.type() == QVariant::Bool)
        return false;
    // Floating values have a branch of their own because toLongLong() would round 3.5 to 4, where
    // a fraction has to be refused; 3.0 passes as 3. The size is checked before the cast, which is
    // undefined for a double that does not fit.
    if (int(value.type()) == QMetaType::Double || int(value.type()) == QMetaType::Float) {
        const double d = value.toDouble();
        ok = std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= LargestNumber;
        parsed = ok ? static_cast<qlonglong>(d) : 0;
    } else if (isNumberType(value)) {
        parsed = value.toLongLong(&ok);
    } else if (value.canConvert<QString>()) {
        // A text has to be written as a whole number: "3.0" fails here, although the double 3.0 is
        // accepted.
        parsed = value.toString().trimmed().toLongLong(&ok);
    }
    // The range is tested on the 64-bit value, before the narrowing to int could turn 4294967297
    // into 1.
    if (!ok || parsed < low || parsed > high)
        return false;
    *result = int(parsed);
    return true;
}

bool InstrumentSettingsLine::integer(const QVariant& value, int low, int high, QString* argument)
{
    int parsed = 0;
    if (!integer(value, low, high, &parsed))
        return false;
    *argument = QString::number(parsed);
    return true;
}

bool InstrumentSettingsLine::flag(const QVariant& value, QString* argument)
{
    if (value.type() == QVariant::Bool) {
        *argument = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    }
    int number = 0;
    if (isNumberType(value)) {
        // Only 0 and 1 pass: 1.0 gives "1", while 2 is refused and not read as on.
        if (!integer(value, 0, 1, &number))
            return false;
        *argument = QString::number(number);
        return true;
    }
    const QString text = value.toString().trimmed();
    if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        *argument = QStringLiteral("1");
        return true;
    }
    if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        *argument = QStringLiteral("0");
        return true;
    }
    return false;
}

bool InstrumentSettingsLine::isOn(const QVariant& value)
{
    // Unlike flag(), this has an answer for every value: the number 2 is on here.
    if (value.type() == QVariant::Bool)
        return value.toBool();
    if (isNumberType(value))
        return value.toDouble() != 0.0;
    // The text is neither trimmed nor read as a number, so "0.0" and " 0" count as on. A value
    // without a text form gives an empty text and is off.
    const QString text = value.toString();
    return !text.isEmpty() && text != QLatin1String("0") && text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

const QStringList& InstrumentSettingsLine::illuminantObserverWords()
{
    return SettingsVocabulary::illuminantObservers();
}

bool InstrumentSettingsLine::illuminantObserver(const QVariant& value, QString* argument)
{
    if (!value.canConvert<QString>())
        return false;
    QString text = value.toString();
    // Degree signs are taken out wherever they stand; the rest has to match a whole word of the
    // list.
    text.remove(QChar(0x00B0));
    return word(text, illuminantObserverWords(), argument);
}

QString InstrumentSettingsLine::flipBoolText(const QVariant& value, const QString& otherwise)
{
    // A bool arrives as the text "true" or "false" and so gives "1" or "0". The match is exact, so
    // "True" gives `otherwise`.
    const QString text = value.toString();
    if (text == QLatin1String("1"))
        return QStringLiteral("true");
    if (text == QLatin1String("0"))
        return QStringLiteral("false");
    if (text == QLatin1String("true"))
        return QStringLiteral("1");
    if (text == QLatin1String("false"))
        return QStringLiteral("0");
    return otherwise;
}
