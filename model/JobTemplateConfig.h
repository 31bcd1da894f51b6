#pragma once

#include "MeasurementEnums.h"
#include "Preferences.h"

#include <QList>
#include <QString>

namespace Ombrel {

// The measurement settings that apply to every patch of a job template: the tint
// and grey-balance percentages it uses, the illuminant/observer of its
// colorimetric values ("D50/2"), the measurement conditions of colorimetric and
// density values, the density status and the density white base. A value class;
// the setters store what they are given, without checks.
class JobTemplateConfig
{
public:
    JobTemplateConfig();
    JobTemplateConfig(const JobTemplateConfig&) = default;
    JobTemplateConfig& operator=(const JobTemplateConfig&) = default;
    virtual ~JobTemplateConfig();

    // Tint percentages of the template's solids, in order (database columns
    // tintPercOne..Three hold the first three).
    const QList<int>& TintPercentages() const { return m_tintPercentages; }
    QList<int>& TintPercentages() { return m_tintPercentages; }
    // Percentages of the grey-balance patches, in order (grayBalPercOne..Three).
    const QList<int>& GrayBalPercentages() const { return m_grayBalPercentages; }
    QList<int>& GrayBalPercentages() { return m_grayBalPercentages; }

    const QString& IllumObs() const { return m_illumObs; }
    void SetIllumObs(QString illumObs) { m_illumObs = std::move(illumObs); }
    EFilter ColorMeasCond() const { return m_colorMeasCond; }
    void SetColorMeasCond(EFilter filter) { m_colorMeasCond = filter; }
    EFilter DensMeasCond() const { return m_densMeasCond; }
    void SetDensMeasCond(EFilter filter) { m_densMeasCond = filter; }
    EDensitySts DensSts() const { return m_densStatus; }
    void SetDensSts(EDensitySts status) { m_densStatus = status; }
    EWhiteBase WhiteBase() const { return m_densWhiteBase; }
    void SetWhiteBase(EWhiteBase whiteBase) { m_densWhiteBase = whiteBase; }

    // The defaults of a region: D50/2, colour and density measured under M0,
    // ISO status T, absolute white base, and the region's tint and grey-balance
    // percentages appended to the lists (which are not emptied first). Europe
    // and Japan measure density under M3 with ISO status E against the paper.
    // An unknown region gets the defaults of Preferences::Default.
    void setDefaultForRegion(Preferences::Region region);

private:
    QList<int> m_tintPercentages;
    QList<int> m_grayBalPercentages;
    QString m_illumObs;
    EFilter m_colorMeasCond = FilterNone;
    EFilter m_densMeasCond = FilterNone;
    EDensitySts m_densStatus = DensityStatusUnknown;
    EWhiteBase m_densWhiteBase = WhiteBaseUnknown;
};

} // namespace Ombrel
