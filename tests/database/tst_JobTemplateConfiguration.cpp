/*
 * Stores job template configurations through DBSource and reads them back, and checks two smaller
 * lookups on templates: the next spectral wavelength and the read-only flag. Every case, data rows
 * included, gets its own TestDatabase from init() and gives it up in cleanup(), while the one
 * _source lives on across all of them. The helpers addTemplate() and addPatch() write the starting
 * rows directly, so a test sets up just what the call under test should find.
 */
#include "DBSource.h"
#include "DataAccessor.h"
#include "JobTemplateConfig.h"
#include "LocalContent.h"

#include <QtTest>

#include <memory>

using namespace LocalContent;

class tst_JobTemplateConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void configurationRoundTrip_data();
    void configurationRoundTrip();
    void secondSetUpdatesTheOneRow();
    void unknownTemplateHasNoConfiguration();
    void nextSpectralWavelength_data();
    void nextSpectralWavelength();
    void readOnlyFlag_data();
    void readOnlyFlag();

private:
    std::unique_ptr<TestDatabase> _database;
    DBSource _source;
};

void tst_JobTemplateConfiguration::init()
{
    _database.reset(new TestDatabase);
    QVERIFY(_database->open());
}

void tst_JobTemplateConfiguration::cleanup()
{
    // Released after each case, failed ones included, so the next init() does not open its
    // database beside an old one.
    _database.reset();
}

void tst_JobTemplateConfiguration::configurationRoundTrip_data()
{
    QTest::addColumn<QList<int>>("tints");
    QTest::addColumn<QList<int>>("grayBalances");
    QTest::addColumn<int>("colorCondition");
    QTest::addColumn<QList<int>>("storedTints");
    QTest::addColumn<QList<int>>("storedGrayBalances");

    // The table has three tint columns, so the fourth value, 100, is dropped while the store still
    // succeeds.
    QTest::newRow("four tints keep three") << QList<int>{25, 50, 75, 100} << QList<int>{} << 0 << QList<int>{25, 50, 75}
                                           << QList<int>{};
    QTest::newRow("grey balance, condition none")
        << QList<int>{40} << QList<int>{25, 50} << 4 << QList<int>{40} << QList<int>{25, 50};
    // Repeated percentages are kept as given: 50, 50, 75 does not shrink to 50, 75.
    QTest::newRow("M3") << QList<int>{} << QList<int>{50, 50, 75} << 3 << QList<int>{} << QList<int>{50, 50, 75};
}

void tst_JobTemplateConfiguration::configurationRoundTrip()
{
    QFETCH(QList<int>, tints);
    QFETCH(QList<int>, grayBalances);
    QFETCH(int, colorCondition);
    QFETCH(QList<int>, storedTints);
    QFETCH(QList<int>, storedGrayBalances);
    addTemplate(QStringLiteral("T"));

    Ombrel::JobTemplateConfig config;
    config.TintPercentages() = tints;
    config.GrayBalPercentages() = grayBalances;
    config.SetIllumObs(QStringLiteral("D65/10"));
    // The data column carries the condition as an int, hence the cast here and the int comparison
    // after the read.
    config.SetColorMeasCond(static_cast<Ombrel::EFilter>(colorCondition));
    config.SetDensMeasCond(Ombrel::FilterM1);
    config.SetDensSts(Ombrel::DensityStatusE);
    config.SetWhiteBase(Ombrel::WhiteBasePaper);
    QVERIFY(_source.DidSetJobTemplateConfig(config, QStringLiteral("T")));

    Ombrel::JobTemplateConfig read;
    // Filled beforehand so that a read that appends, or skips an empty list, shows: 99 must be
    // gone even where nothing was stored.
    read.TintPercentages() = {99};
    read.GrayBalPercentages() = {99};
    QVERIFY(_source.DidGetJobTemplateConfig(read, QStringLiteral("T")));
    QCOMPARE(read.TintPercentages(), storedTints);
    QCOMPARE(read.GrayBalPercentages(), storedGrayBalances);
    QCOMPARE(read.IllumObs(), QStringLiteral("D65/10"));
    QCOMPARE(int(read.ColorMeasCond()), colorCondition);
    QCOMPARE(read.DensMeasCond(), Ombrel::FilterM1);
    QCOMPARE(read.DensSts(), Ombrel::DensityStatusE);
    QCOMPARE(read.WhiteBase(), Ombrel::WhiteBasePaper);
}

void tst_JobTemplateConfiguration::secondSetUpdatesTheOneRow()
{
    const int id = addTemplate(QStringLiteral("T"));
    // Differs from the first template only in case. The configuration must go to exactly "T",
    // which the id in the row below confirms.
    addTemplate(QStringLiteral("t"));
    Ombrel::JobTemplateConfig config;
    config.TintPercentages() = {25};
    QVERIFY(_source.DidSetJobTemplateConfig(config, QStringLiteral("T")));
    config.TintPercentages() = {30, 60};
    QVERIFY(_source.DidSetJobTemplateConfig(config, QStringLiteral("T")));
    // Replacing {25} by {30, 60} updates the row instead of adding one, and the unused third
    // column holds 0.
    QCOMPARE(DatabaseFixture::rows(QStringLiteral(
                 "SELECT job_template_id, tintPercOne, tintPercTwo, tintPercThree FROM job_templates_configuration")),
             QStringList{QStringLiteral("%1|30|60|0").arg(id)});
}

void tst_JobTemplateConfiguration::unknownTemplateHasNoConfiguration()
{
    addTemplate(QStringLiteral("Without configuration"));
    Ombrel::JobTemplateConfig config;
    config.TintPercentages() = {10};
    QVERIFY(!_source.DidSetJobTemplateConfig(config, QStringLiteral("Absent")));
    QVERIFY(!_source.DidGetJobTemplateConfig(config, QStringLiteral("Without configuration")));
    // A failed read leaves the caller's configuration as it was, here still {10}.
    QCOMPARE(config.TintPercentages(), QList<int>{10});
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT count(*) FROM job_templates_configuration")).toInt(), 0);
}

void tst_JobTemplateConfiguration::nextSpectralWavelength_data()
{
    QTest::addColumn<QVariantList>("wavelengths");
    QTest::addColumn<int>("next");
    // With no wavelength to go on, the series starts at 420.
    QTest::newRow("no patches") << QVariantList{} << 420;
    QTest::newRow("no wavelength") << QVariantList{QVariant()} << 420;
    QTest::newRow("400") << QVariantList{400} << 410;
    // The largest wavelength decides, not the last one stored: 600 and then 450 give 610.
    QTest::newRow("largest counts") << QVariantList{600, 450} << 610;
    QTest::newRow("690") << QVariantList{690} << 700;
    // 700 is the end of the range, so the answer returns to 420 instead of going on to 710.
    QTest::newRow("700 starts again") << QVariantList{700} << 420;
}

void tst_JobTemplateConfiguration::nextSpectralWavelength()
{
    QFETCH(QVariantList, wavelengths);
    QFETCH(int, next);
    const int id = addTemplate(QStringLiteral("T"));
    const int other = addTemplate(QStringLiteral("Other"));
    // Belongs to another template. If it were counted, rows with smaller wavelengths would give
    // 690.
    addPatch(other, {QStringLiteral("Solid")}, 2, 680);
    for (const QVariant& wavelength : wavelengths)
        addPatch(id, {QStringLiteral("Solid")}, 2, wavelength);
    QCOMPARE(_source.findNextSpectralWaveLength(QStringLiteral("T")), next);
}

void tst_JobTemplateConfiguration::readOnlyFlag_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("readOnly");
    // The flag may be stored as NULL, text or number. The text 'false' must read as false although
    // it is not empty.
    QTest::newRow("NULL") << QVariant() << false;
    QTest::newRow("empty") << QVariant(QStringLiteral("")) << false;
    QTest::newRow("'false'") << QVariant(QStringLiteral("false")) << false;
    QTest::newRow("0") << QVariant(0) << false;
    QTest::newRow("'true'") << QVariant(QStringLiteral("true")) << true;
    QTest::newRow("1") << QVariant(1) << true;
}

void tst_JobTemplateConfiguration::readOnlyFlag()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, readOnly);
    addTemplate(QStringLiteral("T"), stored);
    QCOMPARE(_source.getJobTemplateReadOnly(QStringLiteral("T")), readOnly);
    QVERIFY(!_source.markJobTemplateReadOnly(QString()));
    // Marking a name that no template has counts as success; only the missing name above is
    // refused. The flag is therefore read again after the last call.
    QVERIFY(_source.markJobTemplateReadOnly(QStringLiteral("Absent")));
    QVERIFY(_source.markJobTemplateReadOnly(QStringLiteral("T")));
    QVERIFY(_source.getJobTemplateReadOnly(QStringLiteral("T")));
}

QTEST_GUILESS_MAIN(tst_JobTemplateConfiguration)
#include "tst_JobTemplateConfiguration.moc"
