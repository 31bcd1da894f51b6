// Colorimetry of libHuecalc: golden values, the rounding rules of the L*C*h
// conversion, the display colour, the inverse L*a*b* -> XYZ, and the failure
// policy (a failing call writes nothing).

#include "huecalc.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Checks the conversions against one another and against values worked out from their formulas.
// Spectra are either a flat 100 percent or come from inkSpectrum; they run through the Refl
// functions, whose results are compared with those of the step-by-step conversions from XYZ or
// L*a*b*. The failure test fills its output buffer with this sentinel, which fill writes and
// untouched looks for, so the value must be one that no conversion here would produce.
constexpr double kSentinel = -12345.0;

void fill(double* values, int n, double v)
{
    for (int i = 0; i < n; ++i)
        values[i] = v;
}

bool untouched(const double* values, int n)
{
    for (int i = 0; i < n; ++i) {
        // Exact comparison is right here: the sentinel was stored, not computed, so any difference
        // means a write.
        if (values[i] != kSentinel)
            return false;
    }
    return true;
}

// A smooth, realistic reflectance spectrum in percent: a paper-white base with
// an absorption band.
void inkSpectrum(double refl[31], double centreNm, double widthNm, double depth)
{
    for (int i = 0; i < 31; ++i) {
        const double nm = 400.0 + 10.0 * i;
        const double band = std::exp(-0.5 * std::pow((nm - centreNm) / widthNm, 2.0));
        // Far from the band the result is 92 percent, at its centre 90 (1 - depth) + 2, so 20 for
        // a depth of 0.8. The added 2 keeps the reflectance positive even at depth 1, and so the
        // sums that later serve as divisors.
        refl[i] = 90.0 * (1.0 - depth * band) + 2.0;
    }
}

}  // namespace

class tst_Colorimetry : public QObject {
    Q_OBJECT

private slots:
    void perfectWhiteUnderD50()
    {
        double white[31];
        fill(white, 31, 100.0);
        double xyz[3];
        QVERIFY(ReflToXYZ(white, ILLUM_D50_2, xyz));
        QCOMPARE(xyz[0], 96.421);
        QCOMPARE(xyz[1], 99.997);
        QCOMPARE(xyz[2], 82.524);

        double lab[3];
        QVERIFY(ReflToCIELAB(white, ILLUM_D50_2, lab));
        // L* follows from Y / Yn = 0.99997: 116 times its cube root, minus 16, is 99.99884. The
        // small a* and b* arise because X, Y and Z miss the white point by different ratios, so an
        // ideal white is not exactly neutral.
        QVERIFY(std::fabs(lab[0] - 99.99884) < 5e-6);
        QVERIFY(std::fabs(lab[1] - 0.00327) < 5e-6);
        QVERIFY(std::fabs(lab[2] - -0.00442) < 5e-6);

        // The per-wavelength contributions add up to the same values.
        double x[31], y[31], z[31];
        QVERIFY(ReflToXYZs(white, ILLUM_D50_2, x, y, z));
        double sx = 0, sy = 0, sz = 0;
        for (int i = 0; i < 31; ++i) {
            sx += x[i];
            sy += y[i];
            sz += z[i];
        }
        // The tolerance covers the different order of additions in the two functions.
        QVERIFY(std::fabs(sx - xyz[0]) < 1e-9 && std::fabs(sy - xyz[1]) < 1e-9 && std::fabs(sz - xyz[2]) < 1e-9);
    }

    void lightnessThresholdTakesLinearBranch()
    {
        const double Y = 0.008856 * 100.0;
        // Guards the premise of the test: multiplying by 100 and dividing again must return the
        // very same double, otherwise the input would not sit exactly on the threshold.
        QVERIFY(Y / 100.0 == 0.008856);
        const double xyz[3] = {96.422, Y, 82.521};
        double lab[3];
        QVERIFY(XYZToCIELab(xyz, ILLUM_D50_2, lab));
        // About 7.99955 from the linear branch, against 7.99959 from the cube root; the comparison
        // is tight enough to tell them apart.
        QCOMPARE(lab[0], 903.292 * 0.008856);
        // Just above it the cube-root branch gives practically the same value.
        const double above[3] = {96.422, Y * (1 + 1e-9), 82.521};
        QVERIFY(XYZToCIELab(above, ILLUM_D50_2, lab));
        QVERIFY(std::fabs(lab[0] - 903.292 * 0.008856) < 1e-3);
    }

    void lchRounding_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("roundAb");
        QTest::addColumn<double>("C");
        QTest::addColumn<double>("h");
        // a* and b* round to 0: a* becomes 1e-6.
        QTest::newRow("both round to zero") << -0.004 << 0.004 << 1 << 1e-6 << 0.0;
        // Without rounding the small values survive: C* is 0.005657 and the hue lies in the second
        // quadrant.
        QTest::newRow("unrounded") << -0.004 << 0.004 << 0 << std::sqrt(2.0) * 0.004 << 135.0;
        // The replacement a* leaves the hue about 2.9e-6 degrees below 90, which the 1e-9
        // tolerance below distinguishes from an exact 90.
        QTest::newRow("a* zero, b* positive")
            << 0.0 << 20.0 << 1 << std::sqrt(400.0 + 1e-12) << std::atan2(20.0, 1e-6) * 180.0 / M_PI;
        QTest::newRow("a* zero, b* negative")
            << 0.003 << -20.0 << 1 << std::sqrt(400.0 + 1e-12) << 360.0 + std::atan2(-20.0, 1e-6) * 180.0 / M_PI;
        // Half away from zero: 0.125 -> 0.13, -0.125 -> -0.13.
        QTest::newRow("half away from zero") << 0.125 << -0.125 << 1 << std::sqrt(2.0) * 0.13 << 315.0;
        // atan2 gives -53.13 degrees here, and 360 is added to reach 306.87.
        QTest::newRow("negative hue raised") << 30.0 << -40.0 << 1 << 50.0
                                             << 360.0 + std::atan2(-40.0, 30.0) * 180.0 / M_PI;
    }
    void lchRounding()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(int, roundAb);
        QFETCH(double, C);
        QFETCH(double, h);
        const double lab[3] = {50.0, a, b};
        double lch[3];
        QVERIFY(CIELabToCIELChEx(lab, lch, roundAb));
        QCOMPARE(lch[0], 50.0);
        QVERIFY2(std::fabs(lch[1] - C) < 1e-12, qPrintable(QString::number(lch[1], 'g', 17)));
        QVERIFY2(std::fabs(lch[2] - h) < 1e-9, qPrintable(QString::number(lch[2], 'g', 17)));
        // 360 itself is excluded, so a hue has only one representation.
        QVERIFY(lch[2] >= 0.0 && lch[2] < 360.0);

        // The record form gives the same and leaves its input as it was.
        CIELABCOORD in = {50.0, a, b};
        CIELCHCOORD out = {};
        QVERIFY(CIELabToCIELCh(&in, &out, roundAb != 0));
        QCOMPARE(out.C, lch[1]);
        QCOMPARE(out.h, lch[2]);
        // The rounding and the replacement of a zero a* must happen on copies; otherwise the
        // caller's record would change.
        QCOMPARE(in.a, a);
        QCOMPARE(in.b, b);

        // CIELabToCIELCH has no flag and always rounds, so it is comparable only with the rounded
        // rows.
        if (roundAb) {
            double always[3];
            QVERIFY(CIELabToCIELCH(lab, always));
            QCOMPARE(always[1], lch[1]);
            QCOMPARE(always[2], lch[2]);
        }
    }

    void lchFromSpectrumRoundsAb()
    {
        double refl[31];
        inkSpectrum(refl, 600, 40, 0.8);
        double lab[3], lch[3];
        QVERIFY(ReflToCIELAB(refl, ILLUM_D65_10, lab));
        QVERIFY(ReflToCIELCH(refl, ILLUM_D65_10, lch));
        // Repeats the rounding outside the library, so that the chroma below shows that the
        // spectrum route rounds too.
        const double a = std::round(lab[1] * 100.0) / 100.0;
        const double b = std::round(lab[2] * 100.0) / 100.0;
        QCOMPARE(lch[0], lab[0]);
        QVERIFY(std::fabs(lch[1] - std::hypot(a, b)) < 1e-12);

        // Order is L*, a*, b*, C*, h. The last two come from rounded a* and b*, so the chroma
        // recomputed from elements 1 and 2 can differ slightly from element 3.
        float labch[5];
        QVERIFY(CalcLabch(refl, ILLUM_D65_10, labch));
        QCOMPARE(labch[0], float(lab[0]));
        QCOMPARE(labch[1], float(lab[1]));  // a*, b* themselves unrounded
        QCOMPARE(labch[2], float(lab[2]));
        QCOMPARE(labch[3], float(lch[1]));
        QCOMPARE(labch[4], float(lch[2]));
    }

    void lchToLabInvertsLabToLch()
    {
        // Rounding leaves these values as they are, which makes the conversion reversible; with
        // more decimals the way back would return the rounded a* and b*.
        const double lab[3] = {62.5, -31.25, 18.75};  // exact hundredths
        double lch[3], back[3];
        QVERIFY(CIELabToCIELCH(lab, lch));
        QVERIFY(CIELChToCIELab(lch, back));
        for (int i = 0; i < 3; ++i)
            QVERIFY(std::fabs(back[i] - lab[i]) < 1e-12);
    }

    void xyzToRgb_data()
    {
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("Y");
        QTest::addColumn<double>("Z");
        QTest::addColumn<uint>("rgb");
        QTest::newRow("black") << 0.0 << 0.0 << 0.0 << 0u;
        // R 5.65 clamps to 255, G is negative, B 0.0739 -> index 74 -> 104.
        QTest::newRow("pure X") << 100.0 << 0.0 << 0.0 << (255u + 104u * 65536u);
        // Finite values are clamped however large they are: the matrix rows have positive sums, so
        // equal X, Y and Z drive the three channels up together, and the negative row below drives
        // them down together.
        QTest::newRow("far beyond white") << 1e6 << 1e6 << 1e6 << 0xFFFFFFu;
        QTest::newRow("negative") << -50.0 << -50.0 << -50.0 << 0u;
    }
    void xyzToRgb()
    {
        QFETCH(double, X);
        QFETCH(double, Y);
        QFETCH(double, Z);
        QFETCH(uint, rgb);
        const double xyz[3] = {X, Y, Z};
        // A start value with a non-zero top byte shows that the whole word is written, not just
        // the three colour bytes.
        unsigned int out = 0xDEADBEEFu;
        QVERIFY(XYZtoRGB(xyz, &out));
        QCOMPARE(out, rgb);
    }

    void reflToRgbIsXyzToRgb()
    {
        double refl[31];
        inkSpectrum(refl, 450, 35, 0.9);
        double xyz[3];
        // Different start values, so that two calls that wrote nothing could not compare equal.
        unsigned int viaXyz = 0, direct = 1;
        QVERIFY(ReflToXYZ(refl, ILLUM_D50_2, xyz));
        QVERIFY(XYZtoRGB(xyz, &viaXyz));
        QVERIFY(ReflToRGB(refl, ILLUM_D50_2, &direct));
        QCOMPARE(direct, viaXyz);
        QVERIFY((direct >> 24) == 0);
    }

    void labToXyzWhitePoint()
    {
        const double lab[3] = {100.0, 0.0, 0.0};
        double xyz[3];
        QVERIFY(LabToXYZ(lab, ILLUM_D50_2, xyz));
        // Rounding the ratios to millionths can shift X by 96.422 x 5e-7, about 5e-5, hence the
        // tolerance of 1e-4.
        QVERIFY(std::fabs(xyz[0] - 96.422) < 1e-4);
        QVERIFY(std::fabs(xyz[1] - 100.0) < 1e-4);
        QVERIFY(std::fabs(xyz[2] - 82.521) < 1e-4);
    }

    // L*a*b* -> XYZ -> L*a*b* returns the value up to the millionth rounding of
    // the ratios, in both branches of every component.
    void labToXyzRoundTrip_data()
    {
        QTest::addColumn<int>("illumObs");
        QTest::addColumn<double>("L");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::newRow("mid grey D50/2") << int(ILLUM_D50_2) << 50.0 << 0.0 << 0.0;
        QTest::newRow("cyan D50/2") << int(ILLUM_D50_2) << 55.0 << -37.0 << -50.0;
        QTest::newRow("magenta D65/10") << int(ILLUM_D65_10) << 48.0 << 74.0 << -3.0;
        QTest::newRow("yellow A/2") << int(ILLUM_A_2) << 89.0 << -5.0 << 93.0;
        // L* = 6 means Y / Yn = 6 / 903.292 = 0.00664, below the threshold 0.008856.
        QTest::newRow("dark, linear Y") << int(ILLUM_D50_2) << 6.0 << 2.0 << -1.5;
        // f(Y) = (30 + 16) / 116 = 0.397 and f(X) = 0.397 - 120 / 500 = 0.157, below the 0.207 at
        // which the cube root ends, while Y stays on the cube-root side.
        QTest::newRow("linear X") << int(ILLUM_C_10) << 30.0 << -120.0 << 10.0;
        // Here f(Z) = 0.397 - 110 / 200 is negative, so Z itself comes out negative and the way
        // back must still accept it.
        QTest::newRow("linear Z") << int(ILLUM_F11_2) << 30.0 << 10.0 << 110.0;
        QTest::newRow("F12 white") << int(ILLUM_F12_10) << 100.0 << 0.0 << 0.0;
    }
    void labToXyzRoundTrip()
    {
        QFETCH(int, illumObs);
        QFETCH(double, L);
        QFETCH(double, a);
        QFETCH(double, b);
        const double lab[3] = {L, a, b};
        double xyz[3], back[3];
        QVERIFY(LabToXYZ(lab, illumObs, xyz));
        QVERIFY(XYZToCIELab(xyz, illumObs, back));
        // On the linear branch f has a slope of about 7.787, so a ratio error of 5e-7 moves a* by
        // up to 500 x 7.787 x 5e-7 = 0.00195. That sets the size of the tolerance.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::fabs(back[i] - lab[i]) < 2e-3,
                     qPrintable(QString("component %1: %2 -> %3").arg(i).arg(lab[i]).arg(back[i], 0, 'g', 10)));
    }

    void luvOfWhiteIsNeutral()
    {
        double white[31];
        fill(white, 31, 100.0);
        double luv[3];
        QVERIFY(ReflToCIELUV(white, ILLUM_D65_2, luv));
        // The tolerance is needed because the summed weights do not match the white point exactly.
        QVERIFY(std::fabs(luv[0] - 100.0) < 0.01);
        QVERIFY(std::fabs(luv[1]) < 0.01 && std::fabs(luv[2]) < 0.01);

        const double xyz[3] = {41.24, 21.26, 1.93};  // sRGB red primary under D65
        QVERIFY(XYZToCIELUV(xyz, ILLUM_D65_2, luv));
        QVERIFY(std::fabs(luv[0] - 53.24) < 0.01);
        QVERIFY(std::fabs(luv[1] - 175.0) < 0.1);
        QVERIFY(std::fabs(luv[2] - 37.76) < 0.1);
    }

    void yxyAndChromaticity()
    {
        const double xyz[3] = {20.0, 30.0, 50.0};
        double yxy[3];
        QVERIFY(XYZToCIEYxy(xyz, ILLUM_D50_2, yxy));
        // Output order is Y, x, y: the sum is 100, so x = 20 / 100 and y = 30 / 100.
        QCOMPARE(yxy[0], 30.0);
        QCOMPARE(yxy[1], 0.2);
        QCOMPARE(yxy[2], 0.3);
        double x = 0, y = 0, z = 0;
        QVERIFY(XYZToxyz(xyz, &x, &y, &z));
        QCOMPARE(x, 0.2);
        QCOMPARE(y, 0.3);
        QCOMPARE(z, 0.5);

        // A zero sum writes zeros and reports failure.
        const double black[3] = {0, 0, 0};
        // The sentinel shows that the zeros are really written. This failure differs from those in
        // failuresWriteNothing, where the output is left alone.
        fill(yxy, 3, kSentinel);
        QCOMPARE(XYZToCIEYxy(black, ILLUM_D50_2, yxy), 0);
        QVERIFY(yxy[0] == 0 && yxy[1] == 0 && yxy[2] == 0);
        x = y = z = kSentinel;
        QCOMPARE(XYZToxyz(black, &x, &y, &z), 0);
        QVERIFY(x == 0 && y == 0 && z == 0);

        double white[31];
        fill(white, 31, 100.0);
        QVERIFY(ReflToCIEYxy(white, ILLUM_D65_2, yxy));
        QVERIFY(std::fabs(yxy[1] - 0.3127) < 2e-4 && std::fabs(yxy[2] - 0.3290) < 2e-4);
    }

    void hunterLab()
    {
        double white[31];
        fill(white, 31, 100.0);
        double hunter[3];
        QVERIFY(ReflToHunterLAB(white, ILLUM_C_2, hunter));
        QVERIFY(std::fabs(hunter[0] - 100.0) < 0.01);
        QVERIFY(std::fabs(hunter[1]) < 0.2 && std::fabs(hunter[2]) < 0.2);

        double refl[31];
        inkSpectrum(refl, 620, 40, 0.9);  // cyan: red absorbed
        double xyz[3];
        QVERIFY(ReflToXYZ(refl, ILLUM_D65_2, xyz));
        QVERIFY(ReflToHunterLAB(refl, ILLUM_D65_2, hunter));
        // The expected values restate the Hunter formulas with the D65/2 white point 95.047, 100,
        // 108.883. Both a and b are divided by q, which is why a spectrum with Y = 0 has to be
        // refused.
        const double q = std::sqrt(xyz[1] / 100.0);
        QVERIFY(std::fabs(hunter[0] - 100.0 * q) < 1e-12);
        QVERIFY(std::fabs(hunter[1] - 172.28 * (xyz[0] / 95.047 - xyz[1] / 100.0) / q) < 1e-9);
        QVERIFY(std::fabs(hunter[2] - 67.18 * (xyz[1] / 100.0 - xyz[2] / 108.883) / q) < 1e-9);
        // With red absorbed, X / Xn falls below Y / Yn and a turns negative.
        QVERIFY(hunter[1] < 0);
    }

    // Every failure: a null pointer, an index outside 0..17, or a spectrum of
    // zeros where the result needs a positive sum. Nothing is written.
    void failuresWriteNothing()
    {
        double refl[31];
        inkSpectrum(refl, 520, 40, 0.7);
        double zeros[31] = {};
        const double xyz[3] = {40.0, 42.0, 30.0};
        const double lab[3] = {50.0, 10.0, -10.0};

        struct Case {
            const char* name;
            // Returns the library's status, 0 meaning failure. Calls with a smaller result use
            // just the start of the buffer.
            std::function<int(double*)> call;  // the argument is a 31-value output
        };
        std::vector<Case> cases;
        // Just below the range, just past its end, far beyond it, and the most negative int.
        for (int bad : {-1, int(HUECALC_NUM_ILLUM_OBS), 1000, std::numeric_limits<int>::min()}) {
            // The index is captured by value because the calls run after this loop has ended; the
            // input arrays are captured by reference and live until the end of the test.
            cases.push_back({"ReflToXYZ", [&, bad](double* o) { return ReflToXYZ(refl, bad, o); }});
            cases.push_back({"ReflToXYZs", [&, bad](double* o) { return ReflToXYZs(refl, bad, o, o, o); }});
            cases.push_back({"XYZToCIELab", [&, bad](double* o) { return XYZToCIELab(xyz, bad, o); }});
            cases.push_back({"ReflToCIELAB", [&, bad](double* o) { return ReflToCIELAB(refl, bad, o); }});
            cases.push_back({"XYZToCIELCH", [&, bad](double* o) { return XYZToCIELCH(xyz, bad, o); }});
            cases.push_back({"ReflToCIELCH", [&, bad](double* o) { return ReflToCIELCH(refl, bad, o); }});
            cases.push_back({"XYZToCIELUV", [&, bad](double* o) { return XYZToCIELUV(xyz, bad, o); }});
            cases.push_back({"ReflToCIELUV", [&, bad](double* o) { return ReflToCIELUV(refl, bad, o); }});
            cases.push_back({"XYZToCIEYxy", [&, bad](double* o) { return XYZToCIEYxy(xyz, bad, o); }});
            cases.push_back({"ReflToCIEYxy", [&, bad](double* o) { return ReflToCIEYxy(refl, bad, o); }});
            cases.push_back({"ReflToHunterLAB", [&, bad](double* o) { return ReflToHunterLAB(refl, bad, o); }});
            cases.push_back({"LabToXYZ", [&, bad](double* o) { return LabToXYZ(lab, bad, o); }});
            cases.push_back({"ReflToRGB", [&, bad](double* o) {
                                 // The buffer is handed over as the integer type the function
                                 // expects.
                                 return ReflToRGB(refl, bad, reinterpret_cast<unsigned int*>(o));
                             }});
        }
        // CalcLabch takes the enumeration: only values it can hold (0..31) are
        // passed to it; the others above go through the entry points taking int.
        cases.push_back({"CalcLabch", [&](double* o) {
                             return CalcLabch(refl, static_cast<ILLUM_OBS>(HUECALC_NUM_ILLUM_OBS),
                                              reinterpret_cast<float*>(o));
                         }});
        cases.push_back({"ReflToXYZ null refl", [&](double* o) { return ReflToXYZ(nullptr, 4, o); }});
        // One missing output among three is enough to fail, and the other two must not have been
        // filled by then.
        cases.push_back({"ReflToXYZs null y", [&](double* o) { return ReflToXYZs(refl, 4, o, nullptr, o); }});
        cases.push_back({"XYZToCIELab null xyz", [&](double* o) { return XYZToCIELab(nullptr, 4, o); }});
        cases.push_back({"ReflToCIELAB null refl", [&](double* o) { return ReflToCIELAB(nullptr, 4, o); }});
        cases.push_back({"ReflToCIELCH null refl", [&](double* o) { return ReflToCIELCH(nullptr, 4, o); }});
        cases.push_back({"XYZToCIELCH null xyz", [&](double* o) { return XYZToCIELCH(nullptr, 4, o); }});
        cases.push_back({"ReflToCIELUV null refl", [&](double* o) { return ReflToCIELUV(nullptr, 4, o); }});
        cases.push_back({"ReflToCIEYxy null refl", [&](double* o) { return ReflToCIEYxy(nullptr, 4, o); }});
        cases.push_back({"XYZToxyz null xyz", [&](double* o) { return XYZToxyz(nullptr, o, o + 1, o + 2); }});
        cases.push_back({"XYZToxyz null z", [&](double* o) { return XYZToxyz(xyz, o, o + 1, nullptr); }});
        // A black spectrum gives Y = 0 and with it a zero divisor.
        cases.push_back({"ReflToHunterLAB zeros", [&](double* o) { return ReflToHunterLAB(zeros, 4, o); }});
        cases.push_back({"CIELabToCIELChEx null lab", [&](double* o) { return CIELabToCIELChEx(nullptr, o, 1); }});
        cases.push_back({"CIELabToCIELCH null lab", [&](double* o) { return CIELabToCIELCH(nullptr, o); }});
        cases.push_back({"CIELChToCIELab null lch", [&](double* o) { return CIELChToCIELab(nullptr, o); }});
        cases.push_back({"LabToXYZ null lab", [&](double* o) { return LabToXYZ(nullptr, 4, o); }});
        cases.push_back({"XYZtoRGB null xyz", [&](double* o) {
                             return XYZtoRGB(nullptr, reinterpret_cast<unsigned int*>(o));
                         }});
        // Clamping alone cannot handle this input, since a NaN compares false with both limits and
        // would reach the table lookup without a valid index.
        cases.push_back({"XYZtoRGB not a number", [&](double* o) {
                             const double nan[3] = {std::nan(""), 10.0, 10.0};
                             return XYZtoRGB(nan, reinterpret_cast<unsigned int*>(o));
                         }});
        cases.push_back({"XYZtoRGB infinite", [&](double* o) {
                             // The opposite signs match the signs of the matrix, so red and blue
                             // become +infinity and green -infinity rather than NaN. Infinite
                             // channels are refused, whereas the finite 1e6 in xyzToRgb_data is
                             // clamped.
                             const double inf[3] = {HUGE_VAL, -HUGE_VAL, 10.0};
                             return XYZtoRGB(inf, reinterpret_cast<unsigned int*>(o));
                         }});
        cases.push_back({"ReflToRGB null refl", [&](double* o) {
                             return ReflToRGB(nullptr, 4, reinterpret_cast<unsigned int*>(o));
                         }});
        cases.push_back({"CalcLabch null refl", [&](double* o) {
                             return CalcLabch(nullptr, ILLUM_D50_2, reinterpret_cast<float*>(o));
                         }});

        // A fresh buffer for each case keeps one case's write from showing up in the next.
        for (const Case& c : cases) {
            double out[31];
            fill(out, 31, kSentinel);
            QVERIFY2(c.call(out) == 0, c.name);
            QVERIFY2(untouched(out, 31), c.name);
        }

        // Null outputs fail without any other effect.
        QCOMPARE(ReflToXYZ(refl, 4, nullptr), 0);
        QCOMPARE(ReflToCIEYxy(refl, 4, nullptr), 0);
        QCOMPARE(XYZToCIEYxy(xyz, 4, nullptr), 0);
        QCOMPARE(ReflToRGB(refl, 4, nullptr), 0);
        QCOMPARE(XYZtoRGB(xyz, nullptr), 0);
        QCOMPARE(CalcLabch(refl, ILLUM_D50_2, nullptr), 0);
        QCOMPARE(CIELabToCIELCh(nullptr, nullptr, true), 0);
        // With a valid input record, the missing output record alone must cause the failure.
        CIELABCOORD in = {50, 1, 1};
        QCOMPARE(CIELabToCIELCh(&in, nullptr, true), 0);
    }

    // An output that is the input array is computed correctly.
    void outputMayBeInput()
    {
        double refl[31];
        inkSpectrum(refl, 560, 30, 0.6);
        // The separate-buffer call supplies the reference; z is reused afterwards because it is
        // not compared.
        double expected[31], y[31], z[31];
        QVERIFY(ReflToXYZs(refl, ILLUM_D65_2, expected, y, z));
        double inPlaceY[31];
        double inPlace[31];
        for (int i = 0; i < 31; ++i)
            inPlace[i] = refl[i];
        // The reflectance array doubles as the X output, so each reflectance has to be read before
        // its X is stored. Y is compared as well, because it would go wrong if it were computed
        // from the overwritten value.
        QVERIFY(ReflToXYZs(inPlace, ILLUM_D65_2, inPlace, inPlaceY, z));
        for (int i = 0; i < 31; ++i) {
            QCOMPARE(inPlace[i], expected[i]);
            QCOMPARE(inPlaceY[i], y[i]);
        }

        double v[3] = {40.0, 42.0, 30.0};
        double lab[3];
        QVERIFY(XYZToCIELab(v, ILLUM_D50_2, lab));
        // L* lands where X was, yet a* still needs X, and b* needs the Y that a* replaces. The
        // inputs must therefore be consumed before the first result is stored.
        QVERIFY(XYZToCIELab(v, ILLUM_D50_2, v));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(v[i], lab[i]);
    }
};

// Runs the test object without creating a Qt application object, which suffices because the tests
// only call plain functions.
QTEST_APPLESS_MAIN(tst_Colorimetry)
#include "tst_Colorimetry.moc"
