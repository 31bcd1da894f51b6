// Densitometry by status and response: white and black, the status-4
// wavelength mapping, paper-relative densities, the corrected densities of
// statuses 8 and 9 with their fade-out, the dominant response, normalised
// weights, and densities against an independent weighting of the published
// response rows.

#include "DensitySpectra.h"
#include "huecalc.h"

#include <QtTest>

#include <climits>
#include <cmath>
#include <vector>

using namespace densityspectra;

// Runs the density functions of the library over synthetic spectra and compares the results with
// values worked out here from separately typed weights and correction formulas. Thin wrappers turn
// a refused call into a sentinel, so a failure shows up as a wrong number in the comparison that
// follows. Data slots fill a table of rows, and the test slot of the same name fetches one row at
// a time. The tests share no mutable state and may run in any order. Spectra travel through those
// tables as variants, which is why the type is registered as a metatype before the test class uses
// it.
Q_DECLARE_METATYPE(densityspectra::Spectrum)

namespace {

// Published response rows, typed here independently of the library's table.
const double kVisual[31] = {1,    2,    8,    27,   62,   118,  212,  366,  627,  1053, 1814, 3102, 4752, 6307, 7586, 8554,
                            9203, 9436, 9201, 8532, 7539, 6350, 5080, 3721, 2571, 1649, 983,  541,  295,  149,  158};
// The row dips to -96 at 570 nm (index 17) and still sums to 100000. The negative weight belongs
// to the response: clipping it at zero would make white read slightly above 100 %.
const double kBroadRed[31] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, -96, 613, 10708, 29979, 27166, 17561,
                              8276, 3346, 1578, 525, 167, 93, 49, 33};
const double kBroadGreen[31] = {0,     0,    0,    0,    0,   0,   0, 8, 151, 943, 5226, 12116, 17037, 18826, 16962, 12986,
                                8450, 4564, 1953, 594, 154, 27, 2, 2, 0,   0,   0,    0,     0,     0,     0};
const double kBroadBlue[31] = {3155, 5865, 11259, 15604, 18654, 17295, 14262, 8912, 3619, 1174, 191, 8, 1, 2, 0, 0,
                               0,    0,    0,     0,     0,     0,     0,     0,    0,    0,    0,   0, 0, 0, 0};
// The seven weights sit on consecutive 10 nm elements around a centre. They sum to 99730 instead
// of 100000, so even a perfect white reads -log10(0.9973), about 0.0012.
const double kSevenPoint[7] = {2362, 13158, 21053, 26314, 21053, 13158, 2632};

// Reflectances are percentages and a row sums to about 100000, so white gives 100 * 100000 = 1e7
// and the factor 1e-7 brings it to 1. The floor of 1e-5 caps the density at 5 and keeps the
// logarithm finite for black.
double independentDensity(const Spectrum& s, const double w[31])
{
    double sum = 0.0;
    for (int i = 0; i < 31; ++i)
        sum += s[i] * w[i];
    return -std::log10(std::max(sum * 1e-7, 1e-5));
}

// Reads elements centre - 3 to centre + 3, so the centre must lie in 3..27. There is no floor as
// in independentDensity: a sample that is black over the whole window would give infinity, so this
// suits only samples with some reflectance there.
double sevenPointDensity(const Spectrum& s, int centre)
{
    double sum = 0.0;
    for (int k = 0; k < 7; ++k)
        sum += s[centre - 3 + k] * kSevenPoint[k];
    return -std::log10(sum * 1e-7);
}

// The status says how the last argument is read: a response number for most statuses, a wavelength
// in nm for status 4. A refused call comes back as the sentinel, so comparisons against real
// densities fail without a separate check of the return value.
double density(const Spectrum& s, const double* paper, int status, int response)
{
    double d = kSentinel;
    if (!ReflToDensity(s.data(), paper, status, response, &d))
        return kSentinel;
    return d;
}

DENSITYSTRUCT densities(const Spectrum& s, const double* paper, int status)
{
    // Every place starts as the sentinel, so a place the library leaves unwritten cannot pass for
    // a density of 0.
    DENSITYSTRUCT d;
    for (double& v : d.density)
        v = kSentinel;
    if (!ReflToDensities(s.data(), paper, status, &d))
        d.density[0] = kSentinel;
    return d;
}

// Serves the loops over all nine places of a DENSITYSTRUCT. The status must be 0..9, since it
// indexes the table unchecked, and the response is expected to be 0..8.
bool statusHasResponse(int status, int response)
{
    if (status == 4 || status == 5)
        return true;
    if (status == 8 || status == 9)
        return response <= 3;
    // The first entry of a row is the number of responses that follow, so status 7 holds six: 0 to
    // 3, then 7 and 8. Rows 4 and 5 are empty and rows 8 and 9 are zero-filled, because the early
    // returns above answer for them.
    static const int table[10][10] = {{4, 0, 1, 2, 3}, {4, 0, 1, 2, 3}, {4, 0, 1, 2, 3}, {4, 0, 1, 2, 3}, {0}, {0},
                                      {7, 0, 1, 2, 3, 4, 5, 6},       {6, 0, 1, 2, 3, 7, 8}};
    for (int k = 1; k <= table[status][0]; ++k) {
        if (table[status][k] == response)
            return true;
    }
    return false;
}

// Corrected densities D0..D3 of statuses 8 and 9 from the three weighted
// reflectances R1, R2, R3 (fractions), written out from the correction table.
void corrected(int status, double R1, double R2, double R3, double d[4])
{
    // This is 10^-0.1, the reflectance of density 0.1. At or above it no correction applies.
    const double T = 0.794328234;
    const double third = 0.33333333;
    double k1, k2, k3;
    if (status == 8) {
        // The float constants are widened to double on purpose of arithmetic only: each keeps its
        // single-precision rounding, so replacing one by the plain double literal changes the
        // factor slightly.
        k1 = double(0.8368225f) + 0.1 * std::pow(R1 / R2, third) + double(0.06171608f) * std::pow(R2 / R1, third);
        k2 = double(0.97772217f) + double(0.05f) * R3 / (R1 + R2) + double(0.001581192f) * (R1 / R2);
        k3 = double(0.9998779f) + double(0.000102996f) * (R2 / R3);
    } else {
        k1 = double(0.9293f) - 0.003 * (R1 / R2) + double(0.01002f) * (R2 / R1);
        k2 = double(0.952f) - double(0.0006f) * (R1 / R2);
        k3 = double(0.8988f) + double(0.05f) * R2 / (R1 + R3) + double(0.02164f) * (R2 / R3);
    }
    // Picks the darkest band, which alone decides how far all three factors fade. When the three
    // are equal both strict tests fail and R3 is taken, which is the same value.
    const double rMin = (R2 > R1 && R3 > R1) ? R1 : (R1 > R2 && R3 > R2) ? R2 : R3;
    if (rMin < T) {
        // The base simplifies to rMin / T, so t runs from 0 at black to 1 at the threshold, and
        // each factor becomes k + (1 - k) * t. For a flat 70 % sample in status 9, k1 starts at
        // 0.9293 - 0.003 + 0.01002 = 0.93632, t is about 0.364, and k1 ends near 0.9595.
        const double t = std::pow(1.0 - (T - rMin) / T, 8);
        k1 = k1 - k1 * t + t;
        k2 = k2 - k2 * t + t;
        k3 = k3 - k3 * t + t;
    } else {
        k1 = k2 = k3 = 1.0;
    }
    // The visual density is a blend of the green and red bands with shares that add up to 1.
    // Status 8 blends the uncorrected reflectances, while status 9 applies the faded factors
    // first, so this line must come after the fade-out.
    d[0] = status == 8 ? -std::log10(0.75 * R2 + 0.25 * R1) : -std::log10(0.763 * k2 * R2 + 0.237 * k1 * R1);
    d[1] = -std::log10(k1 * R1);
    d[2] = -std::log10(k2 * R2);
    d[3] = -std::log10(k3 * R3);
}

// Corrected densities of a sample whose three weighted reflectances equal r.
void flatCorrected(int status, double r, double d[4])
{
    corrected(status, r, r, r, d);
}

// The status-1 hue error of a sample.
double hueError(const Spectrum& s)
{
    // A failed call gives NaN. Every ordered comparison with NaN is false, so the QVERIFY checks
    // built on this value fail instead of passing by accident.
    double grayness = 0.0, error = 0.0;
    if (ReflToHueGray(s.data(), nullptr, 1, &grayness, &error) != 1)
        return std::nan("");
    return error;
}

// A sample of the family `make(t)` whose status-1 hue error is `target`
// (within 1e-6), found by bisection over t in 0..1; the hue error must rise
// with t.
template <typename Family>
Spectrum withHueError(Family make, double target)
{
    // The wanted t must lie between lo and hi from the start, and nothing here checks that; the
    // caller verifies the hue errors at t = 0 and t = 1 first. Without such a bracket the search
    // would quietly settle on one end.
    double lo = 0.0, hi = 1.0;
    // Eighty halvings of an interval of length 1 exceed the 53 significant bits of a double, so
    // the search ends at the resolution of t itself. The conditional below is used as an
    // assignable expression: it moves lo up or hi down.
    for (int k = 0; k < 80; ++k) {
        const double mid = 0.5 * (lo + hi);
        (hueError(make(mid)) < target ? lo : hi) = mid;
    }
    return make(0.5 * (lo + hi));
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only fills the rows
// for its partner. Renaming one of such a pair without the other leaves the test without its data.
class tst_Densitometry : public QObject {
    Q_OBJECT

private slots:
    void counts()
    {
        QCOMPARE(GetNumStatuses(), 10);
        QCOMPARE(GetNumResponses(), 9);
        // Statuses 4 and 5 count zero responses although ReflToDensities fills all nine places for
        // them, which is why this list and statusHasResponse disagree on those two.
        const int expected[10] = {4, 4, 4, 4, 0, 0, 7, 6, 4, 4};
        for (int status = 0; status < 10; ++status)
            QCOMPARE(GetNumStatusResponses(status), expected[status]);
        QCOMPARE(GetNumStatusResponses(-1), 0);
        QCOMPARE(GetNumStatusResponses(10), 0);
    }

    // White reads 0 and black 5 in every response a status has; the others
    // hold 0.
    void whiteAndBlack_data()
    {
        QTest::addColumn<int>("status");
        for (int status = 0; status < 10; ++status)
            QTest::addRow("status %d", status) << status;
    }
    void whiteAndBlack()
    {
        QFETCH(int, status);
        const DENSITYSTRUCT white = densities(flat(100.0), nullptr, status);
        const DENSITYSTRUCT black = densities(flat(0.0), nullptr, status);
        // The extra 7-point responses sum to 99730, 0.27 % short of white.
        const double whiteTolerance = status == 6 || status == 7 ? 1.2e-3 : 1e-5;
        // The corrected statuses keep their correction factors at black.
        const double blackTolerance = status == 8 || status == 9 ? 0.05 : 1e-6;
        for (int r = 0; r < 9; ++r) {
            if (statusHasResponse(status, r)) {
                QVERIFY2(std::fabs(white.density[r]) < whiteTolerance, qPrintable(QString::number(r)));
                // At black the fade-out is practically zero, so the full factors remain. In status
                // 9 the red factor is 0.93632, which adds -log10(0.93632), about 0.029, to the
                // density of 5; hence the wider tolerance of 0.05.
                QVERIFY2(std::fabs(black.density[r] - 5.0) < blackTolerance, qPrintable(QString::number(r)));
            } else {
                // QCOMPARE on doubles is a relative comparison, so against 0.0 it accepts nothing
                // but zero. Places without a response must be written as 0 and not left alone, or
                // the sentinel from densities() would show here.
                QCOMPARE(white.density[r], 0.0);
                QCOMPARE(black.density[r], 0.0);
            }
        }
    }

    void weightedReflectance()
    {
        double out = kSentinel;
        QVERIFY(ReflToReflDensity(flat(100.0).data(), 1, 2, &out));
        QVERIFY(std::fabs(out - 100.0) < 2e-3);  // the row sums to 100001
        QVERIFY(ReflToReflDensity(flat(0.0).data(), 1, 2, &out));
        // The floor is expressed in percent: about 0.001 % is the fraction 1e-5, the same limit
        // that gives black its density of 5. The float literal matters, because QCOMPARE is fine
        // enough to tell it from the double 0.001.
        QCOMPARE(out, double(0.0009999999f));
        QVERIFY(ReflToReflDensity(flat(50.0).data(), 2, 1, &out));
        QVERIFY(std::fabs(out - 50.0) < 1e-4);

        // The output is reset once and checked once after all five refusals, so a single one of
        // them writing to it is enough to fail the test.
        out = kSentinel;
        QVERIFY(!ReflToReflDensity(nullptr, 1, 1, &out));
        QVERIFY(!ReflToReflDensity(flat(50.0).data(), 1, 1, nullptr));
        QVERIFY(!ReflToReflDensity(flat(50.0).data(), 10, 1, &out));
        QVERIFY(!ReflToReflDensity(flat(50.0).data(), 1, 9, &out));
        QVERIFY(!ReflToReflDensity(flat(50.0).data(), -1, -1, &out));
        QCOMPARE(out, kSentinel);
    }

    // Status 4 reads the element (nm - 400) / 10, truncated toward zero.
    void spectralWavelengths_data()
    {
        QTest::addColumn<int>("nm");
        QTest::addColumn<int>("index");  // -1: refused
        QTest::newRow("400") << 400 << 0;
        // The subtraction gives -5, and integer division by 10 truncates that to 0, so 391 to 399
        // still read the first element. At 390 the quotient is -1, the first index refused on this
        // side.
        QTest::newRow("395 truncates to 400") << 395 << 0;
        QTest::newRow("391") << 391 << 0;
        QTest::newRow("390") << 390 << -1;
        QTest::newRow("409") << 409 << 0;
        QTest::newRow("410") << 410 << 1;
        QTest::newRow("625") << 625 << 22;
        QTest::newRow("700") << 700 << 30;
        QTest::newRow("709") << 709 << 30;
        QTest::newRow("710") << 710 << -1;
        QTest::newRow("0") << 0 << -1;
        // Subtracting 400 from INT_MIN overflows a signed int, which is undefined behaviour in
        // C++, so this row pins that such an input is refused like any other wavelength out of
        // range.
        QTest::newRow("INT_MIN") << INT_MIN << -1;
        QTest::newRow("INT_MAX") << INT_MAX << -1;
    }
    void spectralWavelengths()
    {
        QFETCH(int, nm);
        QFETCH(int, index);
        Spectrum s;
        // A steady ramp from 10 to 85 gives each element its own value, so reading a neighbouring
        // element yields a different density and is caught.
        for (int i = 0; i < 31; ++i)
            s[i] = 10.0 + 2.5 * i;
        double out = kSentinel;
        const int result = ReflToDensity(s.data(), nullptr, 4, nm, &out);
        if (index < 0) {
            QCOMPARE(result, 0);
            QCOMPARE(out, kSentinel);
        } else {
            QCOMPARE(result, 1);
            QCOMPARE(out, -std::log10(s[index] / 100.0));
        }
    }

    void spectralClampsAndIgnoresPaper()
    {
        const Spectrum c = cyan();
        const Spectrum paper = flat(85.0);
        // The paper argument must have no effect in status 4: the density is absolute with or
        // without it.
        QCOMPARE(density(c, paper.data(), 4, 620), density(c, nullptr, 4, 620));
        QCOMPARE(density(flat(150.0), nullptr, 4, 500), 0.0);  // no negative spectral density
        QCOMPARE(density(flat(0.0), nullptr, 4, 500), 5.0);
        // A reflectance of 1e-9 % would be density 11. The cap at 5 must therefore hold for tiny
        // positive values and not just for an exact zero.
        QCOMPARE(density(flat(1e-9), nullptr, 4, 500), 5.0);
    }

    // With a paper, a density is the sample's less the paper's.
    void paperRelative_data()
    {
        QTest::addColumn<int>("status");
        // Status 4 is left out because it ignores the paper, so the subtraction rule does not hold
        // for it.
        for (int status : {0, 1, 2, 3, 5, 6, 7, 8, 9})
            QTest::addRow("status %d", status) << status;
    }
    void paperRelative()
    {
        QFETCH(int, status);
        const Spectrum paper = ink({{430.0, 25.0, 0.06}}, 88.0);  // a slightly yellowish stock
        const Spectrum m = ink({{530.0, 35.0, 1.3}}, 88.0);
        const DENSITYSTRUCT relative = densities(m, paper.data(), status);
        const DENSITYSTRUCT sample = densities(m, nullptr, status);
        const DENSITYSTRUCT ofPaper = densities(paper, nullptr, status);
        for (int r = 0; r < 9; ++r) {
            if (!statusHasResponse(status, r))
                continue;
            QVERIFY2(std::fabs(relative.density[r] - (sample.density[r] - ofPaper.density[r])) < 1e-12,
                     qPrintable(QString::number(r)));
        }
        // Paper measured against itself must cancel to zero. Place 2 is usable for the whole list,
        // since each of these statuses fills it.
        QVERIFY(std::fabs(densities(paper, paper.data(), status).density[2]) < 1e-12);
    }

    // Status 8 through ReflToDensity is the plain weighted density of its
    // bands; through ReflToDensities it is corrected.
    void status8PlainAndCorrected()
    {
        const Spectrum c = cyan(1.6);
        double plain = kSentinel;
        QVERIFY(ReflToDensity(c.data(), nullptr, 8, 1, &plain));
        double r1 = 0.0;
        QVERIFY(ReflToReflDensity(c.data(), 8, 1, &r1));
        // The weighted reflectance is a percentage, hence the division by 100. Adding its
        // logarithm to a density -log10(R) gives zero when the two agree; the same form is used in
        // the tests below.
        QVERIFY(std::fabs(plain + std::log10(r1 / 100.0)) < 1e-6);
        const DENSITYSTRUCT corrected = densities(c, nullptr, 8);
        // The deep cyan is dark enough in its red band for the correction to be clearly visible; a
        // light sample would give the same number by both routes.
        QVERIFY(std::fabs(corrected.density[1] - plain) > 1e-3);
    }

    // Status 9 through ReflToDensity: the corrected value of responses 0..8,
    // 0 for the wavelength indices beyond.
    void status9ThroughReflToDensity()
    {
        const Spectrum m = magenta();
        const DENSITYSTRUCT corrected = densities(m, nullptr, 9);
        for (int r = 0; r < 4; ++r)
            QCOMPARE(density(m, nullptr, 9, r), corrected.density[r]);
        QCOMPARE(density(m, nullptr, 9, 12), 0.0);
        // Index 30 is the last one accepted for status 9; the refusal rows below start at 31.
        QCOMPARE(density(m, nullptr, 9, 30), 0.0);
    }

    // A sample with equal weighted reflectances in all three bands: the
    // correction factors from the tables, faded by (R / 0.794328234)^8.
    void correctedFlatSample_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("percent");
        for (int status : {8, 9}) {
            // Every percentage lies below 79.43, so the corrected branch runs each time, from
            // almost no fade-out at 0.5 % to a t of about 0.36 at 70 %.
            for (double percent : {0.5, 1.0, 10.0, 40.0, 70.0})
                QTest::addRow("status %d at %g %%", status, percent) << status << percent;
        }
    }
    void correctedFlatSample()
    {
        QFETCH(int, status);
        QFETCH(double, percent);
        const Spectrum s = flat(percent);
        double r = 0.0;
        // The expected values start from the weighted reflectance that the library reports, not
        // from the percentage itself, so small departures of a row's sum from 100000 do not
        // disturb the comparison.
        QVERIFY(ReflToReflDensity(s.data(), status, 1, &r));
        double expected[4];
        flatCorrected(status, r / 100.0, expected);
        const DENSITYSTRUCT d = densities(s, nullptr, status);
        for (int k = 0; k < 4; ++k)
            QVERIFY2(std::fabs(d.density[k] - expected[k]) < 1e-6, qPrintable(QString::number(k)));
        for (int k = 4; k < 9; ++k)
            QCOMPARE(d.density[k], 0.0);
    }

    // Where every weighted reflectance reaches density 0.1 or less, the
    // densities are uncorrected.
    void lightSampleUncorrected_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("status 8") << 8;
        QTest::newRow("status 9") << 9;
    }
    void lightSampleUncorrected()
    {
        QFETCH(int, status);
        const Spectrum s = ink({{600.0, 40.0, 0.05}}, 95.0);
        double R[4];
        for (int k = 1; k <= 3; ++k) {
            QVERIFY(ReflToReflDensity(s.data(), status, k, &R[k]));
            R[k] /= 100.0;
            // This is the precondition of the test: one band below the threshold would be enough
            // to bring the correction back for all three.
            QVERIFY(R[k] > 0.794328234);
        }
        const DENSITYSTRUCT d = densities(s, nullptr, status);
        for (int k = 1; k <= 3; ++k)
            QVERIFY(std::fabs(d.density[k] + std::log10(R[k])) < 1e-12);
        // With all factors at 1 the two visual blends differ only in their shares. Element 0 of R
        // is never filled; the bands use 1 to 3 to match the response numbers.
        const double visual = status == 8 ? 0.75 * R[2] + 0.25 * R[1] : 0.763 * R[2] + 0.237 * R[1];
        QVERIFY(std::fabs(d.density[0] + std::log10(visual)) < 1e-12);
    }

    // The correction shrinks steadily as the darkest band approaches density
    // 0.1 and is gone there: no step at the threshold.
    void correctionFadesOut_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("status 8") << 8;
        QTest::newRow("status 9") << 9;
    }
    void correctionFadesOut()
    {
        QFETCH(int, status);
        // The start value is larger than any possible correction, so the first sample always
        // passes and each later one must be strictly smaller than the one before.
        double previous = 1e9;
        for (double percent = 40.0; percent < 79.44; percent += 1.0) {
            const Spectrum c = ink({{620.0, 45.0, 0.0}}, percent);  // flat, through the ink builder
            double r1 = 0.0;
            QVERIFY(ReflToReflDensity(c.data(), status, 1, &r1));
            const double correction = std::fabs(densities(c, nullptr, status).density[1] + std::log10(r1 / 100.0));
            QVERIFY2(correction < previous, qPrintable(QString::number(percent)));
            previous = correction;
        }
        // The last step is 79 %. There t is about 0.957, so the red factor of status 9 is about
        // 0.9973 and the remaining correction about 0.0012.
        QVERIFY(previous < 0.01);
        // Just below the threshold the correction has all but vanished.
        const Spectrum nearT = flat(79.4328);
        double r1 = 0.0;
        QVERIFY(ReflToReflDensity(nearT.data(), status, 1, &r1));
        // Confirms that the sample is still on the corrected side. If it reached the threshold,
        // the next check would only exercise the uncorrected branch and say nothing about a step
        // between the two.
        QVERIFY(r1 / 100.0 < 0.794328234);
        QVERIFY(std::fabs(densities(nearT, nullptr, status).density[1] + std::log10(r1 / 100.0)) < 1e-5);
    }

    // Coloured samples, whose three weighted reflectances differ: every
    // factor of the table with its own ratios, and the darkest band's fade-out.
    void correctedColouredSample_data()
    {
        // A column of this type works only because the spectrum is registered as a metatype at the
        // top of the file.
        QTest::addColumn<Spectrum>("sample");
        QTest::addColumn<int>("status");
        const QList<QPair<const char*, Spectrum>> samples = {
            {"cyan", cyan()},
            {"magenta", magenta()},
            {"yellow", yellow()},
            {"red", ink({{530.0, 35.0, 1.3}, {445.0, 30.0, 1.1}})},
            {"brown", ink({{450.0, 60.0, 1.6}, {560.0, 50.0, 1.0}, {640.0, 40.0, 0.5}}, 80.0)},
            {"light green", ink({{620.0, 45.0, 0.25}, {445.0, 30.0, 0.2}})},
        };
        for (int status : {8, 9}) {
            for (const auto& sample : samples)
                QTest::addRow("%s, status %d", sample.first, status) << sample.second << status;
        }
    }
    void correctedColouredSample()
    {
        QFETCH(Spectrum, sample);
        QFETCH(int, status);
        double R[4] = {};
        for (int k = 1; k <= 3; ++k) {
            QVERIFY(ReflToReflDensity(sample.data(), status, k, &R[k]));
            R[k] /= 100.0;
        }
        // Not a flat sample: the ratios of the table matter.
        QVERIFY(std::fabs(R[1] - R[2]) > 0.01 || std::fabs(R[2] - R[3]) > 0.01);
        // All three reflectances go in together, because each factor depends on ratios between
        // bands and the fade-out depends on the darkest of them.
        double expected[4];
        corrected(status, R[1], R[2], R[3], expected);
        const DENSITYSTRUCT d = densities(sample, nullptr, status);
        for (int k = 0; k < 4; ++k)
            QVERIFY2(std::fabs(d.density[k] - expected[k]) < 1e-6,
                     qPrintable(QString("D%1 %2 against %3").arg(k).arg(d.density[k], 0, 'f', 8).arg(expected[k], 0, 'f', 8)));
        for (int k = 4; k < 9; ++k)
            QCOMPARE(d.density[k], 0.0);
        // The correction is real for the dark ones.
        if (std::fmin(R[1], std::fmin(R[2], R[3])) < 0.3)
            QVERIFY(std::fabs(d.density[1] + std::log10(R[1])) > 1e-4 || std::fabs(d.density[3] + std::log10(R[3])) > 1e-4);
    }

    // The hue-error limits of the extra responses: status 6 tells its 620 nm
    // response from the cyan one above a hue error of 39.5, status 7 its
    // 440 nm response from the yellow one above 30. Samples just inside and
    // just outside each limit.
    void hueErrorLimits_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("error");
        QTest::addColumn<int>("expected");
        // The rows lie 0.05 to either side of a limit, far more than the 1e-6 allowed for the
        // search, so the small error in the sample cannot move it across.
        QTest::newRow("status 6, 39.45") << 6 << 39.45 << 1;
        QTest::newRow("status 6, 39.55") << 6 << 39.55 << 6;
        QTest::newRow("status 7, 29.95") << 7 << 29.95 << 3;
        QTest::newRow("status 7, 30.05") << 7 << 30.05 << 7;
    }
    void hueErrorLimits()
    {
        QFETCH(int, status);
        QFETCH(double, error);
        QFETCH(int, expected);
        // A cyan, respectively a yellow, with a growing magenta part.
        auto family = [status](double t) {
            return status == 6 ? ink({{620.0, 45.0, 1.4}, {530.0, 35.0, 1.4 * t}})
                               : ink({{445.0, 30.0, 1.2}, {530.0, 35.0, 1.2 * t}});
        };
        // Secures the bracket that withHueError relies on: the hue error is below the target
        // without magenta and above it at t = 1.
        QVERIFY(hueError(family(0.0)) < error && hueError(family(1.0)) > error);
        const Spectrum sample = withHueError(family, error);
        QVERIFY(std::fabs(hueError(sample) - error) < 1e-6);
        // The choice is between the two responses of the limit.
        DENSITYSTRUCT d = densities(sample, nullptr, status);
        double max = 0.0;
        int largest = -1;
        // The variable is read back after the call, and its start value of -1 would fail the check
        // below if no maximum were found.
        FindDensityMax(&d, max, largest, 1);
        const int extra = status == 6 ? 6 : 7;
        const int process = status == 6 ? 1 : 3;
        // Guards the meaning of the row: only if the largest density belongs to one of the two
        // competing responses does the final comparison test the hue-error limit and not some
        // other choice.
        QVERIFY2(largest == extra || largest == process, qPrintable(QString::number(largest)));
        QCOMPARE(DetermineDensityResponse(sample.data(), status, nullptr), expected);
    }

    void correctedWithPaperAndRefusals()
    {
        const Spectrum c = cyan();
        const Spectrum paper = flat(88.0);
        DENSITYSTRUCT withPaper, sample, ofPaper;
        // Calls the correction directly, whereas most other tests reach it through
        // ReflToDensities. The subtraction must act on densities that are already corrected, for
        // the sample and the paper separately.
        QVERIFY(CalculateCCRDensities(c.data(), paper.data(), 9, &withPaper));
        QVERIFY(CalculateCCRDensities(c.data(), nullptr, 9, &sample));
        QVERIFY(CalculateCCRDensities(paper.data(), nullptr, 9, &ofPaper));
        for (int r = 0; r < 4; ++r)
            QVERIFY(std::fabs(withPaper.density[r] - (sample.density[r] - ofPaper.density[r])) < 1e-12);
        for (int r = 4; r < 9; ++r)
            QCOMPARE(withPaper.density[r], 0.0);

        DENSITYSTRUCT out;
        for (double& v : out.density)
            v = kSentinel;
        // Statuses 7 and 10 are the nearest neighbours of the two accepted ones, so they check
        // both ends of the range.
        QVERIFY(!CalculateCCRDensities(c.data(), nullptr, 7, &out));
        QVERIFY(!CalculateCCRDensities(c.data(), nullptr, 10, &out));
        QVERIFY(!CalculateCCRDensities(nullptr, nullptr, 8, &out));
        QVERIFY(!CalculateCCRDensities(c.data(), nullptr, 8, nullptr));
        for (double v : out.density)
            QCOMPARE(v, kSentinel);
    }

    // Statuses 4 and 5 report one density in all nine places.
    void singleValueStatuses()
    {
        const Spectrum c = cyan();
        const DENSITYSTRUCT s5 = densities(c, nullptr, 5);
        // Status 5 must agree with the visual response of status 3, and status 4 with the density
        // at the wavelength chosen as dominant.
        const double visual3 = density(c, nullptr, 3, 0);
        const DENSITYSTRUCT s4 = densities(c, nullptr, 4);
        const int nm = DetermineDensityResponse(c.data(), 4, nullptr);
        QCOMPARE(nm, 620);
        const double spectral = density(c, nullptr, 4, nm);
        for (int r = 0; r < 9; ++r) {
            QCOMPARE(s5.density[r], visual3);
            QCOMPARE(s4.density[r], spectral);
        }
    }

    // Out-of-range arguments fail and write nothing.
    void refusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("response");
        QTest::addColumn<bool>("nullSpectrum");
        QTest::addColumn<bool>("nullOutput");
        QTest::newRow("status -1") << -1 << 0 << false << false;
        QTest::newRow("status 10") << 10 << 0 << false << false;
        QTest::newRow("response -1") << 1 << -1 << false << false;
        QTest::newRow("response 9") << 1 << 9 << false << false;
        QTest::newRow("status 8 response 9") << 8 << 9 << false << false;
        QTest::newRow("status 5 index -1") << 5 << -1 << false << false;
        // Status 5 already refuses indices 29 and 30, although a spectrum has elements there,
        // whereas status 9 accepts 30 and refuses from 31. The two limits must not be merged.
        QTest::newRow("status 5 index 29") << 5 << 29 << false << false;
        QTest::newRow("status 5 index 30") << 5 << 30 << false << false;
        QTest::newRow("status 5 index 31") << 5 << 31 << false << false;
        QTest::newRow("status 9 index 31") << 9 << 31 << false << false;
        QTest::newRow("status 9 index -1") << 9 << -1 << false << false;
        QTest::newRow("no spectrum") << 1 << 1 << true << false;
        QTest::newRow("no output") << 1 << 1 << false << true;
    }
    void refusals()
    {
        QFETCH(int, status);
        QFETCH(int, response);
        QFETCH(bool, nullSpectrum);
        QFETCH(bool, nullOutput);
        const Spectrum c = cyan();
        double out = kSentinel;
        QCOMPARE(ReflToDensity(nullSpectrum ? nullptr : c.data(), nullptr, status, response,
                               nullOutput ? nullptr : &out),
                 0);
        QCOMPARE(out, kSentinel);

        // ReflToDensities takes no response, so rows whose only fault is a bad response would
        // succeed here. The rows with response 0 are those with a bad status, which apply to both
        // functions.
        if (response == 0 || nullSpectrum || nullOutput) {
            DENSITYSTRUCT d;
            for (double& v : d.density)
                v = kSentinel;
            QCOMPARE(ReflToDensities(nullSpectrum ? nullptr : c.data(), nullptr, status, nullOutput ? nullptr : &d),
                     0);
            for (double v : d.density)
                QCOMPARE(v, kSentinel);
        }
    }

    void dominantResponse_data()
    {
        QTest::addColumn<Spectrum>("sample");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("expected");
        for (int status : {0, 1, 2, 3, 5, 6, 7, 8, 9})
            QTest::addRow("grey, status %d", status) << flat(40.0) << status << 0;
        for (int status : {0, 1, 2, 3, 8, 9}) {
            QTest::addRow("cyan, status %d", status) << cyan() << status << 1;
            QTest::addRow("magenta, status %d", status) << magenta() << status << 2;
            QTest::addRow("yellow, status %d", status) << yellow() << status << 3;
        }
        QTest::newRow("cyan, status 4") << cyan() << 4 << 620;
        // 520 and 540 nm read equally; the first scanned wins. 530 nm is never
        // scanned.
        QTest::newRow("magenta, status 4") << magenta() << 4 << 520;
        QTest::newRow("yellow, status 4") << yellow() << 4 << 440;
        Spectrum dip = flat(100.0);
        // Element 1 is 410 nm. Even a drop to 20 % there goes unseen by the status-4 scan, so the
        // answer is 420, the same as for the flat sample in the next row, where all readings tie.
        dip[1] = 20.0;
        QTest::newRow("dip at 410 nm, status 4") << dip << 4 << 420;
        QTest::newRow("grey, status 4") << flat(40.0) << 4 << 420;
        // In status 5 a chromatic sample is answered with an element index and not a response
        // number: 22 stands for 620 nm and 13 for 530 nm.
        QTest::newRow("cyan, status 5") << cyan() << 5 << 22;
        QTest::newRow("magenta, status 5") << magenta() << 5 << 13;
        // Chromatic, but brighter than white everywhere: no band to choose.
        QTest::newRow("fluorescent, status 5") << ink({{620.0, 40.0, -0.3}}, 101.0) << 5 << 9;
        // Statuses 6 and 7 pick the extra responses by hue error and hue.
        QTest::newRow("cyan, status 6") << cyan() << 6 << 1;
        QTest::newRow("blue, status 6") << ink({{610.0, 40.0, 1.4}, {530.0, 35.0, 1.1}}) << 6 << 6;
        QTest::newRow("yellow, status 7") << yellow() << 7 << 3;
        QTest::newRow("orange, status 7") << ink({{450.0, 35.0, 1.4}, {520.0, 30.0, 1.0}}) << 7 << 7;
        QTest::newRow("green, status 7") << ink({{440.0, 30.0, 1.5}, {640.0, 40.0, 1.2}}) << 7 << 8;
        // The status -2 is a marker of this table that asks the test slot to pass a null spectrum
        // with status 1. The failure value 9 is one past the last response, so it cannot be
        // mistaken for a valid response number.
        QTest::newRow("no spectrum") << Spectrum{} << -2 << 9;
        QTest::newRow("status 10") << cyan() << 10 << 9;
        QTest::newRow("status -1") << cyan() << -1 << 9;
    }
    void dominantResponse()
    {
        QFETCH(Spectrum, sample);
        QFETCH(int, status);
        QFETCH(int, expected);
        if (status == -2)
            QCOMPARE(DetermineDensityResponse(nullptr, 1, nullptr), expected);
        else
            QCOMPARE(DetermineDensityResponse(sample.data(), status, nullptr), expected);
    }

    // The paper deepens the sample's bands before the choice: a weak magenta
    // on a blue-absorbing paper is a magenta, and the status-4 wavelength
    // follows the deepened band.
    void dominantResponseWithPaper()
    {
        const Spectrum paper = ink({{420.0, 30.0, 0.3}}, 90.0);
        // The sample carries the paper's own band of 0.3 at 420 nm and adds a weaker one of 0.25
        // at 540 nm. Read alone, the deeper 420 nm band wins; read against the paper, the added
        // band does.
        const Spectrum m = ink({{420.0, 30.0, 0.3}, {540.0, 35.0, 0.25}}, 90.0);
        QCOMPARE(DetermineDensityResponse(m.data(), 4, nullptr), 420);
        QCOMPARE(DetermineDensityResponse(m.data(), 4, paper.data()), 540);
        QCOMPARE(DetermineDensityResponse(m.data(), 1, paper.data()), 2);
    }

    void normalizedWeights()
    {
        double out[31];
        double first = kSentinel, peak = kSentinel, last = kSentinel;
        QVERIFY(GetNormalizedDensityWeights(2, 1, out, &first, &peak, &last));
        QCOMPARE(first, 610.0);
        QCOMPARE(peak, 620.0);  // the first of the two equal maxima
        QCOMPARE(last, 640.0);
        QCOMPARE(out[22], 100.0);
        QCOMPARE(out[23], 100.0);
        // Weights are scaled so that the largest becomes 100. Here 7800 of 42200 gives about
        // 18.48.
        QCOMPARE(out[21], 100.0 * 7800 / 42200);
        QCOMPARE(out[0], 0.0);

        // Negative edge weights count as present.
        QVERIFY(GetNormalizedDensityWeights(1, 1, out, &first, &peak, &last));
        QCOMPARE(first, 560.0);
        QCOMPARE(peak, 600.0);
        QCOMPARE(last, 700.0);
        // The sign survives the scaling: -96 against the maximum of 29979 gives about -0.32. The
        // first wavelength is 560 nm because of the tiny weight 2 there, not because of any
        // threshold.
        QCOMPARE(out[17], -9600.0 / 29979);
        // The three wavelength outputs are optional, unlike the weight array, whose absence is
        // refused further down. The visual maximum of 9436 is at index 17.
        QVERIFY(GetNormalizedDensityWeights(1, 0, out, nullptr, nullptr, nullptr));
        QCOMPARE(out[17], 100.0);

        // Status 4 has no weights; bad indices are refused. Nothing is written.
        for (double& v : out)
            v = kSentinel;
        first = peak = last = kSentinel;
        QVERIFY(!GetNormalizedDensityWeights(4, 1, out, &first, &peak, &last));
        QVERIFY(!GetNormalizedDensityWeights(10, 1, out, &first, &peak, &last));
        QVERIFY(!GetNormalizedDensityWeights(1, 9, out, &first, &peak, &last));
        QVERIFY(!GetNormalizedDensityWeights(1, -1, out, &first, &peak, &last));
        QVERIFY(!GetNormalizedDensityWeights(1, 1, nullptr, &first, &peak, &last));
        QCOMPARE(first, kSentinel);
        QCOMPARE(peak, kSentinel);
        QCOMPARE(last, kSentinel);
        for (double v : out)
            QCOMPARE(v, kSentinel);
    }

    void integratedReflectance()
    {
        double out = kSentinel;
        QVERIFY(DensitytoIntegratedRefl(2, 1, &out, 1.0));
        // A density of 1 contributes the factor 10, and 42200 is the largest weight of the
        // response, so the result is about 23.7.
        QCOMPARE(out, 1e7 / (42200.0 * 10.0));
        QVERIFY(DensitytoIntegratedRefl(4, 1, &out, 1.0));
        // Status 4 is accepted here and yields infinity, so the return value alone does not tell a
        // caller that the result is finite.
        QVERIFY(std::isinf(out));

        out = kSentinel;
        QVERIFY(!DensitytoIntegratedRefl(1, 1, &out, 0.0));
        QVERIFY(!DensitytoIntegratedRefl(1, 1, &out, -0.5));
        // NaN has to be refused explicitly or through a test for a positive value: a check for
        // zero or less is false for NaN and would let it through.
        QVERIFY(!DensitytoIntegratedRefl(1, 1, &out, std::nan("")));
        QVERIFY(!DensitytoIntegratedRefl(5, 1, &out, 1.0));
        QVERIFY(!DensitytoIntegratedRefl(1, 0, &out, 1.0));
        QVERIFY(!DensitytoIntegratedRefl(1, 9, &out, 1.0));
        QVERIFY(!DensitytoIntegratedRefl(1, -1, &out, 1.0));
        QVERIFY(!DensitytoIntegratedRefl(10, 1, &out, 1.0));
        QVERIFY(!DensitytoIntegratedRefl(1, 1, nullptr, 1.0));
        QCOMPARE(out, kSentinel);
    }

    // Given its own status-1 densities, a sample has no intercept offset; an
    // offset in the given density shows in the dominant response (cyan) or in
    // the mean of all three (a neutral).
    void polIntercept()
    {
        const Spectrum c = cyan();
        const DENSITYSTRUCT d = densities(c, nullptr, 1);
        double out = kSentinel;
        QVERIFY(ReflToPolIntercept(c.data(), &out, d.density[1], d.density[2], d.density[3]));
        QVERIFY(std::fabs(out) < 1e-6);

        double sum = 0.0;
        for (int i = 0; i < 31; ++i)
            sum += c[i] * kBroadRed[i];
        // Lowering the given red density by 0.1 makes the expected reflectance larger by 10^0.1,
        // about 1.259. The offset is therefore negative: -0.259 times the weighted sum, divided by
        // the 10 nm step.
        QVERIFY(ReflToPolIntercept(c.data(), &out, d.density[1] - 0.1, d.density[2], d.density[3]));
        QVERIFY(std::fabs(out - (sum / 100.0) * (1.0 - std::pow(10.0, 0.1)) / 10.0) < 1e-6);

        const Spectrum grey = flat(40.0);
        const DENSITYSTRUCT g = densities(grey, nullptr, 1);
        QVERIFY(ReflToPolIntercept(grey.data(), &out, g.density[1], g.density[2] - 0.1, g.density[3]));
        double greySum = 0.0;
        for (int i = 0; i < 31; ++i)
            greySum += grey[i] * kBroadGreen[i];
        // For a neutral the offsets of the three responses are averaged. Only green is shifted, so
        // its offset is divided by 3, which with the step of 10 makes 30: about 40000 * -0.2589 /
        // 30, or -345.
        QVERIFY(std::fabs(out - (greySum / 100.0) * (1.0 - std::pow(10.0, 0.1)) / 30.0) < 1e-6);

        out = kSentinel;
        QVERIFY(!ReflToPolIntercept(nullptr, &out, 1, 1, 1));
        QVERIFY(!ReflToPolIntercept(c.data(), nullptr, 1, 1, 1));
        QCOMPARE(out, kSentinel);
    }

    // Densities against the published rows weighted here: the visual response
    // everywhere it is used, the broad status in statuses 1, 6 and 7 (and the
    // red and green of status 3), and the 7-point extra responses.
    void independentWeighting_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("response");
        // Status 9 is missing because ReflToDensity already corrects it, so a plain weighting
        // would not match.
        for (int status : {0, 1, 2, 3, 6, 7, 8})
            QTest::addRow("visual, status %d", status) << status << 0;
        for (int status : {1, 6, 7}) {
            for (int response = 1; response <= 3; ++response)
                QTest::addRow("status %d response %d", status, response) << status << response;
        }
        QTest::newRow("status 3 response 1") << 3 << 1;
        QTest::newRow("status 3 response 2") << 3 << 2;
        for (int response = 4; response <= 6; ++response)
            QTest::addRow("status 6 response %d", response) << 6 << response;
        QTest::newRow("status 7 response 7") << 7 << 7;
        QTest::newRow("status 7 response 8") << 7 << 8;
    }
    void independentWeighting()
    {
        QFETCH(int, status);
        QFETCH(int, response);
        const std::vector<Spectrum> inks = randomInks(200);
        const Spectrum paper = flat(91.0);
        // The first four entries are placeholders, as responses 0 to 3 use the full rows. The
        // others are element indices: response 4 is centred at 13 (530 nm), 7 at 4 (440 nm), and
        // every window stays inside the spectrum.
        const int centres[9] = {0, 0, 0, 0, 13, 23, 22, 4, 23};
        const double* rows[4] = {kVisual, kBroadRed, kBroadGreen, kBroadBlue};
        auto expected = [&](const Spectrum& s) {
            return response <= 3 ? independentDensity(s, rows[response]) : sevenPointDensity(s, centres[response]);
        };
        for (const Spectrum& s : inks) {
            QVERIFY(std::fabs(density(s, nullptr, status, response) - expected(s)) < 1e-12);
            QVERIFY(std::fabs(density(s, paper.data(), status, response) - (expected(s) - expected(paper))) < 1e-12);
            const DENSITYSTRUCT all = densities(s, nullptr, status);
            // For status 8 the full set of densities is corrected while the single density is not,
            // so only the single one can be compared with the plain weighting.
            if (status != 8)
                QVERIFY(std::fabs(all.density[response] - expected(s)) < 1e-12);
        }
    }

    // The narrow status over a band where the spectrum is flat reads exactly
    // that reflectance.
    void narrowBandsReadFlatBands()
    {
        // The surroundings stay at 100 %, so any weight outside a band would let that light in and
        // lower the density. The tight tolerance thus checks where each band ends as well as its
        // sum.
        Spectrum s = flat(100.0);
        for (int i = 21; i <= 24; ++i)  // 610..640 nm
            s[i] = 20.0;
        for (int i = 12; i <= 15; ++i)  // 520..550 nm
            s[i] = 5.0;
        for (int i = 1; i <= 5; ++i)    // 410..450 nm
            s[i] = 50.0;
        QVERIFY(std::fabs(density(s, nullptr, 2, 1) + std::log10(0.2)) < 1e-12);
        QVERIFY(std::fabs(density(s, nullptr, 2, 2) + std::log10(0.05)) < 1e-12);
        QVERIFY(std::fabs(density(s, nullptr, 2, 3) + std::log10(0.5)) < 1e-12);
    }
};

// The tests need no event loop or application object, so this variant of main creates none. The
// include that follows is required because a class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_APPLESS_MAIN(tst_Densitometry)
#include "tst_Densitometry.moc"
