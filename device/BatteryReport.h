#pragma once

#include <QString>

// The instrument's "Battery Get" reply: the reading before the first blank,
// the state word(s) after it ("8.4 CHARGE COMPLETE"). A reading that is not a
// finite number reads 0; it is limited to at most 100. A reply without a blank
// has an empty state; one that is no text (ReplyReader::isReadableText) has
// neither.
struct BatteryReport
{
    double reading = 0.0;
    QString state;

    static BatteryReport parse(const QString& reply);
};
