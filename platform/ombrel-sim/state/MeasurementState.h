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
    QJsonValue session() const override;

    bool calibrated = true;
    // 0 while the instrument sits on its target base in the measuring position.
    int readPosition = 0;
    // The filter switch: true while it stands at M1 ("MEAS GET FILTERPOSITION" answers "1").
    bool filterPosition = false;
    // The operator turns the filter switch when a service procedure asks: at
    // the factory level or above, a read of the switch right after another
    // read finds it turned. Saved; tests that need a switch that stays put
    // clear it.
    bool operatorTurnsSwitch = true;

    // Not saved: the last measurement, its density per condition (M0..M3; a
    // condition without one is NaN) and whether it is new.
    QVector<SpectralSet> sets;
    QVector<double> densities;
    bool dataReady = false;

    // Takes a measurement of the built-in sample (a process cyan on coated
    // paper) and marks it new.
    void measure();
    // Replaces the last measurement by one described in JSON and marks it new:
    //   {"sets": [{"name": "M0", "values": [31 percent values]}, ...],
    //    "densities": {"M0": 1.42, ...}}
    // Set names are kept as given (any text of 1 to 8 characters); densities
    // are optional. False with the reason, the measurement unchanged, when the
    // text does not describe one.
    bool inject(const QByteArray& json, QString* error);
    // The density of the last measurement for condition 0..3; false without one.
    bool density(int condition, double* value) const;
    // The reflectance (percent) of a set at a wavelength index; 0 outside the data.
    float value(int set, int wavelength) const;
};

} // namespace OmbrelSim
