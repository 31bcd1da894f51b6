#include "BatteryReport.h"

#include "ReplyReader.h"

#include <algorithm>
#include <limits>

BatteryReport BatteryReport::parse(const QString& reply)
{
    BatteryReport report;
    // A reply that is no text holds neither a reading nor a state.
    if (!ReplyReader::isReadableText(reply))
        return report;
    const int blank = reply.indexOf(QLatin1Char(' '));
    const QString reading = reply.left(blank);
    // Only a reading of its own: blanks around it belong to the separator.
    if (reading == reading.trimmed()) {
        const std::optional<double> value =
            ReplyReader::number(reading, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
        report.reading = value ? std::min(*value, 100.0) : 0.0;
    }
    if (blank >= 0)
        report.state = reply.mid(blank + 1);
    return report;
}
