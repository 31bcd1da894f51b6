#include "BatteryReport.h"

#include <algorithm>
#include <cmath>

BatteryReport BatteryReport::parse(const QString& reply)
{
    BatteryReport report;
    const int blank = reply.indexOf(QLatin1Char(' '));
    bool ok = false;
    const double reading = reply.left(blank).toDouble(&ok);
    report.reading = ok && std::isfinite(reading) ? std::min(reading, 100.0) : 0.0;
    if (blank >= 0)
        report.state = reply.mid(blank + 1);
    return report;
}
