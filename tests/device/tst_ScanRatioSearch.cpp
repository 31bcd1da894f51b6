#include "ScanRatioSearch.h"
#include "uVFactorCharacterization.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <functional>

// The scan-ratio search against instruments described by a function of the
// ratio: the values it writes, in order, and how it ends.
class tst_ScanRatioSearch : public QObject
{
    Q_OBJECT

private slots:
    void search_data();
    void search();
    void matchAtThePreset_data();
    void matchAtThePreset();
    void failedEvaluationEndsTheSearch();
    void parameterNames_data();
    void parameterNames();
};

using Model = std::function<double(int)>;
Q_DECLARE_METATYPE(Model)

namespace {

QVector<int> range(int from, int to, int step)
{
    QVector<int> values;
    for (int v = from; step > 0 ? v <= to : v >= to; v += step)
        values.append(v);
    return values;
}

} // namespace

void tst_ScanRatioSearch::search_data()
{
    QTest::addColumn<double>("spot");
    QTest::addColumn<double>("start");
    QTest::addColumn<bool>("m1");
    QTest::addColumn<Model>("model");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QVector<int>>("written"); // empty with `count`: only the count is checked
    QTest::addColumn<int>("count");

    const Model rising = [](int v) { return v / 5000.0; };
    // A match at the preset counts once the ratio moved the factor: away
    // from the preset and back to it.
    const Model risingFromTheMatch = [](int v) { return 1.195 * v / ScanRatioSearch::Preset; };
    QTest::newRow("within 0.01 at the start") << 1.200 << 1.195 << false << risingFromTheMatch << true
                                              << QVector<int>{20000, 10000} << 0;
    const Model fallingFromTheMatch = [](int v) { return v == ScanRatioSearch::Preset ? 0.01 : 0.005; };
    QTest::newRow("exactly 0.01 at the start, M1") << 0.0 << 0.01 << true << fallingFromTheMatch << true
                                                   << QVector<int>{20000, 10000} << 0;

    // Up by 10000 while below, down by 1000 while above; pass 2 up by 100,
    // down by 10.
    QTest::newRow("M0 below") << 6.905 << 2.0 << false << rising << true
                              << range(10000, 40000, 10000) + range(39000, 34000, -1000) + range(34100, 34600, 100)
                                     + range(34590, 34520, -10)
                              << 0;
    // M1's factor falls as the ratio rises: up by 10000 while above, down by
    // 1000 while below, then up by 100.
    const Model falling = [](int v) { return (100000 - v) / 10000.0; };
    QTest::newRow("M1 above") << 6.543 << 9.0 << true << falling << true
                              << range(10000, 40000, 10000) + range(39000, 34000, -1000) + range(34100, 34600, 100)
                              << 0;

    // A scan factor that never moves: up to 200000 and no further.
    const Model stuck = [](int) { return 0.6; };
    QTest::newRow("not converging") << 1.2 << 0.6 << false << stuck << false << range(10000, 200000, 10000) << 0;
    // The first move against the expected direction would leave the range.
    QTest::newRow("M0 above at the start") << 0.5 << 1.0 << false << rising << false << QVector<int>() << 0;
    QTest::newRow("M1 below at the start") << 9.5 << 9.0 << true << falling << false << QVector<int>() << 0;
    // Jumps across the spot factor at every 10000: pass 3 would lower by 0.
    const Model jumping = [](int v) { return (v / 10000) % 2 ? 2.0 : 0.5; };
    QTest::newRow("step of 0") << 1.2 << 0.5 << false << jumping << false
                               << QVector<int>{10000, 9000} + range(9100, 10000, 100) + QVector<int>{9990}
                                      + range(9991, 10000, 1)
                               << 0;
    // Above once, then below for good: pass 2 would climb by 100 up to
    // 200000; stopped after 200 evaluations.
    const Model creeping = [calls = 0](int) mutable { return ++calls == 4 ? 2.0 : 0.5; };
    QTest::newRow("too many evaluations") << 1.2 << 0.5 << false << creeping << false << QVector<int>()
                                          << ScanRatioSearch::MaximumEvaluations;

    // A factor that is no finite number is never a match: nothing is written
    // for a bad spot or first scan, and a bad read-out ends the search.
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("spot nan") << nan << 0.5 << false << rising << false << QVector<int>() << 0;
    QTest::newRow("spot inf, M1") << inf << 9.0 << true << falling << false << QVector<int>() << 0;
    QTest::newRow("scan nan") << 1.2 << nan << false << rising << false << QVector<int>() << 0;
    QTest::newRow("scan -inf") << 1.2 << -inf << false << rising << false << QVector<int>() << 0;
    // A factor read answered with the spot's own factor, once: read again
    // at that ratio it is the scan's, and the search ends without a match
    // (at the walk's first move that is the preset again).
    const Model spotsAtTheFirstMove = [calls = 0](int v) mutable { return ++calls == 1 ? 1.2 : v / 5000.0; };
    QTest::newRow("the spot's factor at the first move, once") << 1.2 << 0.5 << false << spotsAtTheFirstMove << false
                                                               << QVector<int>{10000} << 0;
    const Model spotsAtAThirdStep = [calls = 0](int v) mutable { return ++calls == 3 ? 1.2 : v / 50000.0; };
    QTest::newRow("the spot's factor at the third step, once") << 1.2 << 0.1 << false << spotsAtAThirdStep << false
                                                               << QVector<int>{10000, 20000, 30000} << 0;
    const Model turningNan = [](int v) { return v < 20000 ? 0.5 : std::nan(""); };
    QTest::newRow("read-out turns nan") << 1.2 << 0.5 << false << turningNan << false
                                        << QVector<int>{10000, 20000} << 0;
}

void tst_ScanRatioSearch::search()
{
    QFETCH(double, spot);
    QFETCH(double, start);
    QFETCH(bool, m1);
    QFETCH(Model, model);
    QFETCH(bool, found);
    QFETCH(QVector<int>, written);
    QFETCH(int, count);

    QVector<int> values;
    QVector<int> readAgain;
    const bool result = ScanRatioSearch::run(
        spot, start, m1,
        [&](int value, double* scan) {
            values.append(value);
            *scan = model(value);
            return true;
        },
        [&](double* scan) {
            readAgain.append(values.value(values.size() - 1, ScanRatioSearch::Preset));
            *scan = model(readAgain.last());
            return true;
        });
    QCOMPARE(result, found);
    if (count > 0)
        QCOMPARE(values.size(), count);
    else
        QCOMPARE(values, written);
    for (const int v : values)
        QVERIFY(v >= ScanRatioSearch::Lowest && v <= ScanRatioSearch::Highest);
    if (found && !values.isEmpty())
        QVERIFY(std::fabs(model(values.last()) - spot) <= ScanRatioSearch::Tolerance);
    // A match is read again once, at the ratio that matched; nothing else is.
    if (found)
        QCOMPARE(readAgain, QVector<int>{values.last()});
}

// A scan factor that agrees with the spot's at the preset is taken for a
// match only when it moves with the ratio: a reading that never changes (the
// same reply to every read) is stuck, and a factor that moved but no longer
// agrees back at the preset is no match either.
void tst_ScanRatioSearch::matchAtThePreset_data()
{
    QTest::addColumn<bool>("m1");
    QTest::addColumn<Model>("model");
    QTest::addColumn<bool>("evaluated"); // false: the evaluator fails
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("stuck");
    QTest::addColumn<QVector<int>>("written");

    const Model same = [](int) { return 1.2; };
    QTest::newRow("M0, the same factor at every ratio") << false << same << true << false << true << QVector<int>{20000};
    QTest::newRow("M1, the same factor at every ratio") << true << same << true << false << true << QVector<int>{20000};
    const Model drifting = [calls = 0](int) mutable { return ++calls == 1 ? 2.0 : 1.5; };
    QTest::newRow("moved, then no match back at the preset") << false << drifting << true << false << false
                                                             << QVector<int>{20000, 10000};
    QTest::newRow("moved, back at the preset within 0.01") << false << Model([](int v) { return v == 10000 ? 1.205 : 2.4; })
                                                           << true << true << false << QVector<int>{20000, 10000};
    QTest::newRow("the move's read-out fails") << false << same << false << false << false << QVector<int>{20000};
    // Back at the preset the factor reads the spot's once, and 1.5 read again.
    const Model spotsOnceBack = [calls = 0](int v) mutable { return v != 10000 ? 2.4 : ++calls == 1 ? 1.2 : 1.5; };
    QTest::newRow("moved, the spot's factor back at the preset once") << false << spotsOnceBack << true << false
                                                                      << false << QVector<int>{20000, 10000};
}

void tst_ScanRatioSearch::matchAtThePreset()
{
    QFETCH(bool, m1);
    QFETCH(Model, model);
    QFETCH(bool, evaluated);
    QFETCH(bool, found);
    QFETCH(bool, stuck);
    QFETCH(QVector<int>, written);

    QVector<int> values;
    bool wasStuck = !stuck;
    const bool result = ScanRatioSearch::run(
        1.2, 1.2, m1,
        [&](int value, double* scan) {
            values.append(value);
            *scan = model(value);
            return evaluated;
        },
        [&](double* scan) {
            *scan = model(values.last());
            return true;
        },
        &wasStuck);
    QCOMPARE(result, found);
    QCOMPARE(wasStuck, stuck);
    QCOMPARE(values, written);
}

void tst_ScanRatioSearch::failedEvaluationEndsTheSearch()
{
    QVector<int> values;
    QVERIFY(!ScanRatioSearch::run(
        1.2, 0.5, false,
        [&](int value, double* scan) {
            values.append(value);
            *scan = 0.5;
            return values.size() < 3;
        },
        [](double*) { return true; }));
    QCOMPARE(values, (QVector<int>{10000, 20000, 30000}));
}

void tst_ScanRatioSearch::parameterNames_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("gain");
    QTest::addColumn<QString>("name");
    QTest::newRow("M0 low") << int(Ombrel::FilterM0) << int(Ombrel::GainLow) << "uvscanratiolo";
    QTest::newRow("M0 high") << int(Ombrel::FilterM0) << int(Ombrel::GainHigh) << "uvscanratiohi";
    QTest::newRow("M1 low") << int(Ombrel::FilterM1) << int(Ombrel::GainLow) << "uvscanratioM1lo";
    QTest::newRow("M1 high") << int(Ombrel::FilterM1) << int(Ombrel::GainHigh) << "uvscanratioM1hi";
    QTest::newRow("M2 like M1") << int(Ombrel::FilterM2) << int(Ombrel::GainLow) << "uvscanratioM1lo";
    QTest::newRow("other gain like high") << int(Ombrel::FilterM0) << 7 << "uvscanratiohi";
}

void tst_ScanRatioSearch::parameterNames()
{
    QFETCH(int, filter);
    QFETCH(int, gain);
    QFETCH(QString, name);
    QCOMPARE(uVFactorCharacterization::ScanRatioParameter(Ombrel::EFilter(filter), Ombrel::EGain(gain)), name);
}

QTEST_MAIN(tst_ScanRatioSearch)
#include "tst_ScanRatioSearch.moc"
