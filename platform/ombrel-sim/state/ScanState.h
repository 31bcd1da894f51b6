#pragma once

#include "StatePart.h"

#include <QVector>

namespace OmbrelSim {

// The last scan of a colour bar the instrument holds: one reflectance spectrum
// per patch (31 values, 400 to 700 nm, in percent), kept across restarts.
class ScanState : public StatePart
{
public:
    static constexpr int WavelengthCount = 31;
    // More patches than a bar across a press sheet holds are not a scan.
    static constexpr int MaximumPatches = 512;

    QString key() const override { return QStringLiteral("scan"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;

    QVector<QVector<float>> patches;
};

} // namespace OmbrelSim
