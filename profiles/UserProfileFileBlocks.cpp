// The two settings blocks that every profile and every tool carries, colour
// settings and function settings: one table each, in the order of the file,
// with the key, the model's accessors, the value form and the reading rule.

#include "UserProfileFile.h"

#include "ColorSettingsModel.h"
#include "FunctionSettingsModel.h"
#include "InstrumentSettingsLine.h"
#include "ProfileFileValue.h"
#include "SettingsVocabulary.h"

#include <QTextStream>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The form decides how valueOf checks and converts a row's text, while the row's own functions
// move the value in and out of the model. A new form needs its own case in valueOf: without one
// the switch ends in the final false and a file with such a row cannot be read.
enum class Form {
    Truth,
    Integer,
    Enumeration, // an integer within low..high
    Decimal,
    Rounded,     // a decimal rounded to two places on reading
    Single,      // a single-precision decimal
    Text,        // a word of `words` or empty; any text when there are none
};

// Ties one key to one model property in both directions, so that the writer and the reader work
// from the same table and their keys cannot drift apart. The two functions take the model as an
// argument and capture nothing, so one table serves any number of models.
template <class Model>
struct Row
{
    // The row macros fill the members by position, so their order matters: ENUMERATION passes a
    // null word list just to reach the bounds. The key stands here without the block's prefix and
    // is only pointed to, so it must live as long as the table, as a string literal does.
    const char* key;
    Form form;
    std::function<QString(const Model&)> write;
    // Takes the value in its form: bool, int, double or QString.
    std::function<void(Model&, const QVariant&)> set;
    // Borrowed, not owned: the list must outlive the static table that points to it.
    const QStringList* words = nullptr;
    // Both bounds are themselves allowed values. Only the Enumeration case of valueOf looks at
    // them.
    int low = 0;
    int high = 0;
};

// The row macros expect an alias M for the model type in the function that uses them. The name is
// pasted onto "get" and "set", so the key in the file may differ from the property, as with
// "DeCMCC" and DecmcC. Renaming a property leaves the file format alone; changing a key does not.
#define TRUTH(key, name)                                                                              \
    Row<M>{key, Form::Truth, [](const M& m) { return ProfileFileValue::truth(m.get##name()); },        \
           [](M& m, const QVariant& v) { m.set##name(v.toBool()); }}
#define INTEGER(key, name)                                                                            \
    Row<M>{key, Form::Integer, [](const M& m) { return ProfileFileValue::integer(m.get##name()); },     \
           [](M& m, const QVariant& v) { m.set##name(v.toInt()); }}
// The setter casts the integer to whatever type the getter returns, so the enumeration need not be
// named. The cast itself checks nothing: the value must have passed the bounds in valueOf first.
#define ENUMERATION(key, name, low, high)                                                             \
    Row<M>{key, Form::Enumeration, [](const M& m) { return ProfileFileValue::integer(int(m.get##name())); }, \
           [](M& m, const QVariant& v) { m.set##name(decltype(m.get##name())(v.toInt())); }, nullptr, low, high}
// The form is a parameter because the three decimal forms differ only in how they are read.
// Writing takes the same path through double for all of them, with no rounding to two places in
// this macro.
#define DECIMAL(key, form, name)                                                                      \
    Row<M>{key, form, [](const M& m) { return ProfileFileValue::decimal(double(m.get##name())); },     \
           [](M& m, const QVariant& v) { m.set##name(decltype(m.get##name())(v.toDouble())); }}
#define TEXT(key, name, vocabulary)                                                                   \
    Row<M>{key, Form::Text, [](const M& m) { return m.get##name(); },                                  \
           [](M& m, const QVariant& v) { m.set##name(v.toString()); }, vocabulary}

// Must match the key of its row letter for letter. The reader finds the row by this comparison,
// and a mismatch would silently turn off the capitals and the default.
const QString BestMatchWhiteBaseKey = QStringLiteral("BestMatchWhiteBase");
// Used in two ways: as a whole key, for one formula that covers all inks, and as the common
// beginning of the keys of the single inks.
const QString ToneValueKey = QStringLiteral("ToneValue");
const QString DensityTvSolidsKey = QStringLiteral("DensityTvSolids");
const QString DensityTvTintsKey = QStringLiteral("DensityTvTints");

// The table is built on the first call rather than at program start, so it does not depend on the
// order in which static objects of other source files are set up. C++ also makes that first call
// safe when threads race for it. The order of the rows is the order of the lines written.
const QVector<Row<ColorSettingsModel>>& colorRows()
{
    using M = ColorSettingsModel;
    const QStringList* bases = &SettingsVocabulary::functionWhiteBases();
    static const QVector<Row<M>> rows{
        TRUTH("AutoStandard", AutoStandard),
        TEXT("CifValue", CifValue, &SettingsVocabulary::conditions()),
        DECIMAL("De2000C", Form::Rounded, De2000C),
        DECIMAL("De2000H", Form::Rounded, De2000H),
        DECIMAL("De2000L", Form::Rounded, De2000L),
        DECIMAL("De94C", Form::Rounded, De94C),
        DECIMAL("De94H", Form::Rounded, De94H),
        DECIMAL("De94L", Form::Rounded, De94L),
        DECIMAL("DeCMCC", Form::Rounded, DecmcC),
        DECIMAL("DeCMCL", Form::Rounded, DecmcL),
        TEXT("DeMethodValue", DeMethodValue, &SettingsVocabulary::deltaEMethods()),
        TRUTH("DensityPrecisionHigh", DensityPrecisionHigh),
        TRUTH("DensityPrecisionNormal", DensityPrecisionNormal),
        TEXT("DifValue", DifValue, &SettingsVocabulary::conditions()),
        TEXT("DsValue", DsValue, &SettingsVocabulary::densityStatuses()),
        TEXT("IllumObsValue", IllumObsValue, &SettingsVocabulary::illuminantObservers()),
        TRUTH("PassFail", PassFail),
        TRUTH("SampleAvg", SampleAvg),
        INTEGER("SampleAvgTot", SampleAvgTot),
        TRUTH("SampleStg", SampleStg),
        TEXT("WhiteBase", WhiteBase, &SettingsVocabulary::whiteBases()),
        TEXT("InkOrder1", InkOrder1stInk, &SettingsVocabulary::inks()),
        TEXT("InkOrder2", InkOrder2ndInk, &SettingsVocabulary::inks()),
        TEXT("InkOrder3", InkOrder3rdInk, &SettingsVocabulary::inks()),
        TEXT("InkOrder4", InkOrder4thInk, &SettingsVocabulary::inks()),
        TEXT("DensityWhiteBase", DensityWhiteBase, bases),
        TEXT("AllDensitiesWhiteBase", AllDensitiesWhiteBase, bases),
        TEXT("DensityTrendWhiteBase", DensityTrendWhiteBase, bases),
        TEXT("DensityLabWhiteBase", DensityLabWhiteBase, bases),
        TEXT("DensityLchWhiteBase", DensityLchWhiteBase, bases),
        TEXT("CMYBalanceWhiteBase", CMYBalanceWhiteBase, bases),
        TEXT("ContrastWhiteBase", ContrastWhiteBase, bases),
        TEXT("HueErrorGraynessWhitebase", HueErrorGraynessWhitebase, bases),
        TEXT("InkQCWhitebase", InkQCWhitebase, bases),
        TEXT("GrayBalanceWhiteBase", GrayBalanceWhiteBase, bases),
        // Read in capitals; a missing key is "ABSOLUTE" (see _readColorSettings).
        TEXT("BestMatchWhiteBase", BestMatchWhiteBase, bases),
        TRUTH("SubstrateCompensation", SubstrateCompensation),
        ENUMERATION("DefaultTol", DefaultTolerance, ColorSettingsModel::E_NoDefaultTolerance,
                    ColorSettingsModel::E_DefaultToleranceDDensity),
        DECIMAL("DefaultToldLABLLimit", Form::Decimal, DefaultToleranceDLABLLimit),
        DECIMAL("DefaultToldLABALimit", Form::Decimal, DefaultToleranceDLABALimit),
        DECIMAL("DefaultToldLABBLimit", Form::Decimal, DefaultToleranceDLABBLimit),
        DECIMAL("DefaultToldLCHLLimit", Form::Decimal, DefaultToleranceDLCHLLimit),
        DECIMAL("DefaultToldLCHCLimit", Form::Decimal, DefaultToleranceDLCHCLimit),
        DECIMAL("DefaultToldLCHHLimit", Form::Decimal, DefaultToleranceDLCHHLimit),
        DECIMAL("DefaultTolCurDELimit", Form::Decimal, DefaultToleranceCURDELimit),
        DECIMAL("DefaultTolDDensityCLimit", Form::Decimal, DefaultToleranceDDENSITYCLimit),
        DECIMAL("DefaultTolDDensityMLimit", Form::Decimal, DefaultToleranceDDENSITYMLimit),
        DECIMAL("DefaultTolDDensityYLimit", Form::Decimal, DefaultToleranceDDENSITYYLimit),
        DECIMAL("DefaultTolDDensityKLimit", Form::Decimal, DefaultToleranceDDENSITYKLimit),
        DECIMAL("DefaultTolDDensitySpotLimit", Form::Decimal, DefaultToleranceDDENSITYSPOTLimit),
        INTEGER("DefaultTolDDensitySpotWavelength", DefaultToleranceDDENSITYSPOTWL),
    };
    return rows;
}

using F = FunctionSettingsModel;

// Rows 1 to 40 of the function-settings block; the press and the two
// density/tone-value options follow after an empty line.
const QVector<Row<FunctionSettingsModel>>& functionRows()
{
    using M = FunctionSettingsModel;
    // The rows copy this pointer, not the list, when the table is first built; later calls fetch
    // it again without effect on the table.
    const QStringList* formulas = &SettingsVocabulary::toneValueFormulas();
    const QStringList* illuminants = &SettingsVocabulary::illuminantObservers();
    static const QVector<Row<M>> rows{
        TEXT("BestMatchValue", BestMatchValue, &SettingsVocabulary::bestMatchSubstrates()),
        DECIMAL("BlackYN", Form::Single, BlackYN),
        DECIMAL("CyanYN", Form::Single, CyanYN),
        TEXT("Illum1Metamerism", Illum1Metamerism, illuminants),
        TEXT("Illum2Metamerism", Illum2Metamerism, illuminants),
        TEXT("Illum3Metamerism", Illum3Metamerism, illuminants),
        DECIMAL("MagentaYN", Form::Single, MagentaYN),
        TEXT("PcswiValue", PcswiValue, &SettingsVocabulary::printCharacteristicsSteps()),
        DECIMAL("SpotYN", Form::Single, SpotYN),
        ENUMERATION("StrengthCalculationMethod", StrengthCalculationMethod, F::CalculationMaximum, F::CalculationMean),
        ENUMERATION("StrengthColorant", StrengthColorant, F::ColorantTransparent, F::ColorantTextileDye),
        TEXT("ToneValueCyan", ToneValueCyan, formulas),
        TEXT("ToneValueMagenta", ToneValueMagenta, formulas),
        TEXT("ToneValueYellow", ToneValueYellow, formulas),
        TEXT("ToneValueBlack", ToneValueBlack, formulas),
        TEXT("ToneValueSpot", ToneValueSpot, formulas),
        INTEGER("ToneValueTintPatch1Percentage", ToneValueTintPatch1Percentage),
        TRUTH("ToneValueTintPatch2", ToneValueTintPatch2),
        INTEGER("ToneValueTintPatch2Percentage", ToneValueTintPatch2Percentage),
        TRUTH("ToneValueTintPatch3", ToneValueTintPatch3),
        INTEGER("ToneValueTintPatch3Percentage", ToneValueTintPatch3Percentage),
        TEXT("TrappingValue", TrappingValue, &SettingsVocabulary::trappingFormulas()),
        DECIMAL("YellowYN", Form::Single, YellowYN),
        INTEGER("GrayBalance1", GrayBalancePercentage1),
        TRUTH("GrayBalancePatch2", GrayPatch2),
        INTEGER("GrayBalance2", GrayBalancePercentage2),
        TRUTH("GrayBalancePatch3", GrayPatch3),
        INTEGER("GrayBalance3", GrayBalancePercentage3),
        TEXT("DensityAll", DensityAllSetting, &SettingsVocabulary::densityAllFilters()),
        DECIMAL("DensityBalance", Form::Single, DensityBalanceSetting),
        DECIMAL("PrintingPlateSettings", Form::Single, PrintingPlateSettings),
        ENUMERATION("PrintingPlateType", PrintingPlateType, F::PrintPlateNegative, F::PrintPlatePositive),
        ENUMERATION("Spread", Spread, F::SpreadHalftone, F::SpreadAll),
        ENUMERATION("PaperIndex1", PaperIndex1, F::PaperIndexNone, F::WhitenessE313_05),
        ENUMERATION("PaperIndex2", PaperIndex2, F::PaperIndexNone, F::WhitenessE313_05),
        ENUMERATION("PaperIndex3", PaperIndex3, F::PaperIndexNone, F::WhitenessE313_05),
        ENUMERATION("PaperIndex4", PaperIndex4, F::PaperIndexNone, F::WhitenessE313_05),
        ENUMERATION("ColorSpace", ColorSpace, F::ColorSpaceLab, F::ColorSpaceLch),
        ENUMERATION("GrayBalanceQC", GrayBalanceQC, F::GrayBalanceQCLabE, F::GrayBalanceQCLECh),
        INTEGER("ReflGraph", ReflectionGraphScale100),
    };
    return rows;
}

// After the empty line: the press, then the two density/tone-value options
// (the model keeps solids and tints apart; both go into the file).
const QVector<Row<FunctionSettingsModel>>& pressRows()
{
    using M = FunctionSettingsModel;
    // A table of its own so that the writer can put the empty line before it, and so that the
    // reader can apply the rule for missing tints to these rows alone.
    static const QVector<Row<M>> rows{
        ENUMERATION("PrintingPress", PrintingPress, F::PressOffset, F::PressFlexoGravure),
        ENUMERATION("DensityTvSolids", DensityTvSolids, F::DensityTvSolidsAuto, F::DensityTvSolidsCMYK),
        ENUMERATION("DensityTvTints", DensityTvTints, F::DensityTvTintsTV, F::DensityTvTintsTVI),
    };
    return rows;
}

#undef TRUTH
#undef INTEGER
#undef ENUMERATION
#undef DECIMAL
#undef TEXT

// Every key gets the prefix, so with "Tool6" the row "PassFail" becomes "Tool6PassFail=" and its
// value. The values arrive as finished text, so number settings of the stream have no influence on
// them.
template <class Model>
void writeRows(const QString& prefix, const QVector<Row<Model>>& rows, const Model& model, QTextStream& out)
{
    for (const auto& row : rows)
        out << prefix << QLatin1String(row.key) << QLatin1Char('=') << row.write(model) << QLatin1Char('\n');
}

// The value of a row in its form, from the text read (invalid when the key is
// missing); false when the text breaks the row's rule.
template <class Model>
bool valueOf(const Row<Model>& row, const QVariant& text, QVariant* value)
{
    // Checks and converts without touching a model, so the callers can set a property only after
    // its value has passed. A missing key arrives as an invalid variant and is judged by the same
    // rules as a text.
    switch (row.form) {
    case Form::Truth:
        *value = ProfileFileValue::truth(text);
        return true;
    case Form::Integer:
        *value = ProfileFileValue::integer(text);
        return true;
    case Form::Enumeration: {
        // Compared as a plain integer, before the row's setter turns it into the enumeration, so a
        // number outside the bounds never becomes an enumeration value.
        const int number = ProfileFileValue::integer(text);
        *value = number;
        return number >= row.low && number <= row.high;
    }
    case Form::Decimal:
    case Form::Rounded:
    case Form::Single: {
        double number = 0.0;
        if (!ProfileFileValue::decimal(text, &number))
            return false;
        // Adding a half before floor rounds to the nearest hundredth, with exact halves going up:
        // 0.125 gives floor(13.0) / 100 = 0.13, and -0.125 gives floor(-12.0) / 100 = -0.12.
        if (row.form == Form::Rounded)
            number = std::floor(number * 100.0 + 0.5) / 100.0;
        // A double beyond the range of float cannot be converted to float with a defined result,
        // so it is refused here, before a setter narrows it. The absolute value covers large
        // negative numbers too.
        if (row.form == Form::Single && std::fabs(number) > double(std::numeric_limits<float>::max()))
            return false;
        *value = number;
        return true;
    }
    case Form::Text: {
        // An invalid variant turns into an empty string, so a missing key passes in the same way
        // as an empty value and leaves the property empty.
        const QString word = text.toString();
        *value = word;
        QString spelt;
        return !row.words || word.isEmpty() || InstrumentSettingsLine::word(word, *row.words, &spelt);
    }
    }
    // Reached only when the form is none of the values above, since each case returns.
    return false;
}

} // namespace

void UserProfileFile::_writeColorSettings(QString prefix, const ColorSettingsModel& model, QTextStream& out)
{
    // The section line carries the prefix too, as in "Tool6[ColorSettings]". The section is not
    // part of the keys below it, and the readers look up prefix and key alone, so a key must not
    // occur in both the colour and the function block.
    out << prefix << QLatin1String("[ColorSettings]\n");
    writeRows(prefix, colorRows(), model, out);
    out << QLatin1Char('\n');
}

void UserProfileFile::_writeFunctionSettings(QString prefix, const FunctionSettingsModel& model, QTextStream& out)
{
    out << prefix << QLatin1String("[FunctionSettings]\n");
    writeRows(prefix, functionRows(), model, out);
    // This empty line only shapes the file: _readFunctionSettings finds the press rows by key, not
    // by position.
    out << QLatin1Char('\n');
    writeRows(prefix, pressRows(), model, out);
    out << QLatin1Char('\n');
}

bool UserProfileFile::_readColorSettings(QString prefix, ColorSettingsModel& model,
                                         const QMap<QString, QVariant>& settings)
{
    // Walks the table, not the map, so the order of the lines in the file does not matter and keys
    // without a row are passed over here.
    for (const auto& row : colorRows()) {
        const QString key = prefix + QLatin1String(row.key);
        QVariant text = settings.value(key);
        // The default is put in before the check, so "ABSOLUTE" must itself be in the row's word
        // list. A line with "absolute" becomes "ABSOLUTE", while a line with nothing after the "="
        // counts as present and stays empty.
        if (QLatin1String(row.key) == BestMatchWhiteBaseKey) {
            // A token, not a text to translate: absolute unless the file says otherwise.
            text = text.isValid() ? text.toString().toUpper() : QStringLiteral("ABSOLUTE");
        }
        QVariant value;
        if (!valueOf(row, text, &value))
            return faultAt(key, text.toString());
        row.set(model, value);
    }
    return true;
}

bool UserProfileFile::_readFunctionSettings(QString prefix, FunctionSettingsModel& model,
                                            const QMap<QString, QVariant>& settings)
{
    // One formula for all inks, when the file has it, stands for the five of its own.
    const QString allInksKey = prefix + ToneValueKey;
    // A lookup by iterator tells a missing line from an empty one. An empty "ToneValue" line is a
    // valid empty word and so empties the formula of all five inks.
    const auto allInks = settings.constFind(allInksKey);
    QVariant allInksValue;
    // The shared formula is checked once, before the first property is set, so a bad one leaves
    // the model untouched. The makeshift row can do without accessors because valueOf uses only
    // its form and word list.
    if (allInks != settings.cend()) {
        Row<FunctionSettingsModel> formula{"", Form::Text, nullptr, nullptr, &SettingsVocabulary::toneValueFormulas()};
        if (!valueOf(formula, allInks.value(), &allInksValue))
            return faultAt(allInksKey, allInks.value().toString());
    }
    const QString toneValuePrefix = prefix + ToneValueKey;
    for (const auto& row : functionRows()) {
        const QString key = prefix + QLatin1String(row.key);
        // The prefix test alone would also catch the tint patches:
        // "Tool6ToneValueTintPatch1Percentage" begins with "Tool6ToneValue" as
        // "Tool6ToneValueCyan" does. Only the ink formulas are of the Text form, so the patches
        // keep their own lines.
        const bool oneFormula = allInksValue.isValid() && row.form == Form::Text && key.startsWith(toneValuePrefix);
        QVariant value;
        // The inks' own lines are not looked up in this case, so their content neither counts nor
        // causes a failure.
        if (oneFormula)
            value = allInksValue;
        else if (!valueOf(row, settings.value(key), &value))
            return faultAt(key, settings.value(key).toString());
        row.set(model, value);
    }
    for (const auto& row : pressRows()) {
        // Not const, because the tints may switch to the key of the solids. The value is then
        // checked against the bounds of the tints row, and a fault names the solids key, which is
        // the line that stands in the file.
        QString key = prefix + QLatin1String(row.key);
        // Files that carry one option only: the tints follow the solids.
        if (QLatin1String(row.key) == DensityTvTintsKey && !settings.contains(key))
            key = prefix + DensityTvSolidsKey;
        QVariant value;
        if (!valueOf(row, settings.value(key), &value))
            return faultAt(key, settings.value(key).toString());
        row.set(model, value);
    }
    return true;
}
