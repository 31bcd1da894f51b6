// L*a*b* of real reflectance spectra through the library's 10 nm weights
// against an independent computation: the CIE practice of summing illuminant
// x observer x reflectance at 5 nm over 380..780 nm, from the CIE observer,
// illuminant and daylight basis tables of colord-data, with the CIE test
// colour samples (real spectra at 5 nm) as the samples.
//
// The library sees a spectrum only at 400..700 nm in 10 nm steps. Two
// references: (1) the same knowledge, the 31 values brought onto the 5 nm grid
// by Lagrange interpolation, which the 10 nm weights must reproduce closely;
// (2) the sample's own 5 nm values, where what the 10 nm grid cannot see adds
// to the difference (most for steep spectra under the line spectra of the
// fluorescent lamps). Both hold the spectrum at its 400 nm and 700 nm values
// beyond 400..700 nm, as the weights do.

#include "huecalc.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QtTest>

#include <cmath>
#include <vector>

namespace {

const QString kColord = QStringLiteral("/usr/share/colord/");

// One table of a CGATS file of colord: rows of values from startNm in stepNm.
struct SpectralTable {
    double startNm = 0.0;
    double stepNm = 0.0;
    QStringList ids;                       // sample ids, when the rows have them
    std::vector<std::vector<double>> rows;

    bool isValid() const { return stepNm > 0.0 && !rows.empty(); }
    // The value of a row at nm, which must be on the table's grid.
    double at(int row, double nm) const
    {
        const double position = (nm - startNm) / stepNm;
        const int index = int(std::lround(position));
        if (std::fabs(position - index) > 1e-9 || index < 0 || index >= int(rows[row].size()))
            return std::nan("");
        return rows[row][index];
    }
};

SpectralTable readTable(const QString& path)
{
    SpectralTable table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    double endNm = 0.0;
    int bands = 0;
    bool inData = false;
    const QRegularExpression space(QStringLiteral("\\s+"));
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line == QLatin1String("BEGIN_DATA")) {
            inData = true;
            continue;
        }
        if (line == QLatin1String("END_DATA")) {
            inData = false;
            continue;
        }
        QStringList fields = line.split(space, Qt::SkipEmptyParts);
        if (fields.isEmpty())
            continue;
        if (inData) {
            bool ok = false;
            fields.first().toDouble(&ok);
            if (!ok)
                table.ids << fields.takeFirst();
            std::vector<double> row;
            for (const QString& f : fields)
                row.push_back(f.toDouble());
            table.rows.push_back(row);
        } else if (fields.size() == 2) {
            if (fields[0] == QLatin1String("SPECTRAL_START_NM"))
                table.startNm = fields[1].toDouble();
            else if (fields[0] == QLatin1String("SPECTRAL_END_NM"))
                endNm = fields[1].toDouble();
            else if (fields[0] == QLatin1String("SPECTRAL_BANDS"))
                bands = fields[1].toInt();
        }
    }
    if (bands > 1)
        table.stepNm = (endNm - table.startNm) / (bands - 1);
    for (const auto& row : table.rows) {
        if (int(row.size()) != bands)
            return SpectralTable();
    }
    return table;
}

constexpr double kFirstNm = 380.0;
constexpr double kLastNm = 780.0;
constexpr double kStepNm = 5.0;
constexpr int kPoints = int((kLastNm - kFirstNm) / kStepNm) + 1;

using Curve = std::vector<double>;  // values at kFirstNm .. kLastNm in kStepNm

Curve sampled(const SpectralTable& table, int row)
{
    Curve c(kPoints);
    for (int i = 0; i < kPoints; ++i)
        c[i] = table.at(row, kFirstNm + kStepNm * i);
    return c;
}

// CIE daylight at a nominal temperature from the basis functions S0, S1, S2,
// with M1 and M2 rounded to three decimals as the CIE tabulates them.
Curve daylightSpd(const SpectralTable& basis, double nominalK)
{
    const double t = nominalK * 1.4388 / 1.4380;
    const double x = t <= 7000.0 ? -4.6070e9 / (t * t * t) + 2.9678e6 / (t * t) + 0.09911e3 / t + 0.244063
                                 : -2.0064e9 / (t * t * t) + 1.9018e6 / (t * t) + 0.24748e3 / t + 0.237040;
    const double y = -3.0 * x * x + 2.870 * x - 0.275;
    const double m = 0.0241 + 0.2562 * x - 0.7341 * y;
    const double m1 = std::round(1000.0 * (-1.3515 - 1.7703 * x + 5.9114 * y) / m) / 1000.0;
    const double m2 = std::round(1000.0 * (0.0300 - 31.4424 * x + 30.0717 * y) / m) / 1000.0;
    Curve c(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double nm = kFirstNm + kStepNm * i;
        c[i] = basis.at(0, nm) + m1 * basis.at(1, nm) + m2 * basis.at(2, nm);
    }
    return c;
}

double labF(double t)
{
    const double epsilon = 216.0 / 24389.0;
    const double kappa = 24389.0 / 27.0;
    return t > epsilon ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
}

// L*a*b* by 5 nm summation of illuminant x observer x reflectance (fractions).
void referenceLab(const Curve& illuminant, const SpectralTable& observer, const Curve& reflectance, double lab[3])
{
    double xyz[3] = {}, white[3] = {};
    for (int i = 0; i < kPoints; ++i) {
        const double nm = kFirstNm + kStepNm * i;
        for (int k = 0; k < 3; ++k) {
            const double w = illuminant[i] * observer.at(k, nm);
            xyz[k] += w * reflectance[i];
            white[k] += w;
        }
    }
    const double fx = labF(xyz[0] / white[0]), fy = labF(xyz[1] / white[1]), fz = labF(xyz[2] / white[2]);
    lab[0] = 116.0 * fy - 16.0;
    lab[1] = 500.0 * (fx - fy);
    lab[2] = 200.0 * (fy - fz);
}

// A 31-point spectrum (400..700 nm, 10 nm) on the 5 nm grid: the midpoints by
// cubic Lagrange interpolation over the four nearest nodes (quadratic over
// three in the first and the last interval), held beyond 400..700 nm.
Curve interpolated(const double refl[31])
{
    Curve c(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double nm = std::min(std::max(kFirstNm + kStepNm * i, 400.0), 700.0);
        const int node = int((nm - 400.0) / 10.0);
        if (nm == 400.0 + 10.0 * node) {
            c[i] = refl[node];
        } else if (node == 0) {
            c[i] = (3.0 * refl[0] + 6.0 * refl[1] - refl[2]) / 8.0;
        } else if (node == 29) {
            c[i] = (-refl[28] + 6.0 * refl[29] + 3.0 * refl[30]) / 8.0;
        } else {
            c[i] = (-refl[node - 1] + 9.0 * refl[node] + 9.0 * refl[node + 1] - refl[node + 2]) / 16.0;
        }
    }
    return c;
}

double deltaE(const double a[3], const double b[3])
{
    return std::sqrt(std::pow(a[0] - b[0], 2) + std::pow(a[1] - b[1], 2) + std::pow(a[2] - b[2], 2));
}

}  // namespace

class tst_TristimulusAgainstCie : public QObject {
    Q_OBJECT

private:
    SpectralTable m_samples;
    SpectralTable m_observers[2];
    SpectralTable m_daylightBasis;

private:
    // The illuminant's relative power at 5 nm; the daylight illuminants that
    // colord has no table of come from the basis functions.
    Curve illuminantSpd(const QString& illuminant) const
    {
        if (illuminant == QLatin1String("D55"))
            return daylightSpd(m_daylightBasis, 5500.0);
        if (illuminant == QLatin1String("D75"))
            return daylightSpd(m_daylightBasis, 7500.0);
        const SpectralTable table = readTable(kColord + QStringLiteral("illuminant/CIE-%1.sp").arg(illuminant));
        return table.isValid() ? sampled(table, 0) : Curve();
    }

private slots:
    void initTestCase()
    {
        m_samples = readTable(kColord + QStringLiteral("ref/CIE-TCS.sp"));
        m_observers[0] = readTable(kColord + QStringLiteral("cmf/CIE1931-2deg-XYZ.cmf"));
        m_observers[1] = readTable(kColord + QStringLiteral("cmf/CIE1964-10deg-XYZ.cmf"));
        m_daylightBasis = readTable(kColord + QStringLiteral("ref/CIE-1986-daylight-SPD.cmf"));
        QVERIFY2(m_samples.isValid() && m_samples.rows.size() >= 14, "colord-data's test colour samples are missing");
        QVERIFY(m_observers[0].isValid() && m_observers[0].rows.size() == 3);
        QVERIFY(m_observers[1].isValid() && m_observers[1].rows.size() == 3);
        QVERIFY(m_daylightBasis.isValid() && m_daylightBasis.rows.size() == 3);
    }

    // Largest CIE76 difference over the test colour samples, per illuminant
    // and observer: at most 0.031 against reference (1) for every illuminant
    // here (F11 included), at most 1.09 against reference (2) (F11/2, TCS12;
    // 0.41..0.56 under the daylight illuminants, A and C).
    void labOfRealSpectra_data()
    {
        QTest::addColumn<int>("illumObs");
        QTest::addColumn<QString>("illuminant");
        const struct {
            const char* name;
            int index2;
        } illuminants[] = {
            {"A", ILLUM_A_2},     {"C", ILLUM_C_2},   {"D50", ILLUM_D50_2}, {"D65", ILLUM_D65_2},
            {"D75", ILLUM_D75_2}, {"F2", ILLUM_F2_2}, {"F7", ILLUM_F7_2},   {"F11", ILLUM_F11_2},
            {"D55", ILLUM_D55_2},
        };
        for (const auto& i : illuminants) {
            QTest::addRow("%s/2", i.name) << i.index2 << QString::fromLatin1(i.name);
            QTest::addRow("%s/10", i.name) << i.index2 + 1 << QString::fromLatin1(i.name);
        }
    }
    void labOfRealSpectra()
    {
        QFETCH(int, illumObs);
        QFETCH(QString, illuminant);

        const Curve spd = illuminantSpd(illuminant);
        QVERIFY(!spd.empty());
        for (double v : spd)
            QVERIFY(std::isfinite(v));
        const SpectralTable& observer = m_observers[illumObs % 2];

        double worst = 0.0, worstNodes = 0.0;
        QString worstSample;
        for (int s = 0; s < int(m_samples.rows.size()); ++s) {
            // The library's 31 values, in percent.
            double refl[31];
            for (int i = 0; i < 31; ++i)
                refl[i] = 100.0 * m_samples.at(s, 400.0 + 10.0 * i);
            // The reference: the same sample at 5 nm, held beyond 400..700 nm.
            Curve known(kPoints);
            for (int i = 0; i < kPoints; ++i) {
                const double nm = std::min(std::max(kFirstNm + kStepNm * i, 400.0), 700.0);
                known[i] = m_samples.at(s, nm);
            }
            double lab[3], expected[3], fromNodes[3];
            QVERIFY(ReflToCIELAB(refl, illumObs, lab));
            referenceLab(spd, observer, known, expected);
            double fractions[31];
            for (int i = 0; i < 31; ++i)
                fractions[i] = refl[i] / 100.0;
            referenceLab(spd, observer, interpolated(fractions), fromNodes);
            const double dE = deltaE(lab, expected);
            if (dE > worst) {
                worst = dE;
                worstSample = m_samples.ids.value(s);
            }
            worstNodes = std::max(worstNodes, deltaE(lab, fromNodes));
        }
        qInfo("%s/%d: largest dE*ab %.4f (%s), %.4f from the 31 values", qPrintable(illuminant),
              illumObs % 2 ? 10 : 2, worst, qPrintable(worstSample), worstNodes);
        QVERIFY2(worstNodes < 0.05, qPrintable(QString::number(worstNodes)));
        QVERIFY2(worst < 1.5, qPrintable(QStringLiteral("%1 for %2").arg(worst).arg(worstSample)));
    }

    // D55 is its own illuminant: a saturated sample lands well away from its
    // D50 L*a*b* (about 2 dE*ab; computing D55 as D50 would give 0).
    void d55IsNotD50_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addRow("saturated blue") << QStringLiteral("TCS12");
        QTest::addRow("saturated red") << QStringLiteral("TCS09");
    }
    void d55IsNotD50()
    {
        QFETCH(QString, sample);
        const int s = m_samples.ids.indexOf(sample);
        QVERIFY2(s >= 0, qPrintable(sample));
        double refl[31];
        for (int i = 0; i < 31; ++i)
            refl[i] = 100.0 * m_samples.at(s, 400.0 + 10.0 * i);
        for (const int observer : {0, 1}) {
            double d50[3], d55[3];
            QVERIFY(ReflToCIELAB(refl, ILLUM_D50_2 + observer, d50));
            QVERIFY(ReflToCIELAB(refl, ILLUM_D55_2 + observer, d55));
            const double dE = deltaE(d50, d55);
            qInfo("%s/%d: D55 against D50 dE*ab %.3f", qPrintable(sample), observer ? 10 : 2, dE);
            QVERIFY2(dE > 1.0, qPrintable(QString::number(dE)));
        }
    }

    // The white points (a perfect white) of both computations agree to the
    // rounding of the weights.
    void whitePoints_data() { labOfRealSpectra_data(); }
    void whitePoints()
    {
        QFETCH(int, illumObs);
        QFETCH(QString, illuminant);
        const Curve spd = illuminantSpd(illuminant);
        QVERIFY(!spd.empty());
        const SpectralTable& observer = m_observers[illumObs % 2];
        double white[3] = {}, sumY = 0.0;
        for (int i = 0; i < kPoints; ++i) {
            const double nm = kFirstNm + kStepNm * i;
            for (int k = 0; k < 3; ++k)
                white[k] += spd[i] * observer.at(k, nm);
            sumY += spd[i] * observer.at(1, nm);
        }
        double perfect[31], xyz[3];
        for (double& v : perfect)
            v = 100.0;
        QVERIFY(ReflToXYZ(perfect, illumObs, xyz));
        for (int k = 0; k < 3; ++k) {
            const double reference = 100.0 * white[k] / sumY;
            QVERIFY2(std::fabs(xyz[k] - reference) < 0.05,
                     qPrintable(QStringLiteral("%1: %2 against %3").arg(k).arg(xyz[k]).arg(reference)));
        }
    }
};

QTEST_APPLESS_MAIN(tst_TristimulusAgainstCie)
#include "tst_TristimulusAgainstCie.moc"
