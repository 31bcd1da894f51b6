/*
 * Holds one table of settings, each with its allowed words or number range and its default. The
 * table is built once, and the key lookup, the default map and the tolerance numbering all read it
 * through all(). To take a value from outside, a caller looks the key up with find() and passes
 * the result to normalise(), which checks the value and gives the spelling to store. An entry
 * added to build() is thereby known to lookup, checking and defaults alike.
 */
#include "SettingParameters.h"

namespace OmbrelSim {

const QString SettingParameters::ToleranceTypeKey = QStringLiteral("TolTypeDefault");

namespace {

// Pairs ten illuminants with two observers into twenty words such as D50/2 and F11/10, those with
// observer 2 first.
QStringList illuminantObservers()
{
    QStringList all;
    for (const char* observer : {"2", "10"}) {
        for (const char* illuminant : {"A", "C", "D50", "D55", "D65", "D75", "F2", "F7", "F11", "F12"})
            all << QStringLiteral("%1/%2").arg(QLatin1String(illuminant), QLatin1String(observer));
    }
    return all;
}

QList<SettingParameters::Parameter> build()
{
    using P = SettingParameters::Parameter;
    QList<P> list;
    // A word setting leaves both limits at 0, because normalise() tests the vocabulary first and
    // does not reach the range when there is one.
    auto words = [&](const char* key, const QStringList& vocabulary, const char* value) {
        list.append(P{QLatin1String(key), vocabulary, 0, 0, QLatin1String(value)});
    };
    // The empty vocabulary is what marks a setting as a number.
    auto number = [&](const char* key, int low, int high, int value) {
        list.append(P{QLatin1String(key), QStringList(), low, high, QString::number(value)});
    };
    const QStringList illuminants = illuminantObservers();
    const QStringList formulas{QStringLiteral("MURRAY-DAVIES"), QStringLiteral("YULE-NIELSEN"), QStringLiteral("SCTV")};
    const QStringList paperIndices{QStringLiteral("REFL"),      QStringLiteral("YI73"),  QStringLiteral("YID1925"),
                                   QStringLiteral("WI73"),      QStringLiteral("WIBERGER"),
                                   QStringLiteral("WISTENSBY"), QStringLiteral("TINT"),  QStringLiteral("BRIGHTNESS"),
                                   QStringLiteral("YI98"),      QStringLiteral("YI05"),  QStringLiteral("WI98"),
                                   QStringLiteral("WI05")};
    const QStringList conditions{QStringLiteral("M0"), QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3")};
    const QStringList inks{QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("Y"), QStringLiteral("B")};
    const QStringList whiteBases{QStringLiteral("ABSOLUTE"), QStringLiteral("MINUSPAPER")};

    // Function settings.
    words("BestMatchSubstrate", {QStringLiteral("COATED"), QStringLiteral("UNCOATED")}, "COATED");
    // The steps are words although they look like numbers: 10 is taken and 15 refused, which a
    // range from 5 to 25 could not express.
    words("PrintCharacteristicsStep", {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20"),
                                       QStringLiteral("25")}, "10");
    // Factors are in hundredths, so 115 stands for 1.15 and the limit 999 for 9.99.
    for (const char* key : {"YuleNielsenFactorBlack", "YuleNielsenFactorCyan", "YuleNielsenFactorMagenta",
                            "YuleNielsenFactorYellow", "YuleNielsenFactorSpot"})
        number(key, 0, 999, 115);
    words("TrapFormula", {QStringLiteral("PREUCIL"), QStringLiteral("BRUNNER"), QStringLiteral("RITZ")}, "PREUCIL");
    number("TviPatchOne", 0, 100, 75);
    number("TviPatchTwo", 0, 100, 50);
    number("TviPatchThree", 0, 100, 25);
    words("Metamerism1", illuminants, "A/2");
    words("Metamerism2", illuminants, "F2/2");
    words("Metamerism3", illuminants, "F11/2");
    words("StrengthMethod", {QStringLiteral("MAX"), QStringLiteral("MEAN")}, "MAX");
    words("StrengthColorant", {QStringLiteral("TRANSPARENT"), QStringLiteral("OPAQUE"), QStringLiteral("TEXTILE_DYE")},
          "TRANSPARENT");
    words("DensityAllFilter", {QStringLiteral("CMYK"), QStringLiteral("CMYK+SPOT")}, "CMYK");
    number("ReflDisplayMode", 0, 1, 1);
    number("GreyBalancePatchOne", 0, 100, 75);
    number("GreyBalancePatchTwo", 0, 100, 50);
    number("GreyBalancePatchThree", 0, 100, 25);
    number("DensityBalance", 0, 9999, 5);
    number("PrintingPlateYuleNielFactor", 0, 999, 115);
    number("PrintingPlateType", 0, 1, 1);
    words("PaperIndicesSlot1", paperIndices, "YI73");
    words("PaperIndicesSlot2", paperIndices, "REFL");
    words("PaperIndicesSlot3", paperIndices, "REFL");
    words("PaperIndicesSlot4", paperIndices, "REFL");
    words("ColorSpace", {QStringLiteral("LAB"), QStringLiteral("LCH")}, "LCH");
    number("JobTviTable", 0, 1, 1);
    number("JobGrayBalanceQC", 0, 1, 0);
    for (const char* key : {"ToneFormulaCyan", "ToneFormulaMagenta", "ToneFormulaYellow", "ToneFormulaBlack",
                            "ToneFormulaSpot"})
        words(key, formulas, "MURRAY-DAVIES");
    number("DensityTviSolid", 0, 1, 0);
    number("DensityTviTint", 0, 1, 0);
    words("BestMatchDisplay", {QStringLiteral("THICKNESS"), QStringLiteral("CONCENTRATION")}, "THICKNESS");

    // Colour settings.
    words("ColorIllumFilter", conditions, "M0");
    words("ActiveDeltaE", {QStringLiteral("DE"), QStringLiteral("DE94"), QStringLiteral("DECMC"), QStringLiteral("DE00")},
          "DE");
    words("DensityIllumFilter", conditions, "M0");
    words("DensityStatus", {QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("I"), QStringLiteral("M"),
                            QStringLiteral("T"), QStringLiteral("G")}, "T");
    words("IllumObs", illuminants, "D50/2");
    number("PassFail", 0, 1, 1);
    number("AllowStdAuto", 0, 1, 1);
    number("MeasAverageMode", 0, 99, 0);
    number("AllowSampleStore", 0, 1, 1);
    number("DensityPrecision", 0, 1, 0);
    // Also in hundredths: 100 is a factor of 1.00, and dEcmcl below starts at 2.00.
    for (const char* key : {"dE00KL", "dE00KC", "dE00KH", "dE94KL", "dE94KC", "dE94KH", "dEcmcc"})
        number(key, 0, 9999, 100);
    number("dEcmcl", 0, 9999, 200);
    words("InkOrderOne", inks, "B");
    words("InkOrderTwo", inks, "C");
    words("InkOrderThree", inks, "M");
    words("InkOrderFour", inks, "Y");
    for (const char* key : {"WhiteBaseDensity", "WhiteBaseAllDensities", "WhiteBaseDensityTrend", "WhiteBaseDensityLab",
                            "WhiteBaseDensityLch", "WhiteBaseDensityBalance", "WhiteBaseContrast",
                            "WhiteBaseHueErrorGrayness", "WhiteBaseInksQC", "WhiteBaseGrayBalanceQC",
                            "WhiteBaseBestMatch"})
        words(key, whiteBases, "ABSOLUTE");
    number("SubstrateCompensation", 0, 1, 1);
    // The order of these words matters, since toleranceTypeNumber() returns the index: NONE is 0,
    // DLAB 1, DE 3 and DDENSITYSPOT 5. A word inserted in the middle would renumber those after
    // it.
    words("TolTypeDefault", {QStringLiteral("NONE"), QStringLiteral("DLAB"), QStringLiteral("DLCH"), QStringLiteral("DE"),
                             QStringLiteral("DDENSITY"), QStringLiteral("DDENSITYSPOT")}, "NONE");
    // The limits of the current default-tolerance type; the spot wavelength in
    // hundredths of a nanometre.
    for (const char* key : {"Tol1default", "Tol2default", "Tol3default", "Tol4default"})
        number(key, 0, 100000, 0);
    return list;
}

} // namespace

const QList<SettingParameters::Parameter>& SettingParameters::all()
{
    // Built on the first call and kept until the program ends, so the pointers that find() returns
    // into it stay valid.
    static const QList<Parameter> list = build();
    return list;
}

const SettingParameters::Parameter* SettingParameters::find(const QString& key)
{
    for (const Parameter& parameter : all()) {
        if (parameter.key.compare(key, Qt::CaseInsensitive) == 0)
            return &parameter;
    }
    return nullptr;
}

bool SettingParameters::normalise(const Parameter& parameter, const QString& value, QString* stored)
{
    if (!parameter.words.isEmpty()) {
        // The vocabulary's own spelling is stored, not the caller's: d50/2 becomes D50/2.
        for (const QString& word : parameter.words) {
            if (word.compare(value, Qt::CaseInsensitive) == 0) {
                *stored = word;
                return true;
            }
        }
        return false;
    }
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // Both limits are themselves allowed. For TviPatchOne, 0 to 100, the text 075 is stored as 75,
    // while 101, 7.5 or an empty text is refused and leaves the target untouched.
    if (!ok || number < parameter.low || number > parameter.high)
        return false;
    *stored = QString::number(number);
    return true;
}

const QMap<QString, QString>& SettingParameters::defaults()
{
    // Defaults are copied without passing through normalise(), so build() must spell each one as
    // in its vocabulary or keep it in range. The map sorts by key and does not keep the table's
    // order.
    static const QMap<QString, QString> values = [] {
        QMap<QString, QString> map;
        for (const Parameter& parameter : all())
            map.insert(parameter.key, parameter.defaultValue);
        return map;
    }();
    return values;
}

int SettingParameters::toleranceTypeNumber(const QString& word)
{
    const Parameter* parameter = find(ToleranceTypeKey);
    // This compare is exact, so the word must be in the form normalise() stores; dlab gives -1
    // just as an unknown word does.
    return parameter ? parameter->words.indexOf(word) : -1;
}

} // namespace OmbrelSim
