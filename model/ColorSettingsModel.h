/*
 * Holds the settings as plain values behind inline getters and setters. The setters store what
 * they get without checking it and without telling anyone, so range checks and change signals are
 * up to the caller; ColorSettingsItemModel does the announcing for the form. Only the ink order
 * goes through shared functions that check the position. A new object is mostly zero, false and
 * empty until setDefaultForRegion() or the setters fill it.
 */
#pragma once

#include "Preferences.h"

#include <QString>

#include <array>

// The colorimetric and densitometric measurement settings of a user profile or
// of one tool. Most settings are kept as the instrument's own text tokens
// ("M0".."M3", "DE00", "ABSOLUTE", ...); the model stores any value as given.
class ColorSettingsModel
{
public:
    // Kind of tolerance that new colour standards get.
    enum EDefaultTolerance : qint32 {
        // The numbers leave the class through column 38 of ColorSettingsItemModel and come back
        // the same way, so renumbering changes what bound widgets select. With the fixed qint32
        // type, a cast from an int without an enumerator still keeps its number.
        E_NoDefaultTolerance = 0,
        E_DefaultToleranceDLab = 1,
        E_DefaultToleranceDLch = 2,
        E_DefaultToleranceCurrentDE = 3,
        E_DefaultToleranceDDensity = 4
    };

    // Both the size of the ink array and the upper bound checked by getInkOrder() and
    // setInkOrder(). Raising it does not add named accessors, which are written out one by one
    // below.
    static constexpr int InkOrderPositions = 16;

    // Sets only the best-match white base; the other fields take their initialisers. An object
    // fresh from here therefore differs from one with region defaults.
    ColorSettingsModel();
    // Virtual, so that an object of a derived class can be deleted through a ColorSettingsModel
    // pointer.
    virtual ~ColorSettingsModel();
    // Copies are independent by value: changing a copy leaves the source alone, which allows a
    // snapshot to be taken and later compared with operator==. As the destructor is declared, no
    // move operations are generated, and a temporary is copied too.
    ColorSettingsModel(const ColorSettingsModel&) = default;
    ColorSettingsModel& operator=(const ColorSettingsModel&) = default;

    // The defaults of a region for a new profile or tool. The default
    // tolerance with its limits and ink order positions 5 to 16 are kept.
    void setDefaultForRegion(Preferences::Region region);

    bool operator==(const ColorSettingsModel& other) const;
    // Defined through operator==, so the two cannot drift apart when a field is added.
    bool operator!=(const ColorSettingsModel& other) const { return !(*this == other); }

    bool getPassFail() const { return _passFail; }
    void setPassFail(bool value) { _passFail = value; }
    bool getAutoStandard() const { return _autoStandard; }
    void setAutoStandard(bool value) { _autoStandard = value; }
    bool getSampleAvg() const { return _sampleAvg; }
    void setSampleAvg(bool value) { _sampleAvg = value; }
    // Stored apart from the averaging flag: switching averaging off keeps the number, and the
    // region defaults set 2 together with averaging off.
    int getSampleAvgTot() const { return _sampleAvgTot; }
    void setSampleAvgTot(int value) { _sampleAvgTot = value; }
    bool getSampleStg() const { return _sampleStg; }
    void setSampleStg(bool value) { _sampleStg = value; }
    QString getWhiteBase() const { return _whiteBase; }
    // Changes the general white base only. The white bases per function keep their values; they
    // follow this one only within setDefaultForRegion().
    void setWhiteBase(const QString& value) { _whiteBase = value; }
    bool getDensityPrecisionNormal() const { return _densityPrecisionNormal; }
    void setDensityPrecisionNormal(bool value) { _densityPrecisionNormal = value; }
    // ColorSettingsItemModel answers both of its precision columns from this flag alone.
    bool getDensityPrecisionHigh() const { return _densityPrecisionHigh; }
    void setDensityPrecisionHigh(bool value) { _densityPrecisionHigh = value; }

    double getDe2000L() const { return _de2000L; }
    // Since equality is exact, the way a weight arrives matters: 0.1 set here directly differs
    // from 0.1 entered through ColorSettingsItemModel, which rounds to single precision first.
    void setDe2000L(double value) { _de2000L = value; }
    double getDe2000C() const { return _de2000C; }
    void setDe2000C(double value) { _de2000C = value; }
    double getDe2000H() const { return _de2000H; }
    void setDe2000H(double value) { _de2000H = value; }
    double getDe94L() const { return _de94L; }
    void setDe94L(double value) { _de94L = value; }
    double getDe94C() const { return _de94C; }
    void setDe94C(double value) { _de94C = value; }
    double getDe94H() const { return _de94H; }
    void setDe94H(double value) { _de94H = value; }
    double getDecmcL() const { return _decmcL; }
    void setDecmcL(double value) { _decmcL = value; }
    double getDecmcC() const { return _decmcC; }
    void setDecmcC(double value) { _decmcC = value; }

    QString getCifValue() const { return _cifValue; }
    void setCifValue(const QString& value) { _cifValue = value; }
    QString getDeMethodValue() const { return _deMethodValue; }
    // A text token, not a number: the region defaults store "DE" here, whatever the region.
    void setDeMethodValue(const QString& value) { _deMethodValue = value; }
    QString getDifValue() const { return _difValue; }
    // Depends on the region: setDefaultForRegion() stores "M0" first and replaces it with "M3" for
    // Europe and Japan.
    void setDifValue(const QString& value) { _difValue = value; }
    QString getDsValue() const { return _dsValue; }
    void setDsValue(const QString& value) { _dsValue = value; }
    QString getIllumObsValue() const { return _illumObsValue; }
    // Illuminant and observer share one text with a slash between them, as in the default "D50/2";
    // it is not split or checked here.
    void setIllumObsValue(const QString& value) { _illumObsValue = value; }

    // Ink letter per printing unit, position 1 to 16; other positions give an
    // empty text and are not stored.
    QString getInkOrder(int position) const;
    // A position outside the range is ignored without any report, so the caller cannot tell from
    // the call that nothing was stored.
    void setInkOrder(int position, const QString& ink);

    // The numbered accessors pass a fixed position that is in range, so the bounds check never
    // rejects them. They give each ink a function of its own, which is what the columns 22 to 25
    // of ColorSettingsItemModel call.
    QString getInkOrder1stInk() const { return getInkOrder(1); }
    void setInkOrder1stInk(const QString& value) { setInkOrder(1, value); }
    QString getInkOrder2ndInk() const { return getInkOrder(2); }
    void setInkOrder2ndInk(const QString& value) { setInkOrder(2, value); }
    QString getInkOrder3rdInk() const { return getInkOrder(3); }
    void setInkOrder3rdInk(const QString& value) { setInkOrder(3, value); }
    QString getInkOrder4thInk() const { return getInkOrder(4); }
    void setInkOrder4thInk(const QString& value) { setInkOrder(4, value); }
    // From here to position 16 the inks have no column in ColorSettingsItemModel and are not
    // touched by the region defaults, so they stay empty until set through these functions or
    // setInkOrder().
    QString getInkOrder5thInk() const { return getInkOrder(5); }
    void setInkOrder5thInk(const QString& value) { setInkOrder(5, value); }
    QString getInkOrder6thInk() const { return getInkOrder(6); }
    void setInkOrder6thInk(const QString& value) { setInkOrder(6, value); }
    QString getInkOrder7thInk() const { return getInkOrder(7); }
    void setInkOrder7thInk(const QString& value) { setInkOrder(7, value); }
    QString getInkOrder8thInk() const { return getInkOrder(8); }
    void setInkOrder8thInk(const QString& value) { setInkOrder(8, value); }
    QString getInkOrder9thInk() const { return getInkOrder(9); }
    void setInkOrder9thInk(const QString& value) { setInkOrder(9, value); }
    QString getInkOrder10thInk() const { return getInkOrder(10); }
    void setInkOrder10thInk(const QString& value) { setInkOrder(10, value); }
    QString getInkOrder11thInk() const { return getInkOrder(11); }
    void setInkOrder11thInk(const QString& value) { setInkOrder(11, value); }
    QString getInkOrder12thInk() const { return getInkOrder(12); }
    void setInkOrder12thInk(const QString& value) { setInkOrder(12, value); }
    QString getInkOrder13thInk() const { return getInkOrder(13); }
    void setInkOrder13thInk(const QString& value) { setInkOrder(13, value); }
    QString getInkOrder14thInk() const { return getInkOrder(14); }
    void setInkOrder14thInk(const QString& value) { setInkOrder(14, value); }
    QString getInkOrder15thInk() const { return getInkOrder(15); }
    void setInkOrder15thInk(const QString& value) { setInkOrder(15, value); }
    QString getInkOrder16thInk() const { return getInkOrder(16); }
    void setInkOrder16thInk(const QString& value) { setInkOrder(16, value); }

    // White base per measurement function.
    QString getDensityWhiteBase() const { return _densityWhiteBase; }
    // Affects this one function. When set through ColorSettingsItemModel, the change is announced;
    // a direct call like this one is silent, so bound widgets keep showing the old value.
    void setDensityWhiteBase(const QString& value) { _densityWhiteBase = value; }
    QString getAllDensitiesWhiteBase() const { return _allDensitiesWhiteBase; }
    void setAllDensitiesWhiteBase(const QString& value) { _allDensitiesWhiteBase = value; }
    QString getDensityTrendWhiteBase() const { return _densityTrendWhiteBase; }
    void setDensityTrendWhiteBase(const QString& value) { _densityTrendWhiteBase = value; }
    QString getDensityLabWhiteBase() const { return _densityLabWhiteBase; }
    void setDensityLabWhiteBase(const QString& value) { _densityLabWhiteBase = value; }
    QString getDensityLchWhiteBase() const { return _densityLchWhiteBase; }
    // Its column in ColorSettingsItemModel is 53, away from its neighbours in 26 to 34.
    void setDensityLchWhiteBase(const QString& value) { _densityLchWhiteBase = value; }
    QString getCMYBalanceWhiteBase() const { return _cmyBalanceWhiteBase; }
    void setCMYBalanceWhiteBase(const QString& value) { _cmyBalanceWhiteBase = value; }
    QString getContrastWhiteBase() const { return _contrastWhiteBase; }
    void setContrastWhiteBase(const QString& value) { _contrastWhiteBase = value; }
    QString getHueErrorGraynessWhitebase() const { return _hueErrorGraynessWhitebase; }
    void setHueErrorGraynessWhitebase(const QString& value) { _hueErrorGraynessWhitebase = value; }
    QString getInkQCWhitebase() const { return _inkQCWhitebase; }
    void setInkQCWhitebase(const QString& value) { _inkQCWhitebase = value; }
    QString getGrayBalanceWhiteBase() const { return _grayBalanceWhiteBase; }
    void setGrayBalanceWhiteBase(const QString& value) { _grayBalanceWhiteBase = value; }
    QString getBestMatchWhiteBase() const { return _bestMatchWhiteBase; }
    // Tokens are compared case-sensitively: the constructor's "Absolute" and the "ABSOLUTE" of the
    // region defaults are different values to operator==.
    void setBestMatchWhiteBase(const QString& value) { _bestMatchWhiteBase = value; }

    bool getSubstrateCompensation() const { return _substrateCompensation; }
    // The region defaults turn this on for every region.
    void setSubstrateCompensation(bool value) { _substrateCompensation = value; }

    EDefaultTolerance getDefaultTolerance() const { return _defaultTolerance; }
    // Selects the kind only. The limits of all kinds are stored side by side, so switching from
    // dLab to dLCh and back finds the dLab limits unchanged.
    void setDefaultTolerance(EDefaultTolerance value) { _defaultTolerance = value; }
    double getDefaultToleranceDLABLLimit() const { return _defaultToleranceDLABLLimit; }
    // Neither this nor the other limits are checked for sign or size. They start at 0 and survive
    // setDefaultForRegion().
    void setDefaultToleranceDLABLLimit(double value) { _defaultToleranceDLABLLimit = value; }
    double getDefaultToleranceDLABALimit() const { return _defaultToleranceDLABALimit; }
    void setDefaultToleranceDLABALimit(double value) { _defaultToleranceDLABALimit = value; }
    double getDefaultToleranceDLABBLimit() const { return _defaultToleranceDLABBLimit; }
    void setDefaultToleranceDLABBLimit(double value) { _defaultToleranceDLABBLimit = value; }
    double getDefaultToleranceDLCHLLimit() const { return _defaultToleranceDLCHLLimit; }
    void setDefaultToleranceDLCHLLimit(double value) { _defaultToleranceDLCHLLimit = value; }
    double getDefaultToleranceDLCHCLimit() const { return _defaultToleranceDLCHCLimit; }
    void setDefaultToleranceDLCHCLimit(double value) { _defaultToleranceDLCHCLimit = value; }
    double getDefaultToleranceDLCHHLimit() const { return _defaultToleranceDLCHHLimit; }
    void setDefaultToleranceDLCHHLimit(double value) { _defaultToleranceDLCHHLimit = value; }
    double getDefaultToleranceCURDELimit() const { return _defaultToleranceCURDELimit; }
    void setDefaultToleranceCURDELimit(double value) { _defaultToleranceCURDELimit = value; }
    double getDefaultToleranceDDENSITYCLimit() const { return _defaultToleranceDDENSITYCLimit; }
    void setDefaultToleranceDDENSITYCLimit(double value) { _defaultToleranceDDENSITYCLimit = value; }
    double getDefaultToleranceDDENSITYMLimit() const { return _defaultToleranceDDENSITYMLimit; }
    void setDefaultToleranceDDENSITYMLimit(double value) { _defaultToleranceDDENSITYMLimit = value; }
    double getDefaultToleranceDDENSITYYLimit() const { return _defaultToleranceDDENSITYYLimit; }
    void setDefaultToleranceDDENSITYYLimit(double value) { _defaultToleranceDDENSITYYLimit = value; }
    double getDefaultToleranceDDENSITYKLimit() const { return _defaultToleranceDDENSITYKLimit; }
    void setDefaultToleranceDDENSITYKLimit(double value) { _defaultToleranceDDENSITYKLimit = value; }
    double getDefaultToleranceDDENSITYSPOTLimit() const { return _defaultToleranceDDENSITYSPOTLimit; }
    void setDefaultToleranceDDENSITYSPOTLimit(double value) { _defaultToleranceDDENSITYSPOTLimit = value; }
    int getDefaultToleranceDDENSITYSPOTWL() const { return _defaultToleranceDDENSITYSPOTWL; }
    void setDefaultToleranceDDENSITYSPOTWL(int value) { _defaultToleranceDDENSITYSPOTWL = value; }

private:
    // These initialisers are the state before any defaults. Several differ from the region
    // defaults, which turn this flag on, so an object that was never filled can be told from one
    // that was.
    bool _passFail = false;
    bool _autoStandard = false;
    bool _sampleAvg = false;
    int _sampleAvgTot = 0;
    bool _sampleStg = false;
    QString _whiteBase;
    bool _densityPrecisionNormal = false;
    bool _densityPrecisionHigh = false;
    double _de2000L = 0.0;
    double _de2000C = 0.0;
    double _de2000H = 0.0;
    double _de94L = 0.0;
    double _de94C = 0.0;
    double _de94H = 0.0;
    double _decmcL = 0.0;
    double _decmcC = 0.0;
    QString _cifValue;
    QString _deMethodValue;
    QString _difValue;
    QString _dsValue;
    QString _illumObsValue;
    // Value type, so copying the settings copies all positions and comparing them compares element
    // by element. The entries start as null strings.
    std::array<QString, InkOrderPositions> _inkOrder;
    QString _densityWhiteBase;
    QString _allDensitiesWhiteBase;
    QString _densityTrendWhiteBase;
    QString _densityLabWhiteBase;
    QString _densityLchWhiteBase;
    QString _cmyBalanceWhiteBase;
    QString _contrastWhiteBase;
    QString _hueErrorGraynessWhitebase;
    QString _inkQCWhitebase;
    QString _grayBalanceWhiteBase;
    QString _bestMatchWhiteBase;
    bool _substrateCompensation = false;
    // Also the value that a non-numeric input to column 38 produces.
    EDefaultTolerance _defaultTolerance = E_NoDefaultTolerance;
    double _defaultToleranceDLABLLimit = 0.0;
    double _defaultToleranceDLABALimit = 0.0;
    double _defaultToleranceDLABBLimit = 0.0;
    double _defaultToleranceDLCHLLimit = 0.0;
    double _defaultToleranceDLCHCLimit = 0.0;
    double _defaultToleranceDLCHHLimit = 0.0;
    double _defaultToleranceCURDELimit = 0.0;
    double _defaultToleranceDDENSITYCLimit = 0.0;
    double _defaultToleranceDDENSITYMLimit = 0.0;
    double _defaultToleranceDDENSITYYLimit = 0.0;
    double _defaultToleranceDDENSITYKLimit = 0.0;
    double _defaultToleranceDDENSITYSPOTLimit = 0.0;
    int _defaultToleranceDDENSITYSPOTWL = 0;
};
