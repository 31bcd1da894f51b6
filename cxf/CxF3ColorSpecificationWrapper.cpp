/*
 * Takes a CxF3 colour specification apart once, in the constructor, and answers later questions
 * from the parts kept. Measurement and device data come from the measurement part, illuminant,
 * observer and method from the tristimulus part, and the identifier from what remains. Most
 * getters walk down nested elements without asking whether they exist; presence is asked for where
 * an absent element must differ from its default.
 */
#include "CxF3ColorSpecificationWrapper.h"

#include <utility>

// The argument is taken by value, so its parts can be moved out without touching the caller's
// object. Both are unset before the rest is stored, so m_specification holds no emptied remains of
// them. An absent part leaves its member default-constructed.
CxF3ColorSpecificationWrapper::CxF3ColorSpecificationWrapper(cc::ColorSpecification specification)
{
    if (specification.isset_MeasurementSpec())
        m_measurement = std::move(specification.get_MeasurementSpec());
    if (specification.isset_TristimulusSpec())
        m_tristimulus = std::move(specification.get_TristimulusSpec());
    specification.unset_MeasurementSpec();
    specification.unset_TristimulusSpec();
    m_specification = std::move(specification);
}

QString CxF3ColorSpecificationWrapper::GetId() const
{
    return QString::fromStdWString(m_specification.get_Id());
}

int CxF3ColorSpecificationWrapper::GetStartWL() const
{
    return m_measurement.get_WavelengthRange().get_StartWL();
}

int CxF3ColorSpecificationWrapper::GetIncrement() const
{
    return m_measurement.get_WavelengthRange().get_Increment();
}

bool CxF3ColorSpecificationWrapper::IncrementStated() const
{
    // GetIncrement gives 0 for a stated "0" and for an absent increment alike; this tells the two
    // apart.
    return m_measurement.isset_WavelengthRange() && m_measurement.get_WavelengthRange().isset_Increment();
}

// The reference points into this wrapper and ends with it.
const cc::Device& CxF3ColorSpecificationWrapper::GetDevice() const
{
    return m_measurement.get_Device();
}

QString CxF3ColorSpecificationWrapper::GetCalibrationStandard() const
{
    // "abc,1" gives "abc"; a text without a comma comes back whole.
    return QString::fromStdWString(m_measurement.get_CalibrationStandard()).section(QLatin1Char(','), 0, 0);
}

QString CxF3ColorSpecificationWrapper::GetIlluminant() const
{
    return QString::fromStdWString(m_tristimulus.get_anon_Illuminant().get_Illuminant());
}

QString CxF3ColorSpecificationWrapper::GetObserver() const
{
    return QString::fromStdWString(m_tristimulus.get_Observer().get_Observer());
}

QString CxF3ColorSpecificationWrapper::GetMethod() const
{
    return QString::fromStdWString(m_tristimulus.get_Method());
}

QString CxF3ColorSpecificationWrapper::GetMeasType() const
{
    if (!m_measurement.isset_MeasurementType())
        return QString::fromStdWString(cc::enumText(cc::Spectrum_Reflectance));
    return QString::fromStdWString(m_measurement.get_MeasurementType());
}

// Must use the same default as GetMeasType, or text and number would disagree for a file that
// states no type.
cc::EMeasurementType CxF3ColorSpecificationWrapper::GetMeasurementType() const
{
    return m_measurement.isset_MeasurementType() ? m_measurement.getenum_MeasurementType() : cc::Spectrum_Reflectance;
}

const cc::SingleAngle& CxF3ColorSpecificationWrapper::singleAngle() const
{
    return m_measurement.get_GeometryChoice().get_SingleAngle();
}

QString CxF3ColorSpecificationWrapper::GetSingleAngleConfig() const
{
    return QString::fromStdWString(singleAngle().get_SingleAngleConfiguration());
}

double CxF3ColorSpecificationWrapper::GetIlluminationAngle() const
{
    return singleAngle().get_IlluminationAngle();
}

double CxF3ColorSpecificationWrapper::GetMeasurementAngle() const
{
    return singleAngle().get_MeasurementAngle();
}

QString CxF3ColorSpecificationWrapper::GetModel() const
{
    return QString::fromStdWString(GetDevice().get_Model());
}

QString CxF3ColorSpecificationWrapper::GetSerialNo() const
{
    return QString::fromStdWString(GetDevice().get_SerialNumber());
}

QString CxF3ColorSpecificationWrapper::GetDeviceFilterType() const
{
    return QString::fromStdWString(GetDevice().get_DeviceFilter().get_DeviceFilterType());
}

bool CxF3ColorSpecificationWrapper::GetDevicePolarization() const
{
    const cc::Device& device = GetDevice();
    return device.isset_DevicePolarization() && device.get_DevicePolarization();
}
