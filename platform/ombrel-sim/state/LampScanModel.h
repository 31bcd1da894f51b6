#pragma once

#include <QString>
#include <QVector>

namespace OmbrelSim {

// What the measuring head reads of its white reference while it scans: one
// spectrum (31 values, 400 to 700 nm, percent) per channel (M1, M2, M3). The
// lamp's output falls as a scan goes on (with the scan packets fetched since
// "Scan Start", more at high gain) and with the lamp's warmth (the read-outs
// taken so far), so a cool-down series and the warm-up series after it differ.
// Compensation removes the drift; `residual` is the part of it that stays
// (0 with the tables in force, 1 without them).
class LampScanModel
{
public:
    static constexpr int ValueCount = 31;

    // `channel` "M1", "M2" or "M3"; `gain` "HIGH", "LOW" or anything else for
    // the automatic gain.
    static QVector<float> readOut(const QString& channel, const QString& gain, int packets, int warmth,
                                  double residual);
    // The read-out as the instrument writes it: values with three decimals,
    // separated by single blanks; `count` values at most.
    static QString text(const QVector<float>& values, int count = ValueCount);
};

} // namespace OmbrelSim
