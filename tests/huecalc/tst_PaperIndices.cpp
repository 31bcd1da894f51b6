// Paper indices and process constants of libHuecalc: blue-weighted
// brightness, the metamerism sum, ASTM E313-98 whiteness, and the placement
// and shape of the extra density responses of statuses 6 and 7 (including
// the refusal of centres whose 7 weights would leave the 31-point row).

#include "huecalc.h"
#include "LabSpectra.h"

#include <QtTest>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using Row = std::int64_t[31];

// Both parameters are references to whole arrays, so sizeof(Row) is 31 * 8 = 248 bytes; with a
// plain pointer parameter it would shrink to the size of a pointer. Integer weights allow an exact
// bytewise comparison.
bool sameRow(const Row& a, const Row& b)
{
    return std::memcmp(a, b, sizeof(Row)) == 0;
}

std::int64_t rowSum(const Row& row)
{
    std::int64_t sum = 0;
    for (std::int64_t w : row)
        sum += w;
    return sum;
}

}  // namespace

// The setters under test change process-wide state: the centres and the rows of den_weight. init()
// saves that state and cleanup() puts it back around each test function and data row, so the tests
// do not depend on their order.
class tst_PaperIndices : public QObject {
    Q_OBJECT

    // The process-wide blocks as they were before each test.
    std::int64_t m_savedWeights[2][HUECALC_NUM_RESPONSES][31];
    // Besides being restored in cleanup(), the saved centres are the expected values when a
    // refused call must leave the centres alone.
    double m_savedHiFi[3];
    double m_savedSenara[2];

private slots:
    void init()
    {
        std::memcpy(m_savedWeights[0], den_weight[6], sizeof(m_savedWeights[0]));
        std::memcpy(m_savedWeights[1], den_weight[7], sizeof(m_savedWeights[1]));
        GetHiFiConstants(m_savedHiFi, nullptr, nullptr, nullptr);
        GetSenaraConstants(m_savedSenara, nullptr, nullptr);
    }
    // Null weights make the setters move the centres and leave the rows alone. The rows are copied
    // back as raw integers, because the getters return weights relative to the largest one and so
    // lose the stored scale.
    void cleanup()
    {
        QVERIFY(SetHiFiConstants(m_savedHiFi, nullptr, nullptr, nullptr));
        QVERIFY(SetSenaraConstants(m_savedSenara, nullptr, nullptr));
        std::memcpy(den_weight[6], m_savedWeights[0], sizeof(m_savedWeights[0]));
        std::memcpy(den_weight[7], m_savedWeights[1], sizeof(m_savedWeights[1]));
    }

    void brightness()
    {
        double white[31];
        labspectra::fill(white, 100.0);
        double out = 0.0;
        QVERIFY(ReflToBrightness(white, &out));
        // A flat 100 % spectrum gives 99.999, not 100, and the tolerance of 1e-9 keeps the two
        // apart.
        QVERIFY(std::fabs(out - 99.999) < 1e-9);
        // Only 400..520 nm count.
        for (int i = 13; i < 31; ++i)
            white[i] = 3.0;
        double blueOnly = 0.0;
        // Index 13 is 530 nm, the first point past the range, so lowering it and everything above
        // must not move the result.
        QVERIFY(ReflToBrightness(white, &blueOnly));
        QCOMPARE(blueOnly, out);
        // The value -1 marks an untouched output: a call refused for a null argument must not
        // write to it.
        out = -1.0;
        QCOMPARE(ReflToBrightness(nullptr, &out), 0);
        QCOMPARE(ReflToBrightness(white, nullptr), 0);
        QCOMPARE(out, -1.0);
    }

    void metamerism()
    {
        double standard[31];
        labspectra::bandSpectrum(standard, 600, 35, 0.7);
        double out = -1.0;
        QVERIFY(Metamerism(standard, standard, ILLUM_D50_2, ILLUM_A_2, &out));
        // QCOMPARE on doubles is a relative comparison, so against 0.0 it passes only for an exact
        // zero.
        QCOMPARE(out, 0.0);

        // A metameric match under D50/2: only the difference under A remains.
        double lab[3];
        QVERIFY(ReflToCIELAB(standard, ILLUM_D50_2, lab));
        double sample[31];
        // The sample is built to have the standard's L*a*b* under D50/2, which makes the first
        // illuminant's share of the result practically zero.
        QVERIFY(labspectra::spectrumForLab(lab, ILLUM_D50_2, sample));
        double labA1[3], labA2[3], dEA = 0.0;
        ReflToCIELAB(standard, ILLUM_A_2, labA1);
        ReflToCIELAB(sample, ILLUM_A_2, labA2);
        LabToDElab(labA1, labA2, &dEA);
        // Without a clear difference under A, the comparison below would also pass for two nearly
        // equal spectra and prove little.
        QVERIFY(dEA > 1.0);
        QVERIFY(Metamerism(standard, sample, ILLUM_D50_2, ILLUM_A_2, &out));
        QVERIFY2(std::fabs(out - dEA) < 1e-3, qPrintable(QString("%1 vs %2").arg(out).arg(dEA)));

        out = -1.0;
        // HUECALC_NUM_ILLUM_OBS and -1 lie just outside the valid indices at either end, one tried
        // for each illuminant argument.
        QCOMPARE(Metamerism(standard, sample, HUECALC_NUM_ILLUM_OBS, ILLUM_A_2, &out), 0);
        QCOMPARE(Metamerism(standard, sample, ILLUM_D50_2, -1, &out), 0);
        QCOMPARE(Metamerism(nullptr, sample, ILLUM_D50_2, ILLUM_A_2, &out), 0);
        QCOMPARE(out, -1.0);
    }

    void whiteness_data()
    {
        QTest::addColumn<double>("Y");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("illumObs");
        QTest::addColumn<int>("result");
        QTest::addColumn<double>("expected");
        // The white chromaticities are single-precision values: 0.3127f and
        // 0.329f make the neutral sample's whiteness 89.999996, not 90.
        QTest::newRow("D65/2 neutral") << 90.0 << 0.3127 << 0.329 << 6 << 1 << 89.999996;
        // Here W = 92 + 800 * 0.0057 + 1700 * 0.0085 = 111.01, well inside the upper bound 5 * 92
        // - 280 = 180.
        QTest::newRow("D50/2 bluish") << 92.0 << 0.3400 << 0.3500 << 4 << 1
                                      << 92.0 + 800.0 * (double(0.3457f) - 0.34) + 1700.0 * (double(0.3585f) - 0.35);
        // This row and the next repeat the accepted neutral sample, so the illuminant alone causes
        // the refusal.
        QTest::newRow("F2/2 unsupported") << 90.0 << 0.3127 << 0.329 << 8 << 0 << -999.0;
        QTest::newRow("A/2 unsupported") << 90.0 << 0.3127 << 0.329 << 0 << 0 << -999.0;
        // Valid only for 40 < W < 5Y - 280.
        QTest::newRow("too dark") << 60.0 << 0.3127 << 0.329 << 6 << 0 << -999.0;
        // The dark sample above has W = 60 but an upper bound of 5 * 60 - 280 = 20. This one fails
        // at the lower bound: 90 - 800 * 0.0473 - 1700 * 0.041 = -17.5.
        QTest::newRow("too yellow") << 90.0 << 0.36 << 0.37 << 6 << 0 << -999.0;
        // W = 90 + 800 * 0.0627 + 1700 * 0.079 = 274.5, above the bound of 170 for Y = 90.
        QTest::newRow("too blue") << 90.0 << 0.25 << 0.25 << 6 << 0 << -999.0;
    }
    void whiteness()
    {
        QFETCH(double, Y);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, illumObs);
        QFETCH(int, result);
        QFETCH(double, expected);
        const double yxy[3] = {Y, x, y};
        double out = 0.0;
        QCOMPARE(CIEYxyToWhiteE313_98(yxy, illumObs, &out), result);
        // The tolerance is smaller than the 4e-6 between 89.999996 and 90, so white points held in
        // double precision would fail the neutral row.
        QVERIFY2(std::fabs(out - expected) < 5e-7, qPrintable(QString::number(out, 'f', 8)));
    }

    // Both bounds of the valid range 40 < W < 5Y - 280, approached from
    // either side with D65/2 samples whose y is chosen to give W.
    void whitenessBounds_data()
    {
        QTest::addColumn<double>("Y");
        QTest::addColumn<double>("W");
        QTest::addColumn<bool>("valid");
        QTest::newRow("W just above 40") << 90.0 << 40.01 << true;
        QTest::newRow("W just below 40") << 90.0 << 39.99 << false;
        QTest::newRow("W just below 5Y - 280") << 90.0 << 169.99 << true;
        QTest::newRow("W just above 5Y - 280") << 90.0 << 170.01 << false;
        // A neutral sample (W = Y) meets the upper bound at Y = 70.
        QTest::newRow("neutral Y 70.01") << 70.01 << 70.01 << true;
        // The bound is 5 * 69.99 - 280 = 69.95, just under W = 69.99; in the row above it is
        // 70.05, just over W = 70.01.
        QTest::newRow("neutral Y 69.99") << 69.99 << 69.99 << false;
    }
    void whitenessBounds()
    {
        QFETCH(double, Y);
        QFETCH(double, W);
        QFETCH(bool, valid);
        const double xn = double(0.3127f), yn = double(0.329f);
        // This solves W = Y + 800 * (xn - x) + 1700 * (yn - y) for y, with x = xn so that its term
        // vanishes. For Y = 90 and W = 40.01, y is yn + 49.99 / 1700, about 0.0294 above the white
        // point. The single-precision xn and yn must match the library's, or W misses its 1e-9
        // tolerance.
        const double yxy[3] = {Y, xn, yn - (W - Y) / 1700.0};
        double out = 0.0;
        QCOMPARE(CIEYxyToWhiteE313_98(yxy, ILLUM_D65_2, &out), valid ? 1 : 0);
        if (valid)
            QVERIFY2(std::fabs(out - W) < 1e-9, qPrintable(QString::number(out, 'f', 10)));
        else
            QCOMPARE(out, -999.0);
    }

    void whitenessOfSpectrum()
    {
        double paper[31];
        labspectra::fill(paper, 92.0);
        for (int i = 0; i < 8; ++i)
            paper[i] += 6.0 - 0.75 * i;  // a little brightener in the blue
        double yxy[3], fromYxy = 0.0, out = 0.0;
        QVERIFY(ReflToCIEYxy(paper, ILLUM_D65_10, yxy));
        QVERIFY(CIEYxyToWhiteE313_98(yxy, ILLUM_D65_10, &fromYxy));
        QVERIFY(ReflToWhiteE313_98(paper, ILLUM_D65_10, &out));
        // The direct call must agree with the two-step path through Yxy.
        QCOMPARE(out, fromYxy);

        // Two kinds of failure differ in what they write: a bad index or null input leaves the
        // output alone, while an illuminant without a whiteness formula, such as F2/2 below, sets
        // it to -999.
        out = 1.0;
        QCOMPARE(ReflToWhiteE313_98(paper, HUECALC_NUM_ILLUM_OBS, &out), 0);
        QCOMPARE(ReflToWhiteE313_98(nullptr, ILLUM_D65_10, &out), 0);
        QCOMPARE(CIEYxyToWhiteE313_98(nullptr, ILLUM_D65_10, &out), 0);
        QCOMPARE(out, 1.0);
        QCOMPARE(ReflToWhiteE313_98(paper, ILLUM_F2_2, &out), 0);
        QCOMPARE(out, -999.0);
    }

    void hiFiWeights()
    {
        const double centres[3] = {500.0, 630.0, 620.0};
        const double w[7] = {1, 2, 3, 4, 3, 2, 1};
        Row before5, before6;
        std::memcpy(before5, den_weight[6][5], sizeof(Row));
        std::memcpy(before6, den_weight[6][6], sizeof(Row));
        QVERIFY(SetHiFiConstants(centres, w, nullptr, nullptr));

        // The weights sum to 16 and are scaled to 100000, so 1 becomes 6250 and 4 becomes 25000.
        // The centre 500 nm is index 10, which puts the seven weights at indices 7 to 13.
        const Row expected = {0, 0, 0, 0, 0, 0, 0, 6250, 12500, 18750, 25000, 18750, 12500, 6250, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0,    0,     0,     0,     0,     0,     0,    0};
        QVERIFY(sameRow(den_weight[6][4], expected));
        QVERIFY(sameRow(den_weight[6][5], before5));
        QVERIFY(sameRow(den_weight[6][6], before6));

        double gotCentres[3], relative[7];
        QVERIFY(GetHiFiConstants(gotCentres, relative, nullptr, nullptr));
        QCOMPARE(gotCentres[0], 500.0);
        QCOMPARE(gotCentres[1], 630.0);
        QCOMPARE(gotCentres[2], 620.0);
        // The getter divides by the largest weight: 6250 / 25000 = 0.25.
        const double expectedRelative[7] = {0.25, 0.5, 0.75, 1.0, 0.75, 0.5, 0.25};
        for (int k = 0; k < 7; ++k)
            QCOMPARE(relative[k], expectedRelative[k]);

        // Densities read the new band: 50 % everywhere but 10 % at 500 nm
        // gives (50 * 75000 + 10 * 25000) / 1e7 = 0.4.
        double refl[31];
        labspectra::fill(refl, 50.0);
        refl[10] = 10.0;
        double d = 0.0;
        QVERIFY(ReflToDensity(refl, nullptr, 6, 4, &d));
        QVERIFY(std::fabs(d + std::log10(0.4)) < 1e-12);
    }

    // After such a call a centre and its row need not belong together. cleanup() relies on this
    // behaviour to restore the centres.
    void centresMoveWithoutWeights()
    {
        // The centres change even when no weights are given; the rows stay.
        Row before;
        std::memcpy(before, den_weight[6][4], sizeof(Row));
        const double centres[3] = {540.0, 600.0, 450.0};
        QVERIFY(SetHiFiConstants(centres, nullptr, nullptr, nullptr));
        double got[3];
        QVERIFY(GetHiFiConstants(got, nullptr, nullptr, nullptr));
        QCOMPARE(got[0], 540.0);
        QCOMPARE(got[1], 600.0);
        QCOMPARE(got[2], 450.0);
        QVERIFY(sameRow(den_weight[6][4], before));
    }

    void senaraDefaults()
    {
        double centres[2], w7[7], w8[7];
        QVERIFY(GetSenaraConstants(centres, w7, w8));
        QCOMPARE(centres[0], 440.0);
        QCOMPARE(centres[1], 630.0);
        const double expected[7] = {0.0898, 0.5, 0.8001, 1.0, 0.8001, 0.5, 0.1};
        // Both responses share one shape, slightly uneven at its ends (0.0898 and 0.1). The
        // tolerance is half a unit of the fourth decimal, to which the expected values are given.
        for (int k = 0; k < 7; ++k) {
            QVERIFY2(std::fabs(w7[k] - expected[k]) < 5e-5, qPrintable(QString::number(w7[k])));
            QVERIFY2(std::fabs(w8[k] - expected[k]) < 5e-5, qPrintable(QString::number(w8[k])));
        }
        // Each output is optional.
        QVERIFY(GetSenaraConstants(nullptr, nullptr, nullptr));
        QVERIFY(GetHiFiConstants(nullptr, nullptr, nullptr, nullptr));
    }

    void senaraWeights()
    {
        // Equal weights: 100000/7 rounds to 14286 seven times, 2 too many,
        // taken off the centre so that the row sums to 100000.
        const double centres[2] = {430.0, 670.0};
        const double flat[7] = {1, 1, 1, 1, 1, 1, 1};
        // These add up to 0, so they cannot be scaled to 100000; the call still succeeds.
        const double zeroSum[7] = {1, -1, 2, 0, -2, 1, -1};
        // The centres are indices 3 and 27, so their weights fill 0 to 6 and 24 to 30 and just
        // touch both ends of the row.
        QVERIFY(SetSenaraConstants(centres, flat, zeroSum));
        const Row& row7 = den_weight[7][7];
        for (int i = 0; i < 7; ++i)
            QCOMPARE(row7[i], i == 3 ? std::int64_t(14284) : std::int64_t(14286));
        QCOMPARE(rowSum(row7), std::int64_t(100000));
        // Weights that sum to 0 leave the response all zero.
        const Row zero = {};
        QVERIFY(sameRow(den_weight[7][8], zero));
    }

    // A centre whose 7 weights would leave the 400..700 nm row is refused:
    // nothing changes, neither the centres nor any weight.
    void centresOutsideTheRowAreRefused_data()
    {
        // The weights reach 30 nm to each side: 425 - 30 = 395 falls below 400, and 670.5 + 30 =
        // 700.5 above 700.
        QTest::addColumn<double>("centre");
        QTest::newRow("425 nm") << 425.0;
        QTest::newRow("420 nm") << 420.0;
        QTest::newRow("400 nm") << 400.0;
        QTest::newRow("395 nm") << 395.0;
        QTest::newRow("680 nm") << 680.0;
        QTest::newRow("670.5 nm") << 670.5;
        // Converting a double this large to an int is undefined in C++, so the range has to be
        // checked before an index is computed.
        QTest::newRow("1e9 nm") << 1e9;
        QTest::newRow("-1e9 nm") << -1e9;
        // Every ordered comparison with NaN is false, so a check that merely looks for values too
        // low or too high would let it through.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }
    void centresOutsideTheRowAreRefused()
    {
        QFETCH(double, centre);
        std::int64_t before[HUECALC_NUM_STATUSES][HUECALC_NUM_RESPONSES][31];
        std::memcpy(before, den_weight, sizeof(before));
        const double w[7] = {1, 2, 3, 4, 3, 2, 1};

        // The bad centre stands between two good ones, so all three must be checked before the
        // first row is written.
        const double hiFi[3] = {530.0, centre, 620.0};
        QCOMPARE(SetHiFiConstants(hiFi, w, w, w), 0);
        const double senara[2] = {centre, 630.0};
        QCOMPARE(SetSenaraConstants(senara, w, w), 0);

        QVERIFY(std::memcmp(before, den_weight, sizeof(before)) == 0);
        double hiFiCentres[3], senaraCentres[2];
        GetHiFiConstants(hiFiCentres, nullptr, nullptr, nullptr);
        GetSenaraConstants(senaraCentres, nullptr, nullptr);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(hiFiCentres[k], m_savedHiFi[k]);
        for (int k = 0; k < 2; ++k)
            QCOMPARE(senaraCentres[k], m_savedSenara[k]);
    }

    void unusableWeightsAreRefused()
    {
        std::int64_t before[HUECALC_NUM_RESPONSES][31];
        std::memcpy(before, den_weight[6], sizeof(before));
        const double centres[3] = {500.0, 630.0, 620.0};
        const double good[7] = {1, 2, 3, 4, 3, 2, 1};
        const double withNaN[7] = {1, 2, 3, std::numeric_limits<double>::quiet_NaN(), 3, 2, 1};
        // The sum is 1, not 0, so the first weight would scale to 1e305, while a 64-bit integer
        // ends near 9.2e18.
        const double cancelling[7] = {1e300, -1e300, 0, 1, 0, 0, 0};  // scaled beyond any integer
        // The first row's weights are good, yet they must not be stored when a later row is
        // refused.
        QCOMPARE(SetHiFiConstants(centres, good, withNaN, nullptr), 0);
        QCOMPARE(SetHiFiConstants(centres, good, nullptr, cancelling), 0);
        QVERIFY(std::memcmp(before, den_weight[6], sizeof(before)) == 0);
        // Weights without centres are refused as well.
        QCOMPARE(SetHiFiConstants(nullptr, good, nullptr, nullptr), 0);
        QVERIFY(std::memcmp(before, den_weight[6], sizeof(before)) == 0);
    }
};

// No application object is created, so the tests cannot use an event loop. The moc include below
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(tst_PaperIndices)
#include "tst_PaperIndices.moc"
