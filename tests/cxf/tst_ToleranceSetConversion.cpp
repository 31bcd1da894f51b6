/*
 * Builds quality-control and tolerancing sets in memory, hands them to the two wrappers and
 * compares the maps they fill with expected text. The data functions supply rows holding a builder
 * function and the expected map; the matching test names the set, runs the builder, constructs the
 * wrapper from the result and reads reference CS1. Each Tolerance is flattened to one line of
 * text, so a whole map is compared at once and a missing, extra or misplaced entry shows up. The
 * set is filled completely before its wrapper is constructed.
 */
#include "CxF3OmbrelTolerancingWrapper.h"
#include "CxF3QualityControlWrapper.h"

#include <QtTest>

#include <functional>

// Tolerance sets of both tolerance resources, built in code, turned into
// Tolerance values: every range and channel in its own value position, one
// tolerance per kind and per tolerance set, keys that are the same every run.
using BuildQualityControl = std::function<void(qc::c_QCSet&)>;
using BuildTolerancing = std::function<void(et::QCSet&)>;
// Test data columns travel through QVariant, so these function types have to be declared as
// metatypes. Expected needs no such line, because Qt handles a QMap of two known types by itself.
Q_DECLARE_METATYPE(BuildQualityControl)
Q_DECLARE_METATYPE(BuildTolerancing)

class tst_ToleranceSetConversion : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots, and pairs a slot ending in _data with the test of the same
    // name. Renaming one without the other leaves the test without its rows.
    void qualityControlCieLab_data();
    void qualityControlCieLab();
    void qualityControlCustom();
    void tolerancingCieLab_data();
    void tolerancingCieLab();
    void tolerancingCustom();
    void tolerancingDensity_data();
    void tolerancingDensity();
    void otherSetNameLeavesTheMapAlone();
};

namespace {

// "kind | values 1-6 | coefficients 1-3 | colour type, density status, white base"
QString describe(const Tolerance& t)
{
    QStringList values, coefficients;
    // Only values 1 to 6 enter the text. A value at position 7 or later is invisible here, which
    // is why tolerancingDensity reads those with GetValue directly.
    for (int i = 1; i <= 6; ++i)
        values << QString::number(t.GetValue(i));
    for (int i = 1; i <= 3; ++i)
        coefficients << QString::number(t.GetCoefficient(i));
    // Enums are printed as integers, so renumbering one changes the expected strings. A ΔLab
    // tolerance of 1.5/0/2 reads "1 | 1.5 0 2 0 0 0 | 0 0 0 | 0 0 0".
    return QStringLiteral("%1 | %2 | %3 | %4 %5 %6")
        .arg(int(t.GetToleranceType()))
        .arg(values.join(' '), coefficients.join(' '))
        .arg(int(t.GetToleranceColorType()))
        .arg(int(t.DensityStatus))
        .arg(int(t.WhiteBase));
}

QMap<QString, QString> described(const QMap<QString, Tolerance>& map)
{
    QMap<QString, QString> result;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        result.insert(it.key(), describe(it.value()));
    return result;
}

// Appends a new set even when the name is already present, which the tests with repeated
// references rely on. Callers finish with the returned reference before they append the next set,
// so nothing depends on it surviving a later append.
qc::c_ToleranceSet& qcSet(qc::c_QCSet& set, const std::wstring& name)
{
    qc::c_ToleranceSet& tolerances = set.append_ToleranceSet();
    tolerances.set_Name(name);
    return tolerances;
}

// Tolerancing sets are found by their colour specification, where the quality-control sets above
// are found by name.
et::ToleranceSet& etSet(et::QCSet& set, const std::wstring& reference)
{
    et::ToleranceSet& tolerances = set.append_ToleranceSet();
    tolerances.set_ColorSpecification(reference);
    return tolerances;
}

// Both limits get the same number, so these rows do not show which of the two ends up in the
// Tolerance.
void range(et::RangeToleranceType& r, double limit)
{
    r.set_Limit1(limit);
    r.set_Limit2(limit);
}

void difference(et::DEToleranceType& d, double limit, double w1, double w2, double w3)
{
    d.set_Limit(limit);
    d.set_Weight1(w1);
    d.set_Weight2(w2);
    d.set_Weight3(w3);
}

et::CustomRangeToleranceType entry(const std::wstring& name, double value1, double value2 = 0)
{
    et::CustomRangeToleranceType e;
    e.set_Name(name);
    e.set_Value1(value1);
    e.set_Value2(value2);
    return e;
}

using Expected = QMap<QString, QString>;

} // namespace

void tst_ToleranceSetConversion::qualityControlCieLab_data()
{
    QTest::addColumn<BuildQualityControl>("build");
    QTest::addColumn<Expected>("expected");

    // The 0 for Δa must hold its place: 1.5 0 2, not 1.5 2 0.
    QTest::newRow("ΔLab 1.5/0/2.0 kept in place") << BuildQualityControl([](qc::c_QCSet& set) {
        qc::c_CIELabTolerances& lab = qcSet(set, L"CS1").get_CIELabTolerances();
        lab.get_DeltaL().set_Limit(1.5);
        lab.get_DeltaA().set_Limit(0);
        lab.get_DeltaB().set_Limit(2.0);
    }) << Expected{{"CS1_dLab", "1 | 1.5 0 2 0 0 0 | 0 0 0 | 0 0 0"}};

    // ΔL belongs to both kinds, so its 1 leads both lines; Δa and Δb follow it in dLab, ΔC and ΔH
    // in dLCh.
    QTest::newRow("ΔLab with ΔLCh gives two tolerances") << BuildQualityControl([](qc::c_QCSet& set) {
        qc::c_CIELabTolerances& lab = qcSet(set, L"CS1").get_CIELabTolerances();
        lab.get_DeltaL().set_Limit(1.0);
        lab.get_DeltaA().set_Limit(1.5);
        lab.get_DeltaB().set_Limit(2.5);
        lab.get_DeltaC().set_Limit(2.0);
        lab.get_DeltaH().set_Limit(3.0);
    }) << Expected{{"CS1_dLab", "1 | 1 1.5 2.5 0 0 0 | 0 0 0 | 0 0 0"},
                   {"CS1_dLCh", "2 | 1 2 3 0 0 0 | 0 0 0 | 0 0 0"}};

    // The limit becomes value 1 and the coefficient goes to coefficient 1. No weights are set
    // here, yet 1 1 1 is expected after the ΔE94 and ΔE2000 limits and 2 1 after the CMC limit. ΔE
    // with a limit of 0 still yields a tolerance, unlike the ranges of 0 further down.
    QTest::newRow("colour differences") << BuildQualityControl([](qc::c_QCSet& set) {
        qc::c_CIELabTolerances& lab = qcSet(set, L"CS1").get_CIELabTolerances();
        lab.get_DeltaE94().set_Limit(2.0);
        lab.get_DeltaE94().set_Coefficient(0.5);
        lab.get_DeltaE2000().set_Limit(1.5);
        lab.get_DeltaECMC().set_Limit(1.2);
        lab.get_DeltaECMC().set_Coefficient(0.25);
        lab.get_DeltaE().set_Limit(0);
    }) << Expected{{"CS1_dE94", "4 | 2 1 1 1 0 0 | 0.5 0 0 | 0 0 0"},
                   {"CS1_dE00", "5 | 1.5 1 1 1 0 0 | 0 0 0 | 0 0 0"},
                   {"CS1_dEcmc", "6 | 1.2 2 1 0 0 0 | 0.25 0 0 | 0 0 0"},
                   {"CS1_dE", "3 | 0 0 0 0 0 0 | 0 0 0 | 0 0 0"}};

    // CS1 is appended last, behind four sets with a ΔE of 9. A reader that stopped early would
    // find nothing, and one that ignored the name would bring in a 9.
    QTest::newRow("fifth tolerance set is read") << BuildQualityControl([](qc::c_QCSet& set) {
        for (const wchar_t* name : {L"CS2", L"CS3", L"CS4", L"CS5"})
            qcSet(set, name).get_CIELabTolerances().get_DeltaE().set_Limit(9);
        qcSet(set, L"CS1").get_CIELabTolerances().get_DeltaE2000().set_Limit(2.5);
    }) << Expected{{"CS1_dE00", "5 | 2.5 1 1 1 0 0 | 0 0 0 | 0 0 0"}};

    QTest::newRow("only ranges of 0 give no range tolerance") << BuildQualityControl([](qc::c_QCSet& set) {
        qc::c_CIELabTolerances& lab = qcSet(set, L"CS1").get_CIELabTolerances();
        lab.get_DeltaL().set_Limit(0);
        lab.get_DeltaC().set_Limit(0);
    }) << Expected();

    // These keys carry no set position, so both CS1 sets map to CS1_dE00 and the third set's 3
    // overwrites the first set's 1.
    QTest::newRow("later tolerance set of the name replaces") << BuildQualityControl([](qc::c_QCSet& set) {
        qcSet(set, L"CS1").get_CIELabTolerances().get_DeltaE2000().set_Limit(1);
        qcSet(set, L"CS2").get_CIELabTolerances().get_DeltaE2000().set_Limit(2);
        qcSet(set, L"CS1").get_CIELabTolerances().get_DeltaE2000().set_Limit(3);
    }) << Expected{{"CS1_dE00", "5 | 3 1 1 1 0 0 | 0 0 0 | 0 0 0"}};
}

void tst_ToleranceSetConversion::qualityControlCieLab()
{
    QFETCH(BuildQualityControl, build);
    QFETCH(Expected, expected);
    qc::c_QCSet set;
    // The accented letter checks that the wide-string name still equals the QString asked for.
    set.set_Name(L"QC \u00e9");
    build(set);
    const CxF3QualityControlWrapper wrapper(set);
    for (int run = 0; run < 2; ++run) { // the same keys every time
        // A fresh map for each run, so entries of the first run cannot hide a key that changed in
        // the second.
        QMap<QString, Tolerance> map;
        QVERIFY(wrapper.getCIELabTols(QStringLiteral("QC \u00e9"), QStringLiteral("CS1"), map));
        QCOMPARE(described(map), expected);
    }
}

void tst_ToleranceSetConversion::qualityControlCustom()
{
    qc::c_QCSet set;
    set.set_Name(L"QC");
    for (const wchar_t* name : {L"CS1", L"", L"CS2", L"CS3", L"CS1"}) {
        qc::c_CustomRangeToleranceType& spread = qcSet(set, name).get_CustomTolerances().append_CustomRange();
        spread.set_Name(L"Spread");
        // The value is the digit in the name: CS2 gives '2' - '0' = 2. The test of name[0] comes
        // first because name[2] would lie past the end of an empty name.
        spread.set_Value(name[0] ? name[2] - L'0' : 7);
    }
    // Index 4 is the second CS1 set. Its dTVI gets no value and is expected as 0, next to the
    // Spread of 1 that both CS1 sets agree on.
    set.get_ToleranceSet(4).get_CustomTolerances().append_CustomRange().set_Name(L"dTVI");
    const CxF3QualityControlWrapper wrapper(set);

    QMap<QString, double> map;
    QVERIFY(wrapper.getCustomTols(QStringLiteral("QC"), QStringLiteral("CS1"), map));
    QCOMPARE(map, (QMap<QString, double>{{"CS1_Spread", 1.0}, {"CS1_dTVI", 0.0}}));
    QMap<QString, double> unnamed;
    // The set name matches, so the call succeeds, but a null reference must not collect any
    // entries.
    QVERIFY(wrapper.getCustomTols(QStringLiteral("QC"), QString(), unnamed));
    QVERIFY(unnamed.isEmpty());
}

void tst_ToleranceSetConversion::tolerancingCieLab_data()
{
    QTest::addColumn<BuildTolerancing>("build");
    QTest::addColumn<Expected>("expected");

    // The 000 in the key is the zero-based position of the tolerance set within the QC set. Δa is
    // never set here and still occupies value 2 as 0.
    QTest::newRow("ΔLab 1.5/0/2.0 kept in place") << BuildTolerancing([](et::QCSet& set) {
        et::CIELabTolerances& lab = etSet(set, L"CS1").get_CIELabTolerances();
        range(lab.get_DeltaL(), 1.5);
        range(lab.get_DeltaB(), 2.0);
    }) << Expected{{"CS1_000_dLab", "1 | 1.5 0 2 0 0 0 | 0 0 0 | 0 0 0"}};

    // Channels left unset read as 0 in place: Δb in dLab, and ΔC in dLCh, which gives 1 0 3.
    QTest::newRow("ΔLab with ΔLCh gives two tolerances") << BuildTolerancing([](et::QCSet& set) {
        et::CIELabTolerances& lab = etSet(set, L"CS1").get_CIELabTolerances();
        range(lab.get_DeltaL(), 1.0);
        range(lab.get_DeltaA(), 1.5);
        range(lab.get_DeltaH(), 3.0);
    }) << Expected{{"CS1_000_dLab", "1 | 1 1.5 0 0 0 0 | 0 0 0 | 0 0 0"},
                   {"CS1_000_dLCh", "2 | 1 0 3 0 0 0 | 0 0 0 | 0 0 0"}};

    // Weights appear twice, as values from position 2 on and as coefficients. The 9s mark weights
    // that must be dropped: the third one of CMC, which leaves 2 1 0, and all three of ΔE.
    QTest::newRow("colour differences with weights") << BuildTolerancing([](et::QCSet& set) {
        et::CIELabTolerances& lab = etSet(set, L"CS1").get_CIELabTolerances();
        difference(lab.get_DeltaE94(), 2, 1, 1.5, 0.5);
        difference(lab.get_DeltaE2000(), 1.2, 2, 1, 1);
        difference(lab.get_DeltaECMC(), 1.4, 2, 1, 9);
        difference(lab.get_DeltaE(), 3, 9, 9, 9);
    }) << Expected{{"CS1_000_dE94", "4 | 2 1 1.5 0.5 0 0 | 1 1.5 0.5 | 0 0 0"},
                   {"CS1_000_dE00", "5 | 1.2 2 1 1 0 0 | 2 1 1 | 0 0 0"},
                   {"CS1_000_dEcmc", "6 | 1.4 2 1 0 0 0 | 2 1 0 | 0 0 0"},
                   {"CS1_000_dE", "3 | 3 0 0 0 0 0 | 0 0 0 | 0 0 0"}};

    // Positions count every set, including the CS2 between them, so the two CS1 sets become 000
    // and 002 and neither replaces the other. The ranges are added afterwards by index to the same
    // two sets.
    QTest::newRow("two sets of one reference, two tolerances") << BuildTolerancing([](et::QCSet& set) {
        difference(etSet(set, L"CS1").get_CIELabTolerances().get_DeltaE2000(), 1, 1, 1, 1);
        difference(etSet(set, L"CS2").get_CIELabTolerances().get_DeltaE2000(), 5, 1, 1, 1);
        difference(etSet(set, L"CS1").get_CIELabTolerances().get_DeltaE2000(), 2, 1, 1, 1);
        range(set.get_ToleranceSet(0).get_CIELabTolerances().get_DeltaL(), 0.5);
        range(set.get_ToleranceSet(2).get_CIELabTolerances().get_DeltaA(), 0.7);
    }) << Expected{{"CS1_000_dE00", "5 | 1 1 1 1 0 0 | 1 1 1 | 0 0 0"},
                   {"CS1_000_dLab", "1 | 0.5 0 0 0 0 0 | 0 0 0 | 0 0 0"},
                   {"CS1_002_dE00", "5 | 2 1 1 1 0 0 | 1 1 1 | 0 0 0"},
                   {"CS1_002_dLab", "1 | 0 0.7 0 0 0 0 | 0 0 0 | 0 0 0"}};

    // References are compared with case: cs1 is not CS1. The call still returns true, since the QC
    // set itself was found.
    QTest::newRow("no set of the reference") << BuildTolerancing([](et::QCSet& set) {
        difference(etSet(set, L"cs1").get_CIELabTolerances().get_DeltaE2000(), 1, 1, 1, 1);
    }) << Expected();
}

void tst_ToleranceSetConversion::tolerancingCieLab()
{
    QFETCH(BuildTolerancing, build);
    QFETCH(Expected, expected);
    et::QCSet set;
    set.set_Name(L"R\u00e41");
    build(set);
    const CxF3OmbrelTolerancingWrapper wrapper(set);
    for (int run = 0; run < 2; ++run) {
        QMap<QString, Tolerance> map;
        QVERIFY(wrapper.getCIELabTols(QStringLiteral("R\u00e41"), QStringLiteral("CS1"), map));
        QCOMPARE(described(map), expected);
    }
}

void tst_ToleranceSetConversion::tolerancingCustom()
{
    et::QCSet set;
    set.set_Name(L"R1");
    et::CustomTolerances& custom = etSet(set, L"CS1").get_CustomTolerances();
    // Every entry starts with 1 and 1.5. The list order matters, because the two lines after the
    // loop address entries by index.
    for (const wchar_t* name : {L"dTVI", L"dTV", L"dTrapping", L"G7Gray", L"Density Status", L"White Base"})
        custom.append_CustomRange(entry(name, 1.0, 1.5));
    custom.get_CustomRange(4).set_Value1(4.9);  // status M, truncated
    custom.get_CustomRange(5).set_Value1(2.0);  // absolute
    custom.append_CustomRange(entry(L"Spread", 2.5, 3.5)); // position 6: an entry like any other
    etSet(set, L"").get_CustomTolerances().append_CustomRange(entry(L"Spread", 8));

    const CxF3OmbrelTolerancingWrapper wrapper(set);
    QMap<QString, Tolerance> map;
    QVERIFY(wrapper.getCustomTols(QStringLiteral("R1"), QStringLiteral("CS1"), map));
    // Ordinary entries put their two numbers in values 1 and 2. Density Status and White Base fill
    // their own fields instead and leave all six values at 0, so their 1.5 appears nowhere.
    QCOMPARE(described(map), (Expected{
        {"CS1_000_dTVI", "0 | 1 1.5 0 0 0 0 | 0 0 0 | 0 0 0"},
        {"CS1_000_dTV", "0 | 1 1.5 0 0 0 0 | 0 0 0 | 0 0 0"},
        {"CS1_000_dTrapping", "0 | 1 1.5 0 0 0 0 | 0 0 0 | 0 0 0"},
        {"CS1_000_G7Gray", "0 | 1 1.5 0 0 0 0 | 0 0 0 | 0 0 0"},
        {"CS1_000_Density Status", "0 | 0 0 0 0 0 0 | 0 0 0 | 0 4 0"},
        {"CS1_000_White Base", "0 | 0 0 0 0 0 0 | 0 0 0 | 0 0 2"},
        {"CS1_000_Spread", "0 | 2.5 3.5 0 0 0 0 | 0 0 0 | 0 0 0"},
    }));
    QMap<QString, Tolerance> unreferenced;
    QVERIFY(wrapper.getCustomTols(QStringLiteral("R1"), QString(), unreferenced));
    QVERIFY(unreferenced.isEmpty());
}

void tst_ToleranceSetConversion::tolerancingDensity_data()
{
    QTest::addColumn<QString>("colorType");
    QTest::addColumn<QStringList>("channels"); // name=value, in list order
    QTest::addColumn<QString>("expected");

    // These names are no process colours, so list order decides: S3 is third and lands in value 3,
    // with the zeros before it kept.
    QTest::newRow("spot 0/0/1.5 stays in channel 3")
        << "Spot Color" << QStringList({"S1=0", "S2=0", "S3=1.5"}) << "7 | 0 0 1.5 0 0 0 | 0 0 0 | 1 0 0";
    // The list starts with K, yet the result is in the order C, M, Y, K: 1.1 1.2 1.3 1.4.
    QTest::newRow("process channels by name")
        << "Overprint" << QStringList({"K=1.4", "Y=1.3", "C=1.1", "M=1.2"}) << "7 | 1.1 1.2 1.3 1.4 0 0 | 0 0 0 | 2 0 0";
    // Wavelength value and increment go to values 5 and 6 wherever they stand in the list. The
    // lower-case colour type must give the same 2 as "Overprint" above.
    QTest::newRow("wavelength, status and white base by name")
        << "overprint"
        << QStringList({"White Base=1", "Density Status=7", "Wavelength Increment=10", "Wavelength Value=560", "C=0.2"})
        << "7 | 0.2 0 0 0 560 10 | 0 0 0 | 2 7 1";
    // T and U stand at positions 6 and 7. Status and white base are recognised by name, so both
    // remain 0 here and the numbers stay channel values.
    QTest::newRow("positions 6 and 7 are no status or white base")
        << "spot color"
        << QStringList({"C=1", "M=1", "Y=1", "K=1", "S=0.5", "T=0.6", "U=0.7", "V=0.8"})
        << "7 | 1 1 1 1 0.5 0.6 | 0 0 0 | 0 0 0";
}

void tst_ToleranceSetConversion::tolerancingDensity()
{
    QFETCH(QString, colorType);
    QFETCH(QStringList, channels);
    QFETCH(QString, expected);

    et::QCSet set;
    set.set_Name(L"R1");
    et::DensityTolerances& densities = etSet(set, L"CS1").get_DensityTolerances();
    et::DensityTolerance& density = densities.append_DensityTolerance();
    density.set_Name(L"dDensity1");
    density.set_ColorType(colorType.toStdWString());
    // Splits "S3=1.5" into name and number. The second value of 99 is a marker: it occurs in no
    // expected line, so it must not be read.
    for (const QString& channel : channels)
        density.append_Channel(entry(channel.section('=', 0, 0).toStdWString(), channel.section('=', 1).toDouble(), 99));
    // The same tolerance name under another reference; the key check below fails if it leaks into
    // the CS1 result.
    etSet(set, L"CS2").get_DensityTolerances().append_DensityTolerance().set_Name(L"dDensity1");

    const CxF3OmbrelTolerancingWrapper wrapper(set);
    QMap<QString, Tolerance> map;
    QVERIFY(wrapper.getDensityTols(QStringLiteral("R1"), QStringLiteral("CS1"), map));
    QCOMPARE(map.keys(), QStringList({"CS1_000_dDensity1"}));
    QCOMPARE(describe(map.first()), expected);
    // Values 7 and beyond: where a channel at a late position of another name goes.
    if (channels.size() == 8) {
        QCOMPARE(map.first().GetValue(7), 0.7);
        QCOMPARE(map.first().GetValue(8), 0.8);
    }
}

void tst_ToleranceSetConversion::otherSetNameLeavesTheMapAlone()
{
    et::QCSet tolerancing;
    tolerancing.set_Name(L"R1");
    difference(etSet(tolerancing, L"CS1").get_CIELabTolerances().get_DeltaE2000(), 1, 1, 1, 1);
    etSet(tolerancing, L"CS1").get_CustomTolerances().append_CustomRange(entry(L"Spread", 1));
    etSet(tolerancing, L"CS1").get_DensityTolerances().append_DensityTolerance().set_Name(L"dDensity1");
    // From here on et names this wrapper and, a few lines down, qc the other one. Lookup before ::
    // skips variables, so the namespaces stay reachable.
    const CxF3OmbrelTolerancingWrapper et(tolerancing);

    qc::c_QCSet quality;
    quality.set_Name(L"R1");
    qcSet(quality, L"CS1").get_CIELabTolerances().get_DeltaE().set_Limit(1);
    const CxF3QualityControlWrapper qc(quality);

    const Tolerance present;
    // A different case, a longer name starting with R1 and a null name: only an exact match may
    // count.
    for (const QString& name : {QStringLiteral("r1"), QStringLiteral("R10"), QString()}) {
        // The entry put in beforehand shows that a failed lookup neither clears the map nor adds
        // to it.
        QMap<QString, Tolerance> map{{"kept", present}};
        QVERIFY(!et.getCIELabTols(name, QStringLiteral("CS1"), map));
        QVERIFY(!et.getCustomTols(name, QStringLiteral("CS1"), map));
        QVERIFY(!et.getDensityTols(name, QStringLiteral("CS1"), map));
        QVERIFY(!qc.getCIELabTols(name, QStringLiteral("CS1"), map));
        QCOMPARE(map.keys(), QStringList({"kept"}));
        QMap<QString, double> custom{{"kept", 1}};
        QVERIFY(!qc.getCustomTols(name, QStringLiteral("CS1"), custom));
        QCOMPARE(custom.keys(), QStringList({"kept"}));
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_ToleranceSetConversion)
#include "tst_ToleranceSetConversion.moc"
