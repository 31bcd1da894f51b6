#pragma once

#include "CharacterisationProcedure.h"

#include <QVector>

#include <optional>

// A factory procedure for the instrument's M1 condition: checks the filter
// switch and the calibration position, runs a white calibration, writes three
// fixed fluorescence correction tables and two fixed settings at the developer
// level, reads the UV values of the instrument's calibration, of a spot and of
// a short scan, and writes three adjustment factors derived from them
// (UVFLU, UVCR, CRUVFLU). The instrument returns to the user level on every
// way out. Nothing in the program starts it.
class m1Part2Calibration : public CharacterisationProcedure
{
    Q_OBJECT

public:
    // Values a calibration read-out and a plaque or spot read-out must hold.
    static constexpr int CalibrationValues = 32;
    static constexpr int SpotValues = 5;

    // Not parented: the argument is not passed on.
    explicit m1Part2Calibration(QWidget* parent = nullptr);
    ~m1Part2Calibration() override;

    bool PerformM1Part2Calibration();
    QString startLabel() const override;

    // The numbers of a service command's answer, split at single blanks;
    // empty, with `ok` false, when the command failed or its answer is not
    // such numbers, each a read-out value, in two reads that agree
    // (keptReadOut()).
    QVector<float> ParseMeasurement(const QString& command, bool* ok = nullptr);

    // The UVFLU factor of a difference: the difference itself from 0.1 to
    // 0.225, else 0.17.
    static float UvFluFactor(float difference);

    // The readings and the factor of the last run.
    const QVector<float>& calUvValues() const { return _calUvValues; }
    const QVector<float>& calWhiteValues() const { return _calWhiteValues; }
    const QVector<float>& calPlaqueValues() const { return _calPlaqueValues; }
    const QVector<float>& spotUvValues() const { return _spotUvValues; }
    float uvFluFactor() const { return _uvFluFactor; }

private slots:
    bool ConfigM0Msmt();

private:
    bool readCalibration();
    // "Meas get uvfactor": the factor of the last UV read-out, when it reads
    // as a UV factor in two reads that agree.
    std::optional<double> readUvFactor();
    // Whether the instrument, read back ("CalFluorAdj get <name>"), holds the
    // factor as it was written.
    bool holdsFactor(const QString& name, const QString& written);
    QVector<float> _calUvValues;
    QVector<float> _calWhiteValues;
    QVector<float> _calPlaqueValues;
    QVector<float> _spotUvValues;
    float _uvFluFactor = 0.0f;
};
