/*
 * Compares and copies colour specifications and builds the default one. The with... functions hand
 * back the given object when nothing would change; otherwise they change a fresh copy, so other
 * holders of the shared pointer never see a difference.
 */
#include "ColorSpecification.h"

namespace Ombrel {

ColorSpecification::~ColorSpecification() = default;

QString ColorSpecification::IllumObsText() const
{
    // Both texts are filled in by one arg() call, so a percent sign followed by a digit within the
    // illuminant is not taken for a placeholder.
    return QStringLiteral("%1/%2").arg(m_illum, QString::number(m_observer));
}

bool ColorSpecification::operator==(const ColorSpecification& other) const
{
    return m_illum == other.m_illum
        && m_observer == other.m_observer
        && m_method == other.m_method
        && m_measurementType == other.m_measurementType
        && m_singleAngleConfig == other.m_singleAngleConfig
        && m_illumAngle == other.m_illumAngle
        && m_measAngle == other.m_measAngle
        && m_deviceModel == other.m_deviceModel
        && m_serialNo == other.m_serialNo
        && m_startWL == other.m_startWL
        && m_incrementWL == other.m_incrementWL
        && m_calibrationStandard == other.m_calibrationStandard
        && m_filter == other.m_filter;
}

QSharedPointer<ColorSpecification> ColorSpecification::copy() const
{
    return QSharedPointer<ColorSpecification>::create(*this);
}

QSharedPointer<ColorSpecification> ColorSpecification::withFilter(
    const QSharedPointer<ColorSpecification>& spec, EFilter filter)
{
    if (!spec)
        return DefaultColorSpecification(filter);
    // The result may be the very object passed in, so a caller must not change it as if it were
    // its own.
    if (spec->filter() == filter)
        return spec;
    QSharedPointer<ColorSpecification> changed = spec->copy();
    changed->setFilter(filter);
    return changed;
}

QSharedPointer<ColorSpecification> ColorSpecification::withIllumObs(
    const QSharedPointer<ColorSpecification>& spec, const QString& illum, int observer)
{
    // Both parts must match to keep the object: "D50" with observer 10 on a "D50/2" specification
    // gives a copy.
    if (!spec || (spec->illum() == illum && spec->observer() == observer))
        return spec;
    QSharedPointer<ColorSpecification> changed = spec->copy();
    changed->setIllum(illum);
    changed->setObserver(observer);
    return changed;
}

QSharedPointer<ColorSpecification> DefaultColorSpecification(EFilter filter)
{
    return DefaultColorSpecification(filter, QStringLiteral("D50"), 2);
}

QSharedPointer<ColorSpecification> DefaultColorSpecification(EFilter filter, const QString& illum,
                                                             int observer)
{
    // A new object on each call, so its setters can be used freely before it is shared. Serial
    // number, device filter type and polarisation are not set and stay empty.
    auto spec = QSharedPointer<ColorSpecification>::create();
    spec->setIllum(illum);
    spec->setObserver(observer);
    spec->setMethod(QStringLiteral("E308_Table5"));
    spec->setMeasurementType(QStringLiteral("Spectrum_Reflectance"));
    spec->setSingleAngleConfig(QStringLiteral("Annular"));
    spec->setIllumAngle(45.0);
    spec->setMeasAngle(0.0);
    spec->setDeviceModel(QStringLiteral("Ombrel"));
    spec->setStartWL(400);
    spec->setIncrementWL(10);
    spec->setCalibrationStandard(QStringLiteral("VOKZ"));
    spec->setFilter(filter);
    return spec;
}

} // namespace Ombrel
