#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace OmbrelSim {

// Numbers as the instrument writes them in a reply: separated by single
// blanks, each in its shortest form of up to ten significant digits.
inline QString numberList(const QVector<double>& values)
{
    QStringList parts;
    for (const double v : values)
        parts << QString::number(v, 'g', 10);
    return parts.join(QLatin1Char(' '));
}

} // namespace OmbrelSim
