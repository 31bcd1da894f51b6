/*
 * Fills a settings object with the defaults of a region and compares two such objects field by
 * field. The defaults come in two layers: values common to the regions are assigned first, then
 * the region's branch overwrites those that differ. The order matters, because a branch names only
 * its differences and relies on the common values for the rest. The comparison also covers the
 * fields that the defaults leave alone.
 */
#include "FunctionSettingsModel.h"

#include <tuple>

void FunctionSettingsModel::setDefaultForRegion(Preferences::Region region)
{
    // Common to every region.
    _bestMatchValue = QStringLiteral("COATED");
    _densityAllSetting = QStringLiteral("CMYK");
    _grayBalancePercentage1 = 75;
    _grayBalancePercentage2 = 50;
    _grayBalancePercentage3 = 25;
    _grayPatch2 = true;
    _grayPatch3 = true;
    _densityBalanceSetting = 0.05f;
    for (QString* formula : {&_toneValueCyan, &_toneValueMagenta, &_toneValueYellow, &_toneValueBlack, &_toneValueSpot})
        *formula = QStringLiteral("MURRAY-DAVIES");
    // With a factor of 1 the Yule-Nielsen formula gives the same result as Murray-Davies, the
    // formula set just above.
    _blackYN = _cyanYN = _magentaYN = _yellowYN = _spotYN = 1.0f;
    _toneValueTintPatch2 = true;
    _toneValueTintPatch3 = true;
    _toneValueTintPatch1Percentage = 75;
    _toneValueTintPatch2Percentage = 50;
    _toneValueTintPatch3Percentage = 25;
    _trappingValue = QStringLiteral("PREUCIL");
    _pcswiValue = QStringLiteral("10");
    _printingPlateSettings = 1.15f;
    _illum1Metamerism = QStringLiteral("A/2");
    _illum2Metamerism = QStringLiteral("F2/2");
    _illum3Metamerism = QStringLiteral("F11/2");
    _reflectionGraphScale100 = 1;
    _printingPlateType = PrintPlatePositive;
    _paperIndex1 = YellownessE313Opteline;
    _paperIndex2 = _paperIndex3 = _paperIndex4 = PaperIndexNone;
    _colorSpace = ColorSpaceLch;
    _spread = SpreadAll;
    _grayBalanceQC = GrayBalanceQCLabE;
    _printingPress = PressOffset;

    // Used by Europe and UK, and run only when their branch calls it. The tint percentages go from
    // 75, 50, 25 to 80, 40, 25: the third keeps its common value although its patch is switched
    // off.
    auto europeanPatches = [this] {
        _grayBalancePercentage1 = 50;
        _grayPatch2 = false;
        _grayPatch3 = false;
        _toneValueTintPatch1Percentage = 80;
        _toneValueTintPatch2Percentage = 40;
        _toneValueTintPatch3 = false;
    };

    switch (region) {
    case Preferences::Americas:
        _colorSpace = ColorSpaceLab;
        _grayBalanceQC = GrayBalanceQCLECh;
        break;
    case Preferences::Europe:
        europeanPatches();
        _reflectionGraphScale100 = 0;
        _spread = SpreadHalftone;
        break;
    case Preferences::UK:
        europeanPatches();
        _colorSpace = ColorSpaceLab;
        _spread = SpreadHalftone;
        break;
    case Preferences::Asia:
        _colorSpace = ColorSpaceLab;
        _spread = SpreadHalftone;
        break;
    // Japan takes the tint percentages 80 and 40 but not the European switches: the patches stay
    // on, gray balance stays at 75, 50, 25 and the color space stays LCh.
    case Preferences::Japan:
        _toneValueTintPatch1Percentage = 80;
        _toneValueTintPatch2Percentage = 40;
        _reflectionGraphScale100 = 0;
        _spread = SpreadHalftone;
        _paperIndex1 = Brightness;
        break;
    // A region without a branch keeps the common values, among them LCh and SpreadAll.
    default:
        break;
    }
}

bool FunctionSettingsModel::operator==(const FunctionSettingsModel& o) const
{
    // std::tie builds a tuple of references, so no text is copied. A new field has to be added to
    // this list, or two objects that differ only in it count as equal.
    auto fields = [](const FunctionSettingsModel& m) {
        return std::tie(m._toneValueTintPatch2, m._toneValueTintPatch3, m._toneValueTintPatch1Percentage,
                        m._toneValueTintPatch2Percentage, m._toneValueTintPatch3Percentage, m._illum1Metamerism,
                        m._illum2Metamerism, m._illum3Metamerism, m._bestMatchValue, m._pcswiValue, m._toneValueCyan,
                        m._toneValueMagenta, m._toneValueYellow, m._toneValueBlack, m._toneValueSpot,
                        m._strengthCalculationMethod, m._strengthColorant, m._blackYN, m._cyanYN, m._magentaYN,
                        m._yellowYN, m._spotYN, m._trappingValue, m._densityAllSetting, m._densityBalanceSetting,
                        m._grayPatch2, m._grayPatch3, m._grayBalancePercentage1, m._grayBalancePercentage2,
                        m._grayBalancePercentage3, m._reflectionGraphScale100, m._densityFilter,
                        m._printingPlateSettings, m._printingPlateType, m._paperIndex1, m._paperIndex2,
                        m._paperIndex3, m._paperIndex4, m._colorSpace, m._spread, m._grayBalanceQC,
                        m._densityTvSolids, m._densityTvTints, m._printingPress);
    };
    return fields(*this) == fields(o);
}
