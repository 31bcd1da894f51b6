// Polarisation-adjusted functions of libHuecalc: the darkening-only scaling of
// a spectrum to its polarised targets, and the density, hue-error, dot-area,
// dot-gain, print-contrast and trap functions on the scaled spectra.

#include "huecalc.h"
#include "LabSpectra.h"

#include <QtTest>

#include <cmath>
#include <functional>

using labspectra::bandSpectrum;

namespace {

// The rise in density when a reflectance is halved, -log10(0.5) or about 0.301. A quarter of the
// reflectance gives twice this, which is how the expected values below are built.
const double kLog2 = std::log10(2.0);

// The caller's weight arrays: the status-1 filters and, fourth, the visual
// response (used together with the blue filter).
struct Weights {
    double w[4][31];
    // Holds pointers into w of this same object, not the weights themselves. A copied Weights
    // would therefore still point at the arrays of the object it was copied from, so tests pass
    // the member by address.
    POLWEIGHTSTRUCT pol;

    Weights()
    {
        // The library's table keeps the visual response in row 0, while the caller's struct takes
        // it last. This order puts red, green and blue at indices 0 to 2 and the visual response
        // at 3, and target[4] and scale[4] follow the same order.
        const int rows[4] = {1, 2, 3, 0};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 31; ++i)
                w[k][i] = double(den_weight[1][rows[k]][i]) / 100000.0;
        pol = {w[0], w[1], w[2], w[3]};
    }

    // The spectrum's own weighted sums, scaled per target.
    void targets(const double refl[31], double out[4], const double scale[4] = nullptr) const
    {
        // Each target is the spectrum's own weighted sum times its scale, so target divided by sum
        // gives the scale back as the expected factor: a scale of 0.5 asks for half the
        // reflectance. Without a scale array the factors are 1 and the spectrum should stay as it
        // is.
        for (int k = 0; k < 4; ++k) {
            double sum = 0.0;
            for (int i = 0; i < 31; ++i)
                sum += w[k][i] * refl[i];
            out[k] = sum * (scale ? scale[k] : 1.0);
        }
    }
};

// A paper, a cyan solid and its tint, a magenta, and the cyan-magenta overprint.
struct PressSheet {
    double paper[31], cyan[31], cyanTint[31], magenta[31], overprint[31];

    PressSheet()
    {
        bandSpectrum(paper, 550, 200, 0.05, 88.0);
        bandSpectrum(cyan, 640, 55, 0.95, 85.0);
        bandSpectrum(magenta, 540, 45, 0.93, 85.0);
        for (int i = 0; i < 31; ++i) {
            // An even mix of solid and paper. Weighted sums are linear, so relative to the paper
            // this tint has a dot area of 50 % when n is 1.
            cyanTint[i] = 0.5 * cyan[i] + 0.5 * paper[i];
            // Multiplies the two inks as filters over a common ground of 90 %, so that the ground
            // is not counted twice. A band at 45 % in both inks comes out at 45 * 45 / 90 = 22.5
            // %.
            overprint[i] = cyan[i] * magenta[i] / 90.0;
        }
    }
};

}  // namespace

// Each test derives targets from a spectrum's own sums, so the factor the library must find is
// known in advance. The results are then checked against the scaled spectrum, or against the
// ordinary functions on the unscaled one. No test writes to the two shared members, so the tests
// can run in any order.
class tst_Polarisation : public QObject {
    Q_OBJECT

    Weights m_weights;
    PressSheet m_sheet;

private slots:
    void adjustFactors_data()
    {
        // Qt runs adjustFactors once for each row added here. The response number decides which of
        // the four factors, or which mean of them, scales the spectrum.
        QTest::addColumn<int>("response");
        QTest::addColumn<double>("factor");
        // Target scales 0.5, 0.25, 0.8, 0.6 on the four sums.
        QTest::newRow("visual: the mean of four") << 0 << (0.5 + 0.25 + 0.8 + 0.6) / 4;
        QTest::newRow("red filter") << 1 << 0.5;
        QTest::newRow("green filter") << 2 << 0.25;
        // The blue filter is paired with the visual response, so the factor is (0.8 + 0.6) / 2 =
        // 0.7, not the blue scale of 0.8 alone.
        QTest::newRow("blue: the mean of the last two") << 3 << 0.7;
        QTest::newRow("other response: unchanged") << 5 << 1.0;
    }
    void adjustFactors()
    {
        QFETCH(int, response);
        QFETCH(double, factor);
        const double scale[4] = {0.5, 0.25, 0.8, 0.6};
        double target[4], out[31];
        m_weights.targets(m_sheet.magenta, target, scale);
        // One factor applies to all 31 bands, so the adjustment changes the level of the spectrum
        // but keeps its shape. The loop below checks this band by band.
        QVERIFY(PolReflAdjust(m_sheet.magenta, response, target, out, &m_weights.pol));
        for (int i = 0; i < 31; ++i)
            QVERIFY(std::fabs(out[i] - m_sheet.magenta[i] * factor) < 1e-12);
    }

    void adjustOnlyDarkens()
    {
        double target[4], out[31] = {};
        // Only the red target lies above its sum. Response 1 reads just that one, so its factor of
        // 1.2 is enough to make the call fail.
        const double brighter[4] = {1.2, 1.0, 1.0, 1.0};
        m_weights.targets(m_sheet.cyan, target, brighter);
        QCOMPARE(PolReflAdjust(m_sheet.cyan, 1, target, out, &m_weights.pol), 0);
        // out started as zeros, so this shows that the refused call wrote nothing.
        QCOMPARE(out[0], 0.0);
        // A target of 0 gives a factor of 0, read as 1.
        const double zero[4] = {0.0, 0.0, 0.0, 0.0};
        QVERIFY(PolReflAdjust(m_sheet.cyan, 0, zero, out, &m_weights.pol));
        QCOMPARE(out[10], m_sheet.cyan[10]);
        // A weight array with a sum of 0 leaves its factor at 1.
        double none[31] = {};
        const POLWEIGHTSTRUCT noRed = {none, m_weights.w[1], m_weights.w[2], m_weights.w[3]};
        // These are the same targets that failed above. With no red weights there is no sum to
        // divide by, so the 1.2 never arises and the spectrum is passed through.
        QVERIFY(PolReflAdjust(m_sheet.cyan, 1, target, out, &noRed));
        QCOMPARE(out[10], m_sheet.cyan[10]);
    }

    void adjustArgumentChecks()
    {
        double target[4], out[31];
        m_weights.targets(m_sheet.cyan, target);
        const POLWEIGHTSTRUCT noBlue = {m_weights.w[0], m_weights.w[1], nullptr, m_weights.w[3]};
        // A missing array matters only to a response that reads it. Response 3 needs the blue
        // filter and response 0 needs all four arrays, so both are refused.
        QCOMPARE(PolReflAdjust(m_sheet.cyan, 3, target, out, &noBlue), 0);
        QCOMPARE(PolReflAdjust(m_sheet.cyan, 0, target, out, &noBlue), 0);
        QVERIFY(PolReflAdjust(m_sheet.cyan, 1, target, out, &noBlue));  // the red filter alone
        QCOMPARE(PolReflAdjust(m_sheet.cyan, 1, target, out, nullptr), 0);
        QCOMPARE(PolReflAdjust(m_sheet.cyan, 1, nullptr, out, &m_weights.pol), 0);
        QCOMPARE(PolReflAdjust(nullptr, 1, target, out, &m_weights.pol), 0);
        QCOMPARE(PolReflAutoAdjust(nullptr, target, out, &m_weights.pol), 0);
    }

    void autoAdjustUsesTheInksFilter()
    {
        // A cyan is read through the red filter: only the first target counts.
        QCOMPARE(DetermineDensityResponse(m_sheet.cyan, 1, nullptr), 1);
        // The scales of 3.0 would make the call fail if they were read. Success therefore proves
        // that the red target alone was used, which checking the factor by itself would not show
        // as clearly.
        const double scale[4] = {0.5, 3.0, 3.0, 3.0};
        double target[4], out[31];
        m_weights.targets(m_sheet.cyan, target, scale);
        QVERIFY(PolReflAutoAdjust(m_sheet.cyan, target, out, &m_weights.pol));
        QVERIFY(std::fabs(out[20] - 0.5 * m_sheet.cyan[20]) < 1e-12);
    }

    // Targets equal to each spectrum's own sums: the polarised functions give
    // what the ordinary ones give.
    void ownTargetsGiveUnpolarisedResults_data()
    {
        QTest::addColumn<int>("status");
        // Covers statuses 0 to 9; 10 is already out of range, as hueGrayRefusesSpectralX checks.
        for (int status = 0; status < 10; ++status)
            QTest::addRow("status %d", status) << status;
    }
    void ownTargetsGiveUnpolarisedResults()
    {
        QFETCH(int, status);
        const POLWEIGHTSTRUCT* w = &m_weights.pol;
        const PressSheet& s = m_sheet;
        double tPaper[4], tCyan[4], tTint[4], tMagenta[4], tOver[4];
        m_weights.targets(s.paper, tPaper);
        m_weights.targets(s.cyan, tCyan);
        m_weights.targets(s.cyanTint, tTint);
        m_weights.targets(s.magenta, tMagenta);
        m_weights.targets(s.overprint, tOver);

        QCOMPARE(PolDetermineDensityResponse(s.cyan, tCyan, status, s.paper, tPaper, w),
                 DetermineDensityResponse(s.cyan, status, s.paper));
        const int response = status == 4 ? 620 : 1;  // status 4 reads a wavelength

        // The two start values differ on purpose. If neither function wrote its output, the
        // comparison of pol with plain would fail instead of passing by accident.
        double pol = -1.0, plain = -2.0;
        QCOMPARE(PolReflToDensity(s.cyan, tCyan, s.paper, tPaper, w, status, response, &pol),
                 ReflToDensity(s.cyan, s.paper, status, response, &plain));
        QCOMPARE(pol, plain);

        DENSITYSTRUCT polSet, plainSet;
        QVERIFY(PolReflToDensities(s.cyan, tCyan, s.paper, tPaper, w, status, &polSet));
        QVERIFY(ReflToDensities(s.cyan, s.paper, status, &plainSet));
        if (status == 8) {
            // Response by response: status 8 through ReflToDensity is the plain
            // weighted density of its bands.
            for (int r = 0; r < 4; ++r) {
                QVERIFY(ReflToDensity(s.cyan, s.paper, 8, r, &plain));
                QCOMPARE(polSet.density[r], plain);
            }
        } else {
            for (int r = 0; r < 9; ++r)
                QCOMPARE(polSet.density[r], plainSet.density[r]);
        }

        // Status 5 has no hue error and is refused, see hueGrayRefusesSpectralX. For status 8 only
        // the return values are compared.
        if (status != 5) {
            double g1 = -1, h1 = -1, g2 = -2, h2 = -2;
            QCOMPARE(PolReflToHueGray(s.cyan, tCyan, s.paper, tPaper, w, status, &g1, &h1),
                     ReflToHueGray(s.cyan, s.paper, status, &g2, &h2));
            if (status != 8) {
                QCOMPARE(g1, g2);
                QCOMPARE(h1, h2);
            }
        }

        // The calls below pass filter numbers 1 and 2 as the response. Status 4 would read those
        // as wavelengths and status 5 as band indices, so both stop here.
        if (status == 4 || status == 5)
            return;
        QCOMPARE(PolReflToDotArea(s.cyan, tCyan, s.cyanTint, tTint, s.paper, tPaper, w, status, 1, &pol, 1.0),
                 ReflToDotArea(s.cyan, s.cyanTint, s.paper, status, 1, &plain, 1.0));
        QCOMPARE(pol, plain);
        QCOMPARE(PolReflToDotGain(s.cyan, tCyan, s.cyanTint, tTint, s.paper, tPaper, w, status, 1, 40, &pol, 1.5),
                 ReflToDotGain(s.cyan, s.cyanTint, s.paper, status, 1, 40, &plain, 1.5));
        QCOMPARE(pol, plain);
        QCOMPARE(PolReflToPrintContrast(s.cyan, tCyan, s.cyanTint, tTint, s.paper, tPaper, w, status, 1, &pol),
                 ReflToPrintContrast(s.cyan, s.cyanTint, s.paper, status, 1, &plain));
        QCOMPARE(pol, plain);
        // Cyan is the ink whose density divides and magenta the one whose density is subtracted
        // from the overprint's. Every spectrum comes with its own targets, as each is scaled
        // separately before its density is taken.
        QCOMPARE(PolReflToTrap(s.cyan, tCyan, s.magenta, tMagenta, s.overprint, tOver, s.paper, tPaper, w, status, 2,
                               &pol),
                 ReflToTrap(s.cyan, s.magenta, s.overprint, s.paper, status, 2, &plain));
        QCOMPARE(pol, plain);
    }

    // Half the sums halve every reflectance: absolute densities rise by
    // log10 2; relative to a paper halved the same way they stay.
    void halfTargets()
    {
        const double half[4] = {0.5, 0.5, 0.5, 0.5};
        double tCyan[4], tPaper[4];
        m_weights.targets(m_sheet.cyan, tCyan, half);
        m_weights.targets(m_sheet.paper, tPaper, half);
        DENSITYSTRUCT pol, plain;
        // Passing null for both the paper and its targets asks for absolute densities, so the
        // halving shows in full as a rise of log10 2.
        QVERIFY(PolReflToDensities(m_sheet.cyan, tCyan, nullptr, nullptr, &m_weights.pol, 1, &pol));
        QVERIFY(ReflToDensities(m_sheet.cyan, nullptr, 1, &plain));
        for (int r = 0; r < 4; ++r)
            QVERIFY(std::fabs(pol.density[r] - (plain.density[r] + kLog2)) < 1e-12);

        // Sample and paper are now both halved. The factor cancels in their ratio, (0.5 * R) /
        // (0.5 * P) = R / P, and the densities match the plain ones.
        QVERIFY(PolReflToDensities(m_sheet.cyan, tCyan, m_sheet.paper, tPaper, &m_weights.pol, 1, &pol));
        QVERIFY(ReflToDensities(m_sheet.cyan, m_sheet.paper, 1, &plain));
        for (int r = 0; r < 4; ++r)
            QVERIFY(std::fabs(pol.density[r] - plain.density[r]) < 1e-12);
    }

    // The extra responses of status 6 take the factor of the filter they lie
    // under: 530 nm the green one, 630 and 620 nm the red one.
    void hiFiResponsesUseTheirFiltersFactor()
    {
        const double scale[4] = {0.5, 0.25, 1.0, 1.0};
        double target[4];
        m_weights.targets(m_sheet.overprint, target, scale);
        DENSITYSTRUCT pol, plain;
        QVERIFY(PolReflToDensities(m_sheet.overprint, target, nullptr, nullptr, &m_weights.pol, 6, &pol));
        QVERIFY(ReflToDensities(m_sheet.overprint, nullptr, 6, &plain));
        // Expected rises by response index. The visual one uses the mean factor, 2.75 / 4 =
        // 0.6875, a rise of about 0.163; a green factor of 0.25 gives 2 * kLog2 and a blue one of
        // 1 gives none. The last two entries are not read by the loop, which stops at 7.
        const double rise[9] = {-std::log10((0.5 + 0.25 + 1.0 + 1.0) / 4), kLog2, 2 * kLog2, 0.0, 2 * kLog2,
                                kLog2, kLog2, 0.0, 0.0};
        for (int r = 0; r < 7; ++r)
            QVERIFY2(std::fabs(pol.density[r] - (plain.density[r] + rise[r])) < 1e-12, qPrintable(QString::number(r)));

        // Status 7: 440 nm with the blue filter, 630 nm with the red one.
        const double senaraScale[4] = {0.5, 1.0, 0.25, 0.25};
        m_weights.targets(m_sheet.overprint, target, senaraScale);
        QVERIFY(PolReflToDensities(m_sheet.overprint, target, nullptr, nullptr, &m_weights.pol, 7, &pol));
        QVERIFY(ReflToDensities(m_sheet.overprint, nullptr, 7, &plain));
        // The blue and visual scales are both 0.25, so their mean is 0.25 and the rise is 2 *
        // kLog2. The green scale of 1.0 would give no rise, so a response put under the wrong
        // filter would be noticed.
        QVERIFY(std::fabs(pol.density[7] - (plain.density[7] + 2 * kLog2)) < 1e-12);
        QVERIFY(std::fabs(pol.density[8] - (plain.density[8] + kLog2)) < 1e-12);
    }

    // Targets above the sums would brighten: every function fails.
    void brighteningTargetsFail_data()
    {
        QTest::addColumn<QString>("spectrum");
        QTest::newRow("sample") << "sample";
        QTest::newRow("paper") << "paper";
    }
    void brighteningTargetsFail()
    {
        QFETCH(QString, spectrum);
        const bool paperFails = spectrum == "paper";
        const double up[4] = {1.5, 1.5, 1.5, 1.5};
        const POLWEIGHTSTRUCT* w = &m_weights.pol;
        const PressSheet& s = m_sheet;
        double tCyan[4], tTint[4], tMagenta[4], tOver[4], tPaper[4];
        // Only one spectrum gets targets that are too high, the cyan or the paper, while the rest
        // keep a factor of 1. Each failure below can then come only from that spectrum.
        m_weights.targets(s.cyan, tCyan, paperFails ? nullptr : up);
        m_weights.targets(s.cyanTint, tTint);
        m_weights.targets(s.magenta, tMagenta);
        m_weights.targets(s.overprint, tOver);
        m_weights.targets(s.paper, tPaper, paperFails ? up : nullptr);

        // Shared by the calls below and checked once at the end, so a write by any one of them
        // would show unless a later call put -1 back.
        double out = -1.0;
        DENSITYSTRUCT d;
        d.density[0] = -1.0;
        double grayness = -1.0, hueError = -1.0;
        QCOMPARE(PolDetermineDensityResponse(s.cyan, tCyan, 1, s.paper, tPaper, w), 0);
        QCOMPARE(PolReflToDensity(s.cyan, tCyan, s.paper, tPaper, w, 1, 1, &out), 0);
        QCOMPARE(PolReflToDensities(s.cyan, tCyan, s.paper, tPaper, w, 1, &d), 0);
        // The hue error reports undetermined densities of the sample with 9.
        QCOMPARE(PolReflToHueGray(s.cyan, tCyan, s.paper, tPaper, w, 1, &grayness, &hueError), paperFails ? 0 : 9);
        QCOMPARE(PolReflToDotArea(s.cyan, tCyan, s.cyanTint, tTint, s.paper, tPaper, w, 1, 1, &out, 1.0), 0);
        QCOMPARE(PolReflToDotGain(s.cyan, tCyan, s.cyanTint, tTint, s.paper, tPaper, w, 1, 1, 50, &out, 1.0), 0);
        QCOMPARE(PolReflToPrintContrast(s.cyan, tCyan, s.cyanTint, tTint, s.paper, tPaper, w, 1, 1, &out), 0);
        QCOMPARE(PolReflToTrap(s.cyan, tCyan, s.magenta, tMagenta, s.overprint, tOver, s.paper, tPaper, w, 1, 2, &out),
                 0);
        QCOMPARE(out, -1.0);
        QCOMPARE(d.density[0], -1.0);
        QCOMPARE(grayness, -1.0);
    }

    void hueGrayRefusesSpectralX()
    {
        double target[4], grayness = -1, hueError = -1;
        m_weights.targets(m_sheet.cyan, target);
        // Status 5 and the out-of-range status 10 are refused although the spectrum, targets and
        // weights are valid, so the status alone causes the failure.
        QCOMPARE(PolReflToHueGray(m_sheet.cyan, target, nullptr, nullptr, &m_weights.pol, 5, &grayness, &hueError), 0);
        QCOMPARE(PolReflToHueGray(m_sheet.cyan, target, nullptr, nullptr, &m_weights.pol, 10, &grayness, &hueError),
                 0);
        // A paper without its targets cannot be adjusted.
        QCOMPARE(PolReflToHueGray(m_sheet.cyan, target, m_sheet.paper, nullptr, &m_weights.pol, 1, &grayness,
                                  &hueError),
                 0);
        // Checked after the three refusals together: none of them may have touched the output.
        QCOMPARE(grayness, -1.0);
    }
};

// Runs the tests without creating an application object, which is enough here because they only
// calculate and need no event loop. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_APPLESS_MAIN(tst_Polarisation)
#include "tst_Polarisation.moc"
