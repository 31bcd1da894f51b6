// Ink combination and reflectance estimation of libHuecalc: the Saunderson
// correction, tints in the linear and the visual model, film thickness,
// overprints, estimates of up to three inks in spectra and in L*a*b*, the
// display colour of a tint, and the a*/b* error weights.

#include "huecalc.h"
#include "LabSpectra.h"

#include <QtTest>

#include <climits>
#include <cmath>
#include <cstring>

using labspectra::bandSpectrum;
using labspectra::fill;

namespace {

bool near(const double* a, const double* b, int n, double tolerance)
{
    for (int i = 0; i < n; ++i) {
        if (!(std::fabs(a[i] - b[i]) <= tolerance))
            return false;
    }
    return true;
}

// A cyan-like ink, darker than the paper at every wavelength.
void cyanInk(double ink[31])
{
    bandSpectrum(ink, 620, 60, 0.9, 80.0);
}

void paperWhite(double paper[31])
{
    fill(paper, 90.0);
    for (int i = 0; i < 5; ++i)
        paper[i] = 86.0 + i;
}

}  // namespace

class tst_InkEstimation : public QObject {
    Q_OBJECT

private slots:
    void saundersonRoundTrip_data()
    {
        QTest::addColumn<double>("R");
        QTest::addColumn<double>("k1");
        QTest::addColumn<double>("k2");
        QTest::newRow("film model, white") << 100.0 << 0.0 << 0.6;
        QTest::newRow("film model, dark") << 2.5 << 0.0 << 0.6;
        QTest::newRow("surface reflection") << 40.0 << 0.04 << 0.6;
        QTest::newRow("tiny") << 0.001 << 0.0 << 0.4;
        QTest::newRow("fluorescent") << 112.0 << 0.0 << 0.6;
    }
    void saundersonRoundTrip()
    {
        QFETCH(double, R);
        QFETCH(double, k1);
        QFETCH(double, k2);
        const double corrected = Saunderson(R, k1, k2);
        QVERIFY(corrected >= 0.0001);
        QVERIFY2(std::fabs(UnSaunderson(corrected, k1, k2) - R) < 1e-10 * std::fmax(1.0, R),
                 qPrintable(QString::number(UnSaunderson(corrected, k1, k2), 'g', 17)));
    }

    void saundersonValues()
    {
        QCOMPARE(Saunderson(100.0, 0.0, 0.6), 100.0);
        // r = 0.5: 100 * 0.5 / (1 - 0.6 + 0.3).
        QVERIFY(std::fabs(Saunderson(50.0, 0.0, 0.6) - 100.0 * 0.5 / 0.7) < 1e-12);
        // Below 0.0001 % the inversion leaves the value as it is.
        QCOMPARE(UnSaunderson(0.00005, 0.0, 0.6), 0.00005);
    }

    void tintEndpoints()
    {
        double ink[31], paper[31], out[31];
        cyanInk(ink);
        paperWhite(paper);
        // Linear model: exact.
        QVERIFY(EstimateReflsForTintColor(ink, 0, paper, out));
        QVERIFY(near(out, paper, 31, 0.0));
        QVERIFY(EstimateReflsForTintColor(ink, 100, paper, out));
        QVERIFY(near(out, ink, 31, 0.0));
        QVERIFY(EstimateReflsForTintColor(ink, 25, paper, out));
        QCOMPARE(out[10], ink[10] + (paper[10] - ink[10]) * 0.75);
        // Visual model: up to the Saunderson round trip.
        QVERIFY(EstimateReflsForTintColorForBestVisualColor(ink, 0, paper, out));
        QVERIFY(near(out, paper, 31, 1e-9));
        QVERIFY(EstimateReflsForTintColorForBestVisualColor(ink, 100, paper, out));
        QVERIFY(near(out, ink, 31, 1e-9));
        // In between it lies between ink and paper.
        QVERIFY(EstimateReflsForTintColorForBestVisualColor(ink, 50, paper, out));
        for (int i = 0; i < 31; ++i)
            QVERIFY(out[i] <= paper[i] + 1e-9 && out[i] >= ink[i] - 1e-9);
    }

    // A tint percentage outside 0..100 is refused by both models, before any
    // arithmetic (100 - INT_MIN would overflow); nothing is written.
    void tintPercentRange_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("INT_MIN") << INT_MIN << false;
        QTest::newRow("INT_MIN + 1") << INT_MIN + 1 << false;
        QTest::newRow("-1") << -1 << false;
        QTest::newRow("0") << 0 << true;
        QTest::newRow("100") << 100 << true;
        QTest::newRow("101") << 101 << false;
        QTest::newRow("INT_MAX") << INT_MAX << false;
    }
    void tintPercentRange()
    {
        QFETCH(int, percent);
        QFETCH(bool, accepted);
        double ink[31], paper[31], out[31];
        cyanInk(ink);
        paperWhite(paper);
        fill(out, -1.0);
        QCOMPARE(EstimateReflsForTintColor(ink, percent, paper, out), accepted ? 1 : 0);
        QCOMPARE(out[0] >= 0.0, accepted);
        fill(out, -1.0);
        QCOMPARE(EstimateReflsForTintColorForBestVisualColor(ink, percent, paper, out), accepted ? 1 : 0);
        QCOMPARE(out[0] >= 0.0, accepted);
    }

    void thickness()
    {
        double ink[31], paper[31], out[31];
        fill(ink, 95.0);
        fill(paper, 90.0);
        ink[20] = 20.0;
        ink[0] = 0.00005;  // below 0.0001: passed through
        // Full film: the ink where it is darker than the paper, the paper where
        // it is lighter (the density added is never negative).
        QVERIFY(EstimateReflsForThickness(ink, 1.0, paper, out));
        QVERIFY(std::fabs(out[20] - 20.0) < 1e-9);
        QVERIFY(std::fabs(out[10] - 90.0) < 1e-9);
        QCOMPARE(out[0], 0.00005);
        // A double film is darker than the single one, no film is the paper.
        QVERIFY(EstimateReflsForThickness(ink, 2.0, paper, out));
        QVERIFY(out[20] < 20.0 && out[20] > 0.0);
        QVERIFY(EstimateReflsForThickness(ink, 0.0, paper, out));
        QVERIFY(std::fabs(out[20] - 90.0) < 1e-9);
        QCOMPARE(EstimateReflsForThickness(ink, 1.0, nullptr, out), 0);
    }

    void combineTwoInks()
    {
        double ink[31], white[31], out[31];
        cyanInk(ink);
        fill(white, 100.0);
        QVERIFY(CombineInkColors(ink, white, out));
        QVERIFY(near(out, ink, 31, 1e-9));

        // The weaker ink never above density 0.6: the darker of the two.
        double light1[31], light2[31];
        bandSpectrum(light1, 450, 30, 0.7);
        bandSpectrum(light2, 650, 30, 0.7);
        QVERIFY(CombineInkColors(light1, light2, out));
        for (int i = 0; i < 31; ++i)
            QVERIFY(std::fabs(out[i] - std::fmin(light1[i], light2[i])) < 1e-9);

        // Densities 1 and 2 everywhere: the weaker adds 0.5 * 1 / 1.
        double ten[31], one[31];
        fill(ten, 10.0);
        fill(one, 1.0);
        QVERIFY(CombineInkColors(ten, one, out));
        QVERIFY(std::fabs(out[15] - 100.0 / std::pow(10.0, 2.5)) < 1e-12);

        // A reflectance of 0 stays black.
        double black[31];
        fill(black, 0.0);
        QVERIFY(CombineInkColors(black, ink, out));
        QVERIFY(out[3] < 1e-300);
    }

    // The weaker ink adds to the overprint only where its density exceeds 0.6:
    // just below, the stronger ink alone; just above, its share 0.5 / M of it.
    void overprintThreshold_data()
    {
        QTest::addColumn<double>("weakDensity");
        QTest::addColumn<bool>("adds");
        QTest::newRow("0.3") << 0.3 << false;
        QTest::newRow("0.599") << 0.599 << false;
        QTest::newRow("0.601") << 0.601 << true;
        QTest::newRow("1.2") << 1.2 << true;
    }
    void overprintThreshold()
    {
        QFETCH(double, weakDensity);
        QFETCH(bool, adds);
        // The weak ink has its density at 550 nm only; the strong one has
        // density 1.5 everywhere.
        double strong[31], weak[31], out[31];
        fill(strong, 100.0 / std::pow(10.0, 1.5));
        fill(weak, 100.0);
        weak[15] = 100.0 / std::pow(10.0, weakDensity);
        QVERIFY(CombineInkColors(strong, weak, out));
        const double weakD = std::log10(100.0 / weak[15]);
        // The largest weaker density is the weak ink's own: the share 0.5 / M
        // of it is 0.5.
        const double expected = 1.5 + (adds ? 0.5 / weakD * weakD : 0.0);
        QVERIFY2(std::fabs(-std::log10(out[15] / 100.0) - expected) < 1e-9,
                 qPrintable(QString::number(-std::log10(out[15] / 100.0), 'g', 17)));
        QVERIFY(std::fabs(out[10] - strong[10]) < 1e-9);
    }

    void combineThreeInks()
    {
        double c[31], m[31], y[31], two[31], expected[31], out[31];
        bandSpectrum(c, 620, 40, 0.9);
        bandSpectrum(m, 540, 40, 0.9);
        bandSpectrum(y, 450, 40, 0.9);
        QVERIFY(CombineInkColors(c, m, two));
        QVERIFY(CombineInkColors(two, y, expected));
        QVERIFY(Combine3InkColors(c, m, y, out));
        QVERIFY(near(out, expected, 31, 0.0));
        QCOMPARE(Combine3InkColors(c, m, nullptr, out), 0);
    }

    void labCombinations()
    {
        const double l1[3] = {50.0, 60.0, -10.0};
        const double l2[3] = {80.0, -10.0, 90.0};
        const double l3[3] = {55.0, -40.0, -50.0};
        double out[3];
        QVERIFY(CombineInkColorsEx(l1, l2, out));
        QCOMPARE(out[0], 65.0);
        QCOMPARE(out[1], 25.0);
        QCOMPARE(out[2], 40.0);
        QVERIFY(Combine3InkColorsEx(l1, l2, l3, out));
        QCOMPARE(out[0], 0.3333333 * 185.0);
        QCOMPARE(out[1], 0.3333333 * 10.0);
        QCOMPARE(out[2], 0.3333333 * 30.0);
    }

    void tintInLab()
    {
        const double ink[3] = {50.0, 60.0, -10.0};
        const double paper[3] = {95.0, 0.0, 2.0};
        double out[3];
        QVERIFY(EstimateTintColor(ink, 0, paper, out));
        QVERIFY(near(out, paper, 3, 0.0));
        QVERIFY(EstimateTintColor(ink, 100, paper, out));
        QVERIFY(near(out, ink, 3, 0.0));
        QVERIFY(EstimateTintColor(ink, 40, paper, out));
        QVERIFY(std::fabs(out[0] - 77.0) < 1e-12 && std::fabs(out[1] - 24.0) < 1e-12);
        out[0] = -1.0;
        QCOMPARE(EstimateTintColor(ink, 101, paper, out), 0);
        QCOMPARE(EstimateTintColor(ink, -1, paper, out), 0);
        QCOMPARE(out[0], -1.0);
    }

    void estimateColor()
    {
        const double inks[3][3] = {{55.0, -37.0, -50.0}, {48.0, 74.0, -3.0}, {89.0, -5.0, 93.0}};
        const double paper[3] = {95.0, 0.5, -2.0};
        double out[3];
        // Three tints over each other make a neutral.
        const int tints[3] = {50, 50, 50};
        QVERIFY(EstimateColor(3, inks, tints, paper, out));
        QCOMPARE(out[1], 0.0);
        QCOMPARE(out[2], 0.0);
        QVERIFY(std::fabs(out[0] - 0.3333333 * (0.5 * (55 + 48 + 89) + 1.5 * 95.0)) < 1e-9);
        // With one solid among them the hue stays.
        const int oneSolid[3] = {50, 100, 50};
        QVERIFY(EstimateColor(3, inks, oneSolid, paper, out));
        QVERIFY(out[1] != 0.0);
        // Two tints: the mean of the tints.
        QVERIFY(EstimateColor(2, inks, tints, paper, out));
        QVERIFY(std::fabs(out[1] - (0.5 * (-37.0 + 74.0) / 2 + 0.5 * 0.5)) < 1e-12);
        QVERIFY(std::fabs(out[2] - (0.5 * (-50.0 - 3.0) / 2 + 0.5 * -2.0)) < 1e-12);
        // One solid ink: itself.
        const int solid[1] = {100};
        QVERIFY(EstimateColor(1, inks, solid, paper, out));
        QVERIFY(near(out, inks[0], 3, 0.0));
    }

    void estimateArgumentChecks_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("p1");
        QTest::addColumn<int>("p2");
        QTest::addColumn<int>("p3");
        QTest::newRow("no ink") << 0 << 50 << 50 << 50;
        QTest::newRow("four inks") << 4 << 50 << 50 << 50;
        QTest::newRow("percent above 100") << 2 << 50 << 101 << 50;
        QTest::newRow("negative percent") << 3 << 50 << 50 << -1;
    }
    void estimateArgumentChecks()
    {
        QFETCH(int, count);
        QFETCH(int, p1);
        QFETCH(int, p2);
        QFETCH(int, p3);
        double inks[4][31];
        for (auto& ink : inks)
            cyanInk(ink);
        double paper[31];
        paperWhite(paper);
        const int percents[4] = {p1, p2, p3, 50};
        double out[31];
        fill(out, -1.0);
        QCOMPARE(EstimateRefls(count, inks, percents, paper, out), 0);
        QCOMPARE(EstimateReflsForBestVisualColor(count, inks, percents, paper, out), 0);
        QCOMPARE(EstimateReflsEx(count, inks[0], inks[1], inks[2], percents, paper, out), 0);
        QCOMPARE(EstimateReflsExForBestVisualColor(count, inks[0], inks[1], inks[2], percents, paper, out), 0);
        const double labs[4][3] = {};
        QCOMPARE(EstimateColor(count, labs, percents, paper, out), 0);
        QCOMPARE(out[0], -1.0);
    }

    void estimateSpectra()
    {
        double inks[3][31], paper[31], out[31], expected[31], tint[31];
        bandSpectrum(inks[0], 620, 40, 0.9);
        bandSpectrum(inks[1], 540, 40, 0.9);
        bandSpectrum(inks[2], 450, 40, 0.9);
        paperWhite(paper);

        // One ink: its tint, or itself at 100 %.
        const int half[3] = {50, 50, 50};
        QVERIFY(EstimateRefls(1, inks, half, paper, out));
        EstimateReflsForTintColor(inks[0], 50, paper, expected);
        QVERIFY(near(out, expected, 31, 0.0));
        QVERIFY(EstimateReflsForBestVisualColor(1, inks, half, paper, out));
        EstimateReflsForTintColorForBestVisualColor(inks[0], 50, paper, expected);
        QVERIFY(near(out, expected, 31, 0.0));
        const int full[3] = {100, 100, 100};
        QVERIFY(EstimateRefls(1, inks, full, paper, out));
        QVERIFY(near(out, inks[0], 31, 0.0));

        // Two inks: a tint printed with a solid.
        const int mixed[3] = {30, 100, 100};
        QVERIFY(EstimateRefls(2, inks, mixed, paper, out));
        EstimateReflsForTintColor(inks[0], 30, paper, tint);
        CombineInkColors(tint, inks[1], expected);
        QVERIFY(near(out, expected, 31, 0.0));

        // The pointer forms give the same as the array forms.
        double viaPointers[31];
        QVERIFY(EstimateRefls(3, inks, half, paper, out));
        QVERIFY(EstimateReflsEx(3, inks[0], inks[1], inks[2], half, paper, viaPointers));
        QVERIFY(near(out, viaPointers, 31, 0.0));
        QVERIFY(EstimateReflsForBestVisualColor(3, inks, half, paper, out));
        QVERIFY(EstimateReflsExForBestVisualColor(3, inks[0], inks[1], inks[2], half, paper, viaPointers));
        QVERIFY(near(out, viaPointers, 31, 0.0));
        // A missing ink is an all-zero spectrum; a missing first ink fails.
        QVERIFY(EstimateReflsEx(2, inks[0], nullptr, nullptr, full, paper, out));
        QVERIFY(out[10] < 1e-300);
        QCOMPARE(EstimateReflsEx(1, nullptr, inks[1], nullptr, full, paper, out), 0);
    }

    void tintDisplayColour()
    {
        double ink[31], paper[31];
        cyanInk(ink);
        paperWhite(paper);
        unsigned int solid = 0, half = 0, direct = 0;
        QVERIFY(CalculateTintColor(ink, paper, 100, ILLUM_D50_2, &solid));
        QVERIFY(CalculateTintColor(ink, paper, 50, ILLUM_D50_2, &half));
        QVERIFY(ReflToRGB(ink, ILLUM_D50_2, &direct));
        // The solid is the ink's own display colour (up to one level for the
        // L*a*b* round trip).
        for (int shift = 0; shift < 24; shift += 8)
            QVERIFY(std::abs(int((solid >> shift) & 0xFF) - int((direct >> shift) & 0xFF)) <= 1);
        // The 50 % tint keeps the ink's a*, b* at a higher L*: every channel
        // is at least as light.
        for (int shift = 0; shift < 24; shift += 8)
            QVERIFY(((half >> shift) & 0xFF) >= ((solid >> shift) & 0xFF));
        QVERIFY(half != solid);
        unsigned int untouched = 7;
        QCOMPARE(CalculateTintColor(ink, paper, 50, HUECALC_NUM_ILLUM_OBS, &untouched), 0);
        QCOMPARE(CalculateTintColor(ink, nullptr, 50, ILLUM_D50_2, &untouched), 0);
        QCOMPARE(untouched, 7u);
    }

    void abErrorWeights()
    {
        double reference[31], sample[31], a[31], b[31];
        bandSpectrum(reference, 550, 50, 0.5);
        std::memcpy(sample, reference, sizeof(sample));
        sample[20] += 5.0;  // 600 nm only
        QVERIFY(ReflToABErrorWeights(reference, sample, ILLUM_D50_2, a, b));
        for (int i = 0; i < 31; ++i) {
            QCOMPARE(std::fabs(a[i]), i == 20 ? 100.0 : 0.0);
            QCOMPARE(std::fabs(b[i]), i == 20 ? 100.0 : 0.0);
        }
        QVERIFY(a[20] > 0.0);  // more red

        // A redder and a bluer part: weights scaled to the largest magnitude,
        // through the signed cube root.
        sample[20] = reference[20];
        sample[4] += 2.0;
        sample[22] -= 2.0;
        QVERIFY(ReflToABErrorWeights(reference, sample, ILLUM_D50_2, nullptr, b));
        double largest = 0.0;
        for (double w : b)
            largest = std::fmax(largest, std::fabs(w));
        QCOMPARE(largest, 100.0);
        QVERIFY(b[4] < 0.0);  // more blue at 440 nm

        // Identical spectra: no wavelength drives a difference.
        QVERIFY(ReflToABErrorWeights(reference, reference, ILLUM_D50_2, a, b));
        for (int i = 0; i < 31; ++i) {
            QCOMPARE(a[i], 0.0);
            QCOMPARE(b[i], 0.0);
        }

        QCOMPARE(ReflToABErrorWeights(reference, sample, ILLUM_D50_2, nullptr, nullptr), 0);
        QCOMPARE(ReflToABErrorWeights(reference, sample, HUECALC_NUM_ILLUM_OBS, a, b), 0);
        QCOMPARE(ReflToABErrorWeights(nullptr, sample, ILLUM_D50_2, a, b), 0);
    }
};

QTEST_APPLESS_MAIN(tst_InkEstimation)
#include "tst_InkEstimation.moc"
