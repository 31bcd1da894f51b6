/*
 * Checks that spectra given as samples with a start wavelength and a step are put correctly on
 * another grid, mainly the stored one of 31 values, 400 to 700 nm by 10. linear builds the input
 * and storedFor the expectation from the same rule, so table rows can be given in wavelengths. The
 * other two tests cover samples that lie off the grid and a target grid wider than the samples.
 */
#include "SpectrumResampler.h"

#include <QtTest>

#include <vector>

using Ombrel::SpectrumResampler;

namespace {

// Samples whose value is their wavelength / 1000, so that a linear
// interpolation gives exactly the grid wavelength / 1000.
std::vector<double> linear(int start, int increment, int count)
{
    std::vector<double> v;
    for (int i = 0; i < count; ++i)
        v.push_back((start + i * increment) / 1000.0);
    return v;
}

// The stored grid's expectation for samples of value wavelength / 1000
// covering first..last nm (the ends extended by the nearest sample).
QVector<double> storedFor(int first, int last)
{
    QVector<double> v;
    // storedFor(420, 680) starts with 0.42 three times, for 400, 410 and 420, and ends with 0.68
    // three times.
    for (int wl = 400; wl <= 700; wl += 10)
        v.append(qBound(first, wl, last) / 1000.0);
    return v;
}

} // namespace

// Lets the vector travel through QVariant, as a test data column does.
Q_DECLARE_METATYPE(std::vector<double>)

class tst_SpectrumResampler : public QObject
{
    Q_OBJECT

private slots:
    void storedGrid_data();
    void storedGrid();
    void interpolatesBetweenSamples();
    void widerGrid();
};

void tst_SpectrumResampler::storedGrid_data()
{
    QTest::addColumn<std::vector<double>>("samples");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("increment");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QVector<double>>("stored");

    QTest::newRow("36 from 380") << linear(380, 10, 36) << 380 << 10 << true << storedFor(400, 700);
    QTest::newRow("31 from 400") << linear(400, 10, 31) << 400 << 10 << true << storedFor(400, 700);
    QTest::newRow("31 from 380") << linear(380, 10, 31) << 380 << 10 << true << storedFor(380, 680);
    QTest::newRow("71 at 5 nm from 380") << linear(380, 5, 71) << 380 << 5 << true << storedFor(380, 730);
    QTest::newRow("27 from 420") << linear(420, 10, 27) << 420 << 10 << true << storedFor(420, 680);
    QTest::newRow("30 values") << linear(400, 10, 30) << 400 << 10 << true << storedFor(400, 690);
    // A step of 0 is accepted and gives what 10 nm gives.
    QTest::newRow("absent increment") << linear(400, 10, 31) << 400 << 0 << true << storedFor(400, 700);
    // Refused for its step alone: 16 samples by 20 nm do cover 400 to 700.
    QTest::newRow("20 nm") << linear(400, 20, 16) << 400 << 20 << false << QVector<double>();
    QTest::newRow("outside 400..700") << linear(710, 10, 5) << 710 << 10 << false << QVector<double>();
    QTest::newRow("no values") << std::vector<double>() << 400 << 10 << false << QVector<double>();
    QTest::newRow("placeholder") << std::vector<double>(31, 0.0001) << 400 << 10 << true
                                 << QVector<double>(31, 0.0001);
}

void tst_SpectrumResampler::storedGrid()
{
    QFETCH(std::vector<double>, samples);
    QFETCH(int, start);
    QFETCH(int, increment);
    QFETCH(bool, read);
    QFETCH(QVector<double>, stored);
    QVector<double> out;
    QCOMPARE(SpectrumResampler::toStoredGrid(samples, start, increment, out), read);
    // Equal sizes first, since the loop indexes stored by out's length; a refused row expects both
    // empty.
    QCOMPARE(out.size(), stored.size());
    for (int i = 0; i < out.size(); ++i)
        QVERIFY2(qAbs(out[i] - stored[i]) < 1e-12, qPrintable(QString::number(400 + 10 * i)));
}

void tst_SpectrumResampler::interpolatesBetweenSamples()
{
    // 5 nm samples starting off the grid: 402, 407, ...; 400 takes the first.
    std::vector<double> samples;
    // Sample i lies at 402 + 5i: 407 is i = 1 and 697 is i = 59, both odd and so 1.0; 702 is i =
    // 60.
    for (int i = 0; i < 61; ++i)
        samples.push_back(i % 2 ? 1.0 : 0.0);
    QVector<double> out;
    QVERIFY(SpectrumResampler::toStoredGrid(samples, 402, 5, out));
    QCOMPARE(out.size(), 31);
    QCOMPARE(out[0], 0.0);
    // 410 nm lies 3/5 of the way from 407 (1.0) to 412 (0.0).
    QVERIFY(qAbs(out[1] - 0.4) < 1e-12);
    // 700 nm lies 3/5 of the way from 697 (1.0) to the last sample, 702 (0.0).
    QVERIFY(qAbs(out[30] - 0.4) < 1e-12);
}

void tst_SpectrumResampler::widerGrid()
{
    QVector<double> out;
    // (730 - 380) / 10 + 1 = 36 values; 380 lies before the samples and takes the first, 730 after
    // them and takes the last.
    QVERIFY(SpectrumResampler::resample(linear(400, 10, 31), 400, 10, 380, 730, 10, out));
    QCOMPARE(out.size(), 36);
    QCOMPARE(out.first(), 0.4);
    QCOMPARE(out.last(), 0.7);
}

QTEST_GUILESS_MAIN(tst_SpectrumResampler)
#include "tst_SpectrumResampler.moc"
