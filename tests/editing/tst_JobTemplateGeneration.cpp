/*
 * Checks the tint and grey-balance generation of JobTemplateGeneration through short text
 * outlines. Each data row holds an outline, the configured percentages and the expected outcome as
 * text; the JobTemplatePatches helpers build the patches, the generator changes them in place, and
 * the helpers turn the result back into text for comparison. The two table-driven tests then call
 * the generator a second time on the same object, so a row also fails if a repeat adds, drops or
 * reorders patches. Every test builds its own objects, so rows and tests can run in any order.
 */
#include "JobTemplateGeneration.h"
#include "JobTemplatePatches.h"

#include <QtTest>

using namespace JobTemplatePatches;

// The tints and grey-balance patches a job template derives from its
// configured percentages: matched by value, in order, and stable when run
// again on their own result.
class tst_JobTemplateGeneration : public QObject
{
    Q_OBJECT

private slots:
    void tints_data();
    void tints();
    void grayBalances_data();
    void grayBalances();
    void wavelengthReachesTheTints();
};

void tst_JobTemplateGeneration::tints_data()
{
    QTest::addColumn<QString>("solid");
    QTest::addColumn<QString>("configured");
    // One entry per tint in child order: the name, then a number that is 0 for a newly made tint
    // and nonzero for one carried over (25 gives 26, 50 gives 51), then + if the tint holds
    // values.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("removed");

    QTest::newRow("new solid") << "Cyan" << "25 50 75" << "Cyan_25%:0 Cyan_50%:0 Cyan_75%:0" << QStringList();
    QTest::newRow("process 25 50 75 under 30 60")
        << "Cyan 25 + 50 + 75 +" << "30 60" << "Cyan_30%:0 Cyan_60%:0"
        << QStringList{"Cyan 25", "Cyan 50", "Cyan 75"};
    // Matching is exact: 30 does not adopt the nearby 25. It gets an empty tint, and the measured
    // 25 is dropped and reported, while 50 and 75 keep their values.
    QTest::newRow("spot 25 50 75 under 30 50 75")
        << "Cyan spot 25 + 50 + 75 +" << "30 50 75" << "Cyan_30%:0 Cyan_50%:51+ Cyan_75%:76+" << QStringList{"Cyan 25"};
    QTest::newRow("process 25 75 under 25 50 75: the new 50 % between, empty")
        << "Cyan 25 + 75 +" << "25 50 75" << "Cyan_25%:26+ Cyan_50%:0 Cyan_75%:76+" << QStringList();
    QTest::newRow("spot 25 75 under 25 50 75, as process") << "Cyan spot 25 + 75 +" << "25 50 75"
                                                           << "Cyan_25%:26+ Cyan_50%:0 Cyan_75%:76+" << QStringList();
    QTest::newRow("order of the tints mended") << "Cyan 75 + 25 + 50" << "25 50 75"
                                               << "Cyan_25%:26+ Cyan_50%:51 Cyan_75%:76+" << QStringList();
    // Only the first three configured percentages produce tints, so 80 is left out.
    QTest::newRow("four configured: three tints") << "Cyan" << "20 40 60 80" << "Cyan_20%:0 Cyan_40%:0 Cyan_60%:0"
                                                  << QStringList();
    QTest::newRow("four tints arrive: the unconfigured goes")
        << "Cyan 25 + 40 + 50 75" << "25 50 75" << "Cyan_25%:26+ Cyan_50%:51 Cyan_75%:76" << QStringList{"Cyan 40"};
    // The second 50 is dropped without being reported, although it holds values too.
    QTest::newRow("two tints of one percentage: the first stays")
        << "Cyan 50 + 50" << "50" << "Cyan_50%:51+" << QStringList();
    QTest::newRow("a tint without values goes unnoted") << "Cyan 25 50" << "50" << "Cyan_50%:51" << QStringList();
    QTest::newRow("a percentage listed twice") << "Cyan" << "50 50" << "Cyan_50%:0 Cyan_50%:0" << QStringList();
}

void tst_JobTemplateGeneration::tints()
{
    QFETCH(QString, solid);
    QFETCH(QString, configured);
    QFETCH(QString, expected);
    QFETCH(QStringList, removed);

    // The namespace is spelled out because the local string solid hides the helper of that name;
    // further down, the test method tints() hides the helper tints() likewise.
    std::unique_ptr<Ombrel::JobTemplateColor> color(JobTemplatePatches::solid(solid));
    QCOMPARE(JobTemplateGeneration::generateTintsForSolid(*color, percentages(configured)), removed);
    QCOMPARE(JobTemplatePatches::tints(*color), expected);
    for (const Ombrel::JobTemplateColor* tint : color->childPatches()) {
        QCOMPARE(tint->patch().patchType, Ombrel::Patch::PatchTypeTint);
        QCOMPARE(tint->patch().inkOne, QStringLiteral("Cyan"));
        QCOMPARE(tint->patch().patchColorType, color->patch().patchColorType);
        QCOMPARE(tint->patch().name, tint->name());
    }

    // Run again on its own result: nothing changes, nothing is noted.
    QVERIFY(JobTemplateGeneration::generateTintsForSolid(*color, percentages(configured)).isEmpty());
    QCOMPARE(JobTemplatePatches::tints(*color), expected);
}

void tst_JobTemplateGeneration::grayBalances_data()
{
    QTest::addColumn<QString>("outline");
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("expected");

    QTest::newRow("none yet") << "P Paper" << "25 50 75" << "Paper Gray_25% Gray_50% Gray_75%";
    // Missing patches go to the end of the template, even after solids; existing ones keep their
    // place.
    QTest::newRow("Gray_50% present") << "P Paper;G Gray_50% 50 50;S Cyan" << "25 50 75"
                                      << "Paper Gray_50% Cyan Gray_25% Gray_75%";
    QTest::newRow("percentage 0 counts with its nominal 50") << "P Paper;G Mid 0 50" << "50" << "Paper Mid";
    // The outline gives percentage, then nominal. A nonzero percentage decides alone, so 48 does
    // not satisfy 50 despite the nominal 50, and a patch is added.
    QTest::newRow("percentage 48 counts as 48") << "P Paper;G Mid 48 50" << "50" << "Paper Mid Gray_50%";
    QTest::newRow("a percentage listed twice") << "P Paper" << "50 50" << "Paper Gray_50% Gray_50%";
    QTest::newRow("unconfigured patches stay") << "P Paper;G Old 30 30" << "50" << "Paper Old Gray_50%";
}

void tst_JobTemplateGeneration::grayBalances()
{
    QFETCH(QString, outline);
    QFETCH(QString, configured);
    QFETCH(QString, expected);

    Ombrel::JobTemplate jobTemplate;
    build(jobTemplate, outline);
    JobTemplateGeneration::generateGrayBalances(jobTemplate, percentages(configured));
    QCOMPARE(names(jobTemplate), expected);
    for (const Ombrel::JobTemplateColor* patch : jobTemplate.patches()) {
        // Patches such as Mid and Old come from the outline under other names and need not meet
        // these checks.
        if (patch->name().startsWith(QLatin1String("Gray_"))) {
            QCOMPARE(patch->patch().patchType, Ombrel::Patch::PatchTypeGrayBalance);
            QCOMPARE(patch->patch().patchColorType, Ombrel::ColorTypeGrayBalance);
            QVERIFY(patch->patch().inkOne.isEmpty());
            QCOMPARE(patch->patch().percentage, patch->patch().percentageNominal);
        }
    }
    JobTemplateGeneration::generateGrayBalances(jobTemplate, percentages(configured));
    QCOMPARE(names(jobTemplate), expected);
}

void tst_JobTemplateGeneration::wavelengthReachesTheTints()
{
    std::unique_ptr<Ombrel::JobTemplateColor> color(solid(QStringLiteral("Orange spot 40 70")));
    color->patch().spectralWavelength = 590;
    // The tints existed before the solid was given 590, so this call has to pass it on.
    JobTemplateGeneration::setTintsSpectralWavelength(*color);
    for (const Ombrel::JobTemplateColor* tint : color->childPatches())
        QCOMPARE(tint->patch().spectralWavelength, 590);
}

QTEST_GUILESS_MAIN(tst_JobTemplateGeneration)
#include "tst_JobTemplateGeneration.moc"
