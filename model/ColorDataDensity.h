#pragma once

#include "ColorData.h"

namespace Ombrel {

// One density value with its white base, density colour and status.
class ColorLibraryColor::ColorDataDensity : public ColorLibraryColor::ColorData
{
public:
    // Which density the value is (stored in the database column "filter").
    enum DensityColor : int {
        DensityColorNone = 0,
        DensityColorSpot = 1,
        DensityColorCyan = 2,
        DensityColorMagenta = 3,
        DensityColorYellow = 4,
        DensityColorBlack = 5
    };

    ColorDataDensity() : ColorData(KindDensity) {}
    ColorDataDensity(const ColorDataDensity&) = default;
    ColorDataDensity& operator=(const ColorDataDensity&) = default;
    ~ColorDataDensity() override;

    ColorDataDensity* clone() const override;

    EWhiteBase whiteBase() const { return m_whiteBase; }
    void setWhiteBase(EWhiteBase whiteBase) { m_whiteBase = whiteBase; }
    int densityColor() const { return m_densityColor; }
    void setDensityColor(int densityColor) { m_densityColor = densityColor; }
    // nm: the wavelength of a spot colour's spectral density.
    int singleWaveLength() const { return m_singleWaveLength; }
    void setSingleWaveLength(int nm) { m_singleWaveLength = nm; }
    EDensitySts densityStatus() const { return m_densityStatus; }
    void setDensityStatus(EDensitySts status) { m_densityStatus = status; }
    double densityValue() const { return m_densityValue; }
    void setDensityValue(double value) { m_densityValue = value; }

private:
    EWhiteBase m_whiteBase = WhiteBaseUnknown;
    int m_densityColor = DensityColorNone;
    int m_singleWaveLength = 0;
    EDensitySts m_densityStatus = DensityStatusUnknown;
    double m_densityValue = 0.0;
};

} // namespace Ombrel
