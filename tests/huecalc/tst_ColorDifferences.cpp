// Colour differences of libHuecalc: CIE76, CIE94 and CMC with their reference
// arguments and special results, the signed hue difference, the DIN 6172
// metamerism index, and the verbal sample-versus-standard description.

#include "huecalc.h"
#include "LabSpectra.h"

#include <QtTest>

#include <cmath>
#include <cwchar>

using labspectra::spectrumForLch;

namespace {

// Start value for results. If a call writes nothing, NaN makes a later tolerance check fail, since
// comparisons such as NaN < 1e-6 are false.
const double kNaN = std::nan("");

// Reads up to the terminating zero, so the buffer must hold a terminated text. As a QString it can
// be compared with QCOMPARE, which prints both texts on a mismatch.
QString wide(const wchar_t* text)
{
    return QString::fromWCharArray(text);
}

}  // namespace

// Expected values are mostly worked out by hand or rebuilt from the formula inside the test, so
// that the library is not merely compared with itself. The order of the two colours matters in
// many of the cases, because the weights of CIE94 and CMC, the sign of the hue difference and the
// verbal texts depend on which colour is the standard.
class tst_ColorDifferences : public QObject {
    Q_OBJECT

private slots:
    void cie76()
    {
        // The differences are 3 in L*, 4 in a* and 0 in b*, so the distance is exactly 5.
        const double lab1[3] = {50.0, 10.0, -20.0};
        const double lab2[3] = {53.0, 14.0, -20.0};
        double out = kNaN;
        QVERIFY(LabToDElab(lab1, lab2, &out));
        QCOMPARE(out, 5.0);
        QVERIFY(LabToDElab(lab1, lab1, &out));
        QCOMPARE(out, 0.0);
        // Reset so that the check after the failing call can show that the output was left alone.
        out = -1.0;
        QCOMPARE(LabToDElab(lab1, nullptr, &out), 0);
        QCOMPARE(out, -1.0);
    }

    // The second argument is the reference: its chroma sets the weights.
    void cie94_data()
    {
        QTest::addColumn<double>("L1");
        QTest::addColumn<double>("C1");
        QTest::addColumn<double>("L2");
        QTest::addColumn<double>("C2");
        QTest::addColumn<double>("kL");
        QTest::addColumn<double>("kC");
        QTest::addColumn<double>("expected");
        QTest::newRow("identical") << 50.0 << 20.0 << 50.0 << 20.0 << 1.0 << 1.0 << 0.0;
        // The lightness difference of 4 is divided by kL = 2, with a lightness weight of 1.
        QTest::newRow("lightness only") << 50.0 << 20.0 << 54.0 << 20.0 << 2.0 << 1.0 << 2.0;
        // The chroma weight is 1 + 0.045 times the reference's chroma: 1 + 0.045 * 20 = 1.9. The
        // next row swaps the chromas, which gives 1 + 0.045 * 30 = 2.35. A mix-up of sample and
        // reference would therefore fail in both rows.
        QTest::newRow("chroma, reference 20") << 50.0 << 30.0 << 50.0 << 20.0 << 1.0 << 1.0 << 10.0 / 1.9;
        QTest::newRow("chroma, reference 30") << 50.0 << 20.0 << 50.0 << 30.0 << 1.0 << 1.0 << 10.0 / 2.35;
        // kC = 2 doubles the divisor of the chroma row, from 1.9 to 3.8.
        QTest::newRow("chroma with kC") << 50.0 << 30.0 << 50.0 << 20.0 << 1.0 << 2.0 << 10.0 / 3.8;
    }
    void cie94()
    {
        QFETCH(double, L1);
        QFETCH(double, C1);
        QFETCH(double, L2);
        QFETCH(double, C2);
        QFETCH(double, kL);
        QFETCH(double, kC);
        QFETCH(double, expected);
        // Same hue (60 degrees) for both.
        const double c = std::cos(M_PI / 3), s = std::sin(M_PI / 3);
        // Equal hues keep the hue term at zero, while 60 degrees makes both a* and b* nonzero, so
        // the chroma has to be computed from the two together.
        const double lab1[3] = {L1, C1 * c, C1 * s};
        const double lab2[3] = {L2, C2 * c, C2 * s};
        double out = kNaN;
        QVERIFY(LabToDE94(lab1, lab2, &out, kL, kC));
        // An absolute tolerance, because the "identical" row expects 0, where the relative
        // tolerance of QCOMPARE would demand an exact match.
        QVERIFY2(std::fabs(out - expected) < 1e-6, qPrintable(QString::number(out, 'g', 17)));

        const double lch1[3] = {L1, C1, 60.0};
        const double lch2[3] = {L2, C2, 60.0};
        double fromLch = kNaN;
        // The same colours given directly as L*, C*, h, with the hue in degrees, must lead to the
        // same difference.
        QVERIFY(CIELChToDE94(lch1, lch2, &fromLch, kL, kC));
        QVERIFY(std::fabs(fromLch - out) < 1e-12);
    }

    void cie94HueTerm()
    {
        // Equal chroma, hue 0 against 90: the hue term alone, weighted by the
        // reference's chroma.
        const double lab1[3] = {50.0, 10.0, 0.0};
        const double lab2[3] = {50.0, 0.0, 10.0};
        double out = kNaN;
        QVERIFY(LabToDE94(lab1, lab2, &out, 1.0, 1.0));
        // da = 10 and db = -10 give a squared distance of 200, and with equal chromas all of it is
        // hue. The weight is 1 + 0.015 * 10 = 1.15, so the result is about 12.3.
        QVERIFY(std::fabs(out - std::sqrt(200.0) / 1.15) < 1e-12);
    }

    // Both factors are divisors in the formula, so a zero in either one leaves the difference
    // undefined.
    void cmcSpecialResults_data()
    {
        QTest::addColumn<double>("l");
        QTest::addColumn<double>("c");
        QTest::newRow("c = 0") << 2.0 << 0.0;
        QTest::newRow("l = 0") << 0.0 << 1.0;
    }
    void cmcSpecialResults()
    {
        QFETCH(double, l);
        QFETCH(double, c);
        const double lab1[3] = {50.0, 10.0, 10.0};
        const double lab2[3] = {52.0, 12.0, 10.0};
        double out = 0.0;
        // The call reports failure and still writes its output. A caller that ignores the status
        // sees 999, which is why the value is checked along with the return code.
        QCOMPARE(LabToDEcmc(lab1, lab2, &out, l, c), 0);
        QCOMPARE(out, 999.0);
    }

    void cmcLightnessPole()
    {
        // A standard lightness at which 1 + 0.01765 L is exactly 0.
        double L = -1.0 / 0.01765;
        // Rounding can leave -1 / 0.01765 a few doubles away from the value that makes the sum
        // exactly 0. The sum grows with L, so a positive sum moves L down and a negative one moves
        // it up, one representable double at a time, for at most 8 steps.
        for (int step = 0; step < 8 && 1.0 + 0.01765 * L != 0.0; ++step)
            L = std::nextafter(L, 1.0 + 0.01765 * L > 0.0 ? -100.0 : 0.0);
        // Stops the test if the search did not reach the pole; the check below would otherwise run
        // on an ordinary lightness.
        QVERIFY(1.0 + 0.01765 * L == 0.0);
        const double standard[3] = {L, 10.0, 10.0};
        const double sample[3] = {0.0, 10.0, 10.0};
        double out = 0.0;
        QCOMPARE(LabToDEcmc(sample, standard, &out, 2.0, 1.0), 0);
        // The negative marker tells this case apart from the 999 given for a zero l or c.
        QCOMPARE(out, -999.0);
    }

    // S_L is 0.511 up to a standard lightness of 16 (included), the formula
    // above it. A lightness-only difference of 1 shows S_L directly.
    void cmcLightnessBoundary_data()
    {
        QTest::addColumn<double>("Ls");
        QTest::addColumn<double>("sL");
        // Decides which side the boundary belongs to. At 16 the formula would give 0.6556 /
        // 1.2824, about 0.51123 instead of 0.511, a gap that the 1e-12 tolerance of the test
        // easily shows.
        QTest::newRow("16") << 16.0 << 0.511;
        QTest::newRow("15") << 15.0 << 0.511;
        QTest::newRow("16.01") << 16.01 << 0.040975 * 16.01 / (1.0 + 0.01765 * 16.01);
        QTest::newRow("50") << 50.0 << 0.040975 * 50.0 / (1.0 + 0.01765 * 50.0);
    }
    void cmcLightnessBoundary()
    {
        QFETCH(double, Ls);
        QFETCH(double, sL);
        const double standard[3] = {Ls, 20.0, -5.0};
        // The sample is 1 lighter than the standard. In the row for 16 it lies at 17, above the
        // boundary, so the row passes only if the standard's lightness selects S_L.
        const double sample[3] = {Ls + 1.0, 20.0, -5.0};
        double out = 0.0;
        QVERIFY(LabToDEcmc(sample, standard, &out, 2.0, 1.0));
        // With l = 2 and no chroma or hue difference, the result is 1 / (2 * S_L): about 0.978 for
        // S_L = 0.511.
        QVERIFY2(std::fabs(out - 1.0 / (2.0 * sL)) < 1e-12, qPrintable(QString::number(out, 'g', 17)));
    }

    void cmcStandardIsSecondArgument()
    {
        // The chromas are 50 and 25. The ratio of b* to a* is the same in both, so the hues agree
        // and only chroma differs.
        const double light[3] = {70.0, 40.0, 30.0};
        const double dull[3] = {70.0, 20.0, 15.0};
        double asStandard = 0.0, asSample = 0.0;
        QVERIFY(LabToDEcmc(dull, light, &asStandard, 1.0, 1.0));
        QVERIFY(LabToDEcmc(light, dull, &asSample, 1.0, 1.0));
        // Chroma difference 25 weighted by the standard's S_C.
        const double sC = 0.0638 * 50.0 / (1.0 + 0.0131 * 50.0) + 0.638;
        // S_C is 3.19 / 1.655 + 0.638, about 2.566, so the difference is about 9.75.
        QVERIFY(std::fabs(asStandard - 25.0 / sC) < 1e-9);
        // With the dull colour as standard, S_C drops to about 1.84 and the same 25 units count
        // for about 13.6.
        QVERIFY(asSample > asStandard);
    }

    // C* and h come from a*, b* rounded to hundredths (an a* of 0 read as
    // 1e-6); the differences of L*, a*, b* from the values as given.
    void cmcRoundsChromaAndHue_data()
    {
        QTest::addColumn<double>("a1");
        QTest::addColumn<double>("b1");
        QTest::addColumn<double>("aStd");
        QTest::addColumn<double>("bStd");
        // The sample's a* of 0.004 rounds to 0 and its b* to 20.00, so the chroma difference all
        // but disappears while da and db stay 0.004.
        QTest::newRow("sample a* rounds to 0") << 0.004 << 20.004 << 0.0 << 20.0;
        QTest::newRow("half away from zero") << -12.345 << 30.125 << -12.0 << 31.0;
        // Here the standard is the one that moves: 24.996 and -4.994 become 25.00 and -4.99 before
        // C* and h are taken.
        QTest::newRow("standard off hundredths") << 25.0 << -5.0 << 24.996 << -4.994;
    }
    void cmcRoundsChromaAndHue()
    {
        QFETCH(double, a1);
        QFETCH(double, b1);
        QFETCH(double, aStd);
        QFETCH(double, bStd);
        const double sample[3] = {51.0, a1, b1};
        const double standard[3] = {50.0, aStd, bStd};
        double lch1[3], lchS[3];
        // Chroma and hue come from the library's own conversion, which ties the CMC result to its
        // rounding. The weights and the sum are written out below.
        QVERIFY(CIELabToCIELCH(sample, lch1));
        QVERIFY(CIELabToCIELCH(standard, lchS));
        // Only the standard's chroma and hue enter the weights; the sample contributes its chroma
        // to dC alone.
        const double Cs = lchS[1], hs = lchS[2];
        const double sL = 0.040975 * 50.0 / (1.0 + 0.01765 * 50.0);
        const double sC = 0.0638 * Cs / (1.0 + 0.0131 * Cs) + 0.638;
        // f approaches 1 for strong colours and 0 near neutral, where it fades the hue-dependent
        // part t out of S_H. For Cs = 20 it is sqrt(160000 / 161900), about 0.994.
        const double f = std::sqrt(std::pow(Cs, 4) / (std::pow(Cs, 4) + 1900.0));
        // The standard's hue selects the branch, with both limits excluded. The last row's
        // standard has a hue of about 349 degrees, past 345, and so takes the second expression.
        const double t = (hs > 164.0 && hs < 345.0) ? 0.56 + std::fabs(0.2 * std::cos((hs + 168.0) * M_PI / 180))
                                                    : 0.36 + std::fabs(0.4 * std::cos((hs + 35.0) * M_PI / 180));
        const double sH = sC * (f * t + 1.0 - f);
        const double dC = lch1[1] - Cs;
        const double da = a1 - aStd, db = b1 - bStd;
        // da and db are unrounded but dC comes from rounded values, so the expression can fall
        // slightly below 0. Without fabs the square root would then be NaN.
        const double dH = std::sqrt(std::fabs(da * da + db * db - dC * dC));
        // The sample is 1 lighter than the standard, and l = 2 and c = 1 as in the call below.
        const double expected = std::sqrt(std::pow(1.0 / (2.0 * sL), 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2));
        double out = 0.0;
        QVERIFY(LabToDEcmc(sample, standard, &out, 2.0, 1.0));
        QVERIFY2(std::fabs(out - expected) < 1e-12, qPrintable(QString("%1 vs %2").arg(out).arg(expected)));
    }

    void signedHueDifference_data()
    {
        QTest::addColumn<double>("a1");
        QTest::addColumn<double>("b1");
        QTest::addColumn<double>("a2");
        QTest::addColumn<double>("b2");
        QTest::addColumn<double>("expected");
        const double r = std::sqrt(200.0);
        // The size is the straight distance between two points of chroma 10 that are 90 degrees
        // apart, sqrt(200) or about 14.14. The sign is positive when the hue angle rises from the
        // first colour to the second.
        QTest::newRow("0 -> 90") << 10.0 << 0.0 << 0.0 << 10.0 << r;
        QTest::newRow("90 -> 0") << 0.0 << 10.0 << 10.0 << 0.0 << -r;
        // Across 0/360 the shorter way counts: 350 -> 10 is +20 degrees.
        const double c = 10.0 * std::cos(10.0 * M_PI / 180), s = 10.0 * std::sin(10.0 * M_PI / 180);
        // Two points at chroma 10, 10 degrees either side of the a* axis, lie 2 * 10 * sin(10°) or
        // about 3.47 apart. A plain subtraction of the angles would give -340 degrees and the
        // wrong sign.
        QTest::newRow("350 -> 10") << c << -s << c << s << 2.0 * s;
        QTest::newRow("10 -> 350") << c << s << c << -s << -2.0 * s;
        // Exactly half a turn keeps the sign of the plain difference: 180 -> 0
        // is -180 degrees, 0 -> 180 is +180.
        QTest::newRow("180 -> 0, half a turn back") << -10.0 << 0.0 << 10.0 << 0.0 << -20.0;
        // At half a turn the distance is the full diameter, 20, and both ways round are equally
        // long, so only the order of the colours can settle the sign.
        QTest::newRow("0 -> 180, half a turn on") << 10.0 << 0.0 << -10.0 << 0.0 << 20.0;
    }
    void signedHueDifference()
    {
        QFETCH(double, a1);
        QFETCH(double, b1);
        QFETCH(double, a2);
        QFETCH(double, b2);
        QFETCH(double, expected);
        const double lab1[3] = {50.0, a1, b1};
        const double lab2[3] = {50.0, a2, b2};
        double out = kNaN;
        QVERIFY(LabToDH(lab1, lab2, &out));
        // C* comes from a*, b* rounded to hundredths.
        QVERIFY2(std::fabs(out - expected) < 2e-3, qPrintable(QString::number(out, 'g', 17)));
        QCOMPARE(LabToDH(lab1, nullptr, &out), 0);
    }

    void din6172()
    {
        double refl1[31], refl2[31];
        // The two bands differ in place, width and depth, so the pair's colour difference changes
        // with the illuminant.
        labspectra::bandSpectrum(refl1, 550, 40, 0.6);
        labspectra::bandSpectrum(refl2, 560, 60, 0.5);
        double out = kNaN;
        // A spectrum with itself, and any pair under one illuminant, is 0.
        QVERIFY(ReflToDIN6172(refl1, refl1, ILLUM_D50_2, ILLUM_A_2, &out));
        QCOMPARE(out, 0.0);
        QVERIFY(ReflToDIN6172(refl1, refl2, ILLUM_D65_10, ILLUM_D65_10, &out));
        QCOMPARE(out, 0.0);

        // Otherwise the change of the colour difference between the illuminants.
        QVERIFY(ReflToDIN6172(refl1, refl2, ILLUM_D50_2, ILLUM_A_2, &out));
        // Rebuilds the index from the library's CIELAB values: the difference between the two
        // spectra is taken under each illuminant, and the index is the length of the change
        // between those two difference vectors.
        double l1r[3], l2r[3], l1t[3], l2t[3];
        ReflToCIELAB(refl1, ILLUM_D50_2, l1r);
        ReflToCIELAB(refl2, ILLUM_D50_2, l2r);
        ReflToCIELAB(refl1, ILLUM_A_2, l1t);
        ReflToCIELAB(refl2, ILLUM_A_2, l2t);
        double sum = 0.0;
        for (int k = 0; k < 3; ++k)
            sum += std::pow((l2r[k] - l1r[k]) - (l2t[k] - l1t[k]), 2);
        // Makes sure the pair really is metameric, so that the comparison below does not pass on
        // two values near 0.
        QVERIFY(out > 0.1);
        QVERIFY(std::fabs(out - std::sqrt(sum)) < 1e-12);

        out = -1.0;
        // HUECALC_NUM_ILLUM_OBS and -1 are indices outside the accepted range, tried once as
        // reference and once as test illuminant. Together with the null spectrum they must leave
        // the output at -1.
        QCOMPARE(ReflToDIN6172(refl1, refl2, HUECALC_NUM_ILLUM_OBS, ILLUM_A_2, &out), 0);
        QCOMPARE(ReflToDIN6172(refl1, refl2, ILLUM_D50_2, -1, &out), 0);
        QCOMPARE(ReflToDIN6172(refl1, nullptr, ILLUM_D50_2, ILLUM_A_2, &out), 0);
        QCOMPARE(out, -1.0);
    }

    // Standard and sample given as L*, C*, h under D50/2; expected words (an
    // empty word: the buffer stays as it was).
    void verbal_data()
    {
        // In mode 1, text2 judges chroma and text3 hue; in mode 0 they judge a* and b*; mode 2
        // gives a lightness word only.
        QTest::addColumn<double>("stdL");
        QTest::addColumn<double>("stdC");
        QTest::addColumn<double>("stdH");
        QTest::addColumn<double>("L");
        QTest::addColumn<double>("C");
        QTest::addColumn<double>("h");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("lightness");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<QString>("text3");
        // The hue difference is taken the shorter way round: 359 is 31 degrees
        // below 30, so the sample has turned blue.
        QTest::newRow("30 -> 359 wraps") << 60.0 << 30.0 << 30.0 << 60.0 << 30.0 << 359.0 << 1 << "On Target"
                                         << "On Target" << "Too Blue";
        // 5 - 340 is -335, which becomes +25 the shorter way round, hence a turn towards yellow.
        QTest::newRow("340 -> 5 wraps") << 60.0 << 30.0 << 340.0 << 60.0 << 30.0 << 5.0 << 1 << "On Target"
                                        << "On Target" << "Too Yellow";
        QTest::newRow("340 -> 330") << 60.0 << 30.0 << 340.0 << 60.0 << 30.0 << 330.0 << 1 << "On Target"
                                    << "On Target" << "Too Blue";
        QTest::newRow("30 -> 40") << 60.0 << 30.0 << 30.0 << 60.0 << 30.0 << 40.0 << 1 << "On Target"
                                  << "On Target" << "Too Yellow";
        // The word depends on the standard's hue as well as on the direction of the turn. Ten
        // degrees up reads "Too Yellow" from 30, "Too Green" from 90 and "Too Red" from 270.
        QTest::newRow("90 -> 80") << 70.0 << 40.0 << 90.0 << 70.0 << 40.0 << 80.0 << 1 << "On Target"
                                  << "On Target" << "Too Red";
        QTest::newRow("90 -> 100") << 70.0 << 40.0 << 90.0 << 70.0 << 40.0 << 100.0 << 1 << "On Target"
                                   << "On Target" << "Too Green";
        QTest::newRow("200 -> 190") << 50.0 << 25.0 << 200.0 << 50.0 << 25.0 << 190.0 << 1 << "On Target"
                                    << "On Target" << "Too Yellow";
        QTest::newRow("270 -> 280") << 40.0 << 30.0 << 270.0 << 40.0 << 30.0 << 280.0 << 1 << "On Target"
                                    << "On Target" << "Too Red";
        QTest::newRow("darker and duller") << 60.0 << 30.0 << 120.0 << 57.0 << 27.0 << 120.0 << 1 << "Too Dark"
                                           << "Too Dull" << "On Target";
        QTest::newRow("lighter and brighter") << 60.0 << 30.0 << 120.0 << 63.0 << 33.0 << 120.0 << 1
                                              << "Too Light" << "Too Bright" << "On Target";
        // In a*, b* the standard is about (21.2, 21.2) and the sample about (19.2, 16.1), so both
        // fall by more than the tolerance.
        QTest::newRow("a*, b* greener, bluer") << 60.0 << 30.0 << 45.0 << 60.0 << 25.0 << 40.0 << 0 << "On Target"
                                               << "Too Green" << "Too Blue";
        QTest::newRow("a*, b* redder, yellower") << 60.0 << 20.0 << 45.0 << 60.0 << 25.0 << 45.0 << 0
                                                 << "On Target" << "Too Red" << "Too Yellow";
        // The tolerance 0.5 of every word, just inside and just outside.
        QTest::newRow("dL +0.49") << 60.0 << 30.0 << 120.0 << 60.49 << 30.0 << 120.0 << 1 << "On Target"
                                  << "On Target" << "On Target";
        QTest::newRow("dL +0.51") << 60.0 << 30.0 << 120.0 << 60.51 << 30.0 << 120.0 << 1 << "Too Light"
                                  << "On Target" << "On Target";
        QTest::newRow("dL -0.49") << 60.0 << 30.0 << 120.0 << 59.51 << 30.0 << 120.0 << 1 << "On Target"
                                  << "On Target" << "On Target";
        QTest::newRow("dL -0.51") << 60.0 << 30.0 << 120.0 << 59.49 << 30.0 << 120.0 << 1 << "Too Dark"
                                  << "On Target" << "On Target";
        QTest::newRow("dC -0.49") << 60.0 << 30.0 << 120.0 << 60.0 << 29.51 << 120.0 << 1 << "On Target"
                                  << "On Target" << "On Target";
        QTest::newRow("dC -0.51") << 60.0 << 30.0 << 120.0 << 60.0 << 29.49 << 120.0 << 1 << "On Target"
                                  << "Too Dull" << "On Target";
        QTest::newRow("dC +0.51") << 60.0 << 30.0 << 120.0 << 60.0 << 30.51 << 120.0 << 1 << "On Target"
                                  << "Too Bright" << "On Target";
        QTest::newRow("dh +0.49") << 60.0 << 30.0 << 120.0 << 60.0 << 30.0 << 120.49 << 1 << "On Target"
                                  << "On Target" << "On Target";
        // The hue tolerance is in degrees. At C* = 30 a turn of 0.51 degrees is a distance of only
        // about 0.27, yet it already earns a word.
        QTest::newRow("dh +0.51") << 60.0 << 30.0 << 120.0 << 60.0 << 30.0 << 120.51 << 1 << "On Target"
                                  << "On Target" << "Too Green";
        QTest::newRow("dh -0.51") << 60.0 << 30.0 << 120.0 << 60.0 << 30.0 << 119.49 << 1 << "On Target"
                                  << "On Target" << "Too Red";
        // At hue 0 the chroma is a* itself and b* is 0, so the change in C is exactly the change
        // in a*. The db rows use hue 90 in the same way for b*.
        QTest::newRow("da +0.49") << 60.0 << 30.0 << 0.0 << 60.0 << 30.49 << 0.0 << 0 << "On Target"
                                  << "On Target" << "On Target";
        QTest::newRow("da +0.51") << 60.0 << 30.0 << 0.0 << 60.0 << 30.51 << 0.0 << 0 << "On Target"
                                  << "Too Red" << "On Target";
        QTest::newRow("db -0.49") << 60.0 << 30.0 << 90.0 << 60.0 << 29.51 << 90.0 << 0 << "On Target"
                                  << "On Target" << "On Target";
        QTest::newRow("db -0.51") << 60.0 << 30.0 << 90.0 << 60.0 << 29.49 << 90.0 << 0 << "On Target"
                                  << "On Target" << "Too Blue";
        // Chroma and hue are far off as well, which shows that mode 2 ignores them and writes
        // neither of the other texts.
        QTest::newRow("mode 2: lightness only") << 60.0 << 30.0 << 30.0 << 55.0 << 10.0 << 200.0 << 2 << "Too Dark"
                                                << "" << "";
    }
    void verbal()
    {
        QFETCH(double, stdL);
        QFETCH(double, stdC);
        QFETCH(double, stdH);
        QFETCH(double, L);
        QFETCH(double, C);
        QFETCH(double, h);
        QFETCH(int, mode);
        QFETCH(QString, lightness);
        QFETCH(QString, text2);
        QFETCH(QString, text3);
        double standard[31], sample[31];
        // The spectra are solved for this illuminant and observer, so the comparison below must
        // use the same one. A colour that cannot be built stops the row here.
        QVERIFY(spectrumForLch(stdL, stdC, stdH, ILLUM_D50_2, standard));
        QVERIFY(spectrumForLch(L, C, h, ILLUM_D50_2, sample));

        wchar_t words[3][HUECALC_VERBAL_TEXT_LENGTH];
        // Emptying the buffers first makes an untouched one read as an empty text, which is what
        // the mode 2 row expects.
        for (auto& word : words)
            std::wcscpy(word, L"");
        QCOMPARE(VerbalColorDifference(standard, sample, ILLUM_D50_2, mode, words[0], words[1], words[2]), 1);
        QCOMPARE(wide(words[0]), lightness);
        QCOMPARE(wide(words[1]), text2);
        QCOMPARE(wide(words[2]), text3);
    }

    void verbalFailures()
    {
        double refl[31];
        labspectra::fill(refl, 50.0);
        // The marker text shows whether a failing call wrote to the buffer; an empty one could not
        // be told from a buffer that had been cleared.
        wchar_t words[3][HUECALC_VERBAL_TEXT_LENGTH] = {{L'x', 0}, {L'x', 0}, {L'x', 0}};
        QCOMPARE(VerbalColorDifference(nullptr, refl, ILLUM_D50_2, 1, words[0], words[1], words[2]), 0);
        QCOMPARE(VerbalColorDifference(refl, nullptr, ILLUM_D50_2, 1, words[0], words[1], words[2]), 0);
        QCOMPARE(VerbalColorDifference(refl, refl, HUECALC_NUM_ILLUM_OBS, 1, words[0], words[1], words[2]), 0);
        QCOMPARE(wide(words[0]), QString("x"));
        // A text the caller does not want may be left out.
        QCOMPARE(VerbalColorDifference(refl, refl, ILLUM_D50_2, 1, words[0], nullptr, nullptr), 1);
        // A spectrum compared with itself has no lightness difference, so the marker is replaced
        // by the neutral word although the other two buffers are null.
        QCOMPARE(wide(words[0]), QString("On Target"));
    }
};

QTEST_APPLESS_MAIN(tst_ColorDifferences)
#include "tst_ColorDifferences.moc"
