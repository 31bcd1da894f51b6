/*
 * Fills a settings object with the defaults of a region, gives bounds-checked access to the ink
 * order and compares two objects by value. The defaults are built in layers: common values first,
 * then the differences for some regions, and last the white base, which is copied to the
 * measurement functions. Nothing here signals a change, so callers must announce it themselves.
 */
#include "ColorSettingsModel.h"

#include <tuple>

namespace {

bool usesPaperRelativeDefaults(Preferences::Region region)
{
    return region == Preferences::Europe || region == Preferences::Japan;
}

} // namespace

// Everything but the best-match white base starts from the initialisers in the class. The region
// defaults are not applied until setDefaultForRegion() is called.
ColorSettingsModel::ColorSettingsModel()
    // The untranslated word: the field is data, not display text.
    : _bestMatchWhiteBase(QStringLiteral("Absolute"))
{
}

ColorSettingsModel::~ColorSettingsModel() = default;

void ColorSettingsModel::setDefaultForRegion(Preferences::Region region)
{
    _cifValue = QStringLiteral("M0");
    _difValue = QStringLiteral("M0");
    _illumObsValue = QStringLiteral("D50/2");
    _deMethodValue = QStringLiteral("DE");

    _de2000L = _de2000C = _de2000H = 1.0;
    _de94L = _de94C = _de94H = 1.0;
    _decmcL = 2.0;
    _decmcC = 1.0;

    _dsValue = QStringLiteral("T");
    _whiteBase = QStringLiteral("ABSOLUTE");
    _densityPrecisionNormal = true;
    _densityPrecisionHigh = false;

    _inkOrder[0] = QStringLiteral("B");
    _inkOrder[1] = QStringLiteral("C");
    _inkOrder[2] = QStringLiteral("M");
    _inkOrder[3] = QStringLiteral("Y");

    _passFail = true;
    _autoStandard = true;
    _sampleAvg = false;
    _sampleAvgTot = 2;
    _sampleStg = true;
    _substrateCompensation = true;

    // Overwrites three of the common values set above: Europe and Japan end with "M3", "E" and
    // "MINUSPAPER", other regions keep "M0", "T" and "ABSOLUTE".
    if (usesPaperRelativeDefaults(region)) {
        _difValue = QStringLiteral("M3");
        _dsValue = QStringLiteral("E");
        _whiteBase = QStringLiteral("MINUSPAPER");
    }

    // Must run after the region step, because it copies the final white base: for Japan all eleven
    // functions get "MINUSPAPER". White bases chosen per function before the call are lost,
    // including the constructor's "Absolute" for best match.
    for (QString* functionWhiteBase : {&_densityWhiteBase, &_allDensitiesWhiteBase, &_densityTrendWhiteBase,
                                       &_densityLabWhiteBase, &_densityLchWhiteBase, &_cmyBalanceWhiteBase,
                                       &_contrastWhiteBase, &_hueErrorGraynessWhitebase, &_inkQCWhitebase,
                                       &_grayBalanceWhiteBase, &_bestMatchWhiteBase})
        *functionWhiteBase = _whiteBase;
}

QString ColorSettingsModel::getInkOrder(int position) const
{
    // Positions count from 1, the array from 0: position 16 reads element 15, while 0 and 17 are
    // refused. The check comes before the cast, where a negative number would turn into a huge
    // index.
    if (position < 1 || position > InkOrderPositions)
        return QString();
    return _inkOrder[size_t(position - 1)];
}

void ColorSettingsModel::setInkOrder(int position, const QString& ink)
{
    if (position < 1 || position > InkOrderPositions)
        return;
    _inkOrder[size_t(position - 1)] = ink;
}

bool ColorSettingsModel::operator==(const ColorSettingsModel& o) const
{
    auto fields = [](const ColorSettingsModel& m) {
        // std::tie gathers references, so no text is copied. A new field must be added here,
        // otherwise two objects that differ only in it count as equal. Doubles are compared
        // exactly and texts case-sensitively; all 16 ink positions take part.
        return std::tie(m._passFail, m._autoStandard, m._sampleAvg, m._sampleAvgTot, m._sampleStg, m._whiteBase,
                        m._densityPrecisionNormal, m._densityPrecisionHigh, m._de2000L, m._de2000C, m._de2000H,
                        m._de94L, m._de94C, m._de94H, m._decmcL, m._decmcC, m._cifValue, m._deMethodValue,
                        m._difValue, m._dsValue, m._illumObsValue, m._inkOrder, m._densityWhiteBase,
                        m._allDensitiesWhiteBase, m._densityTrendWhiteBase, m._densityLabWhiteBase,
                        m._densityLchWhiteBase, m._cmyBalanceWhiteBase, m._contrastWhiteBase,
                        m._hueErrorGraynessWhitebase, m._inkQCWhitebase, m._grayBalanceWhiteBase,
                        m._bestMatchWhiteBase, m._substrateCompensation, m._defaultTolerance,
                        m._defaultToleranceDLABLLimit, m._defaultToleranceDLABALimit, m._defaultToleranceDLABBLimit,
                        m._defaultToleranceDLCHLLimit, m._defaultToleranceDLCHCLimit, m._defaultToleranceDLCHHLimit,
                        m._defaultToleranceCURDELimit, m._defaultToleranceDDENSITYCLimit,
                        m._defaultToleranceDDENSITYMLimit, m._defaultToleranceDDENSITYYLimit,
                        m._defaultToleranceDDENSITYKLimit, m._defaultToleranceDDENSITYSPOTLimit,
                        m._defaultToleranceDDENSITYSPOTWL);
    };
    return fields(*this) == fields(o);
}
