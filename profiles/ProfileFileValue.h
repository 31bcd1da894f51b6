#pragma once

#include <QString>
#include <QVariant>

// The value forms of the profile and tool files, both ways: truth values "1"
// and "0", decimal integers, decimals with "." as point and six significant
// digits, whatever the locale.
class ProfileFileValue
{
public:
    // "1" or "0".
    static QString truth(bool value);
    // False for a missing value, an empty text, "0" or "false" in any letter
    // case; true for any other text.
    static bool truth(const QVariant& value);

    static QString integer(qint64 value) { return QString::number(value); }
    // A decimal integer; 0 for a missing value or a text that is not one.
    static int integer(const QVariant& value);

    // Six significant digits, "." as point, no grouping, trailing zeros
    // dropped, exponent form below 1e-4 and from 1e6 on: 1.15, 2, 1e-05.
    static QString decimal(double value);
    // A decimal with "." as point (exponent form accepted); 0 for a missing
    // value or a text that is no number. False for a number that is not
    // finite ("nan", "inf", "1e999"), which no setting may take.
    static bool decimal(const QVariant& value, double* result);
};
