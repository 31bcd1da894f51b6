#pragma once

#include "StatePart.h"

#include <QString>
#include <QVector>

namespace OmbrelSim {

// The measuring head: calibration, the position of the target base, and the
// spectra of the last measurement (31 values, 400 to 700 nm, in percent, one set
// per measurement condition).
class MeasurementState : public StatePart
{
public:
    static constexpr int WavelengthCount = 31;
    static constexpr int FirstWavelength = 400;
    static constexpr int WavelengthStep = 10;

    struct SpectralSet
    {
        QString name; // "M0" .. "M3"
        QVector<float> values;
    };

    QString key() const override { return QStringLiteral("measurement"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;
    void disconnected() override;

    bool calibrated = true;
    // 0 while the instrument sits on its target base in the measuring position.
    int readPosition = 0;

    // Not saved: the last measurement and whether it is new.
    QVector<SpectralSet> sets;
    bool dataReady = false;

    // Takes a measurement of the built-in sample (a process cyan on coated
    // paper) and marks it new.
    void measure();
    // The reflectance (percent) of a set at a wavelength index; 0 outside the data.
    float value(int set, int wavelength) const;
};

} // namespace OmbrelSim
