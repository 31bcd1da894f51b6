/*
 * Checks the defaults that a job template configuration starts with and the ones a region gives
 * it. A fresh object must report unset values. setDefaultForRegion then fills the tint and gray
 * balance lists and sets the measurement conditions, density status, white base and illuminant.
 * The regional test is driven by a table, each row running on its own new object. This matters
 * because the lists grow with each call while the single settings are overwritten, which the last
 * test pins down.
 */
#include "JobTemplateConfig.h"

#include <QtTest>

using namespace Ombrel;

class tst_JobTemplateConfig : public QObject
{
    Q_OBJECT

private slots:
    void newConfigurationIsUnset();
    void regionalDefaults_data();
    void regionalDefaults();
    void regionalDefaultsAppendToTheLists();
};

void tst_JobTemplateConfig::newConfigurationIsUnset()
{
    const JobTemplateConfig config;
    QCOMPARE(config.ColorMeasCond(), FilterNone);
    QCOMPARE(config.DensMeasCond(), FilterNone);
    QCOMPARE(config.DensSts(), DensityStatusUnknown);
    QCOMPARE(config.WhiteBase(), WhiteBaseUnknown);
    QVERIFY(config.TintPercentages().isEmpty());
    QVERIFY(config.GrayBalPercentages().isEmpty());
    QVERIFY(config.IllumObs().isNull());
}

void tst_JobTemplateConfig::regionalDefaults_data()
{
    // Enum values travel through the table as int, so the enum types need no metatype declaration,
    // and the test casts the results back to int before comparing.
    QTest::addColumn<int>("region");
    QTest::addColumn<QList<int>>("tints");
    QTest::addColumn<QList<int>>("grayBalances");
    QTest::addColumn<int>("densMeasCond");
    QTest::addColumn<int>("densStatus");
    QTest::addColumn<int>("whiteBase");

    const QList<int> quarters = {25, 50, 75};
    const QList<int> fortyEighty = {40, 80};
    const QList<int> fifty = {50};
    QTest::newRow("0 Default") << 0 << quarters << quarters << int(FilterM0) << int(DensityStatusT) << int(WhiteBaseAbsolute);
    QTest::newRow("1 Americas") << 1 << quarters << quarters << int(FilterM0) << int(DensityStatusT) << int(WhiteBaseAbsolute);
    QTest::newRow("2 Europe") << 2 << fortyEighty << fifty << int(FilterM3) << int(DensityStatusE) << int(WhiteBasePaper);
    // A mixed row: the tints and the gray balance match Europe, but filter, density status and
    // white base match the Default row. The two groups therefore cannot be derived from one
    // another.
    QTest::newRow("3 UK") << 3 << fortyEighty << fifty << int(FilterM0) << int(DensityStatusT) << int(WhiteBaseAbsolute);
    QTest::newRow("4 Asia") << 4 << quarters << quarters << int(FilterM0) << int(DensityStatusT) << int(WhiteBaseAbsolute);
    // Another mix: Europe's tints and measurement settings, but gray balance at 25, 50 and 75
    // instead of the single 50.
    QTest::newRow("5 Japan") << 5 << fortyEighty << quarters << int(FilterM3) << int(DensityStatusE) << int(WhiteBasePaper);
    // The number lies outside the regions 0 to 5 listed above and must fall back to the values of
    // row 0 rather than leave the object unset.
    QTest::newRow("7 unknown, as Default") << 7 << quarters << quarters << int(FilterM0) << int(DensityStatusT) << int(WhiteBaseAbsolute);
}

void tst_JobTemplateConfig::regionalDefaults()
{
    QFETCH(int, region);
    QFETCH(QList<int>, tints);
    QFETCH(QList<int>, grayBalances);
    QFETCH(int, densMeasCond);
    QFETCH(int, densStatus);
    QFETCH(int, whiteBase);

    JobTemplateConfig config;
    config.setDefaultForRegion(static_cast<Preferences::Region>(region));

    QCOMPARE(config.TintPercentages(), tints);
    QCOMPARE(config.GrayBalPercentages(), grayBalances);
    QCOMPARE(config.IllumObs(), QStringLiteral("D50/2"));
    QCOMPARE(config.ColorMeasCond(), FilterM0);   // colour is measured under M0 in every region
    QCOMPARE(int(config.DensMeasCond()), densMeasCond);
    QCOMPARE(int(config.DensSts()), densStatus);
    QCOMPARE(int(config.WhiteBase()), whiteBase);
}

void tst_JobTemplateConfig::regionalDefaultsAppendToTheLists()
{
    JobTemplateConfig config;
    config.SetIllumObs(QStringLiteral("D65/10"));
    config.SetDensMeasCond(FilterM3);
    config.setDefaultForRegion(Preferences::Default);
    config.setDefaultForRegion(Preferences::Default);

    // Two calls with three values each give six entries, in call order and with duplicates kept.
    // Code that wants only one set must start from empty lists.
    QCOMPARE(config.TintPercentages(), (QList<int>{25, 50, 75, 25, 50, 75}));
    QCOMPARE(config.GrayBalPercentages(), (QList<int>{25, 50, 75, 25, 50, 75}));
    // The single settings are replaced, not kept.
    QCOMPARE(config.IllumObs(), QStringLiteral("D50/2"));
    QCOMPARE(config.DensMeasCond(), FilterM0);

    // A copy is independent of its source.
    JobTemplateConfig copy = config;
    // Emptying the list of the copy and changing its white base must leave the source with its six
    // entries and the absolute white base.
    copy.TintPercentages().clear();
    copy.SetWhiteBase(WhiteBasePaper);
    QCOMPARE(config.TintPercentages().size(), 6);
    QCOMPARE(config.WhiteBase(), WhiteBaseAbsolute);
}

// The tests need no application object. The .moc include has to follow because the Q_OBJECT class
// is declared in a .cpp file.
QTEST_APPLESS_MAIN(tst_JobTemplateConfig)
#include "tst_JobTemplateConfig.moc"
