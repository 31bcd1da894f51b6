// CIEDE2000, CMC(l:c) and CIE94 of libHuecalc against LittleCMS 2 on the same
// colour pairs, restricted to where the two libraries compute the same formula.
//
// Where they differ, by design:
// - CIEDE2000: a colour whose a' and b* are both within 1e-5 of zero has hue
//   0 here, and a chroma product C1'C2' within 1e-5 of zero makes the hue
//   difference 0 and the mean hue h1' + h2'; LittleCMS tests for exact zeros
//   only. Its mean-hue branch switches at |h1' - h2'| > 180.000001, ours at
//   > 180. The pairs below have chromas well away from zero and hue
//   differences away from 180 degrees.
// - CMC: the standard is our second argument and LittleCMS's first. We round
//   a* and b* to hundredths before C* and h (LittleCMS does not) and replace an
//   a* of 0 by 1e-6; the pairs below have a*, b* on hundredths and a* != 0.
//   S_L is 0.511 for a standard L* <= 16 here, for L* < 16 in LittleCMS: no
//   standard below has L* = 16. Both treat the hue bounds 164 and 345 as
//   excluded (checked just inside and outside them).
// - CIE94: ours is the reference-based formula (S_C = 1 + 0.045 C_ref,
//   S_H = 1 + 0.015 C_ref with the second argument as reference); LittleCMS
//   implements the symmetric variant with the geometric mean chroma
//   c12 = sqrt(C1 C2), S_C = 1 + 0.048 c12, S_H = 1 + 0.014 c12. They coincide
//   for lightness-only differences; for a pure chroma or a pure hue
//   difference the unweighted terms must agree once each library's weight is
//   taken off.

#include "huecalc.h"

#include <QtTest>

#include <lcms2.h>

#include <cmath>
#include <cstdint>

namespace {

cmsCIELab toCms(const double lab[3])
{
    return cmsCIELab{lab[0], lab[1], lab[2]};
}

// Deterministic colours spread over the gamut (a 64-bit LCG).
class ColourSource {
public:
    double uniform(double lo, double hi)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + (hi - lo) * static_cast<double>(m_state >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t m_state = 0x2545F4914F6CDD1DULL;
};

double hueDegrees(double a, double b)
{
    const double h = std::atan2(b, a) * 180.0 / M_PI;
    return h < 0.0 ? h + 360.0 : h;
}

// The CIEDE2000 hue angles of a pair (after the a* stretch), as both libraries
// compute them.
void primeHues(const double lab1[3], const double lab2[3], double& c1p, double& c2p, double& dh)
{
    const double cMean = (std::hypot(lab1[1], lab1[2]) + std::hypot(lab2[1], lab2[2])) / 2.0;
    const double g = 1.0 + 0.5 * (1.0 - std::sqrt(std::pow(cMean, 7) / (std::pow(cMean, 7) + std::pow(25.0, 7))));
    c1p = std::hypot(g * lab1[1], lab1[2]);
    c2p = std::hypot(g * lab2[1], lab2[2]);
    dh = std::fabs(hueDegrees(g * lab2[1], lab2[2]) - hueDegrees(g * lab1[1], lab1[2]));
}

bool de2000Coincides(const double lab1[3], const double lab2[3])
{
    double c1p, c2p, dh;
    primeHues(lab1, lab2, c1p, c2p, dh);
    return c1p > 1e-3 && c2p > 1e-3 && std::fabs(dh - 180.0) > 1e-3;
}

double onHundredths(double x)
{
    return std::round(x * 100.0) / 100.0;
}

}  // namespace

class tst_ColorDifferencesVsLittleCms : public QObject {
    Q_OBJECT

private:
    void pairColumns()
    {
        QTest::addColumn<double>("L1");
        QTest::addColumn<double>("a1");
        QTest::addColumn<double>("b1");
        QTest::addColumn<double>("L2");
        QTest::addColumn<double>("a2");
        QTest::addColumn<double>("b2");
    }

    struct LabPair {
        double first[3];
        double second[3];
    };
    LabPair fetchPair()
    {
        QFETCH(double, L1);
        QFETCH(double, a1);
        QFETCH(double, b1);
        QFETCH(double, L2);
        QFETCH(double, a2);
        QFETCH(double, b2);
        return {{L1, a1, b1}, {L2, a2, b2}};
    }

    // Hand-picked pairs: every hue quadrant, dark and light, small and large
    // differences, hue pairs across 0/360 and the blue region around 275.
    void namedPairs()
    {
        pairColumns();
        QTest::newRow("red small") << 45.0 << 60.5 << 35.25 << 45.5 << 61.0 << 34.0;
        QTest::newRow("yellow") << 85.0 << -5.0 << 80.0 << 83.0 << -3.5 << 72.0;
        QTest::newRow("green") << 55.0 << -60.0 << 30.0 << 52.0 << -55.0 << 40.0;
        QTest::newRow("cyan") << 60.0 << -35.0 << -40.0 << 61.0 << -30.0 << -44.0;
        QTest::newRow("blue near 275") << 30.0 << 5.0 << -60.0 << 31.0 << 12.0 << -58.0;
        QTest::newRow("magenta") << 48.0 << 74.0 << -5.0 << 50.0 << 70.0 << 3.0;
        QTest::newRow("across 0 degrees") << 50.0 << 20.0 << -1.5 << 50.0 << 20.0 << 1.5;
        QTest::newRow("dark") << 8.0 << 3.0 << -4.0 << 10.0 << 2.0 << -6.0;
        QTest::newRow("light pastel") << 95.0 << 2.5 << 6.0 << 92.0 << 1.5 << 9.0;
        QTest::newRow("large difference") << 20.0 << -40.0 << 50.0 << 80.0 << 50.0 << -40.0;
        // Standards just below and just above the hue bounds 164 and 345.
        QTest::newRow("hue 163.9998") << 60.0 << -40.0 << 11.47 << 62.0 << -38.0 << 13.0;
        QTest::newRow("hue 164.013") << 60.0 << -40.0 << 11.46 << 62.0 << -38.0 << 13.0;
        QTest::newRow("hue 344.997") << 50.0 << 40.0 << -10.72 << 52.0 << 41.0 << -9.0;
        QTest::newRow("hue 345.011") << 50.0 << 40.0 << -10.71 << 52.0 << 41.0 << -9.0;
    }

private slots:
    void de2000_data() { namedPairs(); }
    void de2000()
    {
        const LabPair pair = fetchPair();
        const double* lab1 = pair.first;
        const double* lab2 = pair.second;
        QVERIFY(de2000Coincides(lab1, lab2));
        const cmsCIELab c1 = toCms(lab1), c2 = toCms(lab2);
        for (const double k : {1.0, 2.0}) {
            double ours = -1.0;
            QVERIFY(LabToDE2000Ex(lab1, lab2, &ours, k, 1.0, 1.0));
            const double theirs = cmsCIE2000DeltaE(&c1, &c2, k, 1.0, 1.0);
            QVERIFY2(std::fabs(ours - theirs) < 1e-10,
                     qPrintable(QString("%1 vs %2").arg(ours, 0, 'g', 17).arg(theirs, 0, 'g', 17)));
        }
    }

    void de2000Sweep()
    {
        ColourSource source;
        int compared = 0;
        double worst = 0.0;
        for (int n = 0; n < 20000; ++n) {
            const double lab1[3] = {source.uniform(0, 100), source.uniform(-100, 100), source.uniform(-100, 100)};
            const double scale = n % 2 ? 5.0 : 100.0;  // near pairs and far pairs
            const double lab2[3] = {std::fmin(100.0, std::fmax(0.0, lab1[0] + source.uniform(-scale, scale) / 4)),
                                    lab1[1] + source.uniform(-scale, scale), lab1[2] + source.uniform(-scale, scale)};
            if (!de2000Coincides(lab1, lab2))
                continue;
            const cmsCIELab c1 = toCms(lab1), c2 = toCms(lab2);
            double ours = -1.0;
            LabToDE2000(lab1, lab2, &ours, 1.0, 1.0);
            worst = std::fmax(worst, std::fabs(ours - cmsCIE2000DeltaE(&c1, &c2, 1.0, 1.0, 1.0)));
            ++compared;
        }
        QVERIFY(compared > 19000);
        QVERIFY2(worst < 1e-9, qPrintable(QString::number(worst, 'g', 6)));
    }

    void cmc_data() { namedPairs(); }
    void cmc()
    {
        const LabPair pair = fetchPair();
        const double* standard = pair.first;
        const double* sample = pair.second;
        const cmsCIELab cStd = toCms(standard), cSample = toCms(sample);
        for (const double l : {1.0, 2.0}) {
            double ours = -1.0;
            QVERIFY(LabToDEcmc(sample, standard, &ours, l, 1.0));
            const double theirs = cmsCMCdeltaE(&cStd, &cSample, l, 1.0);
            QVERIFY2(std::fabs(ours - theirs) < 1e-10,
                     qPrintable(QString("%1 vs %2").arg(ours, 0, 'g', 17).arg(theirs, 0, 'g', 17)));
        }
    }

    void cmcSweep()
    {
        ColourSource source;
        double worst = 0.0;
        for (int n = 0; n < 20000; ++n) {
            double standard[3] = {source.uniform(17, 100), onHundredths(source.uniform(-100, 100)),
                                  onHundredths(source.uniform(-100, 100))};
            double sample[3] = {source.uniform(0, 100), onHundredths(standard[1] + source.uniform(-20, 20)),
                                onHundredths(standard[2] + source.uniform(-20, 20))};
            if (standard[1] == 0.0 || sample[1] == 0.0)
                continue;
            const cmsCIELab cStd = toCms(standard), cSample = toCms(sample);
            double ours = -1.0;
            LabToDEcmc(sample, standard, &ours, 2.0, 1.0);
            worst = std::fmax(worst, std::fabs(ours - cmsCMCdeltaE(&cStd, &cSample, 2.0, 1.0)));
        }
        QVERIFY2(worst < 1e-9, qPrintable(QString::number(worst, 'g', 6)));
    }

    // Lightness-only differences: no chroma weighting, both give |dL|.
    void cie94Lightness_data()
    {
        QTest::addColumn<double>("L1");
        QTest::addColumn<double>("L2");
        QTest::addColumn<double>("C");
        QTest::addColumn<double>("h");
        QTest::newRow("neutral") << 40.0 << 45.0 << 0.0 << 0.0;
        QTest::newRow("red") << 50.0 << 48.5 << 60.0 << 30.0;
        QTest::newRow("blue") << 30.0 << 33.0 << 50.0 << 280.0;
    }
    void cie94Lightness()
    {
        QFETCH(double, L1);
        QFETCH(double, L2);
        QFETCH(double, C);
        QFETCH(double, h);
        const double a = C * std::cos(h * M_PI / 180), b = C * std::sin(h * M_PI / 180);
        const double lab1[3] = {L1, a, b};
        const double lab2[3] = {L2, a, b};
        const cmsCIELab c1 = toCms(lab1), c2 = toCms(lab2);
        double ours = -1.0;
        QVERIFY(LabToDE94(lab1, lab2, &ours, 1.0, 1.0));
        QVERIFY(std::fabs(ours - cmsCIE94DeltaE(&c1, &c2)) < 1e-12);
    }

    // Pure chroma and pure hue differences: the same dC and dH under the two
    // libraries' weights.
    void cie94Components_data()
    {
        QTest::addColumn<double>("C1");
        QTest::addColumn<double>("h1");
        QTest::addColumn<double>("Cref");
        QTest::addColumn<double>("href");
        QTest::newRow("chroma 30 vs 20") << 30.0 << 60.0 << 20.0 << 60.0;
        QTest::newRow("chroma 5 vs 45") << 5.0 << 200.0 << 45.0 << 200.0;
        QTest::newRow("hue 10 degrees") << 40.0 << 100.0 << 40.0 << 110.0;
        QTest::newRow("hue across 0") << 25.0 << 355.0 << 25.0 << 5.0;
    }
    void cie94Components()
    {
        QFETCH(double, C1);
        QFETCH(double, h1);
        QFETCH(double, Cref);
        QFETCH(double, href);
        const double lab1[3] = {50.0, C1 * std::cos(h1 * M_PI / 180), C1 * std::sin(h1 * M_PI / 180)};
        const double lab2[3] = {50.0, Cref * std::cos(href * M_PI / 180), Cref * std::sin(href * M_PI / 180)};
        const cmsCIELab c1 = toCms(lab1), c2 = toCms(lab2);
        double ours = -1.0;
        QVERIFY(LabToDE94(lab1, lab2, &ours, 1.0, 1.0));
        const double theirs = cmsCIE94DeltaE(&c1, &c2);
        const bool chromaOnly = h1 == href;
        const double c12 = std::sqrt(C1 * Cref);
        const double oursWeight = chromaOnly ? 1.0 + 0.045 * Cref : 1.0 + 0.015 * Cref;
        const double theirWeight = chromaOnly ? 1.0 + 0.048 * c12 : 1.0 + 0.014 * c12;
        QVERIFY2(std::fabs(ours * oursWeight - theirs * theirWeight) < 1e-9,
                 qPrintable(QString("%1 vs %2").arg(ours * oursWeight).arg(theirs * theirWeight)));
    }
};

QTEST_APPLESS_MAIN(tst_ColorDifferencesVsLittleCms)
#include "tst_ColorDifferencesVsLittleCms.moc"
