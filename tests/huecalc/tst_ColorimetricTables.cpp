// The library's constant tables as seen through its interface: tristimulus
// weight rows against the white points, the F12 wrap rule, the display gamma
// table and the density weights that are given.

#include "huecalc.h"

#include <QtTest>

#include <cmath>
#include <cstdint>

namespace {

// Exercises the constant tables with inputs chosen so that the result exposes a single table entry
// or a row sum. Reflectances of 100 percent, flat or at one wavelength, bring out the tristimulus
// weights, displayLevel does the same for the display gamma, and den_weight is read directly. Data
// slots feed their rows to the test of the same name. The rows below hold X, Y, Z and must stay in
// the library's index order, because the row number is passed on as illumObs.
const double kWhitePoints[20][3] = {
    {109.850, 100.000, 35.585}, {111.144, 100.000, 35.200}, {98.074, 100.000, 118.232}, {97.285, 100.000, 116.145},
    {96.422, 100.000, 82.521},  {96.720, 100.000, 81.427},  {95.047, 100.000, 108.883}, {94.811, 100.000, 107.304},
    {99.186, 100.000, 67.393},  {103.279, 100.000, 69.027}, {95.041, 100.000, 108.747}, {95.792, 100.000, 107.686},
    {100.962, 100.000, 64.350}, {103.863, 100.000, 65.607}, {108.112, 100.005, 39.245}, {111.379, 99.997, 40.365},
    {94.972, 100.000, 122.638}, {94.416, 100.000, 120.641}, {95.682, 100.000, 92.149},  {95.799, 100.000, 90.926},
};

// Same order as kWhitePoints, 2 degree before 10 degree for each illuminant: index 4 is D50/2 and
// index 15 is F12/10.
const char* const kIllumObsNames[20] = {"A/2",  "A/10",  "C/2",   "C/10",   "D50/2", "D50/10",
                                        "D65/2", "D65/10", "F2/2",  "F2/10",  "F7/2",  "F7/10",
                                        "F11/2", "F11/10", "F12/2", "F12/10", "D75/2", "D75/10",
                                        "D55/2", "D55/10"};

// The display level of one channel value in thousandths, through XYZtoRGB:
// the XYZ that gives the channel value (index + 0.2) / 1000 on all three
// channels comes from the inverse of the display matrix.
int displayLevel(int index)
{
    // Rows give red, green and blue from X, Y, Z. The coefficients have to agree with those
    // XYZtoRGB applies, or the three channels drift apart and the function ends in -2 or reads a
    // neighbouring entry.
    const double m[3][3] = {
        {0.0565079577, -0.0273655486, -0.00841397808},
        {-0.0149585, 0.026018255, 0.000538548644},
        {0.000739082442, -0.00263330137, 0.012043483},
    };
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                       - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                       + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    double inv[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Taking the other two rows and columns cyclically builds the cofactor sign into the
            // index order, so no explicit alternating sign is needed. Row and column are swapped
            // (r1 comes from c) because the inverse uses the transposed cofactors.
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            inv[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
        }
    }
    // The extra 0.2 keeps the scaled value clear of both the whole number and the half, so
    // rounding errors of the matrix inversion cannot move it to another entry: index 74 gives
    // 74.2, which stays 74.
    const double v = (index + 0.2) / 1000.0;
    double xyz[3];
    for (int r = 0; r < 3; ++r)
        xyz[r] = (inv[r][0] + inv[r][1] + inv[r][2]) * v;
    // The top byte starts non-zero, so a call that reports success without writing is caught by
    // the check below. The results -1 and -2 lie outside 0..255 and thus fail any comparison with
    // an expected level.
    unsigned int rgb = 0xFFFFFFFFu;
    if (!XYZtoRGB(xyz, &rgb))
        return -1;
    // Red sits in the lowest byte, then green, then blue.
    const int red = rgb & 0xFF, green = (rgb >> 8) & 0xFF, blue = (rgb >> 16) & 0xFF;
    if (red != green || green != blue || (rgb >> 24) != 0)
        return -2;
    return red;
}

}  // namespace

class tst_ColorimetricTables : public QObject {
    Q_OBJECT

private slots:
    void counts()
    {
        QCOMPARE(GetNumIlluminantObservers(), 20);
    }

    // Every weight row sums to 1000 times its white point within a few units.
    void rowSumsMatchWhitePoints_data()
    {
        QTest::addColumn<int>("illumObs");
        QTest::addColumn<int>("axis");
        for (int i = 0; i < 20; ++i) {
            // Indexing the string literal picks the axis letter, which gives tags such as "D50/2
            // X", 60 rows in total.
            for (int axis = 0; axis < 3; ++axis)
                QTest::addRow("%s %c", kIllumObsNames[i], "XYZ"[axis]) << i << axis;
        }
    }
    void rowSumsMatchWhitePoints()
    {
        QFETCH(int, illumObs);
        QFETCH(int, axis);
        double white[31];
        for (double& r : white)
            r = 100.0;
        double xyz[3];
        QVERIFY(ReflToXYZ(white, illumObs, xyz));
        // A perfect white gives the row sum divided by 1000.
        const double sum = xyz[axis] * 1000.0;
        // The weights are whole thousandths, so the sum must be a whole number. QCOMPARE on
        // doubles allows a relative error of about 1e-12, enough for the scaling by 1000.
        QCOMPARE(sum, std::round(sum));
        const double expected = kWhitePoints[illumObs][axis] * 1000.0;
        QVERIFY2(std::fabs(sum - expected) <= 6.0,
                 qPrintable(QString("row sum %1, white point x 1000 %2").arg(sum).arg(expected)));
    }

    void d50RowSumsAsDelivered()
    {
        double white[31];
        for (double& r : white)
            r = 100.0;
        double xyz[3];
        QVERIFY(ReflToXYZ(white, ILLUM_D50_2, xyz));
        // The row sums 96421, 99997 and 82524 are off the white point by -1, -3 and +3, which is
        // why the test above needs a tolerance and this one pins the exact values.
        QCOMPARE(xyz[0], 96.421);
        QCOMPARE(xyz[1], 99.997);
        QCOMPARE(xyz[2], 82.524);
    }

    // The 610 nm X weight of F12 is stored 65536 low; only the X rows of the
    // two F12 combinations are read with the wrap rule.
    void f12WrapRule()
    {
        double spike[31] = {};
        // Index i stands for 400 + 10 i nm. With 100 percent in one band only, X, Y and Z are that
        // band's weights divided by 1000.
        spike[21] = 100.0;  // 610 nm
        double xyz[3];
        QVERIFY(ReflToXYZ(spike, ILLUM_F12_2, xyz));
        // The stored weight is 36035 - 65536 = -29501; without the wrap X would be -29.501.
        QCOMPARE(xyz[0], 36.035);
        QCOMPARE(xyz[1], 17.880);
        QVERIFY(ReflToXYZ(spike, ILLUM_F12_10, xyz));
        QCOMPARE(xyz[0], 34.852);

        double x[31], y[31], z[31];
        QVERIFY(ReflToXYZs(spike, ILLUM_F12_2, x, y, z));
        // The per-wavelength form must apply the same wrap as the summed one.
        QCOMPARE(x[21], 36.035);

        // A genuinely negative weight (F12/10 X at 530 nm is -210) stays negative.
        double at530[31] = {};
        // Wrapping every negative weight would turn -210 into 65326 and X into 65.326.
        at530[13] = 100.0;
        QVERIFY(ReflToXYZ(at530, ILLUM_F12_10, xyz));
        QCOMPARE(xyz[0], -0.210);
    }

    void displayGammaGivenEntries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("level");
        // Entries 0 to 29, listed singly because the curve is steepest near black.
        const int first[30] = {0,  0,  0,  0,  5,  10, 15, 20, 25, 30, 35, 40, 41, 48, 50,
                               55, 56, 58, 60, 63, 64, 65, 67, 69, 70, 71, 72, 73, 74, 75};
        for (int i = 0; i < 30; ++i)
            QTest::addRow("entry %d", i) << i << first[i];
        const int fiftieth[20] = {0,   91,  115, 132, 145, 156, 166, 175, 184, 191,
                                  198, 205, 212, 218, 224, 229, 235, 240, 245, 250};
        // Starts at 1 because entry 0 is already among the rows above.
        for (int k = 1; k < 20; ++k)
            QTest::addRow("entry %d", 50 * k) << 50 * k << fiftieth[k];
        QTest::newRow("entry 74") << 74 << 104;
        // 984 and 994 are the first entries to reach 254 and 255, as the monotonic test below
        // confirms.
        QTest::newRow("entry 984") << 984 << 254;
        QTest::newRow("entry 994") << 994 << 255;
        QTest::newRow("entry 999") << 999 << 255;
    }
    void displayGammaGivenEntries()
    {
        QFETCH(int, index);
        QFETCH(int, level);
        QCOMPARE(displayLevel(index), level);
    }

    void displayGammaRisesMonotonically()
    {
        // An error code from displayLevel fails here or in the loop, since both codes are below
        // any valid level.
        int previous = displayLevel(0);
        QCOMPARE(previous, 0);
        for (int i = 1; i < 1000; ++i) {
            const int level = displayLevel(i);
            QVERIFY2(level >= previous, qPrintable(QString("entry %1: %2 after %3").arg(i).arg(level).arg(previous)));
            // Together with the rising order and the given entries 984 and 994, these two bounds
            // fix entries 984 to 993 at 254 and the rest at 255.
            if (i < 984)
                QVERIFY2(level < 254, qPrintable(QString("entry %1 is %2").arg(i).arg(level)));
            if (i < 994)
                QVERIFY2(level < 255, qPrintable(QString("entry %1 is %2").arg(i).arg(level)));
            previous = level;
        }
        QCOMPARE(previous, 255);
    }

    // The density weight rows that are given, and the band rules of the others.
    void densityWeightsGivenRows()
    {
        const std::int64_t visual[31] = {1,    2,    8,    27,   62,   118,  212,  366,  627,  1053, 1814,
                                         3102, 4752, 6307, 7586, 8554, 9203, 9436, 9201, 8532, 7539, 6350,
                                         5080, 3721, 2571, 1649, 983,  541,  295,  149,  158};
        // Status 4 is left out: its response 0 is all zeros, as checked further down.
        for (int status : {0, 1, 2, 3, 5, 6, 7, 8, 9}) {
            for (int i = 0; i < 31; ++i)
                QCOMPARE(den_weight[status][0][i], visual[i]);
        }
        // Contains a negative weight, -96 at 570 nm, so the table type has to be signed.
        const std::int64_t red[31] = {0,     0,     0,     0,    0,    0,    0,   0,   0,  0,  0,
                                      0,     0,     0,     0,    0,    2,    -96, 613, 10708, 29979, 27166,
                                      17561, 8276,  3346,  1578, 525,  167,  93,  49,  33};
        for (int status : {1, 3, 6, 7}) {
            for (int i = 0; i < 31; ++i)
                QCOMPARE(den_weight[status][1][i], red[i]);
        }
        for (int i = 0; i < 31; ++i) {
            QCOMPARE(den_weight[4][0][i], std::int64_t(0));
            QCOMPARE(den_weight[6][1][i], den_weight[1][1][i]);
            QCOMPARE(den_weight[6][2][i], den_weight[1][2][i]);
            QCOMPARE(den_weight[7][3][i], den_weight[1][3][i]);
        }
        // The extra 7-point responses as delivered, around their centres.
        const std::int64_t extra[7] = {2362, 13158, 21053, 26314, 21053, 13158, 2632};
        // Status, response and centre index. The seven values cover centre - 3 to centre + 3: {6,
        // 4, 13} is centred on 530 nm and fills indices 10 to 16.
        const int centres[5][3] = {{6, 4, 13}, {6, 5, 23}, {6, 6, 22}, {7, 7, 4}, {7, 8, 23}};
        for (const auto& c : centres) {
            for (int k = 0; k < 7; ++k)
                QCOMPARE(den_weight[c[0]][c[1]][c[2] - 3 + k], extra[k]);
        }
    }

    void densityWeightsBands_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("response");
        QTest::addColumn<int>("firstNm");
        QTest::addColumn<int>("peakNm");
        QTest::addColumn<int>("lastNm");
        // Wavelengths are those of the first non-zero, the largest and the last non-zero weight;
        // "0 R" therefore spans indices 20 to 30 with its peak at 22.
        QTest::newRow("0 R") << 0 << 1 << 600 << 620 << 700;
        QTest::newRow("0 G") << 0 << 2 << 500 << 530 << 590;
        QTest::newRow("0 B") << 0 << 3 << 420 << 440 << 500;
        QTest::newRow("2 R") << 2 << 1 << 610 << 620 << 640;
        QTest::newRow("2 B") << 2 << 3 << 410 << 430 << 450;
        QTest::newRow("3 B") << 3 << 3 << 400 << 460 << 550;
        QTest::newRow("8 R") << 8 << 1 << 570 << 610 << 700;
        QTest::newRow("8 G") << 8 << 2 << 470 << 530 << 640;
        QTest::newRow("8 B") << 8 << 3 << 400 << 440 << 530;
        QTest::newRow("9 R") << 9 << 1 << 570 << 610 << 700;
        QTest::newRow("9 G") << 9 << 2 << 470 << 530 << 630;
        QTest::newRow("9 B") << 9 << 3 << 400 << 460 << 540;
    }
    void densityWeightsBands()
    {
        QFETCH(int, status);
        QFETCH(int, response);
        QFETCH(int, firstNm);
        QFETCH(int, peakNm);
        QFETCH(int, lastNm);
        const std::int64_t* w = den_weight[status][response];
        std::int64_t sum = 0;
        // An all-zero row would leave first and last at -1, but the sum check stops it before they
        // are used.
        int first = -1, last = -1, peak = 0;
        for (int i = 0; i < 31; ++i) {
            sum += w[i];
            if (w[i] != 0) {
                if (first < 0)
                    first = i;
                last = i;
            }
            // The strict comparison keeps the shorter wavelength when two weights tie for the
            // maximum.
            if (w[i] > w[peak])
                peak = i;
        }
        // Weights are normalised to 100000; the margin of 2 allows for the rounding of single
        // weights to integers.
        QVERIFY(sum >= 99998 && sum <= 100002);
        QCOMPARE(400 + 10 * first, firstNm);
        QCOMPARE(400 + 10 * peak, peakNm);
        QCOMPARE(400 + 10 * last, lastNm);
    }
};

QTEST_APPLESS_MAIN(tst_ColorimetricTables)
#include "tst_ColorimetricTables.moc"
