/*
 * Checks the conversion of spectra between calibration spaces on two levels. The library function
 * MVCalTransform is tested alone first, for its gains, its round trips and its refusals. The
 * MVCalTransformHelper tests then call that same function to work out their expected values, so
 * they cover what the layer adds: finding the source space, picking the range to convert, filling
 * the ends and storing the result. Both levels report 1 for success and 0 for refusal, and a
 * refusal must leave the data as it was.
 */
#include "MVCalTransformHelper.h"
#include "Spectrum.h"

#include <MVCalTransform.h>

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// A smooth, measured-looking spectrum of 36 values (380 nm to 730 nm).
QVector<double> paperLike()
{
    // The sine keeps the values between about 0.37 and 0.87, so they are neither constant nor
    // above the limit of 3 that the prediction tests use.
    QVector<double> values;
    for (int i = 0; i < 36; ++i)
        values << 0.62 + 0.25 * std::sin(i / 6.0);
    return values;
}

// Index i stands for 380 + 10 * i nm, so 33 is 710 nm. The values at 400 to 700 nm, index 2 to 32,
// are left alone. The vector is taken by value, so the caller's data does not change.
QVector<double> withEnds(QVector<double> values, double v380, double v390, double v710, double v720, double v730)
{
    values[0] = v380;
    values[1] = v390;
    values[33] = v710;
    values[34] = v720;
    values[35] = v730;
    return values;
}

QVector<double> flat(double value) { return QVector<double>(36, value); }

// Converted values carry rounding errors, so they are compared with an absolute tolerance, which
// suits values around 1. Vectors of different length are unequal.
bool fuzzyEqual(const QVector<double>& a, const QVector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (std::fabs(a[i] - b[i]) > 1e-12)
            return false;
    }
    return true;
}

} // namespace

class tst_MVCalTransformHelper : public QObject
{
    Q_OBJECT

private slots:
    // the calibration-transform library
    void libraryGain_data();
    void libraryGain();
    void libraryRoundTripAndIdentity();
    void libraryRefusesAndLeavesOutput_data();
    void libraryRefusesAndLeavesOutput();

    // the layer around it
    void isArtificial_data();
    void isArtificial();
    void predictedSpace_data();
    void predictedSpace();
    void peht400To700WithEndsFilled();
    void fullRangeConversion_data();
    void fullRangeConversion();
    void nothingToDoOrImpossible_data();
    void nothingToDoOrImpossible();
    void failedConversionKeepsValues();
};

void tst_MVCalTransformHelper::libraryGain_data()
{
    // Source 0 is PEHT and 1 is ZUWN. The index counts from the first value passed: with 31 values
    // it starts at 400 nm, so 550 nm is index 15, and with 36 values it starts at 380 nm.
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("polarised");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("factor");

    // g_PEHT(400) = 0.97, g_PEHT(700) = 1.006, g(550) = 1; ZUWN from its cubic.
    QTest::newRow("PEHT 400 nm") << 0 << 31 << false << 0 << 1.0309278350515465;
    QTest::newRow("PEHT 550 nm") << 0 << 31 << false << 15 << 1.0;
    // The factor towards VOKZ is the reciprocal of the gain: 1 / 1.006 = 0.99404 here, and 1 /
    // 0.97 = 1.03093 at 400 nm.
    QTest::newRow("PEHT 700 nm") << 0 << 31 << false << 30 << 0.9940357852882704;
    // With polarisation the gain moves halfway towards 1: 0.97 becomes 0.985, and 1 / 0.985 =
    // 1.01523.
    QTest::newRow("PEHT 400 nm polarised") << 0 << 31 << true << 0 << 1.015228426395939;
    QTest::newRow("ZUWN 380 nm") << 1 << 36 << false << 0 << 0.9786021038640428;
    QTest::newRow("ZUWN 730 nm") << 1 << 36 << false << 35 << 0.980422915228713;
}

void tst_MVCalTransformHelper::libraryGain()
{
    QFETCH(int, source);
    QFETCH(int, count);
    QFETCH(bool, polarised);
    QFETCH(int, index);
    QFETCH(double, factor);

    // A constant input makes the expected output simply 0.5 times the factor. The output starts at
    // -1, so a value that was not written cannot pass.
    const QVector<double> input(count, 0.5);
    QVector<double> output(count, -1.0);
    QCOMPARE(MVCalTransform(input.constData(), count, source, MVCalSpaceVOKZ, polarised, output.data()), 1);
    QVERIFY(qFuzzyCompare(output[index], 0.5 * factor));
}

void tst_MVCalTransformHelper::libraryRoundTripAndIdentity()
{
    const QVector<double> input = paperLike();

    QVector<double> there(36), back(36);
    QCOMPARE(MVCalTransform(input.constData(), 36, MVCalSpaceZUWN, MVCalSpaceVOKZ, false, there.data()), 1);
    // Without this check a conversion that changed nothing would also pass the round trip.
    QVERIFY(!fuzzyEqual(there, input));
    QCOMPARE(MVCalTransform(there.constData(), 36, MVCalSpaceVOKZ, MVCalSpaceZUWN, false, back.data()), 1);
    QVERIFY(fuzzyEqual(back, input));

    // PEHT to ZUWN equals PEHT to VOKZ followed by VOKZ to ZUWN.
    const QVector<double> middle = input.mid(2, 31);
    QVector<double> direct(31), step(31), twoSteps(31);
    // PEHT is only converted with 31 values, hence the part from 400 to 700 nm. The polarisation
    // flag has to be the same in all three calls, since it changes the gain.
    QCOMPARE(MVCalTransform(middle.constData(), 31, MVCalSpacePEHT, MVCalSpaceZUWN, true, direct.data()), 1);
    QCOMPARE(MVCalTransform(middle.constData(), 31, MVCalSpacePEHT, MVCalSpaceVOKZ, true, step.data()), 1);
    QCOMPARE(MVCalTransform(step.constData(), 31, MVCalSpaceVOKZ, MVCalSpaceZUWN, true, twoSteps.data()), 1);
    QVERIFY(fuzzyEqual(direct, twoSteps));

    QVector<double> same(36);
    // Equal source and target succeed and copy the input. The output vector starts with zeros, so
    // doing nothing would fail the comparison.
    QCOMPARE(MVCalTransform(input.constData(), 36, MVCalSpaceZUWN, MVCalSpaceZUWN, false, same.data()), 1);
    QCOMPARE(same, input);

    QVector<double> inPlace = input;
    QCOMPARE(MVCalTransform(inPlace.constData(), 36, MVCalSpaceZUWN, MVCalSpaceVOKZ, false, inPlace.data()), 1);
    QVERIFY(fuzzyEqual(inPlace, there));
}

void tst_MVCalTransformHelper::libraryRefusesAndLeavesOutput_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("nanAt");

    // A nanAt of -1 leaves the input intact, so each of these rows is refused for its count or
    // spaces alone.
    QTest::newRow("count 35") << 35 << 1 << 2 << -1;
    QTest::newRow("count 0") << 0 << 1 << 2 << -1;
    QTest::newRow("unknown source") << 36 << -1 << 2 << -1;
    QTest::newRow("reference source") << 36 << 3 << 2 << -1;
    QTest::newRow("unknown target") << 31 << 1 << 7 << -1;
    QTest::newRow("PEHT with 36 values") << 36 << 0 << 2 << -1;
    // Count and spaces are valid here, so the single NaN at index 12 is the only reason for the
    // refusal.
    QTest::newRow("not finite") << 36 << 1 << 2 << 12;
}

void tst_MVCalTransformHelper::libraryRefusesAndLeavesOutput()
{
    QFETCH(int, count);
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(int, nanAt);

    QVector<double> input = paperLike();
    if (nanAt >= 0)
        input[nanAt] = std::numeric_limits<double>::quiet_NaN();
    // The value -7 marks untouched output: a refusal must not leave even a partly written result.
    QVector<double> output(36, -7.0);
    QCOMPARE(MVCalTransform(input.constData(), count, source, target, false, output.data()), 0);
    QCOMPARE(output, QVector<double>(36, -7.0));
    // The remaining arguments are valid in both calls, so it is the null pointer, first as input
    // and then as output, that causes the refusal.
    QCOMPARE(MVCalTransform(nullptr, 36, 1, 2, false, output.data()), 0);
    QCOMPARE(MVCalTransform(input.constData(), 36, 1, 2, false, nullptr), 0);
}

void tst_MVCalTransformHelper::isArtificial_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<bool>("artificial");

    // The difference of 0.0000001 sits in the last value, so the check must read all 36 values and
    // compare without a generous tolerance.
    QVector<double> oneOff = flat(0.5);
    oneOff[35] = 0.5000001;
    QTest::newRow("all equal") << flat(0.5) << true;
    QTest::newRow("last differs") << oneOff << false;
    // NaN is not equal to itself, so a spectrum made only of NaN does not count as constant.
    QTest::newRow("all NaN") << flat(std::numeric_limits<double>::quiet_NaN()) << false;
    QTest::newRow("measured") << paperLike() << false;
}

void tst_MVCalTransformHelper::isArtificial()
{
    QFETCH(QVector<double>, values);
    QFETCH(bool, artificial);
    QCOMPARE(MVCalTransformHelper::IsArtificial(values.constData()), artificial);
}

void tst_MVCalTransformHelper::predictedSpace_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<int>("space");

    // The ends are flat here, so only the comparison with the 700 nm value can decide this case.
    QVector<double> lowAt700 = withEnds(paperLike(), 0.3, 0.3, 0.5, 0.5, 0.5);
    lowAt700[32] = 0.004; // 100 x 0.004 = 0.4 < 0.5
    // Rising ends would say ZUWN; ends far above the 700 nm value say PEHT first.
    QVector<double> risingFarAbove = withEnds(lowAt700, 0.3, 0.3, 0.5, 0.55, 0.6);
    QVector<double> risingNotFarAbove = risingFarAbove;
    risingNotFarAbove[32] = 0.006; // 100 x 0.006 = 0.6, not below 0.5

    QTest::newRow("ends above 3") << withEnds(paperLike(), 0.2, 0.2, 5.0, 5.0, 5.0) << 0;
    QTest::newRow("ends far above 700 nm") << lowAt700 << 0;
    QTest::newRow("rising ends far above 700 nm") << risingFarAbove << 0;
    QTest::newRow("rising ends not far above 700 nm") << risingNotFarAbove << 1;
    QTest::newRow("710 differs from 730") << withEnds(paperLike(), 0.3, 0.3, 0.5, 0.55, 0.6) << 1;
    // 710 and 730 nm are equal, so comparing just these two would miss the bump at 720 nm.
    QTest::newRow("720 differs from 730") << withEnds(paperLike(), 0.3, 0.3, 0.5, 0.55, 0.5) << 1;
    QTest::newRow("390 differs from 380") << withEnds(paperLike(), 0.3, 0.31, 0.5, 0.5, 0.5) << 1;
    // A measured spectrum whose ends merely repeat one value is taken for PEHT, which fits the way
    // the ends are filled for that space.
    QTest::newRow("measured, flat ends") << withEnds(paperLike(), 0.3, 0.3, 0.5, 0.5, 0.5) << 0;
    QTest::newRow("artificial at 0.5") << flat(0.5) << -1;
    // The limit is strict: a constant 3.0 is still artificial and gives -1, whereas the constant
    // 3.5 in the next row gives 0. The check for high ends therefore has to come before the one
    // for artificial spectra.
    QTest::newRow("artificial at 3.0") << flat(3.0) << -1;
    QTest::newRow("flat above 3") << flat(3.5) << 0;
    // A prediction needs the full 36 values; without the ends there is nothing to judge, and the
    // result is -1.
    QTest::newRow("31 values") << paperLike().mid(2, 31) << -1;
}

void tst_MVCalTransformHelper::predictedSpace()
{
    QFETCH(QVector<double>, values);
    QFETCH(int, space);
    QCOMPARE(int(MVCalTransformHelper::PredictedSpace(Spectrum(values))), space);
}

void tst_MVCalTransformHelper::peht400To700WithEndsFilled()
{
    // Running both states shows that the spectrum's own filter setting reaches the library. No
    // space is stated, so PEHT has to be predicted from the ends at 5.0.
    for (bool polarised : {false, true}) {
        const QVector<double> original = withEnds(paperLike(), 0.2, 0.2, 5.0, 5.0, 5.0);
        Spectrum spectrum(original);
        spectrum.SetPolFilter(polarised);
        QCOMPARE(MVCalTransformHelper::TransformToVOKZ(spectrum), 1);
        QCOMPARE(spectrum.m_CalSpace, int(MVCalSpaceUnknown)); // the caller's field is left alone

        // Skipping two values starts the library call at 400 nm, and 31 values reach up to 700 nm.
        QVector<double> expected(31);
        QCOMPARE(MVCalTransform(original.constData() + 2, 31, MVCalSpacePEHT, MVCalSpaceVOKZ, polarised, expected.data()), 1);
        QVERIFY(fuzzyEqual(spectrum.m_Values.mid(2, 31), expected));
        QVERIFY(!fuzzyEqual(expected, original.mid(2, 31)));
        // The ends at 0.2 and 5.0 are not converted. 380 and 390 nm take the converted 400 nm
        // value, and 710 to 730 nm take the converted 700 nm value.
        QCOMPARE(spectrum.m_Values[0], expected.first());
        QCOMPARE(spectrum.m_Values[1], expected.first());
        QCOMPARE(spectrum.m_Values[33], expected.last());
        QCOMPARE(spectrum.m_Values[34], expected.last());
        QCOMPARE(spectrum.m_Values[35], expected.last());
    }

    // Towards PEHT the same filling applies.
    const QVector<double> original = paperLike();
    Spectrum spectrum(original);
    // Stating the space makes it take precedence over the prediction, which has no result for VOKZ
    // among its tested cases.
    spectrum.m_CalSpace = MVCalSpaceVOKZ;
    QCOMPARE(MVCalTransformHelper::TransformTo(spectrum, MVCalSpacePEHT), 1);
    QVector<double> expected(31);
    // The false passed here matches a new Spectrum, on which no filter has been set.
    QCOMPARE(MVCalTransform(original.constData() + 2, 31, MVCalSpaceVOKZ, MVCalSpacePEHT, false, expected.data()), 1);
    QVERIFY(fuzzyEqual(spectrum.m_Values.mid(2, 31), expected));
    QCOMPARE(spectrum.m_Values[0], expected.first());
    QCOMPARE(spectrum.m_Values[35], expected.last());
}

void tst_MVCalTransformHelper::fullRangeConversion_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<int>("stated");
    QTest::addColumn<bool>("polarised");

    QTest::newRow("stated ZUWN") << paperLike() << int(MVCalSpaceZUWN) << false;
    // No space is stated, so the rising ends from 0.5 to 0.6 must lead to ZUWN.
    QTest::newRow("predicted ZUWN") << withEnds(paperLike(), 0.3, 0.3, 0.5, 0.55, 0.6) << int(MVCalSpaceUnknown) << false;
    QTest::newRow("stated ZUWN, polarised") << paperLike() << int(MVCalSpaceZUWN) << true;
}

void tst_MVCalTransformHelper::fullRangeConversion()
{
    QFETCH(QVector<double>, values);
    QFETCH(int, stated);
    QFETCH(bool, polarised);

    Spectrum spectrum(values);
    spectrum.m_CalSpace = stated;
    spectrum.SetPolFilter(polarised);
    QCOMPARE(MVCalTransformHelper::TransformToVOKZ(spectrum), 1);

    QVector<double> expected(36);
    QCOMPARE(MVCalTransform(values.constData(), 36, MVCalSpaceZUWN, MVCalSpaceVOKZ, polarised, expected.data()), 1);
    // From ZUWN all 36 values are converted, the ends included; nothing is filled in from 400 or
    // 700 nm.
    QVERIFY(fuzzyEqual(spectrum.m_Values, expected));
    QVERIFY(!fuzzyEqual(spectrum.m_Values, values));
}

void tst_MVCalTransformHelper::nothingToDoOrImpossible_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<int>("stated");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("result");

    QTest::newRow("already VOKZ") << paperLike() << int(MVCalSpaceVOKZ) << int(MVCalSpaceVOKZ) << 1;
    // Equal spaces succeed even for the reference, although a conversion from it to VOKZ is
    // refused in the last row.
    QTest::newRow("reference to reference") << paperLike() << int(MVCalSpaceReference) << int(MVCalSpaceReference) << 1;
    // A constant spectrum allows no prediction, so without a stated space there is no source to
    // convert from.
    QTest::newRow("artificial, unknown") << flat(0.5) << int(MVCalSpaceUnknown) << int(MVCalSpaceVOKZ) << 0;
    QTest::newRow("31 values") << paperLike().mid(2, 31) << int(MVCalSpaceZUWN) << int(MVCalSpaceVOKZ) << 0;
    // The length counts before the shortcut for equal spaces: 31 values fail even though nothing
    // would have to be converted.
    QTest::newRow("31 values, same standard") << paperLike().mid(2, 31) << int(MVCalSpaceVOKZ) << int(MVCalSpaceVOKZ) << 0;
    QTest::newRow("unknown target") << paperLike() << int(MVCalSpaceZUWN) << int(MVCalSpaceUnknown) << 0;
    QTest::newRow("reference source") << paperLike() << int(MVCalSpaceReference) << int(MVCalSpaceVOKZ) << 0;
}

void tst_MVCalTransformHelper::nothingToDoOrImpossible()
{
    QFETCH(QVector<double>, values);
    QFETCH(int, stated);
    QFETCH(int, target);
    QFETCH(int, result);

    Spectrum spectrum(values);
    spectrum.m_CalSpace = stated;
    QCOMPARE(MVCalTransformHelper::TransformTo(spectrum, MVCalSpaceType(target)), result);
    // The values must be unchanged in the successful rows as well, since those have nothing to
    // convert.
    QCOMPARE(spectrum.m_Values, values);
}

void tst_MVCalTransformHelper::failedConversionKeepsValues()
{
    // The library refuses a value that is not a number; the spectrum must not
    // take its untouched output, and the caller learns of the failure.
    for (int stated : {int(MVCalSpaceZUWN), int(MVCalSpacePEHT)}) {
        // The two spaces take different routes, one over all 36 values and one over the middle 31.
        // Index 12 is 500 nm and lies in both ranges, so the infinite value reaches the library
        // either way.
        QVector<double> values = paperLike();
        values[12] = std::numeric_limits<double>::infinity();
        Spectrum spectrum(values);
        spectrum.m_CalSpace = stated;
        QCOMPARE(MVCalTransformHelper::TransformToVOKZ(spectrum), 0);
        QCOMPARE(spectrum.m_Values, values);
    }
}

QTEST_GUILESS_MAIN(tst_MVCalTransformHelper)
#include "tst_MVCalTransformHelper.moc"
