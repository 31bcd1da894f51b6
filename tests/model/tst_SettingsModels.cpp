/*
 * Checks two settings models in three states: freshly constructed, after setDefaultForRegion, and
 * after being copied. The regional checks are table-driven: a _data slot fills rows with a region
 * number and the values that depend on it, and the slot of the same name without the suffix builds
 * a new model for each row. Values expected for the whole table stand in the test body instead.
 * Further tests set fields before applying the defaults, to pin down which ones survive. No state
 * is shared, because each test makes its own models.
 */
#include "ColorSettingsModel.h"
#include "FunctionSettingsModel.h"

#include <QtTest>

// Regional defaults of the colour and function settings of new profiles and tools.
class tst_SettingsModels : public QObject
{
    Q_OBJECT

private slots:
    void newColorSettingsAreEmpty();
    // Qt Test pairs this slot with colorRegionalDefaults by name, so the two have to be renamed
    // together. A _data slot is not run as a test of its own.
    void colorRegionalDefaults_data();
    void colorRegionalDefaults();
    void colorDefaultsKeepToleranceAndLaterInks();
    void colorCopyIsIndependent();
    void newFunctionSettings();
    void functionRegionalDefaults_data();
    void functionRegionalDefaults();
    void functionDefaultsKeepUntouchedFields();
};

void tst_SettingsModels::newColorSettingsAreEmpty()
{
    const ColorSettingsModel model;
    QCOMPARE(model.getCifValue(), QString());
    QCOMPARE(model.getWhiteBase(), QString());
    QCOMPARE(model.getDe2000L(), 0.0);
    QCOMPARE(model.getSampleAvgTot(), 0);
    QVERIFY(!model.getPassFail());
    // Unlike the general white base, this one starts with text, and in mixed case. The comparison
    // is case-sensitive and the regional defaults write upper-case ABSOLUTE, so the two spellings
    // are not interchangeable.
    QCOMPARE(model.getBestMatchWhiteBase(), QStringLiteral("Absolute"));
    QCOMPARE(int(model.getDefaultTolerance()), 0);
}

// Europe and Japan are the two rows that depart from Default, with M3, E and MINUSPAPER together.
// Region 7 expects the same values as region 0, which fixes the fallback for a number without
// defaults of its own.
void tst_SettingsModels::colorRegionalDefaults_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<QString>("densityCondition");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("whiteBase");

    const QString absolute = QStringLiteral("ABSOLUTE");
    // Each row must supply its values in the order and types of the columns above. Qt Test stores
    // a plain string literal as a QString, so "M0" fits a QString column.
    QTest::newRow("Default") << 0 << "M0" << "T" << absolute;
    QTest::newRow("Americas") << 1 << "M0" << "T" << absolute;
    QTest::newRow("Europe") << 2 << "M3" << "E" << "MINUSPAPER";
    QTest::newRow("UK") << 3 << "M0" << "T" << absolute;
    QTest::newRow("Asia") << 4 << "M0" << "T" << absolute;
    QTest::newRow("Japan") << 5 << "M3" << "E" << "MINUSPAPER";
    QTest::newRow("unknown region") << 7 << "M0" << "T" << absolute;
}

void tst_SettingsModels::colorRegionalDefaults()
{
    QFETCH(int, region);
    QFETCH(QString, densityCondition);
    QFETCH(QString, status);
    QFETCH(QString, whiteBase);

    ColorSettingsModel model;
    // The table holds plain integers, and the cast is what lets the fallback row hand over 7.
    model.setDefaultForRegion(Preferences::Region(region));

    // Expected to stay M0 even for Europe and Japan, whose density condition in the next check is
    // M3.
    QCOMPARE(model.getCifValue(), QStringLiteral("M0"));
    QCOMPARE(model.getDifValue(), densityCondition);
    QCOMPARE(model.getDsValue(), status);
    QCOMPARE(model.getWhiteBase(), whiteBase);
    QCOMPARE(model.getIllumObsValue(), QStringLiteral("D50/2"));
    QCOMPARE(model.getDeMethodValue(), QStringLiteral("DE"));
    // A failing QCOMPARE returns from the slot, so the first wrong weight ends this row, and the
    // message does not tell which getter it came from. The remaining weight, getDecmcL, is checked
    // apart because its default is 2.
    for (double weight : {model.getDe2000L(), model.getDe2000C(), model.getDe2000H(), model.getDe94L(),
                          model.getDe94C(), model.getDe94H(), model.getDecmcC()})
        QCOMPARE(weight, 1.0);
    QCOMPARE(model.getDecmcL(), 2.0);
    QVERIFY(model.getDensityPrecisionNormal());
    QVERIFY(!model.getDensityPrecisionHigh());
    QCOMPARE(QStringList({model.getInkOrder1stInk(), model.getInkOrder2ndInk(), model.getInkOrder3rdInk(),
                          model.getInkOrder4thInk()}),
             QStringList({"B", "C", "M", "Y"}));
    QVERIFY(model.getPassFail());
    QVERIFY(model.getAutoStandard());
    QVERIFY(!model.getSampleAvg());
    QCOMPARE(model.getSampleAvgTot(), 2);
    QVERIFY(model.getSampleStg());
    QVERIFY(model.getSubstrateCompensation());
    // These white bases have to follow the region together with the general one. For Europe the
    // list must be eleven times MINUSPAPER; a getter added here also needs the count in the
    // comparison raised.
    const QStringList functionWhiteBases = {
        model.getDensityWhiteBase(), model.getAllDensitiesWhiteBase(), model.getDensityTrendWhiteBase(),
        model.getDensityLabWhiteBase(), model.getDensityLchWhiteBase(), model.getCMYBalanceWhiteBase(),
        model.getContrastWhiteBase(), model.getHueErrorGraynessWhitebase(), model.getInkQCWhitebase(),
        model.getGrayBalanceWhiteBase(), model.getBestMatchWhiteBase()};
    QCOMPARE(functionWhiteBases, QStringList(QVector<QString>(11, whiteBase).toList()));
}

// Everything is set before setDefaultForRegion, so a field that the defaults overwrote would show
// up as a changed value. The defaults write inks one to four, while the fifth and sixteenth must
// come through.
void tst_SettingsModels::colorDefaultsKeepToleranceAndLaterInks()
{
    ColorSettingsModel model;
    // This enumerator has the value 4, whereas a new model starts at 0, so a reset to the initial
    // state would be noticed.
    model.setDefaultTolerance(ColorSettingsModel::E_DefaultToleranceDDensity);
    model.setDefaultToleranceDDENSITYKLimit(0.07);
    model.setDefaultToleranceDDENSITYSPOTWL(560);
    model.setInkOrder5thInk(QStringLiteral("C"));
    model.setInkOrder16thInk(QStringLiteral("Y"));
    model.setDefaultForRegion(Preferences::Europe);
    QCOMPARE(int(model.getDefaultTolerance()), 4);
    QCOMPARE(model.getDefaultToleranceDDENSITYKLimit(), 0.07);
    QCOMPARE(model.getDefaultToleranceDDENSITYSPOTWL(), 560);
    QCOMPARE(model.getInkOrder5thInk(), QStringLiteral("C"));
    QCOMPARE(model.getInkOrder16thInk(), QStringLiteral("Y"));
    // Asking for position 17 must give an empty string instead of one of the stored inks.
    QCOMPARE(model.getInkOrder(17), QString());
}

// Equality is checked first, then the copy is changed and the source read again. If both shared
// storage, the source would show INDIVIDUAL and Y in place of its regional ABSOLUTE and C.
void tst_SettingsModels::colorCopyIsIndependent()
{
    ColorSettingsModel source;
    source.setDefaultForRegion(Preferences::Default);
    ColorSettingsModel copy = source;
    QCOMPARE(copy, source);
    copy.setWhiteBase(QStringLiteral("INDIVIDUAL"));
    copy.setInkOrder2ndInk(QStringLiteral("Y"));
    QCOMPARE(source.getWhiteBase(), QStringLiteral("ABSOLUTE"));
    QCOMPARE(source.getInkOrder2ndInk(), QStringLiteral("C"));
    QVERIFY(copy != source);
}

void tst_SettingsModels::newFunctionSettings()
{
    const FunctionSettingsModel model;
    QCOMPARE(model.getDensityAllSetting(), QStringLiteral("CMYK"));
    // The f suffix matters: 0.05 has no exact binary form, so the float and the double of that
    // name are different numbers.
    QCOMPARE(model.getDensityBalanceSetting(), 0.05f);
    QVERIFY(model.getGrayPatch2());
    QVERIFY(model.getGrayPatch3());
    // Gray patches 2 and 3 start switched on, yet this percentage is 0 until a region is applied,
    // which makes it 75 or 50.
    QCOMPARE(model.getGrayBalancePercentage1(), 0);
    QCOMPARE(model.getPrintingPlateSettings(), 1.15f);
    QCOMPARE(int(model.getPrintingPlateType()), 1);
    QCOMPARE(int(model.getPaperIndex1()), 1);
    QCOMPARE(model.getBlackYN(), 0.0f);
    QCOMPARE(model.getBestMatchValue(), QString());
}

// No region can be derived wholly from another by one rule. UK shares Europe's tint and gray
// values but has graph scale 1 and colour space 0; Japan combines Europe's 80 and 40 with the
// third tint patch on, and alone has paper index 7. Americas is the only row with grayBalanceQC 1.
// Region 6 repeats the Default row.
void tst_SettingsModels::functionRegionalDefaults_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<bool>("tint3");
    QTest::addColumn<int>("tint1Percent");
    QTest::addColumn<int>("tint2Percent");
    QTest::addColumn<bool>("gray2and3");
    QTest::addColumn<int>("gray1Percent");
    QTest::addColumn<int>("graphScale");
    QTest::addColumn<int>("paperIndex1");
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<int>("spread");
    QTest::addColumn<int>("grayBalanceQC");

    QTest::newRow("Default") << 0 << true << 75 << 50 << true << 75 << 1 << 1 << 1 << 1 << 0;
    QTest::newRow("Americas") << 1 << true << 75 << 50 << true << 75 << 1 << 1 << 0 << 1 << 1;
    QTest::newRow("Europe") << 2 << false << 80 << 40 << false << 50 << 0 << 1 << 1 << 0 << 0;
    QTest::newRow("UK") << 3 << false << 80 << 40 << false << 50 << 1 << 1 << 0 << 0 << 0;
    QTest::newRow("Asia") << 4 << true << 75 << 50 << true << 75 << 1 << 1 << 0 << 0 << 0;
    QTest::newRow("Japan") << 5 << true << 80 << 40 << true << 75 << 0 << 7 << 1 << 0 << 0;
    QTest::newRow("unknown region") << 6 << true << 75 << 50 << true << 75 << 1 << 1 << 1 << 1 << 0;
}

void tst_SettingsModels::functionRegionalDefaults()
{
    QFETCH(int, region);
    QFETCH(bool, tint3);
    QFETCH(int, tint1Percent);
    QFETCH(int, tint2Percent);
    QFETCH(bool, gray2and3);
    QFETCH(int, gray1Percent);
    QFETCH(int, graphScale);
    QFETCH(int, paperIndex1);
    QFETCH(int, colorSpace);
    QFETCH(int, spread);
    QFETCH(int, grayBalanceQC);

    FunctionSettingsModel model;
    model.setDefaultForRegion(Preferences::Region(region));

    QVERIFY(model.getToneValueTintPatch2());
    QCOMPARE(model.getToneValueTintPatch3(), tint3);
    QCOMPARE(model.getToneValueTintPatch1Percentage(), tint1Percent);
    QCOMPARE(model.getToneValueTintPatch2Percentage(), tint2Percent);
    QCOMPARE(model.getToneValueTintPatch3Percentage(), 25);   // kept even when patch 3 is off
    QCOMPARE(model.getGrayPatch2(), gray2and3);
    QCOMPARE(model.getGrayPatch3(), gray2and3);
    QCOMPARE(model.getGrayBalancePercentage1(), gray1Percent);
    QCOMPARE(model.getGrayBalancePercentage2(), 50);
    QCOMPARE(model.getGrayBalancePercentage3(), 25);
    QCOMPARE(model.getReflectionGraphScale100(), graphScale);
    QCOMPARE(int(model.getPaperIndex1()), paperIndex1);
    // One sum stands for three checks: as long as paper indices are not negative, it can be 0 only
    // when each of them is 0.
    QCOMPARE(int(model.getPaperIndex2()) + int(model.getPaperIndex3()) + int(model.getPaperIndex4()), 0);
    QCOMPARE(int(model.getColorSpace()), colorSpace);
    QCOMPARE(int(model.getSpread()), spread);
    QCOMPARE(int(model.getGrayBalanceQC()), grayBalanceQC);

    QCOMPARE(model.getBestMatchValue(), QStringLiteral("COATED"));
    QCOMPARE(model.getPcswiValue(), QStringLiteral("10"));
    QCOMPARE(model.getTrappingValue(), QStringLiteral("PREUCIL"));
    QCOMPARE(QStringList({model.getToneValueCyan(), model.getToneValueMagenta(), model.getToneValueYellow(),
                          model.getToneValueBlack(), model.getToneValueSpot()}),
             QStringList(QVector<QString>(5, QStringLiteral("MURRAY-DAVIES")).toList()));
    // A new model has 0 for black here, so the 1 must come from the regional defaults.
    QCOMPARE(QList<float>({model.getBlackYN(), model.getCyanYN(), model.getMagentaYN(), model.getYellowYN(),
                           model.getSpotYN()}),
             QList<float>({1.0f, 1.0f, 1.0f, 1.0f, 1.0f}));
    QCOMPARE(QStringList({model.getIllum1Metamerism(), model.getIllum2Metamerism(), model.getIllum3Metamerism()}),
             QStringList({"A/2", "F2/2", "F11/2"}));
    // This value and the density balance below equal those of a new model, so these checks show
    // that applying a region leaves them at the same numbers, not that it writes them.
    QCOMPARE(model.getPrintingPlateSettings(), 1.15f);
    QCOMPARE(model.getDensityBalanceSetting(), 0.05f);
    QCOMPARE(int(model.getPrintingPress()), 0);
}

// Sets fields to chosen values, applies Japan and reads them back. The strength and density fields
// must survive; the printing press is set as well but must end at 0.
void tst_SettingsModels::functionDefaultsKeepUntouchedFields()
{
    FunctionSettingsModel model;
    model.setStrengthCalculationMethod(FunctionSettingsModel::CalculationMean);
    model.setStrengthColorant(FunctionSettingsModel::ColorantTextileDye);
    model.setDensityFilter(QStringLiteral("Status T"));
    model.setDensityTvSolids(FunctionSettingsModel::DensityTvSolidsCMYK);
    model.setDensityTvTints(FunctionSettingsModel::DensityTvTintsTVI);
    model.setPrintingPress(FunctionSettingsModel::PressFlexoGravure);
    model.setDefaultForRegion(Preferences::Japan);
    QCOMPARE(int(model.getStrengthCalculationMethod()), 1);
    QCOMPARE(int(model.getStrengthColorant()), 2);
    QCOMPARE(model.getDensityFilter(), QStringLiteral("Status T"));
    QCOMPARE(int(model.getDensityTvSolids()), 1);
    QCOMPARE(int(model.getDensityTvTints()), 1);
    QCOMPARE(int(model.getPrintingPress()), 0);   // the press is part of the defaults

    // Copied after the defaults, so the source holds PREUCIL and must still hold it once the copy
    // is changed to RITZ.
    FunctionSettingsModel copy = model;
    QCOMPARE(copy, model);
    copy.setTrappingValue(QStringLiteral("RITZ"));
    QCOMPARE(model.getTrappingValue(), QStringLiteral("PREUCIL"));
}

// Runs the tests without creating an application object. The .moc include that follows is needed
// because the Q_OBJECT class is defined in a .cpp file; without it the meta-object code would be
// missing at link time.
QTEST_APPLESS_MAIN(tst_SettingsModels)
#include "tst_SettingsModels.moc"
