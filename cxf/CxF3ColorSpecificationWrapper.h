#pragma once

#include "CoreElements.h"

#include <QString>

// One colour specification of a loaded CxF3 document (the conditions under
// which its colour values were measured) as plain values.
//
// Self-contained: the wrapper owns the specification with its measurement and
// tristimulus parts, taken over from the specification it is built from.
// Every getter is const and changes nothing: a missing element reads as an
// empty text, 0 or false, so a wrapper copied out of the document holder may
// be read after the holder's lock is released and from any thread.
class CxF3ColorSpecificationWrapper
{
public:
    explicit CxF3ColorSpecificationWrapper(cc::ColorSpecification specification);

    // The identifier by which colour values name this specification.
    QString GetId() const;
    // Start wavelength and interval of the wavelength range in nm; 0 without a range.
    int GetStartWL() const;
    int GetIncrement() const;
    // Whether the range states an increment ("0" is stated, an absent one is not).
    bool IncrementStated() const;
    // The measuring device; an empty device when none is stated.
    const cc::Device& GetDevice() const;
    // The calibration-standard text up to its first ",".
    QString GetCalibrationStandard() const;
    QString GetIlluminant() const;
    QString GetObserver() const;
    QString GetMethod() const;
    // The stated measurement type ("Spectrum_Reflectance" when the file states none).
    QString GetMeasType() const;
    cc::EMeasurementType GetMeasurementType() const;
    // The single-angle geometry: configuration text and the two angles in degrees.
    QString GetSingleAngleConfig() const;
    double GetIlluminationAngle() const;
    double GetMeasurementAngle() const;
    QString GetModel() const;
    QString GetSerialNo() const;
    // The device filter's text ("Filter_None", "Filter_UVExcluded", "Filter_UVD65", ...).
    QString GetDeviceFilterType() const;
    // True only when the device states its polarisation as true.
    bool GetDevicePolarization() const;

    const cc::ColorSpecification& Specification() const { return m_specification; }
    const cc::MeasurementSpec& MeasurementSpec() const { return m_measurement; }
    const cc::TristimulusSpec& TristimulusSpec() const { return m_tristimulus; }

private:
    const cc::SingleAngle& singleAngle() const;

    cc::ColorSpecification m_specification;  // the attributes; its parts live below
    cc::MeasurementSpec m_measurement;
    cc::TristimulusSpec m_tristimulus;
};
