/*
 * Table-driven checks of computations that turn text and numbers into other text and numbers, with
 * no instrument connected. Qt Test calls each function ending in _data first to fill a table, then
 * runs the slot of the same name once per row, which fetches the columns by name. Spectra are
 * handled throughout as runs of 31 values, so a series of 775 is 25 of them. Many rows sit just
 * beside a limit, and refused input must also clear or leave alone the caller's variable, as the
 * slots check.
 */
#include "LampCompensation.h"
#include "LampVerification.h"

#include <QtTest>

#include <cmath>

// The data side of the lamp characterisation: read-outs, compensation rows,
// the command texts and the colour-difference check.
class tst_LampCompensation : public QObject
{
    Q_OBJECT

private slots:
    void readOuts_data();
    void readOuts();
    void commandTexts_data();
    void commandTexts();
    void rowLines_data();
    void rowLines();
    void verification_data();
    void verification();
    void sideSensorPeakSum_data();
    void sideSensorPeakSum();
};

namespace {

// The values are joined by single blanks with none at the end. That matters because a trailing
// blank counts as one more field.
QString valuesText(int count, const QString& value = QStringLiteral("50.5"))
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << value;
    return parts.join(QLatin1Char(' '));
}

QVector<float> repeated(int count, float value)
{
    return QVector<float>(count, value);
}

} // namespace

void tst_LampCompensation::readOuts_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QVector<float>>("fields");
    QTest::addColumn<bool>("valid");

    QTest::newRow("two fields") << "12.5 13" << QVector<float>{12.5f, 13.0f} << false;
    // The empty text between the two blanks is a field of its own and reads 0, so three fields
    // come back.
    QTest::newRow("two blanks") << "12.5  13" << QVector<float>{12.5f, 0.0f, 13.0f} << false;
    QTest::newRow("empty") << "" << QVector<float>{0.0f} << false;
    QTest::newRow("refused") << "FormatCommandError" << QVector<float>{0.0f} << false;
    QTest::newRow("31 values") << valuesText(31) << repeated(31, 50.5f) << true;
    QTest::newRow("30 values") << valuesText(30) << repeated(30, 50.5f) << false;
    QTest::newRow("32 values") << valuesText(32) << repeated(32, 50.5f) << false;
    // The blank at the end adds a 32nd field of 0, so 31 good numbers are refused as a read-out.
    QTest::newRow("trailing blank") << valuesText(31) + " " << repeated(31, 50.5f) + QVector<float>{0.0f} << false;
    // An empty list tells readOuts() to skip the comparison of fields. A list holding nan could
    // not be compared, since nan equals nothing, itself included.
    QTest::newRow("nan") << valuesText(30) + " nan" << QVector<float>() << false;
    QTest::newRow("inf") << "inf " + valuesText(30) << QVector<float>() << false;
}

void tst_LampCompensation::readOuts()
{
    QFETCH(QString, answer);
    QFETCH(QVector<float>, fields);
    QFETCH(bool, valid);

    if (!fields.isEmpty())
        QCOMPARE(LampCompensation::fields(answer), fields);
    // Starts with one value, so that a refused answer has to empty the vector to pass the size
    // check.
    QVector<float> values{1.0f};
    QCOMPARE(LampCompensation::readOut(answer, &values), valid);
    QCOMPARE(values.size(), valid ? 31 : 0);
    for (const float v : values)
        QVERIFY(std::isfinite(v));
}

void tst_LampCompensation::commandTexts_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");

    QTest::newRow("seconds of table 3") << LampCompensation::secondsCommand(3) << "CalSideTable Set Seconds 3 30";
    QTest::newRow("seconds of table 4") << LampCompensation::secondsCommand(4) << "CalSideTable Set Seconds 4 60";
    // The float has to be written in its short form: 0.9999f is stored as about 0.99989998, yet
    // the command must say 0.9999.
    QTest::newRow("first index") << LampCompensation::indicesCommand("M1", LampCompensation::gainWord(Ombrel::GainHigh),
                                                                      3, 1, 0.9999f)
                                 << "CalSideTable Set Indices M1 HIGH 3 1 0.9999";
    QTest::newRow("fifth index") << LampCompensation::indicesCommand("UVX", "LOW", 4, 5, 0.997f)
                                 << "CalSideTable Set Indices UVX LOW 4 5 0.997";
    QTest::newRow("last index") << LampCompensation::indicesCommand("POL", "HIGH", 4, 25, 0.704f)
                                << "CalSideTable Set Indices POL HIGH 4 25 0.704";
    QTest::newRow("other gain") << LampCompensation::gainWord(static_cast<Ombrel::EGain>(7)) << "Unknown Gain";
    // The row text goes in unchanged, with the trailing blank that rowLine() leaves after its last
    // entry.
    QTest::newRow("refls") << LampCompensation::reflsCommand("UVX", LampCompensation::gainWord(Ombrel::GainLow), 4, 1,
                                                              "1 0.998765 ")
                           << "CalSideTable Set Refls UVX LOW 4 1 1 0.998765 ";
    // Unlike a computed row, this one has five fixed decimals and no blank at the end.
    QTest::newRow("unity row") << LampCompensation::unityRowCommand("UVX", "LOW", 3, 1)
                               << "CALSIDETABLE SET REFLS UVX LOW 3 1" + QString(" 1.00000").repeated(31);
    QTest::newRow("unity row 25") << LampCompensation::unityRowCommand("M1", "HIGH", 4, 25)
                                  << "CALSIDETABLE SET REFLS M1 HIGH 4 25" + QString(" 1.00000").repeated(31);
}

void tst_LampCompensation::commandTexts()
{
    QFETCH(QString, command);
    QFETCH(QString, expected);
    QCOMPARE(command, expected);
}

void tst_LampCompensation::rowLines_data()
{
    QTest::addColumn<QVector<float>>("reference");
    QTest::addColumn<QVector<float>>("series");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("line");

    // An entry is reference divided by series. Row 0 gives 80 / 80 = 1; the second half would give
    // 0.998765, so taking the wrong row would show.
    QVector<float> twoRows = repeated(31, 80.0f) + repeated(31, 80.0f / 0.99876543f);
    QTest::newRow("equal values give 1") << repeated(31, 80.0f) << twoRows << 0 << QString("1 ").repeated(31);
    QTest::newRow("six significant digits") << repeated(31, 0.99876543f) << repeated(31, 1.0f) << 0
                                            << QString("0.998765 ").repeated(31);
    QVector<float> mixed = repeated(62, 50.0f);
    // Row 1 begins at index 31, so only its first entry changes: 50 / 25 = 2.
    mixed[31] = 25.0f;
    QTest::newRow("second row") << repeated(31, 50.0f) << mixed << 1 << "2 " + QString("1 ").repeated(30);
    QTest::newRow("last row of a whole series") << repeated(31, 40.0f) << repeated(775, 50.0f) << 24
                                                << QString("0.8 ").repeated(31);

    QVector<float> zero = repeated(31, 50.0f);
    // One unusable divisor, here the last of 31, voids the whole line.
    zero[30] = 0.0f;
    QTest::newRow("zero divisor") << repeated(31, 50.0f) << zero << 0 << QString();
    QVector<float> negative = repeated(31, 50.0f);
    negative[3] = -1.0f;
    QTest::newRow("negative divisor") << repeated(31, 50.0f) << negative << 0 << QString();
    // 3e38 / 0.001 would be 3e41, past the float maximum of about 3.4e38.
    QTest::newRow("overflowing ratio") << repeated(31, 3e38f) << repeated(31, 1e-3f) << 0 << QString();
    // A divisor below one count is none, 0.000001 or a denormal that passes
    // a test for 0; an entry of 0 the instrument does not take.
    QVector<float> belowOneCount = repeated(31, 50.0f);
    belowOneCount[3] = 0.000001f;
    QTest::newRow("divisor of 0.000001") << repeated(31, 50.0f) << belowOneCount << 0 << QString();
    QVector<float> denormal = repeated(31, 50.0f);
    // 0.001 / 1e-40 is about 1e37, still a finite float, so a check of the ratio for inf would not
    // catch this divisor.
    denormal[5] = 1e-40f;
    QTest::newRow("denormal divisor") << repeated(31, 0.001f) << denormal << 0 << QString();
    QVector<float> noLight = repeated(31, 50.0f);
    noLight[0] = 0.0f;
    QTest::newRow("entry of 0") << noLight << repeated(31, 50.0f) << 0 << QString();
    // 62 values hold rows 0 and 1; row 2 would begin right at the end.
    QTest::newRow("row past the series") << repeated(31, 50.0f) << repeated(62, 50.0f) << 2 << QString();
    QTest::newRow("short series") << repeated(31, 50.0f) << repeated(30, 50.0f) << 0 << QString();
    QTest::newRow("long reference") << repeated(32, 50.0f) << repeated(775, 50.0f) << 0 << QString();
    QTest::newRow("empty reference") << QVector<float>() << repeated(775, 50.0f) << 0 << QString();
}

void tst_LampCompensation::rowLines()
{
    QFETCH(QVector<float>, reference);
    QFETCH(QVector<float>, series);
    QFETCH(int, row);
    QFETCH(QString, line);

    // Filled beforehand to prove that a refused row clears the text.
    QString made = QStringLiteral("left over");
    QCOMPARE(LampCompensation::rowLine(reference, series, row, &made), !line.isEmpty());
    QCOMPARE(made, line);
    QVERIFY(!made.contains("inf") && !made.contains("nan"));
}

void tst_LampCompensation::verification_data()
{
    QTest::addColumn<QVector<float>>("series");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<double>("failure");
    QTest::addColumn<int>("conversions");

    // The stub reads the first value of a spectrum as the index of its L*.
    QTest::newRow("30 values: no spectrum") << repeated(30, 0.0f) << false << -1.0 << 0;
    QTest::newRow("one spectrum") << repeated(31, 0.0f) << false << -1.0 << 0;
    // The first spectrum is the reference and is converted once, so the conversions equal the
    // spectra: 2 here, 25 for 775 values.
    QTest::newRow("62 values: two compared") << repeated(62, 0.0f) << true << -1.0 << 2;
    QTest::newRow("63 values: not whole spectra") << repeated(63, 0.0f) << false << -1.0 << 0;
    QTest::newRow("775 values pass") << repeated(775, 0.0f) << true << -1.0 << 25;
    QVector<float> failing = repeated(62, 0.0f);
    failing[31] = 1.0f; // L* 0.35 away
    QTest::newRow("0.35 fails") << failing << false << 0.35 << 2;
    QVector<float> passing = repeated(62, 0.0f);
    passing[31] = 2.0f; // 0.3499 away
    // Together with the row before, this brackets the limit. A passing run leaves dE at the -1 it
    // came with.
    QTest::newRow("0.3499 passes") << passing << true << -1.0 << 2;
    QVector<float> lateFailure = repeated(775, 2.0f);
    lateFailure[0] = 0.0f;
    // The 1.5 is measured from the first spectrum, 51.5 - 50. Against the neighbour at 50.3499 it
    // would be 1.1501.
    lateFailure[24 * 31] = 3.0f; // the last spectrum 1.5 away
    QTest::newRow("the last spectrum fails") << lateFailure << false << 1.5 << 25;
    QVector<float> early = repeated(775, 0.0f);
    // This is the fourth spectrum, so the check stops after 4 conversions and the other 21 are not
    // touched.
    early[31 * 3] = 3.0f;
    QTest::newRow("the first failure ends it") << early << false << 1.5 << 4;
}

void tst_LampCompensation::verification()
{
    QFETCH(QVector<float>, series);
    QFETCH(bool, passes);
    QFETCH(double, failure);
    QFETCH(int, conversions);

    // With the other two Lab values at 0, the expected colour difference is simply the difference
    // in L*.
    const double lightness[] = {50.0, 50.35, 50.3499, 51.5};
    int converted = 0;
    const auto stub = [&](const double* spectrum, double* lab) {
        ++converted;
        lab[0] = lightness[static_cast<int>(spectrum[0])];
        lab[1] = 0.0;
        lab[2] = 0.0;
        return true;
    };
    double dE = -1.0;
    QCOMPARE(LampVerification::verify(series, dE, stub), passes);
    // QCOMPARE allows doubles a small rounding error, needed because 50.35 - 50 is not exactly
    // 0.35 in binary.
    QCOMPARE(dE, failure);
    QCOMPARE(converted, conversions);
}

void tst_LampCompensation::sideSensorPeakSum_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<float>("sum");

    QStringList balanced;
    for (int i = 0; i < 30; ++i)
        balanced << QStringLiteral("0");
    // Both peak rows fit entries 18 to 21 added up, less four times entry 29: here 4 - 4 * 1 = 0.
    for (int i : {18, 19, 20, 21, 29})
        balanced[i] = QStringLiteral("1");
    QTest::newRow("balanced peak") << balanced << 0.0f;
    QStringList peak;
    for (int i = 0; i < 32; ++i)
        peak << QStringLiteral("x");
    peak[18] = QStringLiteral("2.5");
    peak[21] = QStringLiteral("1");
    peak[29] = QStringLiteral("0.25");
    // By the same sum, 2.5 + 0 + 0 + 1 - 4 * 0.25 = 2.5, the two texts between counting as 0.
    QTest::newRow("texts that are no number read 0") << peak << 2.5f;
    // Entry 29 is missing, so the result is 0 and not the partial sum of 4. Skipping empty parts
    // keeps the trailing blank from making a 30th entry.
    QTest::newRow("29 entries") << QString("1 ").repeated(29).split(' ', Qt::SkipEmptyParts) << 0.0f;
    QTest::newRow("none") << QStringList() << 0.0f;
}

void tst_LampCompensation::sideSensorPeakSum()
{
    QFETCH(QStringList, entries);
    QFETCH(float, sum);
    QCOMPARE(LampCompensation::sideSensPeakSum(entries), sum);
}

QTEST_GUILESS_MAIN(tst_LampCompensation)
#include "tst_LampCompensation.moc"
