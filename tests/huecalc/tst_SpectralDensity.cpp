// Densities at single wavelengths and the achromatic test: the spectral density
// and its ceiling, kernel densities and their window, the spectral-X density
// with the automatic choice of the absorption band, the paper adjustment,
// density extremes, hue error and greyness, and the process-wide constants.

#include "DensitySpectra.h"
#include "huecalc.h"

#include <QtTest>

#include <climits>
#include <cmath>

using namespace densityspectra;

namespace {

// Checks the single-wavelength density functions, the band search and the achromatic test against
// values worked out here or written into table rows. Spectra hold 31 reflectances in percent,
// index i standing for 400 + 10 * i nm, and most tests feed one through a function and compare
// density, index or result code. Kernel results are checked against a separate computation with
// the default weights, so those tests hold only while the process-wide constants have their
// defaults. Tests that change the constants rely on the cleanup after each test to put them back.
// Refusal tests fill the outputs with marker values first, which shows that a refused call wrote
// nothing.
const double kKernel[5] = {0.1, 0.5, 1.0, 0.5, 0.1};

// The spectral-X density at an index with the default kernel, computed here.
double kernelDensity(const Spectrum& s, int index)
{
    // The index must lie in 2..28, since the loop reads two values on either side without a check.
    // There is no ceiling either: a window of zeros gives infinity here, so this helper suits only
    // samples with some reflectance in the window.
    double sum = 0.0, weights = 0.0;
    for (int k = 0; k < 5; ++k) {
        sum += s[index - 2 + k] * kKernel[k];
        weights += kKernel[k];
    }
    // The weights add up to 2.2, so the sum is divided by 220. A flat 10 % spectrum gives 22 / 220
    // = 0.1 and a density of 1.
    return -std::log10(sum / (100.0 * weights));
}

// Blue-crested violet: deep absorption at 400..420 nm, a reflectance crest at
// 450 nm, then a band at 490 nm.
Spectrum violet()
{
    // Only indices 0..12 are shaped; from 530 nm on the spectrum stays at 80 %, so no further band
    // competes with the two described above.
    Spectrum s = flat(80.0);
    const double head[13] = {1, 2, 3, 30, 60, 70, 60, 30, 15, 12, 15, 30, 60};
    for (int i = 0; i < 13; ++i)
        s[i] = head[i];
    return s;
}

DENSITYSTRUCT set(std::initializer_list<double> values)
{
    // Value initialisation makes every response not listed 0, which the extreme searches treat as
    // absent. The position in the list is the response number. The loop has no bounds check, so a
    // list must not be longer than the density array.
    DENSITYSTRUCT d = {};
    int r = 0;
    for (double v : values)
        d.density[r++] = v;
    return d;
}

// QVERIFY returns only from the function it stands in. A failure here marks the running test as
// failed and skips the rest of this function, but a test that calls it directly carries on.
void restoreDefaults()
{
    // These must match both the values the constants tests expect at their start and kKernel
    // above. If a default changes in the library, all three places have to change together.
    const double tolerance = 2.0, second = 84.0, centre = 1.0, nearWeight = 0.5, farWeight = 0.1;
    QVERIFY(SetSpectralXConstants(&tolerance, &second, &centre, &nearWeight, &farWeight));
    // The pairs are (L1, C1) = (84, 3) and (L2, C2) = (14, 11), the two points the boundary line
    // runs through.
    const double L1 = 84, L2 = 14, C1 = 3, C2 = 11;
    QVERIFY(SetAChromaticConstants(&L1, &L2, &C1, &C2));
}

}  // namespace

// Needed so that Spectrum and DENSITYSTRUCT can be columns of a test table and be read back by
// QFETCH. The macro has to stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(densityspectra::Spectrum)
Q_DECLARE_METATYPE(DENSITYSTRUCT)

class tst_SpectralDensity : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also when a check failed and
    // the test returned early. Changed constants therefore do not leak into the next test.
    void cleanup() { restoreDefaults(); }

    // The same ceiling as every other density: a zero reflectance reads 5.
    void spectralDensity_data()
    {
        QTest::addColumn<double>("reflectance");
        QTest::addColumn<double>("expected");
        QTest::newRow("white") << 100.0 << 0.0;
        QTest::newRow("10 %") << 10.0 << 1.0;
        QTest::newRow("zero") << 0.0 << 5.0;
        // The plain formula would give 9 here, so this row shows the ceiling at work on a value
        // that is small but not zero.
        QTest::newRow("1e-7") << 1e-7 << 5.0;
        // 1e-3 % is a factor of 1e-5, whose density is exactly 5: the formula and the ceiling meet
        // at this reflectance.
        QTest::newRow("at the floor") << 1e-3 << 5.0;
        QTest::newRow("negative") << -3.0 << 5.0;
        // Only the upper end is limited. Above 100 % the density goes negative, here to about
        // -0.176, and is not cut to 0.
        QTest::newRow("fluorescent") << 150.0 << -std::log10(1.5);
    }
    void spectralDensity()
    {
        QFETCH(double, reflectance);
        QFETCH(double, expected);
        QVERIFY(std::fabs(CalculateSpectralDensity(reflectance) - expected) < 1e-12);
    }

    // A window reaching outside 400..700 nm has no density (not a number);
    // one inside it is the weighted average.
    void specialDensityWindow_data()
    {
        QTest::addColumn<int>("centre");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("inside");
        // A window of n values starts at centre - n / 2 and ends n - 1 further on. Five values at
        // index 2 cover 0..4, the lowest centre that fits; at index 28 they cover 26..30, the
        // highest.
        QTest::newRow("5 at 420 nm") << 2 << 5 << true;
        QTest::newRow("5 at 680 nm") << 28 << 5 << true;
        QTest::newRow("5 at 410 nm") << 1 << 5 << false;
        QTest::newRow("5 at 690 nm") << 29 << 5 << false;
        QTest::newRow("5 at 700 nm") << 30 << 5 << false;
        QTest::newRow("1 at 400 nm") << 0 << 1 << true;
        QTest::newRow("1 at 700 nm") << 30 << 1 << true;
        QTest::newRow("1 at 710 nm") << 31 << 1 << false;
        QTest::newRow("1 at 390 nm") << -1 << 1 << false;
        // An even length has no middle, so the window leans to the short wavelengths: four values
        // at index 2 cover 0..3, while at index 30 they cover 28..31 and pass the end.
        QTest::newRow("4 at 420 nm") << 2 << 4 << true;
        QTest::newRow("4 at 700 nm") << 30 << 4 << false;
        QTest::newRow("31 at 550 nm") << 15 << 31 << true;
        // 32 values at index 15 would start at index -1. No centre can make a window fit that is
        // longer than the spectrum.
        QTest::newRow("32") << 15 << 32 << false;
        QTest::newRow("empty") << 15 << 0 << false;
        QTest::newRow("negative length") << 15 << -3 << false;
        // With the extreme centres, computing the first or last index of the window directly would
        // overflow an int. The range check has to refuse them without that arithmetic.
        QTest::newRow("INT_MIN") << INT_MIN << 5 << false;
        QTest::newRow("INT_MAX") << INT_MAX << 5 << false;
    }
    void specialDensityWindow()
    {
        QFETCH(int, centre);
        QFETCH(int, n);
        QFETCH(bool, inside);
        // A ramp, so that a window shifted by one index changes the average by 3 and cannot pass
        // unnoticed. A flat spectrum would hide such a shift.
        Spectrum s;
        for (int i = 0; i < 31; ++i)
            s[i] = 5.0 + 3.0 * i;
        // Sized for the longest length in the table, so every row passes a weight array at least
        // as long as its n.
        double w[32];
        for (double& v : w)
            v = 1.0;
        const double d = CalculateSpecialDensity(s.data(), centre, w, n);
        if (!inside) {
            QVERIFY(std::isnan(d));
            return;
        }
        double sum = 0.0;
        for (int k = 0; k < n; ++k)
            sum += s[centre - n / 2 + k];
        // The expected density is minus the logarithm, so adding the logarithm to d must leave
        // about zero. Equal weights of 1 make the divisor 100 * n.
        QVERIFY(std::fabs(d + std::log10(sum / (100.0 * n))) < 1e-12);
    }

    void specialDensityDegenerate()
    {
        const Spectrum s = cyan();
        QVERIFY(std::isnan(CalculateSpecialDensity(nullptr, 10, kKernel, 5)));
        QVERIFY(std::isnan(CalculateSpecialDensity(s.data(), 10, nullptr, 5)));
        // These weights add up to 0, which would leave the average dividing by zero; the result is
        // not a number rather than an infinity.
        const double noWeight[3] = {1.0, -2.0, 1.0};
        QVERIFY(std::isnan(CalculateSpecialDensity(s.data(), 10, noWeight, 3)));
        // An unlit window reads the density ceiling...
        QCOMPARE(CalculateSpecialDensity(flat(0.0).data(), 10, kKernel, 5), 5.0);
        QCOMPARE(CalculateSpecialDensity(flat(-1.0).data(), 10, kKernel, 5), 5.0);
        // ...a dark one its own density, however far beyond 5: the ceiling is
        // the reporting callers' to apply.
        QVERIFY(std::fabs(CalculateSpecialDensity(flat(1e-9).data(), 10, kKernel, 5) - 11.0) < 1e-9);
        // 2e-4 % is a factor of 2e-6, a density of about 5.7. It lies just past the ceiling and
        // must come through uncut as well.
        QVERIFY(std::fabs(CalculateSpecialDensity(flat(2e-4).data(), 10, kKernel, 5) + std::log10(2e-6)) < 1e-9);
        double density = 0.0;
        // The same dark spectrum through status 5, one of the reporting callers: here the density
        // of 11 is cut to 5.
        QVERIFY(ReflToDensity(flat(1e-9).data(), nullptr, 5, 15, &density));
        QCOMPARE(density, 5.0);
        QVERIFY(std::fabs(CalculateSpecialDensity(s.data(), 12, kKernel, 5) - kernelDensity(s, 12)) < 1e-12);
    }

    // Index 0 is the visual density of status 3; 2..28 the kernel density at
    // that index; 29 and 30 are refused (the kernel would pass 700 nm).
    void spectralXAtIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("visual") << 0 << true;
        QTest::newRow("420 nm") << 2 << true;
        QTest::newRow("550 nm") << 15 << true;
        QTest::newRow("680 nm") << 28 << true;
        QTest::newRow("690 nm") << 29 << false;
        QTest::newRow("700 nm") << 30 << false;
    }
    void spectralXAtIndex()
    {
        QFETCH(int, index);
        QFETCH(bool, accepted);
        const Spectrum m = magenta();
        // The paper has a weak band of its own, so its density depends on the wavelength.
        // Subtracting the paper density of the wrong index would show.
        const Spectrum paper = ink({{430.0, 25.0, 0.05}}, 89.0);
        double d = kSentinel, withPaper = kSentinel;
        // -7 is no valid index, so it serves as the marker for an index that was not written, as
        // kSentinel does for densities.
        int chosen = -7;
        QCOMPARE(CalculateSpectralXDensity(m.data(), nullptr, index, &d, &chosen), accepted ? 1 : 0);
        QCOMPARE(CalculateSpectralXDensity(m.data(), paper.data(), index, &withPaper, nullptr), accepted ? 1 : 0);
        if (!accepted) {
            QCOMPARE(d, kSentinel);
            QCOMPARE(withPaper, kSentinel);
            QCOMPARE(chosen, -7);
            return;
        }
        // An index that is given explicitly is reported back unchanged; the band search does not
        // move it.
        QCOMPARE(chosen, index);
        if (index == 0) {
            double visual = 0.0, visualRelative = 0.0;
            QVERIFY(ReflToDensity(m.data(), nullptr, 3, 0, &visual));
            QVERIFY(ReflToDensity(m.data(), paper.data(), 3, 0, &visualRelative));
            QCOMPARE(d, visual);
            QCOMPARE(withPaper, visualRelative);
            // With index 0 the density output may not be null, unlike the automatic choice, where
            // a caller may ask for the chosen index alone.
            QCOMPARE(CalculateSpectralXDensity(m.data(), nullptr, 0, nullptr, &chosen), 0);  // density required
        } else {
            QVERIFY(std::fabs(d - kernelDensity(m, index)) < 1e-12);
            QVERIFY(std::fabs(withPaper - (kernelDensity(m, index) - kernelDensity(paper, index))) < 1e-12);
        }
        // Status 5 through ReflToDensity: the same, never negative.
        double viaStatus = kSentinel;
        QVERIFY(ReflToDensity(m.data(), nullptr, 5, index, &viaStatus));
        // The direct call may return a negative density for a sample brighter than white, while
        // the status route cuts it at 0.
        QCOMPARE(viaStatus, std::max(d, 0.0));
    }

    // Any other index chooses the sample's absorption band.
    void spectralXAutomatic_data()
    {
        QTest::addColumn<Spectrum>("sample");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        // Index 1 asks for the automatic choice just like the values outside the spectrum. Indices
        // 29 and 30 do not: they are refused, as the table for fixed indices shows.
        for (int index : {1, -1, 31, INT_MAX}) {
            QTest::addRow("cyan, index %d", index) << cyan() << index << 22;
            QTest::addRow("yellow, index %d", index) << ink({{450.0, 30.0, 1.2}}) << index << 5;
        }
        // Taken alone, index 2 is denser: its weighted sum is 25.1 against 33 at index 9, or
        // densities of about 0.94 and 0.82. Index 9 is chosen only because the search begins at
        // the crest at index 5 and never looks at the violet end.
        QTest::newRow("violet behind its blue crest") << violet() << 1 << 9;
    }
    void spectralXAutomatic()
    {
        QFETCH(Spectrum, sample);
        QFETCH(int, index);
        QFETCH(int, expected);
        double d = kSentinel;
        int chosen = -7;
        QVERIFY(CalculateSpectralXDensity(sample.data(), nullptr, index, &d, &chosen));
        QCOMPARE(chosen, expected);
        QVERIFY(std::fabs(d - kernelDensity(sample, expected)) < 1e-12);
        chosen = -7;
        // A null density is accepted here; the chosen index is still written.
        QVERIFY(CalculateSpectralXDensity(sample.data(), nullptr, -1, nullptr, &chosen));  // index only
        QCOMPARE(chosen, expected);
    }

    // A sample that absorbs nowhere has no band to choose: refused, nothing
    // written and nothing read outside the spectrum.
    void spectralXWithoutAbsorption_data()
    {
        QTest::addColumn<Spectrum>("sample");
        // 100.5 % is barely above white, yet its density is negative at every index, which is
        // enough for the refusal.
        QTest::newRow("brighter than white") << flat(100.5);
        QTest::newRow("fluorescent") << flat(130.0);
    }
    void spectralXWithoutAbsorption()
    {
        QFETCH(Spectrum, sample);
        double d = kSentinel;
        int chosen = -7;
        QCOMPARE(CalculateSpectralXDensity(sample.data(), nullptr, 1, &d, &chosen), 0);
        QCOMPARE(d, kSentinel);
        QCOMPARE(chosen, -7);
        DENSITYPEAK peaks[15];
        // The array gets markers so that the check below can tell an untouched first entry from
        // one that was cleared before the refusal.
        for (DENSITYPEAK& p : peaks)
            p = {kSentinel, -7};
        int count = -7;
        QCOMPARE(FindMaxDensityPoints(sample.data(), peaks, &count), 0);
        QCOMPARE(count, -7);
        QCOMPARE(peaks[0].density, kSentinel);
        double viaStatus = kSentinel;
        // The refusal passes through the status route too: the result is 0 and the density is left
        // alone, instead of reporting 0 for a sample without a band.
        QCOMPARE(ReflToDensity(sample.data(), nullptr, 5, 1, &viaStatus), 0);
        QCOMPARE(viaStatus, kSentinel);
        QCOMPARE(CalculateSpectralXDensity(nullptr, nullptr, 5, &d, &chosen), 0);
    }

    void peaks_data()
    {
        QTest::addColumn<Spectrum>("sample");
        QTest::addColumn<QVector<int>>("indices");
        QTest::newRow("one band") << cyan() << QVector<int>{22};
        QTest::newRow("two bands of equal depth")
            << ink({{450.0, 20.0, 1.3}, {600.0, 20.0, 1.3}}) << QVector<int>{5, 20};
        // At a peak density of 0.6 the second band stays too far from the densest index to become
        // a candidate, so a local minimum of reflectance alone does not make a peak.
        QTest::newRow("two bands, one much weaker")
            << ink({{450.0, 20.0, 1.3}, {600.0, 20.0, 0.6}}) << QVector<int>{5};
        // Descending 400..420 nm: the search starts at 420 nm.
        Spectrum falling = violet();
        // Reversing the violet end to 4, 3, 2 makes the reflectance fall over 400..420 nm, which
        // switches the crest search off. Index 2, with a weighted sum of 24.9 against 33 at index
        // 9, then wins.
        falling[0] = 4.0;
        falling[1] = 3.0;
        falling[2] = 2.0;
        QTest::newRow("no blue crest") << falling << QVector<int>{2};
        QTest::newRow("past the blue crest") << violet() << QVector<int>{9};
        // A gently sloping band bottom: candidates 10, 11, 12 in one run, the
        // densest (the last) is the peak.
        Spectrum slope = flat(100.0);
        // On the straight part the weighted average equals the middle value: 11.2, 10.9 and 10.6 %
        // at indices 10, 11 and 12. At index 13 the rise to 40 % enters the window and lifts the
        // average to about 11.7 %, so index 12 is the densest although index 14 has the lowest
        // reflectance.
        const double bottom[9] = {60, 11.8, 11.5, 11.2, 10.9, 10.6, 10.3, 10.0, 40};
        for (int k = 0; k < 9; ++k)
            slope[7 + k] = bottom[k];
        slope[16] = 80.0;
        QTest::newRow("run of three") << slope << QVector<int>{12};
    }
    void peaks()
    {
        QFETCH(Spectrum, sample);
        QFETCH(QVector<int>, indices);
        // Left uninitialised on purpose of the last check below: a zero found after the peaks must
        // have been written by the finder.
        DENSITYPEAK peaks[15];
        int count = 0;
        QVERIFY(FindMaxDensityPoints(sample.data(), peaks, &count));
        QCOMPARE(count, indices.size());
        for (int k = 0; k < count; ++k) {
            QCOMPARE(peaks[k].index, indices[k]);
            QVERIFY(std::fabs(peaks[k].density - kernelDensity(sample, indices[k])) < 1e-12);
        }
        // The entry after the last peak has density 0 and ends the list. The array therefore needs
        // room for one entry more than there are peaks.
        QCOMPARE(peaks[count].density, 0.0);
    }

    void runOfThreeIsOneRun()
    {
        // The fixture of "run of three": 10 and 11 lie within the tolerance of
        // the densest index and grow denser toward it.
        Spectrum slope = flat(100.0);
        const double bottom[9] = {60, 11.8, 11.5, 11.2, 10.9, 10.6, 10.3, 10.0, 40};
        for (int k = 0; k < 9; ++k)
            slope[7 + k] = bottom[k];
        slope[16] = 80.0;
        QVERIFY(kernelDensity(slope, 10) < kernelDensity(slope, 11));
        QVERIFY(kernelDensity(slope, 11) < kernelDensity(slope, 12));
        // With no tolerance only the densest index remains a candidate.
        const double tolerance = 0.0, second = 84.0, centre = 1.0, nearWeight = 0.5, farWeight = 0.1;
        // The other four constants are passed at their defaults, because the setter takes all five
        // and refuses a null one. The kernel thus stays the one kernelDensity uses.
        QVERIFY(SetSpectralXConstants(&tolerance, &second, &centre, &nearWeight, &farWeight));
        DENSITYPEAK peaks[15];
        int count = 0;
        QVERIFY(FindMaxDensityPoints(slope.data(), peaks, &count));
        QCOMPARE(count, 1);
        QCOMPARE(peaks[0].index, 12);
    }

    // The blue crest search of the peak finder: a crest (both neighbours below
    // its reflectance + 1 %) is looked for at 440..490 nm, the search then
    // starts at the crest and follows a run of crests up to 490 nm, and only
    // when the reflectance does not fall over 400..420 nm. The spectra are a
    // rising ramp, a crest run at 70 % over indices a..b, 70 % + `after` at
    // b + 1 and a rising tail, so the peak found is where the search starts
    // (index 2 when no crest counts).
    void blueCrestLimits_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<double>("after");
        QTest::addColumn<double>("firstRise");
        QTest::addColumn<int>("start");
        QTest::newRow("crest at 440 nm, the first searched") << 4 << 4 << 0.5 << 5.0 << 4;
        QTest::newRow("crest at 430 nm, not searched") << 3 << 3 << 0.5 << 5.0 << 2;
        QTest::newRow("crest at 490 nm, the last searched") << 9 << 9 << 0.5 << 5.0 << 9;
        QTest::newRow("crest at 500 nm, not searched") << 10 << 10 << 0.5 << 5.0 << 2;
        QTest::newRow("run 450..470 nm") << 5 << 7 << 0.5 << 5.0 << 7;
        QTest::newRow("run from 430 nm, found at 440 nm") << 3 << 6 << 0.5 << 5.0 << 6;
        // At indices 9, 10 and 11 the windows hold nothing but 70 %, so their densities are equal.
        // The peak is reported at 9, the first of them, which is also where the crest run is cut
        // off.
        QTest::newRow("run 450..530 nm stops at 490 nm") << 5 << 13 << 0.5 << 5.0 << 9;
        // A neighbour at 70.99 % is still below 70 + 1, so index 6 counts as a crest. In the next
        // row the neighbour stands at exactly 71 %, the comparison is strict, and the search falls
        // back to index 2.
        QTest::newRow("neighbour 0.99 % higher") << 6 << 6 << 0.99 << 5.0 << 6;
        QTest::newRow("neighbour 1 % higher") << 6 << 6 << 1.0 << 5.0 << 2;
        QTest::newRow("level over 400..410 nm") << 5 << 7 << 0.5 << 0.0 << 7;
        // The smallest fall in the first step is enough to drop the crest search; the level step
        // in the row before is not.
        QTest::newRow("falling over 400..410 nm") << 5 << 7 << 0.5 << -0.1 << 2;
    }
    void blueCrestLimits()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(double, after);
        QFETCH(double, firstRise);
        QFETCH(int, start);
        Spectrum s;
        for (int i = 0; i < 31; ++i) {
            // For a = 5, b = 7 and after = 0.5 the values run 45, 50, 55, 60, 65, 70, 70, 70,
            // 70.5, 75, 80 and so on. Index 8 is no crest, since 75 lies above 70.5 + 1, so the
            // run ends at b. Values above 100 % at the long end do no harm, as only the darkest
            // window matters.
            if (i < a)
                s[i] = 70.0 - 5.0 * (a - i);
            else if (i <= b)
                s[i] = 70.0;
            else if (i == b + 1)
                s[i] = 70.0 + after;
            else
                s[i] = 75.0 + 5.0 * (i - b - 2);
        }
        // Replaces the first ramp value, so that the step from 400 to 410 nm is set apart from the
        // rest of the ramp. A negative firstRise makes the reflectance fall there.
        s[0] = s[1] - firstRise;
        DENSITYPEAK peaks[15];
        int count = 0;
        QVERIFY(FindMaxDensityPoints(s.data(), peaks, &count));
        QCOMPARE(count, 1);
        QCOMPARE(peaks[0].index, start);
    }

    // Between two peaks the band with the most reflectance decides; its
    // reflectance maximum picks the nearer peak, the later one on a tie.
    void chooseBetweenPeaks_data()
    {
        QTest::addColumn<Spectrum>("sample");
        QTest::addColumn<QVector<int>>("peakIndices");
        QTest::addColumn<int>("expected");
        auto withCrest = [](int at) {
            Spectrum s = flat(50.0);
            s[at] = 90.0;
            return s;
        };
        // The expected value is a position in the peak list, not a wavelength index.
        QTest::newRow("one peak") << flat(50.0) << QVector<int>{12} << 0;
        QTest::newRow("crest nearer the first") << withCrest(10) << QVector<int>{8, 20} << 0;
        QTest::newRow("crest nearer the second") << withCrest(17) << QVector<int>{8, 20} << 1;
        // Index 14 lies six steps from both 8 and 20.
        QTest::newRow("crest halfway") << withCrest(14) << QVector<int>{8, 20} << 1;
        // No value of the band above 400 nm's: the band maximum stays at 400 nm.
        QTest::newRow("flat between") << flat(50.0) << QVector<int>{8, 20} << 0;
        QTest::newRow("widest band first") << flat(50.0) << QVector<int>{20, 24} << 0;
        // The band from index 6 to 700 nm holds the most reflectance, and beyond the last peak
        // there is only that peak to pick. The maximum resting at 400 nm does not pull the choice
        // to the first one.
        QTest::newRow("widest band last") << flat(50.0) << QVector<int>{4, 6} << 1;
        // The band between 10 and 26 is the widest. Its crest at 16 is 6 steps from the second
        // peak and 10 from the third, so position 1 wins.
        QTest::newRow("three peaks") << withCrest(16) << QVector<int>{4, 10, 26} << 1;
    }
    void chooseBetweenPeaks()
    {
        QFETCH(Spectrum, sample);
        QFETCH(QVector<int>, peakIndices);
        QFETCH(int, expected);
        DENSITYPEAK peaks[15] = {};
        for (int k = 0; k < peakIndices.size(); ++k)
            peaks[k] = {1.0, peakIndices[k]};
        QCOMPARE(ChooseBPWavelen(sample.data(), peaks, peakIndices.size()), expected);
    }

    // Peak indices outside 420..680 nm, where no peak can lie, are refused
    // (result 0) before they enter any arithmetic; the same list with valid
    // indices picks the second peak.
    void choosePeakIndexRange_data()
    {
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("valid");
        QTest::newRow("680 nm") << 28 << true;
        QTest::newRow("690 nm") << 29 << false;
        QTest::newRow("700 nm") << 30 << false;
        QTest::newRow("index 40") << 40 << false;
        QTest::newRow("410 nm") << 1 << false;
        QTest::newRow("INT_MIN") << INT_MIN << false;
        QTest::newRow("INT_MAX") << INT_MAX << false;
    }
    void choosePeakIndexRange()
    {
        QFETCH(int, second);
        QFETCH(bool, valid);
        Spectrum s = flat(50.0);
        // With the second peak at 28 the distances are 22 and 2, so a valid list gives 1. That
        // keeps the valid result distinct from the 0 of a refusal.
        s[26] = 90.0;  // in the widest band, from 4 to the second peak, nearer the second
        DENSITYPEAK peaks[15] = {};
        peaks[0] = {1.0, 4};
        peaks[1] = {1.0, second};
        QCOMPARE(ChooseBPWavelen(s.data(), peaks, 2), valid ? 1 : 0);
        // The same for a bad first peak.
        peaks[0] = {1.0, second};
        peaks[1] = {1.0, 28};
        // Skipped for the valid row, where both peaks would be index 28 and the result would say
        // nothing about the range check.
        if (!valid)
            QCOMPARE(ChooseBPWavelen(s.data(), peaks, 2), 0);
    }

    void chooseRefusals()
    {
        DENSITYPEAK peaks[15] = {};
        const Spectrum s = flat(50.0);
        QCOMPARE(ChooseBPWavelen(s.data(), peaks, 0), 0);
        // A full array of 15 is refused as well, which fits a peak list that keeps one entry for
        // its end mark.
        QCOMPARE(ChooseBPWavelen(s.data(), peaks, 15), 0);
        QCOMPARE(ChooseBPWavelen(s.data(), peaks, -3), 0);
        QCOMPARE(ChooseBPWavelen(nullptr, peaks, 2), 0);
        QCOMPARE(ChooseBPWavelen(s.data(), nullptr, 2), 0);
    }

    void spectralXConstants()
    {
        double t = 0, second = 0, centre = 0, nearWeight = 0, farWeight = 0;
        QVERIFY(GetSpectralXConstants(&t, &second, &centre, &nearWeight, &farWeight));
        QCOMPARE(t, 2.0);
        QCOMPARE(second, 84.0);
        QCOMPARE(centre, 1.0);
        QCOMPARE(nearWeight, 0.5);
        QCOMPARE(farWeight, 0.1);
        // Each output of this getter is optional, unlike the getter of the achromatic constants,
        // which refuses a null pointer.
        QVERIFY(GetSpectralXConstants(nullptr, nullptr, nullptr, nullptr, &farWeight));

        const double newT = 3.5, newSecond = 70.0, one = 1.0, newNear = 0.25, newFar = 0.05;
        QVERIFY(SetSpectralXConstants(&newT, &newSecond, &one, &newNear, &newFar));
        QVERIFY(GetSpectralXConstants(&t, &second, &centre, &nearWeight, &farWeight));
        QCOMPARE(t, 3.5);
        QCOMPARE(second, 70.0);
        QCOMPARE(centre, 1.0);
        QCOMPARE(nearWeight, 0.25);
        QCOMPARE(farWeight, 0.05);

        // The band search needs a centre weight of 1 and a kernel with weight.
        const double half = 0.5, negative = -0.5;
        QVERIFY(!SetSpectralXConstants(&newT, &newSecond, &half, &newNear, &newFar));
        // The weights would add up to 1 - 2 * 0.5 - 2 * 0.5 = -1, which no weighted average can be
        // divided by.
        QVERIFY(!SetSpectralXConstants(&newT, &newSecond, &one, &negative, &negative));
        QVERIFY(!SetSpectralXConstants(nullptr, &newSecond, &one, &newNear, &newFar));
        QVERIFY(!SetSpectralXConstants(&newT, &newSecond, &one, nullptr, &newFar));
        // The refused calls must leave the earlier set whole: 3.5 and 0.25 are still there, not
        // the defaults and not a mixture.
        QVERIFY(GetSpectralXConstants(&t, &second, &centre, &nearWeight, &farWeight));
        QCOMPARE(t, 3.5);
        QCOMPARE(nearWeight, 0.25);
    }

    // The constants are process-wide: every later spectral-X density uses them.
    void spectralXConstantsApplyEverywhere()
    {
        const Spectrum m = magenta();
        const double tolerance = 2.0, second = 84.0, one = 1.0, zero = 0.0;
        // With the outer weights at 0 only the centre counts, so the kernel density at an index
        // becomes the spectral density of that one wavelength.
        QVERIFY(SetSpectralXConstants(&tolerance, &second, &one, &zero, &zero));
        double d = 0.0;
        QVERIFY(CalculateSpectralXDensity(m.data(), nullptr, 15, &d, nullptr));
        QVERIFY(std::fabs(d - CalculateSpectralDensity(m[15])) < 1e-12);
        QVERIFY(ReflToDensity(m.data(), nullptr, 5, 15, &d));
        QVERIFY(std::fabs(d - CalculateSpectralDensity(m[15])) < 1e-12);

        // A tolerance that admits every index merges two bands into one run.
        const Spectrum twoBands = ink({{450.0, 20.0, 1.3}, {600.0, 20.0, 1.3}});
        const double wide = 1000.0, nearWeight = 0.5, farWeight = 0.1;
        QVERIFY(SetSpectralXConstants(&wide, &second, &one, &nearWeight, &farWeight));
        DENSITYPEAK peaks[15];
        int count = 0;
        // With the default tolerance the same spectrum gives two peaks, at 5 and 20. Neighbouring
        // candidates form one run and a run gives one peak, so a tolerance without effective limit
        // leaves a single one.
        QVERIFY(FindMaxDensityPoints(twoBands.data(), peaks, &count));
        QCOMPARE(count, 1);
    }

    void adjustForPaper_data()
    {
        QTest::addColumn<double>("sample");
        QTest::addColumn<double>("paper");
        QTest::addColumn<double>("expected");
        // Weak absorption (paper-relative density up to 0.5) is counted twice
        // more, strong absorption once more.
        QTest::newRow("weak") << 45.0 << 90.0 << 45.0 * 0.25;
        // The ratio is 0.1, a relative density of 1, so it is added only once: 9 * 0.1 = 0.9.
        QTest::newRow("strong") << 9.0 << 90.0 << 0.9;
        QTest::newRow("same as paper") << 80.0 << 80.0 << 80.0;
        // A negative relative density counts as weak, so the ratio 1.125 is applied twice and the
        // result, about 113.9 %, exceeds 100.
        QTest::newRow("brighter than paper") << 90.0 << 80.0 << 90.0 * (90.0 / 80.0) * (90.0 / 80.0);
        // A zero reflectance enters with a density of 100 instead of infinity. Adding the relative
        // density once gives 200 less the paper density, and the result is tiny but still
        // positive.
        QTest::newRow("unlit sample") << 0.0 << 90.0 << 100.0 / std::pow(10.0, 200.0 - std::log10(100.0 / 90.0));
    }
    void adjustForPaper()
    {
        QFETCH(double, sample);
        QFETCH(double, paper);
        QFETCH(double, expected);
        Spectrum s = flat(sample);
        const Spectrum p = flat(paper);
        Spectrum out;
        QVERIFY(AdjustForPaperRefls(s.data(), p.data(), out.data()));
        // The tolerance is relative because the expected values reach down to about 1e-198. An
        // absolute limit would accept any tiny number for the unlit sample.
        QVERIFY(std::fabs(out[7] - expected) <= 1e-9 * expected);
        // Input and output may be the same array. This call overwrites s, so it has to come after
        // the one that fills out.
        QVERIFY(AdjustForPaperRefls(s.data(), p.data(), s.data()));  // in place
        QCOMPARE(s[7], out[7]);
    }

    void adjustRefusals()
    {
        const Spectrum s = flat(50.0);
        Spectrum out;
        out.fill(kSentinel);
        QVERIFY(!AdjustForPaperRefls(nullptr, s.data(), out.data()));
        QVERIFY(!AdjustForPaperRefls(s.data(), nullptr, out.data()));
        QVERIFY(!AdjustForPaperRefls(s.data(), s.data(), nullptr));
        QCOMPARE(out[0], kSentinel);
    }

    void densityExtremes_data()
    {
        QTest::addColumn<DENSITYSTRUCT>("d");
        QTest::addColumn<int>("includeVisual");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("maxResponse");
        QTest::addColumn<double>("min");
        QTest::addColumn<int>("minResponse");
        // -1: the caller's value stays.
        QTest::newRow("status 1 set") << set({0.9, 0.2, 1.4, 0.5}) << 0 << 1.4 << 2 << 0.2 << 1;
        QTest::newRow("visual counts when asked") << set({1.6, 0.2, 1.4, 0.5}) << 1 << 1.6 << 0 << 0.2 << 1;
        QTest::newRow("visual the lowest") << set({0.1, 0.2, 1.4, 0.5}) << 1 << 1.4 << 2 << 0.1 << 0;
        // Responses beyond 3 take part without being asked for, while the visual response needs
        // the flag. The zeros at 4 and 5 are skipped and do not become the minimum.
        QTest::newRow("extra responses") << set({0.9, 0.2, 1.4, 0.5, 0, 0, 1.5}) << 0 << 1.5 << 6 << 0.2 << 1;
        // Only a strictly greater or smaller value replaces the one found, so the lowest response
        // number wins among equals.
        QTest::newRow("first of equals") << set({0, 0.7, 0.7, 0.7}) << 0 << 0.7 << 1 << 0.7 << 1;
        // The maximum starts at 0, so a negative density cannot raise it and no response is
        // written. The minimum does accept negative values and skips only the zeros.
        QTest::newRow("nothing positive") << set({0, -0.1, 0, 0}) << 1 << 0.0 << -1 << -0.1 << 1;
        // With every response skipped the minimum keeps its start value of 100, and the call still
        // succeeds. A caller can tell this case by the response it preset.
        QTest::newRow("all zero") << set({}) << 1 << 0.0 << -1 << 100.0 << -1;
    }
    void densityExtremes()
    {
        QFETCH(DENSITYSTRUCT, d);
        QFETCH(int, includeVisual);
        QFETCH(double, max);
        QFETCH(int, maxResponse);
        QFETCH(double, min);
        QFETCH(int, minResponse);
        double value = kSentinel;
        int response = -1;
        QVERIFY(FindDensityMax(&d, value, response, includeVisual));
        QCOMPARE(value, max);
        QCOMPARE(response, maxResponse);
        // Set again because the first call may have written it; otherwise a minimum that writes no
        // response would go unnoticed.
        response = -1;
        QVERIFY(FindDensityMin(&d, value, response, includeVisual));
        QCOMPARE(value, min);
        QCOMPARE(response, minResponse);
    }

    // The worked values of hue error and greyness.
    void hueGray_data()
    {
        QTest::addColumn<double>("d1");
        QTest::addColumn<double>("d2");
        QTest::addColumn<double>("d3");
        QTest::addColumn<double>("grayness");
        QTest::addColumn<double>("hueError");
        // Greyness is lowest over highest, 0.1 / 1.5. Hue error is middle less lowest over highest
        // less lowest, (0.6 - 0.1) / (1.5 - 0.1).
        QTest::newRow("magenta") << 0.1 << 1.5 << 0.6 << 100 * 0.1 / 1.5 << 100 * 0.5 / 1.4;
        // Highest less lowest is 0 here, so the hue error has no quotient and is set to 100.
        QTest::newRow("equal") << 0.8 << 0.8 << 0.8 << 100.0 << 100.0;
    }
    void hueGray()
    {
        QFETCH(double, d1);
        QFETCH(double, d2);
        QFETCH(double, d3);
        QFETCH(double, grayness);
        QFETCH(double, hueError);
        double g = kSentinel, h = kSentinel;
        QVERIFY(DensityToHueGray(&g, &h, d1, d2, d3));
        QVERIFY(std::fabs(g - grayness) < 1e-9);
        QVERIFY(std::fabs(h - hueError) < 1e-9);
        // Picks out the magenta row. The exact comparison works because d1 comes unchanged from
        // the same literal.
        if (d1 == 0.1) {
            QCOMPARE(std::round(g * 100) / 100, 6.67);
            QCOMPARE(std::round(h * 100) / 100, 35.71);
        }
    }

    void hueGrayOfSpectra()
    {
        const Spectrum m = magenta();
        const Spectrum paper = flat(88.0);
        DENSITYSTRUCT d;
        QVERIFY(ReflToDensities(m.data(), paper.data(), 1, &d));
        double g = 0, h = 0, g1 = 0, h1 = 0;
        // Responses 1 to 3 are the chromatic ones; the visual response 0 does not enter hue error
        // or greyness.
        QVERIFY(DensityToHueGray(&g1, &h1, d.density[1], d.density[2], d.density[3]));
        QCOMPARE(ReflToHueGray(m.data(), paper.data(), 1, &g, &h), 1);
        QCOMPARE(g, g1);
        QCOMPARE(h, h1);
        // The extra responses play no part: statuses 6 and 7 read as status 1.
        for (int status : {6, 7}) {
            QCOMPARE(ReflToHueGray(m.data(), paper.data(), status, &g, &h), 1);
            QCOMPARE(g, g1);
            QCOMPARE(h, h1);
        }
        // One spectral density in every response.
        QCOMPARE(ReflToHueGray(m.data(), nullptr, 4, &g, &h), 1);
        QCOMPARE(g, 100.0);
        QCOMPARE(h, 100.0);

        // One pair of markers serves all the refusals that follow, so none of them may write even
        // the output that was given validly.
        g = h = kSentinel;
        QCOMPARE(ReflToHueGray(m.data(), nullptr, 5, &g, &h), 0);
        QCOMPARE(ReflToHueGray(m.data(), nullptr, 10, &g, &h), 0);
        QCOMPARE(ReflToHueGray(m.data(), nullptr, -1, &g, &h), 0);
        QCOMPARE(ReflToHueGray(nullptr, nullptr, 1, &g, &h), 0);
        QCOMPARE(ReflToHueGray(m.data(), nullptr, 1, nullptr, &h), 0);
        QCOMPARE(DensityToHueGray(&g, nullptr, 1, 1, 1), 0);
        QCOMPARE(g, kSentinel);
        QCOMPARE(h, kSentinel);
    }

    // Chromatic above the line through (84, 3) and (14, 11) in the L*-C* plane.
    void achromaticBoundary_data()
    {
        QTest::addColumn<double>("L");
        QTest::addColumn<double>("C");
        QTest::addColumn<int>("chromatic");
        QTest::newRow("mid grey") << 50.0 << 5.0 << 0;
        // At L* 50 the line stands at 3 + 34 * 8 / 70, about 6.89, so 6.9 is just chromatic.
        QTest::newRow("mid, just above") << 50.0 << 6.9 << 1;
        QTest::newRow("light pastel") << 84.0 << 3.5 << 1;
        QTest::newRow("light, below") << 84.0 << 2.9 << 0;
        QTest::newRow("dark, below") << 14.0 << 10.9 << 0;
        QTest::newRow("dark, above") << 14.0 << 11.1 << 1;
        // The line goes on beyond its two points. At L* 100 it stands at about 1.17, so a chroma
        // of 0 is still below it.
        QTest::newRow("white") << 100.0 << 0.0 << 0;
    }
    void achromaticBoundary()
    {
        QFETCH(double, L);
        QFETCH(double, C);
        QFETCH(int, chromatic);
        // The third value is the hue angle, which the boundary in L* and C* does not use.
        const double lch[3] = {L, C, 120.0};
        QCOMPARE(IsChromaticLCH(lch), chromatic);
    }

    void chromaticSpectra()
    {
        QCOMPARE(IsChromatic(cyan().data(), ILLUM_D65_10), 1);
        QCOMPARE(IsChromatic(flat(40.0).data(), ILLUM_D65_10), 0);
        // The number of illuminants is itself no valid one. The result 0 also stands for
        // achromatic, so a caller cannot tell a refusal from a neutral sample by it.
        QCOMPARE(IsChromatic(cyan().data(), HUECALC_NUM_ILLUM_OBS), 0);
        QCOMPARE(IsChromatic(nullptr, ILLUM_D50_2), 0);
        QCOMPARE(IsChromaticLCH(nullptr), 0);
    }

    // The boundary is process-wide state; a vertical line is refused.
    void achromaticConstants()
    {
        double L1 = 0, L2 = 0, C1 = 0, C2 = 0;
        QVERIFY(GetAChromaticConstants(&L1, &L2, &C1, &C2));
        QCOMPARE(L1, 84.0);
        QCOMPARE(L2, 14.0);
        QCOMPARE(C1, 3.0);
        QCOMPARE(C2, 11.0);

        const double nL1 = 80, nL2 = 20, nC1 = 5, nC2 = 15;
        QVERIFY(SetAChromaticConstants(&nL1, &nL2, &nC1, &nC2));
        QVERIFY(GetAChromaticConstants(&L1, &L2, &C1, &C2));
        QCOMPARE(L1, 80.0);
        QCOMPARE(C2, 15.0);
        // Line C* = 15 - (L* - 20) / 6: 10 at L* 50.
        const double below[3] = {50.0, 9.9, 0.0}, above[3] = {50.0, 10.1, 0.0};
        QCOMPARE(IsChromaticLCH(below), 0);
        QCOMPARE(IsChromaticLCH(above), 1);
        // A faint cyan tint between the two lines is now neutral to the
        // dominant-response choice.
        const Spectrum tint = ink({{620.0, 45.0, 0.08}}, 50.0);
        double lch[3];
        QVERIFY(ReflToCIELCH(tint.data(), ILLUM_D65_10, lch));
        // 12.6 - 0.1142857 * L* is the default line written out: 3 + 84 * 8 / 70 = 12.6. These two
        // checks make sure the tint really lies between the lines, so that the next results depend
        // on the constants alone.
        QVERIFY(lch[1] > 12.6 - 0.11428571428571 * lch[0]);
        QVERIFY(lch[1] < 15 - (lch[0] - 20) / 6);
        QCOMPARE(DetermineDensityResponse(tint.data(), 1, nullptr), 0);
        // Called in the middle of the test because the same tint has to be judged under both
        // lines. The checks at the end also expect the defaults.
        restoreDefaults();
        QCOMPARE(DetermineDensityResponse(tint.data(), 1, nullptr), 1);

        const double same = 50;
        // Equal L* values would make the slope divide by zero.
        QVERIFY(!SetAChromaticConstants(&same, &same, &nC1, &nC2));
        const double inf = std::numeric_limits<double>::infinity();
        QVERIFY(!SetAChromaticConstants(&nL1, &nL2, &inf, &nC2));
        QVERIFY(!SetAChromaticConstants(nullptr, &nL2, &nC1, &nC2));
        QVERIFY(!GetAChromaticConstants(&L1, nullptr, &C1, &C2));
        // None of the refused calls above may have changed the line, not even the values that were
        // valid in them.
        QVERIFY(GetAChromaticConstants(&L1, &L2, &C1, &C2));
        QCOMPARE(L1, 84.0);
        QCOMPARE(L2, 14.0);
    }
};

// Runs the tests without creating an application object, which is enough as nothing here needs an
// event loop. The moc file is included after it because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_APPLESS_MAIN(tst_SpectralDensity)
#include "tst_SpectralDensity.moc"
