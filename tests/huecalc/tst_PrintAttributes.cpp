// Print attributes: dot area (Murray-Davies, Yule-Nielsen) and its inverse,
// dot gain, print contrast, trap, density ratio and a colour brought to the
// strength of another.

#include "DensitySpectra.h"
#include "huecalc.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace densityspectra;

namespace {

// Status 1's red response sums to exactly 100000: a flat spectrum of r %
// reads -log10(r / 100) there.
constexpr int kStatus = 1;
constexpr int kResponse = 1;

double flatDensity(double percent)
{
    return -std::log10(percent / 100.0);
}

double density(const Spectrum& s, int status, int response)
{
    double d = kSentinel;
    if (!ReflToDensity(s.data(), nullptr, status, response, &d))
        return kSentinel;
    return d;
}

}  // namespace

class tst_PrintAttributes : public QObject {
    Q_OBJECT

private slots:
    void dotArea_data()
    {
        QTest::addColumn<double>("dSolid");
        QTest::addColumn<double>("dTint");
        QTest::addColumn<double>("n");
        QTest::newRow("Murray-Davies") << 1.4 << 0.5 << 1.0;
        QTest::newRow("Yule-Nielsen 1.7") << 1.4 << 0.5 << 1.7;
        QTest::newRow("light tint") << 1.1 << 0.05 << 2.0;
        QTest::newRow("solid") << 1.6 << 1.6 << 1.0;
    }
    void dotArea()
    {
        QFETCH(double, dSolid);
        QFETCH(double, dTint);
        QFETCH(double, n);
        double area = kSentinel;
        QVERIFY(DensityToDotArea(&area, dSolid, dTint, n));
        QVERIFY(std::fabs(area - 100.0 * (1.0 - std::pow(10.0, -dTint / n)) / (1.0 - std::pow(10.0, -dSolid / n)))
                < 1e-12);
        double back = kSentinel;
        QVERIFY(DensityFromDotArea(&back, dSolid, area, n));
        QVERIFY(std::fabs(back - dTint) < 1e-6);
    }

    void dotAreaWorkedValues()
    {
        double area = 0.0;
        QVERIFY(DensityToDotArea(&area, 1.4, 0.5, 1.0));
        QCOMPARE(std::round(area * 100.0) / 100.0, 71.21);
        double tint = 0.0;
        QVERIFY(DensityFromDotArea(&tint, 1.4, 71.21, 1.0));
        QVERIFY(std::fabs(tint - 0.5) < 5e-5);  // 71.21 is itself rounded

        // A solid without density: the whole area.
        QVERIFY(DensityToDotArea(&area, 0.0, 0.3, 1.0));
        QCOMPARE(area, 100.0);

        area = tint = kSentinel;
        QVERIFY(!DensityToDotArea(&area, 1.4, 0.5, 0.0));
        QVERIFY(!DensityToDotArea(nullptr, 1.4, 0.5, 1.0));
        QVERIFY(!DensityFromDotArea(&tint, 1.4, 50.0, 0.0));
        QVERIFY(!DensityFromDotArea(nullptr, 1.4, 50.0, 1.0));
        QCOMPARE(area, kSentinel);
        QCOMPARE(tint, kSentinel);
    }

    // The spectrum forms: densities of the status and response, paper-relative
    // with a paper.
    void dotAreaOfSpectra()
    {
        const Spectrum solid = flat(10.0), tint = flat(50.0), paper = flat(90.0);
        double area = kSentinel;
        QVERIFY(ReflToDotArea(solid.data(), tint.data(), nullptr, kStatus, kResponse, &area, 1.0));
        QVERIFY(std::fabs(area - 100.0 * 0.5 / 0.9) < 1e-9);

        QVERIFY(ReflToDotArea(solid.data(), tint.data(), paper.data(), kStatus, kResponse, &area, 1.0));
        double expected = 0.0;
        QVERIFY(DensityToDotArea(&expected, flatDensity(10.0) - flatDensity(90.0), flatDensity(50.0) - flatDensity(90.0),
                                 1.0));
        QVERIFY(std::fabs(area - expected) < 1e-9);
        QVERIFY(std::fabs(area - 100.0 * (1.0 - 50.0 / 90.0) / (1.0 - 10.0 / 90.0)) < 1e-9);

        // Status 4: the response is a wavelength.
        QVERIFY(ReflToDotArea(solid.data(), tint.data(), nullptr, 4, 620, &area, 1.0));
        QVERIFY(std::fabs(area - 100.0 * 0.5 / 0.9) < 1e-9);
    }

    void dotGain_data()
    {
        QTest::addColumn<double>("tintPercent");
        QTest::addColumn<int>("nominal");
        QTest::addColumn<double>("gain");
        // Solid 10 %: dot area = (100 - tint) / 0.9.
        QTest::newRow("gain") << 50.0 << 50 << 100.0 * 0.5 / 0.9 - 50.0;
        QTest::newRow("loss reads 0") << 100.0 - 0.48 * 90.0 << 50 << 0.0;
        QTest::newRow("exact") << 55.0 << 50 << 0.0;
    }
    void dotGain()
    {
        QFETCH(double, tintPercent);
        QFETCH(int, nominal);
        QFETCH(double, gain);
        double out = kSentinel;
        QVERIFY(ReflToDotGain(flat(10.0).data(), flat(tintPercent).data(), nullptr, kStatus, kResponse, nominal, &out,
                              1.0));
        QVERIFY(std::fabs(out - gain) < 1e-9);
    }

    void contrastAndTrap()
    {
        double out = kSentinel;
        QVERIFY(DensityToPrintContrast(&out, 1.4, 0.5));
        QVERIFY(std::fabs(out - 100.0 * 0.9 / 1.4) < 1e-12);
        QVERIFY(DensityToTrap(&out, 1.8, 1.0, 1.2));
        QVERIFY(std::fabs(out - 60.0) < 1e-12);

        // Ink B's density is subtracted from the overprint's, ink A's divides.
        const Spectrum a = flat(10.0), b = flat(25.0), overprint = flat(2.0);
        QVERIFY(ReflToTrap(a.data(), b.data(), overprint.data(), nullptr, kStatus, kResponse, &out));
        QVERIFY(std::fabs(out - 100.0 * (flatDensity(2.0) - flatDensity(25.0)) / flatDensity(10.0)) < 1e-9);
        const Spectrum paper = flat(90.0);
        QVERIFY(ReflToTrap(a.data(), b.data(), overprint.data(), paper.data(), kStatus, kResponse, &out));
        const double p = flatDensity(90.0);
        QVERIFY(std::fabs(out - 100.0 * (flatDensity(2.0) - flatDensity(25.0)) / (flatDensity(10.0) - p)) < 1e-9);

        QVERIFY(ReflToPrintContrast(flat(10.0).data(), flat(40.0).data(), paper.data(), kStatus, kResponse, &out));
        QVERIFY(std::fabs(out - 100.0 * (flatDensity(10.0) - flatDensity(40.0)) / (flatDensity(10.0) - p)) < 1e-9);

        out = kSentinel;
        QVERIFY(!DensityToPrintContrast(&out, 0.0, 0.5));
        QVERIFY(!DensityToPrintContrast(nullptr, 1.4, 0.5));
        QVERIFY(!DensityToTrap(&out, 1.8, 0.0, 1.2));
        QVERIFY(!DensityToTrap(nullptr, 1.8, 1.0, 1.2));
        // Ink A as light as the paper: nothing to divide by.
        QVERIFY(!ReflToTrap(paper.data(), b.data(), overprint.data(), paper.data(), kStatus, kResponse, &out));
        QCOMPARE(out, kSentinel);
    }

    // The spectrum forms refuse what their densities refuse, and write nothing.
    void spectrumFormRefusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("response");
        QTest::addColumn<int>("nullArgument");  // 0: none, 1: first spectrum, 2: second, 3: output
        QTest::newRow("status 10") << 10 << 1 << 0;
        QTest::newRow("status -1") << -1 << 1 << 0;
        QTest::newRow("response 9") << 1 << 9 << 0;
        QTest::newRow("wavelength 720 nm") << 4 << 720 << 0;
        QTest::newRow("index 30") << 5 << 30 << 0;
        QTest::newRow("no solid") << 1 << 1 << 1;
        QTest::newRow("no tint") << 1 << 1 << 2;
        QTest::newRow("no output") << 1 << 1 << 3;
    }
    void spectrumFormRefusals()
    {
        QFETCH(int, status);
        QFETCH(int, response);
        QFETCH(int, nullArgument);
        const Spectrum a = cyan(), b = cyan(0.6), c = flat(3.0);
        const double* first = nullArgument == 1 ? nullptr : a.data();
        const double* second = nullArgument == 2 ? nullptr : b.data();
        double out = kSentinel;
        double* o = nullArgument == 3 ? nullptr : &out;
        QCOMPARE(ReflToDotArea(first, second, nullptr, status, response, o, 1.0), 0);
        QCOMPARE(ReflToDotGain(first, second, nullptr, status, response, 50, o, 1.0), 0);
        QCOMPARE(ReflToPrintContrast(first, second, nullptr, status, response, o), 0);
        QCOMPARE(ReflToTrap(first, second, c.data(), nullptr, status, response, o), 0);
        QCOMPARE(out, kSentinel);
    }

    void densityRatio_data()
    {
        QTest::addColumn<int>("status");
        for (int status = 0; status < 10; ++status)
            QTest::addRow("status %d", status) << status;
    }
    // A colour against itself is 100 %; against a weaker one of the same ink,
    // the ratio of the densities of the first colour's dominant response.
    void densityRatio()
    {
        QFETCH(int, status);
        const Spectrum strong = cyan(1.4), weak = cyan(0.7);
        QVERIFY(std::fabs(DensityRatio(strong.data(), strong.data(), status) - 100.0) < 1e-9);
        const int response = DetermineDensityResponse(strong.data(), status, nullptr);
        const double expected = 100.0 * density(weak, status, response) / density(strong, status, response);
        QVERIFY(std::fabs(DensityRatio(strong.data(), weak.data(), status) - expected) < 1e-9);
        QVERIFY(expected > 30.0 && expected < 70.0);
    }

    void densityRatioEdges()
    {
        // Status 4 compares the spectral densities at the first colour's
        // wavelength.
        const Spectrum c = cyan(), m = magenta();
        QVERIFY(std::fabs(DensityRatio(c.data(), m.data(), 4)
                          - 100.0 * CalculateSpectralDensity(m[22]) / CalculateSpectralDensity(c[22]))
                < 1e-9);
        // A first colour without density: infinity is capped at 1000, 0 / 0
        // stays not a number.
        QCOMPARE(DensityRatio(flat(100.0).data(), yellow().data(), 4), 1000.0);
        QVERIFY(std::isnan(DensityRatio(flat(100.0).data(), flat(100.0).data(), 4)));
        // A neutral is read through the visual response.
        const Spectrum grey = flat(40.0), darker = flat(16.0);
        QVERIFY(std::fabs(DensityRatio(grey.data(), darker.data(), 1)
                          - 100.0 * density(darker, 1, 0) / density(grey, 1, 0))
                < 1e-9);
        QCOMPARE(DensityRatio(nullptr, c.data(), 1), 0.0);
        QCOMPARE(DensityRatio(c.data(), nullptr, 1), 0.0);
        QCOMPARE(DensityRatio(c.data(), c.data(), 10), 0.0);
    }

    // A colour brought to its own strength is itself, including values of
    // 100 % and fluorescent values above.
    void equivalentDensityOfItself()
    {
        Spectrum s = cyan();
        s[0] = 100.0;
        s[1] = 0.0;
        s[30] = 120.0;
        Spectrum out;
        out.fill(kSentinel);
        QCOMPARE(ColorAtEquivalentDensity(s.data(), s.data(), 1, out.data()), 1);
        QCOMPARE(out[0], 100.0);
        for (int i = 2; i < 31; ++i)
            QVERIFY2(std::fabs(out[i] - s[i]) < 1e-9, qPrintable(QString::number(i)));
        // An unlit value has K/S 1000 whatever the strength.
        QVERIFY(std::fabs(out[1] - 100.0 * (1001.0 - std::sqrt(1000.0 * 1000.0 + 2000.0))) < 1e-9);
    }

    // A weaker print of the same ink brought to the strength of the stronger
    // is darker wherever it absorbs.
    void equivalentDensityStrengthens()
    {
        const Spectrum strong = cyan(1.4), weak = cyan(0.7);
        Spectrum out;
        QVERIFY(ColorAtEquivalentDensity(strong.data(), weak.data(), 1, out.data()));
        for (int i = 0; i < 31; ++i) {
            if (weak[i] < 89.0)
                QVERIFY(out[i] < weak[i]);
        }
        const double dOut = density(out, 1, 1), dStrong = density(strong, 1, 1), dWeak = density(weak, 1, 1);
        // Kubelka-Munk scales K/S, not density: the density rises toward the
        // stronger print's without reaching it.
        QVERIFY(dOut > dWeak + 0.1);
        QVERIFY(dOut < dStrong);

        // In place: out may be the second colour.
        Spectrum inPlace = weak;
        QVERIFY(ColorAtEquivalentDensity(strong.data(), inPlace.data(), 1, inPlace.data()));
        QCOMPARE(inPlace, out);
    }

    // Without a positive strength the second colour is returned unchanged:
    // a second colour lighter than white, or two colours without density.
    void equivalentDensityWithoutStrength()
    {
        const Spectrum c = cyan(), bright = flat(110.0), white = flat(100.0);
        Spectrum out;
        QVERIFY(ColorAtEquivalentDensity(c.data(), bright.data(), 1, out.data()));
        QCOMPARE(out, bright);
        QVERIFY(std::isnan(DensityRatio(white.data(), white.data(), 4)));
        QVERIFY(ColorAtEquivalentDensity(white.data(), white.data(), 4, out.data()));
        QCOMPARE(out, white);

        out.fill(kSentinel);
        QCOMPARE(ColorAtEquivalentDensity(nullptr, c.data(), 1, out.data()), 0);
        QCOMPARE(ColorAtEquivalentDensity(c.data(), nullptr, 1, out.data()), 0);
        QCOMPARE(ColorAtEquivalentDensity(c.data(), c.data(), 1, nullptr), 0);
        QCOMPARE(ColorAtEquivalentDensity(c.data(), c.data(), 10, out.data()), 0);
        QCOMPARE(out[5], kSentinel);
    }
};

QTEST_APPLESS_MAIN(tst_PrintAttributes)
#include "tst_PrintAttributes.moc"
