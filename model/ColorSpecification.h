#pragma once

#include "MeasurementEnums.h"

#include <QSharedPointer>
#include <QString>

namespace Ombrel {

// How a set of colour values was obtained: illuminant and observer, weighting,
// what was measured, geometry, device, wavelength range, calibration standard and
// measurement condition. The fields mirror a CxF3 colour specification so that a
// specification read from a file is written back unchanged; the accessor names
// are those of the database columns.
//
// Specifications are always held through QSharedPointer and shared by the colour
// data of a library. A specification that may be held elsewhere is never changed
// in place: use withFilter()/withIllumObs(), which give a changed copy.
class ColorSpecification
{
public:
    ColorSpecification() = default;
    ColorSpecification(const ColorSpecification&) = default;
    ColorSpecification& operator=(const ColorSpecification&) = default;
    virtual ~ColorSpecification();

    const QString& illum() const { return m_illum; }
    void setIllum(const QString& illum) { m_illum = illum; }
    int observer() const { return m_observer; }
    void setObserver(int observer) { m_observer = observer; }
    const QString& method() const { return m_method; }
    void setMethod(const QString& method) { m_method = method; }
    const QString& measurementType() const { return m_measurementType; }
    void setMeasurementType(const QString& type) { m_measurementType = type; }
    const QString& singleAngleConfig() const { return m_singleAngleConfig; }
    void setSingleAngleConfig(const QString& config) { m_singleAngleConfig = config; }
    double illumAngle() const { return m_illumAngle; }
    void setIllumAngle(double angle) { m_illumAngle = angle; }
    double measAngle() const { return m_measAngle; }
    void setMeasAngle(double angle) { m_measAngle = angle; }
    const QString& deviceModel() const { return m_deviceModel; }
    void setDeviceModel(const QString& model) { m_deviceModel = model; }
    const QString& deviceFilterType() const { return m_deviceFilterType; }
    void setDeviceFilterType(const QString& type) { m_deviceFilterType = type; }
    // "true" when the device measured with a polarisation filter, otherwise empty.
    const QString& devicePolarization() const { return m_devicePolarization; }
    void setDevicePolarization(const QString& polarization) { m_devicePolarization = polarization; }
    const QString& serialNo() const { return m_serialNo; }
    void setSerialNo(const QString& serialNo) { m_serialNo = serialNo; }
    int startWL() const { return m_startWL; }
    void setStartWL(int nm) { m_startWL = nm; }
    int incrementWL() const { return m_incrementWL; }
    void setIncrementWL(int nm) { m_incrementWL = nm; }
    const QString& calibrationStandard() const { return m_calibrationStandard; }
    void setCalibrationStandard(const QString& standard) { m_calibrationStandard = standard; }
    EFilter filter() const { return m_filter; }
    void setFilter(EFilter filter) { m_filter = filter; }

    // Illuminant, "/", observer: "D50/2". A null illuminant gives "/2".
    QString IllumObsText() const;

    // Equal in every field except device filter type and device polarisation;
    // texts case-sensitively, angles as doubles.
    bool operator==(const ColorSpecification& other) const;
    bool operator!=(const ColorSpecification& other) const { return !(*this == other); }

    // A new, unshared copy with every field.
    QSharedPointer<ColorSpecification> copy() const;

    // `spec` with measurement condition `filter`: `spec` itself when it already
    // has it, otherwise a changed copy (`spec` is left alone). A null `spec`
    // gives the default specification for `filter`.
    static QSharedPointer<ColorSpecification> withFilter(const QSharedPointer<ColorSpecification>& spec,
                                                         EFilter filter);
    // `spec` with the given illuminant and observer, in the same way; a null
    // `spec` stays null.
    static QSharedPointer<ColorSpecification> withIllumObs(const QSharedPointer<ColorSpecification>& spec,
                                                           const QString& illum, int observer);

private:
    QString m_illum;
    int m_observer = 0;
    QString m_method;
    QString m_measurementType;
    QString m_singleAngleConfig;
    double m_illumAngle = 0.0;
    double m_measAngle = 0.0;
    QString m_deviceModel;
    QString m_deviceFilterType;
    QString m_devicePolarization;
    QString m_serialNo;
    int m_startWL = 0;
    int m_incrementWL = 0;
    QString m_calibrationStandard;
    EFilter m_filter = FilterNone;
};

// A new specification as the Ombrel measures: D50/2, E308 table 5, reflectance,
// 45/0 annular, 400 nm in 10 nm steps, calibrated to VOKZ, for `filter`.
QSharedPointer<ColorSpecification> DefaultColorSpecification(EFilter filter);
// The same with the given illuminant and observer.
QSharedPointer<ColorSpecification> DefaultColorSpecification(EFilter filter, const QString& illum,
                                                             int observer);

} // namespace Ombrel
