/*
 * Fills a configuration with regional defaults: common values first, then three separate switches,
 * because the regions group differently for density, tints and grey balance. The UK, for example,
 * keeps the common density settings but shares Europe's percentages, while Japan shares Europe's
 * density settings and tints but gets the grey balances 25, 50 and 75.
 */
#include "JobTemplateConfig.h"

namespace Ombrel {

JobTemplateConfig::JobTemplateConfig() = default;

JobTemplateConfig::~JobTemplateConfig() = default;

void JobTemplateConfig::setDefaultForRegion(Preferences::Region region)
{
    m_illumObs = QStringLiteral("D50/2");
    m_colorMeasCond = FilterM0;
    m_densMeasCond = FilterM0;
    m_densStatus = DensityStatusT;
    m_densWhiteBase = WhiteBaseAbsolute;

    switch (region) {
    case Preferences::Europe:
    case Preferences::Japan:
        m_densMeasCond = FilterM3;
        m_densStatus = DensityStatusE;
        m_densWhiteBase = WhiteBasePaper;
        break;
    default:
        break;
    }

    switch (region) {
    case Preferences::Europe:
    case Preferences::UK:
    case Preferences::Japan:
        // Calling this twice leaves 40, 80, 40, 80.
        m_tintPercentages << 40 << 80;
        break;
    default:
        m_tintPercentages << 25 << 50 << 75;
        break;
    }

    switch (region) {
    case Preferences::Europe:
    case Preferences::UK:
        m_grayBalPercentages << 50;
        break;
    default:
        m_grayBalPercentages << 25 << 50 << 75;
        break;
    }
}

} // namespace Ombrel
