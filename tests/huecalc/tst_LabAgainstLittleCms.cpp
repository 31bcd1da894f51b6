// An independent check of the L*a*b* conversion: LittleCMS's cmsXYZ2Lab with
// the same white point. The library uses the rounded CIE constants 0.008856,
// 903.292, 7.787 and 0.137931034 and a cube root with a ten-digit exponent;
// they differ from the exact constants by less than 1e-5 relative, which
// allows 1e-3 in L*, a* and b*.

#include "huecalc.h"

#include <lcms2.h>

#include <QtTest>

#include <cmath>

namespace {

constexpr double kTolerance = 1e-3;

cmsCIELab littleCmsLab(const double xyz[3], const double white[3])
{
    const cmsCIEXYZ w = {white[0] / 100.0, white[1] / 100.0, white[2] / 100.0};
    const cmsCIEXYZ v = {xyz[0] / 100.0, xyz[1] / 100.0, xyz[2] / 100.0};
    cmsCIELab lab;
    cmsXYZ2Lab(&w, &lab, &v);
    return lab;
}

}  // namespace

class tst_LabAgainstLittleCms : public QObject {
    Q_OBJECT

private slots:
    void xyzToLab_data()
    {
        QTest::addColumn<int>("illumObs");
        QTest::addColumn<double>("Xn");
        QTest::addColumn<double>("Yn");
        QTest::addColumn<double>("Zn");
        QTest::newRow("D50/2") << int(ILLUM_D50_2) << 96.422 << 100.0 << 82.521;
        QTest::newRow("D65/10") << int(ILLUM_D65_10) << 94.811 << 100.0 << 107.304;
        QTest::newRow("A/2") << int(ILLUM_A_2) << 109.850 << 100.0 << 35.585;
        QTest::newRow("F12/10") << int(ILLUM_F12_10) << 111.379 << 99.997 << 40.365;
    }
    void xyzToLab()
    {
        QFETCH(int, illumObs);
        QFETCH(double, Xn);
        QFETCH(double, Yn);
        QFETCH(double, Zn);
        const double white[3] = {Xn, Yn, Zn};
        // A grid from near black through the linear segment to above white.
        const double values[] = {0.0, 0.05, 0.3, 0.8, 0.88, 0.9, 2.0, 5.0, 12.0, 18.0, 25.0, 40.0, 60.0, 80.0, 95.0, 110.0};
        int compared = 0;
        for (double X : values) {
            for (double Y : values) {
                for (double Z : values) {
                    const double xyz[3] = {X, Y, Z};
                    double lab[3];
                    QVERIFY(XYZToCIELab(xyz, illumObs, lab));
                    const cmsCIELab ref = littleCmsLab(xyz, white);
                    const double dL = std::fabs(lab[0] - ref.L);
                    const double da = std::fabs(lab[1] - ref.a);
                    const double db = std::fabs(lab[2] - ref.b);
                    QVERIFY2(dL < kTolerance && da < kTolerance && db < kTolerance,
                             qPrintable(QString("XYZ %1 %2 %3: %4 %5 %6 against %7 %8 %9")
                                            .arg(X).arg(Y).arg(Z)
                                            .arg(lab[0]).arg(lab[1]).arg(lab[2])
                                            .arg(ref.L).arg(ref.a).arg(ref.b)));
                    ++compared;
                }
            }
        }
        QVERIFY(compared > 0);
    }

    // Spectra through ReflToCIELAB agree with LittleCMS on the library's own XYZ.
    void spectraToLab()
    {
        const double white[3] = {96.422, 100.0, 82.521};
        for (int band = 0; band < 31; ++band) {
            double refl[31];
            for (int i = 0; i < 31; ++i)
                refl[i] = 5.0 + 85.0 * (1.0 - std::exp(-0.5 * std::pow((i - band) / 3.0, 2.0)));
            double xyz[3], lab[3];
            QVERIFY(ReflToXYZ(refl, ILLUM_D50_2, xyz));
            QVERIFY(ReflToCIELAB(refl, ILLUM_D50_2, lab));
            const cmsCIELab ref = littleCmsLab(xyz, white);
            QVERIFY(std::fabs(lab[0] - ref.L) < kTolerance);
            QVERIFY(std::fabs(lab[1] - ref.a) < kTolerance);
            QVERIFY(std::fabs(lab[2] - ref.b) < kTolerance);
        }
    }
};

QTEST_APPLESS_MAIN(tst_LabAgainstLittleCms)
#include "tst_LabAgainstLittleCms.moc"
