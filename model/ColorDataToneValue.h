#pragma once

#include "ColorDataDoubles.h"

#include <QString>

namespace Ombrel {

// Tone value or tone-value increase: the value is the first element of values().
class ColorLibraryColor::ColorDataToneValue : public ColorLibraryColor::ColorDataDoubles
{
public:
    ColorDataToneValue() = default;
    ColorDataToneValue(const ColorDataToneValue&) = default;
    ColorDataToneValue& operator=(const ColorDataToneValue&) = default;
    ~ColorDataToneValue() override;

    ColorDataToneValue* clone() const override;

    EDensitySts densityStatus() const { return m_densityStatus; }
    void setDensityStatus(EDensitySts status) { m_densityStatus = status; }
    // "MURRAY-DAVIES", "YULE-NIELSEN" or "SCTV".
    const QString& toneFormula() const { return m_toneFormula; }
    void setToneFormula(const QString& formula) { m_toneFormula = formula; }

private:
    EDensitySts m_densityStatus = DensityStatusUnknown;
    QString m_toneFormula;
};

} // namespace Ombrel
