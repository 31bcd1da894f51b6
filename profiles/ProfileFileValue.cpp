/*
 * Converts single values between C++ types and file text; reading goes through the variant's text
 * form, whatever type it holds.
 */
#include "ProfileFileValue.h"

#include "InstrumentSettingsLine.h"

#include <cmath>

QString ProfileFileValue::truth(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool ProfileFileValue::truth(const QVariant& value)
{
    return value.isValid() && InstrumentSettingsLine::isOn(value.toString());
}

int ProfileFileValue::integer(const QVariant& value)
{
    bool ok = false;
    const int number = value.toString().toInt(&ok, 10);
    return ok ? number : 0;
}

QString ProfileFileValue::decimal(double value)
{
    // QString::number is independent of the default locale.
    return QString::number(value, 'g', 6);
}

bool ProfileFileValue::decimal(const QVariant& value, double* result)
{
    *result = 0.0;
    const QString text = value.toString();
    if (text.isEmpty())
        return true;
    bool ok = false;
    const double number = text.toDouble(&ok);
    // Tested before ok: an overflow such as "1e999" gives infinity with ok false, and would
    // otherwise pass as plain non-numeric text and yield 0.
    if (!std::isfinite(number))
        return false;
    if (ok)
        *result = number;
    return true;
}
