// CIEDE2000 of libHuecalc: the published test data of Sharma, Wu and Dalal
// (2005) in both argument orders, the neutral-colour rules, the parametric
// factors, and the class's angle helpers.

#include "huecalc.h"

#include <QtTest>

#include <cmath>

namespace {

// Joins the call's status and its result into one number, so a case can compare in a single line.
// A failed call comes back as -1, which no expectation here can accept, because the expected
// differences are zero or positive. The factors default to 1, and callers override them from the
// left: kL, then kC, then kH.
double de2000(const double lab1[3], const double lab2[3], double kL = 1.0, double kC = 1.0, double kH = 1.0)
{
    // Starting at -1 makes a call that reports success without writing its result look like a
    // failure too.
    double out = -1.0;
    if (!LabToDE2000Ex(lab1, lab2, &out, kL, kC, kH))
        return -1.0;
    return out;
}

}  // namespace

// Qt Test runs the private slots as test cases. A slot whose name ends in _data runs first and
// supplies the rows for the slot of the same name without the suffix.
class tst_CIEDE2000 : public QObject {
    Q_OBJECT

private slots:
    // G. Sharma, W. Wu, E. N. Dalal, "The CIEDE2000 color-difference formula:
    // implementation notes, supplementary test data, and mathematical
    // observations", Color Res. Appl. 30 (2005), Table 1.
    void sharmaWuDalal_data()
    {
        // The column names and types must match the QFETCH lines of sharmaWuDalal(), which look
        // the values up by name.
        QTest::addColumn<double>("L1");
        QTest::addColumn<double>("a1");
        QTest::addColumn<double>("b1");
        QTest::addColumn<double>("L2");
        QTest::addColumn<double>("a2");
        QTest::addColumn<double>("b2");
        QTest::addColumn<double>("dE00");
        struct Pair {
            double L1, a1, b1, L2, a2, b2, dE;
        };
        // Several pairs sit on either side of a jump in the formula. With (2.49, -0.0010) against
        // (-2.49, b2), the hues are exactly 180 degrees apart at b2 = 0.0010. At 0.0011 they are
        // slightly more than 180 apart, so the mean hue is taken on the other side of the circle,
        // and the expected value steps from 7.1792 to 7.2195.
        static const Pair pairs[] = {
            {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425},
            {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615},
            {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412},
            {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000},
            {50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000},
            {50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000},
            {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669},
            {50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669},
            {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792},
            {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792},
            {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195},
            {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195},
            {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045},
            {50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045},
            {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461},
            {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065},
            {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492},
            {50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977},
            {50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030},
            {50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535},
            {50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000},
            {50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000},
            {50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000},
            {50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000},
            {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644},
            {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630},
            {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731},
            {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645},
            {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373},
            {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146},
            {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},
            {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381},
            {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377},
            {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
        };
        int number = 1;
        for (const Pair& p : pairs) {
            // Values are streamed in the order of the addColumn calls above. Numbering from 1
            // makes a failure name the pair by its position in the array.
            QTest::addRow("pair %d", number++) << p.L1 << p.a1 << p.b1 << p.L2 << p.a2 << p.b2 << p.dE;
        }
    }
    void sharmaWuDalal()
    {
        QFETCH(double, L1);
        QFETCH(double, a1);
        QFETCH(double, b1);
        QFETCH(double, L2);
        QFETCH(double, a2);
        QFETCH(double, b2);
        QFETCH(double, dE00);
        const double lab1[3] = {L1, a1, b1};
        const double lab2[3] = {L2, a2, b2};
        // The published values have four decimals.
        const double forward = de2000(lab1, lab2);
        // With the same factors the formula is symmetric, so swapping the colours must not change
        // the result. This catches a hue difference or mean hue that depends on the argument
        // order.
        const double backward = de2000(lab2, lab1);
        // Half a unit of the fourth decimal, plus a little slack for values that fall on the
        // rounding edge: 2.0425 accepts about 2.04245 to 2.04255.
        QVERIFY2(std::fabs(forward - dE00) < 0.5e-4 + 1e-9, qPrintable(QString::number(forward, 'f', 6)));
        QVERIFY2(std::fabs(backward - dE00) < 0.5e-4 + 1e-9, qPrintable(QString::number(backward, 'f', 6)));

        // This entry point takes no kH, so it must agree with the extended call at kH = 1.
        double plain = -1.0;
        QVERIFY(LabToDE2000(lab1, lab2, &plain, 1.0, 1.0));
        QCOMPARE(plain, forward);

        // The class is a third way to the same number and takes its colours as structures instead
        // of arrays.
        const CIEDE2000 formula;
        const CIELABCOORD first = {L1, a1, b1};
        const CIELABCOORD second = {L2, a2, b2};
        QCOMPARE(formula.Calculate(first, second, 1.0, 1.0, 1.0), forward);
    }

    void identicalColoursGiveZero_data()
    {
        QTest::addColumn<double>("L");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::newRow("neutral") << 50.0 << 0.0 << 0.0;
        QTest::newRow("black") << 0.0 << 0.0 << 0.0;
        QTest::newRow("saturated red") << 45.0 << 70.0 << 40.0;
        QTest::newRow("blue") << 30.0 << 20.0 << -80.0;
    }
    void identicalColoursGiveZero()
    {
        QFETCH(double, L);
        QFETCH(double, a);
        QFETCH(double, b);
        const double lab[3] = {L, a, b};
        // QCOMPARE on doubles uses a relative tolerance, which shrinks to nothing when one side is
        // 0. The result must therefore be exactly 0, also for the neutral rows, where a* and b*
        // define no hue.
        QCOMPARE(de2000(lab, lab), 0.0);
    }

    // Two neutrals: both hue angles are 0, so only the lightness counts.
    void neutralPairIsLightnessOnly()
    {
        const double dark[3] = {40.0, 0.0, 0.0};
        const double light[3] = {60.0, 0.0, 0.0};
        const double lMean = 50.0;
        // The mean lightness is 50, so the squared term vanishes, sL is 1 and the expected
        // difference is 20.
        const double sL = 1.0 + 0.015 * std::pow(lMean - 50.0, 2) / std::sqrt(20.0 + std::pow(lMean - 50.0, 2));
        QCOMPARE(de2000(dark, light), 20.0 / sL);
        // Within 1e-5 of zero a colour is treated as neutral too.
        const double almost[3] = {60.0, 4e-6, -4e-6};
        QVERIFY(std::fabs(de2000(dark, almost) - 20.0) < 1e-5);
    }

    void parametricFactorsDivideTheirTerms()
    {
        // A lightness-only difference scales with 1/kL; kC and kH do not touch it.
        const double lab1[3] = {30.0, 10.0, 10.0};
        const double lab2[3] = {34.0, 10.0, 10.0};
        const double unit = de2000(lab1, lab2);
        // a* and b* are equal in both colours, which leaves only the lightness term, so kL = 2
        // must halve the result.
        QVERIFY(std::fabs(de2000(lab1, lab2, 2.0) - unit / 2.0) < 1e-12);
        QCOMPARE(de2000(lab1, lab2, 1.0, 3.0, 5.0), unit);

        // A hue-only difference (mirror images about the a* axis have equal
        // C') scales with 1/kH.
        const double red[3] = {50.0, 40.0, -2.0};
        const double orange[3] = {50.0, 40.0, 2.0};
        // Lightness and chroma agree here, so the hue term is all that remains and kH = 2 halves
        // it.
        const double hueOnly = de2000(red, orange);
        QVERIFY(std::fabs(de2000(red, orange, 1.0, 1.0, 2.0) - hueOnly / 2.0) < 1e-12);
        double withDefaultKh = -1.0;
        QVERIFY(LabToDE2000(red, orange, &withDefaultKh, 1.0, 1.0));
        QCOMPARE(withDefaultKh, hueOnly);
    }

    void nullPointersFail()
    {
        const double lab[3] = {50.0, 1.0, 1.0};
        double out = -7.0;
        QCOMPARE(LabToDE2000Ex(nullptr, lab, &out, 1, 1, 1), 0);
        QCOMPARE(LabToDE2000Ex(lab, nullptr, &out, 1, 1, 1), 0);
        QCOMPARE(LabToDE2000Ex(lab, lab, nullptr, 1, 1, 1), 0);
        QCOMPARE(LabToDE2000(nullptr, lab, &out, 1, 1), 0);
        // Checked after all the failing calls: those that were given this output must have left it
        // as it was.
        QCOMPARE(out, -7.0);
    }

    void angleHelpers()
    {
        const CIEDE2000 formula;
        QCOMPARE(formula.ConvertToDegrees(M_PI / 2), 90.0);
        // Negative angles come out in 0..360.
        QVERIFY(std::fabs(formula.ConvertToDegrees(-M_PI / 2) - 270.0) < 1e-12);
        // The factor is pi / 180 written out as a double.
        QCOMPARE(formula.ConvertToRadians(180.0), 180.0 * 0.017453292519943295);
        // The limit itself counts as zero, and the sign does not matter; 1.1e-5 is just outside.
        QVERIFY(formula.IsZero(1e-5, 1e-5));
        QVERIFY(formula.IsZero(-1e-5, 1e-5));
        QVERIFY(!formula.IsZero(1.1e-5, 1e-5));
    }
};

// Generates a main() without an application object, which these purely numeric tests do not need.
// The moc include has to follow because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_APPLESS_MAIN(tst_CIEDE2000)
#include "tst_CIEDE2000.moc"
