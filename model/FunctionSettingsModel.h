/*
 * Defines a plain value type: private fields with initial values, reached through inline getters
 * and setters that pass the value through unchanged. No setter checks a range, touches another
 * field or reports a change, so their order among themselves does not matter and callers decide
 * what is valid. setDefaultForRegion() is different: it replaces most fields in one step, so it
 * has to run before individual setters whose values are to last. Objects can be copied and
 * compared, which lets a caller detect edits against a copy.
 */
#pragma once

#include "Preferences.h"

#include <QString>

// The options of the individual measurement functions of a user profile or of
// one tool. Texts hold the instrument's tokens; enumerations travel as plain
// 32-bit integers and are stored as given.
class FunctionSettingsModel
{
public:
    // The numbers of these enums are part of the stored and exchanged form, so an existing
    // enumerator must keep its number and a new one needs an unused number. The fixed qint32 type
    // also lets a variable hold a number that has no enumerator.
    enum DensityTvSolids : qint32 { DensityTvSolidsAuto = 0, DensityTvSolidsCMYK = 1 };
    enum DensityTvTints : qint32 { DensityTvTintsTV = 0, DensityTvTintsTVI = 1 };
    enum CalculationMethod : qint32 { CalculationMaximum = 0, CalculationMean = 1 };
    enum Colorant : qint32 { ColorantTransparent = 0, ColorantOpaque = 1, ColorantTextileDye = 2 };
    enum PrintPlateType : qint32 { PrintPlateNegative = 0, PrintPlatePositive = 1 };
    enum PrintingPress : qint32 { PressOffset = 0, PressFlexoGravure = 1 };
    // Both describe the same color; LCh replaces a and b by chroma and hue angle. For example, a =
    // 3 and b = 4 give a chroma of 5.
    enum ColorSpace : qint32 { ColorSpaceLab = 0, ColorSpaceLch = 1 };
    enum Spread : qint32 { SpreadHalftone = 0, SpreadAll = 1 };
    // 0: dL*, da*, db*, dE*; 1: dL*, dE*, dCh.
    enum GrayBalanceQC : qint32 { GrayBalanceQCLabE = 0, GrayBalanceQCLECh = 1 };
    // The families are not grouped by number: yellowness has 1, 2, 8 and 9, whiteness 3, 4, 5, 10
    // and 11. Code that needs a family has to test single values, not one range.
    enum PaperIndex : qint32 {
        PaperIndexNone = 0,
        YellownessE313Opteline = 1,
        YellownessD1925 = 2,
        WhitenessE313Opteline = 3,
        WhitenessBerger = 4,
        WhitenessStensby = 5,
        PaperTint = 6,
        Brightness = 7,
        YellownessE313_98 = 8,
        YellownessE313_05 = 9,
        WhitenessE313_98 = 10,
        WhitenessE313_05 = 11
    };

    // Gives the initial values written at the fields, not the defaults of a region: the first tint
    // percentage is 0 here, but 75 or 80 after setDefaultForRegion().
    FunctionSettingsModel() = default;

    // The defaults of a region. Colour-strength method and colorant, density
    // filter and the two density/tone-value displays are kept.
    void setDefaultForRegion(Preferences::Region region);

    // Stored values are compared exactly, so a float changed by rounding, or a text that differs
    // only in case, makes two objects unequal.
    bool operator==(const FunctionSettingsModel& other) const;
    bool operator!=(const FunctionSettingsModel& other) const { return !(*this == other); }

    // Only tint patches 2 and 3 have a switch; patch 1 has just a percentage.
    bool getToneValueTintPatch2() const { return _toneValueTintPatch2; }
    void setToneValueTintPatch2(bool value) { _toneValueTintPatch2 = value; }
    bool getToneValueTintPatch3() const { return _toneValueTintPatch3; }
    void setToneValueTintPatch3(bool value) { _toneValueTintPatch3 = value; }
    // Whole percent, so 75 means 75 %. A patch keeps its percentage while its switch is off and
    // has it again when switched on.
    int getToneValueTintPatch1Percentage() const { return _toneValueTintPatch1Percentage; }
    void setToneValueTintPatch1Percentage(int value) { _toneValueTintPatch1Percentage = value; }
    int getToneValueTintPatch2Percentage() const { return _toneValueTintPatch2Percentage; }
    void setToneValueTintPatch2Percentage(int value) { _toneValueTintPatch2Percentage = value; }
    int getToneValueTintPatch3Percentage() const { return _toneValueTintPatch3Percentage; }
    void setToneValueTintPatch3Percentage(int value) { _toneValueTintPatch3Percentage = value; }

    // The text is not checked against a list of known tokens; the regional defaults are A/2, F2/2
    // and F11/2.
    QString getIllum1Metamerism() const { return _illum1Metamerism; }
    void setIllum1Metamerism(const QString& value) { _illum1Metamerism = value; }
    QString getIllum2Metamerism() const { return _illum2Metamerism; }
    void setIllum2Metamerism(const QString& value) { _illum2Metamerism = value; }
    QString getIllum3Metamerism() const { return _illum3Metamerism; }
    void setIllum3Metamerism(const QString& value) { _illum3Metamerism = value; }
    QString getBestMatchValue() const { return _bestMatchValue; }
    void setBestMatchValue(const QString& value) { _bestMatchValue = value; }
    // A text, although the regional default is 10; a caller that calculates with it has to convert
    // it first.
    QString getPcswiValue() const { return _pcswiValue; }
    void setPcswiValue(const QString& value) { _pcswiValue = value; }

    // Each ink has its own formula, independent of the others; the regional defaults set all five
    // to MURRAY-DAVIES.
    QString getToneValueCyan() const { return _toneValueCyan; }
    void setToneValueCyan(const QString& value) { _toneValueCyan = value; }
    QString getToneValueMagenta() const { return _toneValueMagenta; }
    void setToneValueMagenta(const QString& value) { _toneValueMagenta = value; }
    QString getToneValueYellow() const { return _toneValueYellow; }
    void setToneValueYellow(const QString& value) { _toneValueYellow = value; }
    QString getToneValueBlack() const { return _toneValueBlack; }
    void setToneValueBlack(const QString& value) { _toneValueBlack = value; }
    QString getToneValueSpot() const { return _toneValueSpot; }
    void setToneValueSpot(const QString& value) { _toneValueSpot = value; }

    CalculationMethod getStrengthCalculationMethod() const { return _strengthCalculationMethod; }
    void setStrengthCalculationMethod(CalculationMethod value) { _strengthCalculationMethod = value; }
    Colorant getStrengthColorant() const { return _strengthColorant; }
    void setStrengthColorant(Colorant value) { _strengthColorant = value; }

    // The Yule-Nielsen formula uses 1/n as an exponent, so the factor must not be 0 when it is
    // used. A new object holds 0 until the regional defaults set 1 or a setter gives another
    // value.
    float getBlackYN() const { return _blackYN; }
    void setBlackYN(float value) { _blackYN = value; }
    float getCyanYN() const { return _cyanYN; }
    void setCyanYN(float value) { _cyanYN = value; }
    float getMagentaYN() const { return _magentaYN; }
    void setMagentaYN(float value) { _magentaYN = value; }
    float getYellowYN() const { return _yellowYN; }
    void setYellowYN(float value) { _yellowYN = value; }
    float getSpotYN() const { return _spotYN; }
    void setSpotYN(float value) { _spotYN = value; }

    QString getTrappingValue() const { return _trappingValue; }
    void setTrappingValue(const QString& value) { _trappingValue = value; }
    QString getDensityAllSetting() const { return _densityAllSetting; }
    void setDensityAllSetting(const QString& value) { _densityAllSetting = value; }
    // A float, so compare it with 0.05f: the double 0.05 is a slightly different number.
    float getDensityBalanceSetting() const { return _densityBalanceSetting; }
    void setDensityBalanceSetting(float value) { _densityBalanceSetting = value; }

    bool getGrayPatch2() const { return _grayPatch2; }
    void setGrayPatch2(bool value) { _grayPatch2 = value; }
    bool getGrayPatch3() const { return _grayPatch3; }
    void setGrayPatch3(bool value) { _grayPatch3 = value; }
    int getGrayBalancePercentage1() const { return _grayBalancePercentage1; }
    void setGrayBalancePercentage1(int value) { _grayBalancePercentage1 = value; }
    int getGrayBalancePercentage2() const { return _grayBalancePercentage2; }
    void setGrayBalancePercentage2(int value) { _grayBalancePercentage2 = value; }
    int getGrayBalancePercentage3() const { return _grayBalancePercentage3; }
    void setGrayBalancePercentage3(int value) { _grayBalancePercentage3 = value; }

    // An int, although the regional defaults use only 0 and 1; other values are kept as given.
    int getReflectionGraphScale100() const { return _reflectionGraphScale100; }
    void setReflectionGraphScale100(int value) { _reflectionGraphScale100 = value; }
    // Has no column in FunctionSettingsItemModel, so a form bound to that model neither reads nor
    // changes it. It still counts in operator==.
    QString getDensityFilter() const { return _densityFilter; }
    void setDensityFilter(const QString& value) { _densityFilter = value; }
    float getPrintingPlateSettings() const { return _printingPlateSettings; }
    void setPrintingPlateSettings(float value) { _printingPlateSettings = value; }
    PrintPlateType getPrintingPlateType() const { return _printingPlateType; }
    void setPrintingPlateType(PrintPlateType value) { _printingPlateType = value; }

    // The four slots are independent: the same index may stand in more than one, and
    // PaperIndexNone marks a slot without an index.
    PaperIndex getPaperIndex1() const { return _paperIndex1; }
    void setPaperIndex1(PaperIndex value) { _paperIndex1 = value; }
    PaperIndex getPaperIndex2() const { return _paperIndex2; }
    void setPaperIndex2(PaperIndex value) { _paperIndex2 = value; }
    PaperIndex getPaperIndex3() const { return _paperIndex3; }
    void setPaperIndex3(PaperIndex value) { _paperIndex3 = value; }
    PaperIndex getPaperIndex4() const { return _paperIndex4; }
    void setPaperIndex4(PaperIndex value) { _paperIndex4 = value; }

    ColorSpace getColorSpace() const { return _colorSpace; }
    void setColorSpace(ColorSpace value) { _colorSpace = value; }
    Spread getSpread() const { return _spread; }
    void setSpread(Spread value) { _spread = value; }
    GrayBalanceQC getGrayBalanceQC() const { return _grayBalanceQC; }
    void setGrayBalanceQC(GrayBalanceQC value) { _grayBalanceQC = value; }
    DensityTvSolids getDensityTvSolids() const { return _densityTvSolids; }
    void setDensityTvSolids(DensityTvSolids value) { _densityTvSolids = value; }
    DensityTvTints getDensityTvTints() const { return _densityTvTints; }
    void setDensityTvTints(DensityTvTints value) { _densityTvTints = value; }
    PrintingPress getPrintingPress() const { return _printingPress; }
    void setPrintingPress(PrintingPress value) { _printingPress = value; }

private:
    bool _toneValueTintPatch2 = false;
    bool _toneValueTintPatch3 = false;
    int _toneValueTintPatch1Percentage = 0;
    int _toneValueTintPatch2Percentage = 0;
    int _toneValueTintPatch3Percentage = 0;
    QString _illum1Metamerism;
    QString _illum2Metamerism;
    QString _illum3Metamerism;
    QString _bestMatchValue;
    QString _pcswiValue;
    QString _toneValueCyan;
    QString _toneValueMagenta;
    QString _toneValueYellow;
    QString _toneValueBlack;
    QString _toneValueSpot;
    // The regional defaults pass over this field and the next, so their initial values last until
    // a setter changes them.
    CalculationMethod _strengthCalculationMethod = CalculationMaximum;
    Colorant _strengthColorant = ColorantTransparent;
    float _blackYN = 0.0f;
    float _cyanYN = 0.0f;
    float _magentaYN = 0.0f;
    float _yellowYN = 0.0f;
    float _spotYN = 0.0f;
    QString _trappingValue;
    QString _densityAllSetting = QStringLiteral("CMYK");
    float _densityBalanceSetting = 0.05f;
    bool _grayPatch2 = true;
    bool _grayPatch3 = true;
    int _grayBalancePercentage1 = 0;
    int _grayBalancePercentage2 = 0;
    int _grayBalancePercentage3 = 0;
    int _reflectionGraphScale100 = 0;
    // Starts empty and stays so until its setter is called, as no region supplies a value.
    QString _densityFilter;
    float _printingPlateSettings = 1.15f;
    PrintPlateType _printingPlateType = PrintPlatePositive;
    PaperIndex _paperIndex1 = YellownessE313Opteline;
    PaperIndex _paperIndex2 = PaperIndexNone;
    PaperIndex _paperIndex3 = PaperIndexNone;
    PaperIndex _paperIndex4 = PaperIndexNone;
    // Starts as Lab, while the common regional defaults use LCh and only Americas, UK and Asia go
    // back to Lab.
    ColorSpace _colorSpace = ColorSpaceLab;
    Spread _spread = SpreadHalftone;
    GrayBalanceQC _grayBalanceQC = GrayBalanceQCLabE;
    DensityTvSolids _densityTvSolids = DensityTvSolidsAuto;
    DensityTvTints _densityTvTints = DensityTvTintsTV;
    PrintingPress _printingPress = PressOffset;
};
