#include "LampScanModel.h"

#include <QStringList>

#include <cmath>

namespace OmbrelSim {

QVector<float> LampScanModel::readOut(const QString& channel, const QString& gain, int packets, int warmth,
                                      double residual)
{
    // How far the output falls over a long scan, by gain.
    double amplitude = 0.045;
    if (gain.compare(QLatin1String("HIGH"), Qt::CaseInsensitive) == 0)
        amplitude = 0.05;
    else if (gain.compare(QLatin1String("LOW"), Qt::CaseInsensitive) == 0)
        amplitude = 0.035;
    const double scanDrift = amplitude * (1.0 - std::exp(-std::max(packets, 0) / 600.0));
    const double warmDrift = 0.012 * std::min(1.0, std::max(warmth, 0) / 400.0);

    QVector<float> values(ValueCount);
    for (int w = 0; w < ValueCount; ++w) {
        const double position = w / 30.0;
        // A white reference tile, a little warmer towards the red end.
        double white = 86.0 + 5.0 * position - 4.0 * std::exp(-w * 0.5);
        if (channel.compare(QLatin1String("M2"), Qt::CaseInsensitive) == 0 && w < 4)
            white *= 0.9 + 0.025 * w; // the UV-cut filter takes the blue end down
        else if (channel.compare(QLatin1String("M3"), Qt::CaseInsensitive) == 0)
            white *= 0.93; // the polariser
        // The red end drifts most.
        const double shape = 0.6 + 0.8 * position;
        const double factor = 1.0 - residual * (scanDrift + warmDrift) * shape;
        values[w] = static_cast<float>(white * factor);
    }
    return values;
}

QString LampScanModel::text(const QVector<float>& values, int count)
{
    QStringList parts;
    for (int w = 0; w < values.size() && w < count; ++w)
        parts << QString::number(values.at(w), 'f', 3);
    return parts.join(QLatin1Char(' '));
}

} // namespace OmbrelSim
