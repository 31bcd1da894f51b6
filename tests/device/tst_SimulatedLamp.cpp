/*
 * Drives a simulated instrument with text commands and checks both its replies and the state it
 * saves. The tests share one fixture, started afresh before each data row. Service commands need a
 * started service sequence, and table commands need the factory level on top, so tests call those
 * helpers first. Loaded tables show in the saved state only after a store command, which is how
 * the persistence test tells working tables from kept ones. Read-outs need a scan started and at
 * least one packet fetched on the binary channel before the service frame is asked for values.
 */
#include "DevicePageFixture.h"
#include "LampCompensation.h"
#include "ReplyReader.h"
#include "Utilities.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// The simulated instrument's lamp: its temperature, its twelve compensation
// tables (written at the factory level, kept only when stored) and the scan
// read-outs of its channels, through the program's own channel.
class tst_SimulatedLamp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void temperature_data();
    void temperature();
    void tableCommands_data();
    void tableCommands();
    void storedTablesOutliveARestart();
    void readOuts_data();
    void readOuts();
    void compensationStopsTheDrift();

private:
    // Each test that uses this starts the service sequence first, directly or through
    // raiseToFactory().
    static ReplyReader::Answer service(const QString& command)
    {
        return ReplyReader::ask(command, ReplyReader::Channel::ServiceFrame);
    }
    void raiseToFactory()
    {
        Utilities::StartServiceSequence();
        QVERIFY(service("Access Set Level Factory").answered());
    }
    // Reads the state anew at each call, so a copy taken before a command has to be fetched again
    // after it. A state without a lamp entry gives an empty object.
    QJsonObject lamp() const { return SimulatedContent::state(f.sim).value("lamp").toObject(); }
    // Loads every row of both tables of a channel and gain with the ratio `ratio`.
    void loadTables(const QString& channel, const QString& gain, const QString& ratio)
    {
        // 2 tables × 25 rows make 50 commands, each with the same ratio written 31 times, a blank
        // after each.
        for (int table : {3, 4}) {
            for (int row = 1; row <= 25; ++row) {
                QVERIFY(service(LampCompensation::reflsCommand(channel, gain, table, row, QString(ratio + " ").repeated(31))).answered());
            }
        }
    }

    DevicePageFixture f;
};

void tst_SimulatedLamp::initTestCase()
{
    QString error;
    QVERIFY2(f.load(&error), qPrintable(error));
}

void tst_SimulatedLamp::init()
{
    f.start();
}

void tst_SimulatedLamp::temperature_data()
{
    QTest::addColumn<QJsonObject>("state");
    QTest::addColumn<QString>("reply");

    QTest::newRow("default") << QJsonObject() << "24.5";
    QTest::newRow("too warm") << QJsonObject{{"temperature", 30.1}} << "30.1";
}

void tst_SimulatedLamp::temperature()
{
    QFETCH(QJsonObject, state);
    QFETCH(QString, reply);

    // An empty state leaves the instrument as the fixture started it, which is what the default
    // row checks.
    if (!state.isEmpty())
        QVERIFY(f.setState({{"lamp", state}}));
    QCOMPARE(ReplyReader::ask("instrument get TEMP").text(), reply);
}

void tst_SimulatedLamp::tableCommands_data()
{
    QTest::addColumn<bool>("factory");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("accepted");

    // A row the instrument accepts: 31 values. The refused rows below that use it are wrong in one
    // other thing, such as the row number, table, channel, gain or access level.
    const QString row = QString("0.99 ").repeated(31);
    QTest::newRow("unity row") << true << LampCompensation::unityRowCommand("POL", "LOW", 3, 1) << true;
    QTest::newRow("row") << true << LampCompensation::reflsCommand("M1", "HIGH", 4, 25, row) << true;
    QTest::newRow("row at the user level") << false << LampCompensation::reflsCommand("M1", "HIGH", 4, 25, row)
                                           << false;
    QTest::newRow("30 values") << true << LampCompensation::reflsCommand("UVX", "LOW", 3, 1, QString("1 ").repeated(30))
                               << false;
    // The odd value plus 30 ones makes 31, so the count is right and only the value itself can
    // cause the refusal. The same holds for nan and 0 below.
    QTest::newRow("inf") << true << LampCompensation::reflsCommand("UVX", "LOW", 3, 1, "inf " + QString("1 ").repeated(30))
                         << false;
    QTest::newRow("nan") << true << LampCompensation::reflsCommand("UVX", "LOW", 3, 1, "nan " + QString("1 ").repeated(30))
                         << false;
    QTest::newRow("zero") << true << LampCompensation::reflsCommand("UVX", "LOW", 3, 1, "0 " + QString("1 ").repeated(30))
                          << false;
    // One past the last row, 25; the next line goes one past the last table, 4.
    QTest::newRow("row 26") << true << LampCompensation::reflsCommand("UVX", "LOW", 3, 26, row) << false;
    QTest::newRow("table 5") << true << LampCompensation::reflsCommand("UVX", "LOW", 5, 1, row) << false;
    QTest::newRow("unknown channel") << true << LampCompensation::reflsCommand("M2", "LOW", 3, 1, row) << false;
    QTest::newRow("unknown gain") << true << LampCompensation::reflsCommand("M1", "Unknown Gain", 3, 1, row) << false;
    QTest::newRow("seconds") << true << LampCompensation::secondsCommand(4) << true;
    QTest::newRow("seconds of table 2") << true << "CalSideTable Set Seconds 2 30" << false;
    QTest::newRow("index") << true << LampCompensation::indicesCommand("POL", "HIGH", 3, 1, 0.9999f) << true;
    QTest::newRow("index at the user level") << false << LampCompensation::indicesCommand("POL", "HIGH", 3, 1, 0.9999f)
                                             << false;
    QTest::newRow("index inf") << true << "CalSideTable Set Indices POL HIGH 3 1 inf" << false;
    QTest::newRow("store") << true << "CalSideTable Store" << true;
    QTest::newRow("store at the user level") << false << "CalSideTable Store" << false;
}

void tst_SimulatedLamp::tableCommands()
{
    QFETCH(bool, factory);
    QFETCH(QString, command);
    QFETCH(bool, accepted);

    // The user-level rows go out with this call alone. Their commands are the same as ones
    // accepted at the factory level, so the level is what refuses them.
    Utilities::StartServiceSequence();
    if (factory)
        raiseToFactory();
    QCOMPARE(service(command).answered(), accepted);
}

void tst_SimulatedLamp::storedTablesOutliveARestart()
{
    raiseToFactory();
    loadTables("M1", "LOW", "0.95");
    QVERIFY(service(LampCompensation::secondsCommand(3)).answered());
    QVERIFY(service(LampCompensation::indicesCommand("M1", "LOW", 3, 5, 0.997f)).answered());
    // Loaded but not stored: the state file keeps the factory tables.
    QVERIFY(!lamp().contains("tables"));
    QVERIFY(service("CalSideTable Store").answered());
    QJsonArray tables = lamp().value("tables").toArray();
    QCOMPARE(tables.size(), 12);
    // M1 LOW 3 is the eleventh table (POL, UVX, M1 × HIGH, LOW × 3, 4).
    const QJsonObject m1Low3 = tables.at(10).toObject();
    QCOMPARE(m1Low3.value("seconds").toInt(), 30);
    // The index was given as a float, so the expected value is that float widened to double. A
    // plain 0.997 would differ by more than QCOMPARE's tolerance for doubles.
    QCOMPARE(m1Low3.value("indices").toArray().at(4).toDouble(), double(0.997f));
    // Row 25, value 31: the last cell, so a load that stopped early would show here.
    QCOMPARE(m1Low3.value("rows").toArray().at(24).toArray().at(30).toDouble(), double(0.95f));
    // POL HIGH 3 was never loaded, yet the store writes it too, at the ratio 1.
    QCOMPARE(tables.at(0).toObject().value("rows").toArray().at(0).toArray().at(0).toDouble(), 1.0);

    // Rows loaded after the store are lost when the instrument restarts.
    loadTables("UVX", "HIGH", "0.9");
    QVERIFY(ReplyReader::ask("SYSTEM RESET").answered());
    QVERIFY(SimulatedInstrument::connect());
    Utilities::StartServiceSequence();
    QVERIFY(service("Access Set Level Factory").answered());
    // Storing again writes out the tables the instrument holds after its restart. Without it the
    // state would still show the first store, and the checks below would pass whatever the restart
    // had done.
    QVERIFY(service("CalSideTable Store").answered());
    tables = lamp().value("tables").toArray();
    // UVX HIGH 3: one channel of four tables comes before it, so its index is 4. The 0.9 loaded
    // after the first store is gone.
    QCOMPARE(tables.at(4).toObject().value("rows").toArray().at(0).toArray().at(0).toDouble(), 1.0);
    QCOMPARE(tables.at(10).toObject().value("rows").toArray().at(0).toArray().at(0).toDouble(), double(0.95f));
}

void tst_SimulatedLamp::readOuts_data()
{
    QTest::addColumn<QJsonObject>("lampState");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<int>("values"); // -1: refused

    const QJsonObject normal;
    QTest::newRow("M1") << normal << QString() << "M1" << 31;
    QTest::newRow("M2") << normal << QString() << "M2" << 31;
    QTest::newRow("M3") << normal << QString() << "M3" << 31;
    QTest::newRow("M3 on the film edition") << normal << "Ombrel Ravin KZ Firmware" << "M3" << -1;
    QTest::newRow("M2 on the film edition") << normal << "Ombrel Ravin kz Firmware" << "M2" << 31;
    QTest::newRow("refused") << QJsonObject{{"refuseReadOuts", true}} << QString() << "M1" << -1;
    // One value short but still answered, so only the count of the fields gives it away.
    QTest::newRow("short") << QJsonObject{{"shortReadOuts", true}} << QString() << "M2" << 30;
}

void tst_SimulatedLamp::readOuts()
{
    QFETCH(QJsonObject, lampState);
    QFETCH(QString, prefix);
    QFETCH(QString, channel);
    QFETCH(int, values);

    if (!lampState.isEmpty())
        QVERIFY(f.setState({{"lamp", lampState}}));
    if (!prefix.isEmpty())
        QVERIFY(f.setState({{"system", QJsonObject{{"versionPrefix", prefix}}}}));
    Utilities::StartServiceSequence();
    // No read-out before a scan packet came.
    QVERIFY(!service(QString("Meas extract scanuv %1 r0").arg(channel)).answered());
    // The packet fetched here is what the read-out needs; the same command was refused just above.
    ReplyReader::ask("Scan Start", ReplyReader::Channel::Binary);
    ReplyReader::ask("Scan Get", ReplyReader::Channel::Binary);
    const ReplyReader::Answer answer = service(QString("Meas extract scanuv %1 r0").arg(channel));
    if (values < 0) {
        QVERIFY(!answer.answered());
        return;
    }
    QVERIFY(answer.answered());
    const QVector<float> read = LampCompensation::fields(answer.text());
    QCOMPARE(read.size(), values);
    // A value that is not a number fails this too, as both comparisons are then false.
    for (const float v : read)
        QVERIFY(v > 10.0f && v < 100.0f);
    // The same read-out asked for again is the one given; after another
    // channel's, or the next packet, the lamp has warmed.
    const QString command = QString("Meas extract scanuv %1 r0").arg(channel);
    QCOMPARE(service(command).text(), answer.text());
    // M1 is followed by M2, and M2 or M3 by M1, so the read-out in between is of another channel.
    service(QStringLiteral("Meas extract scanuv %1 r0").arg(channel == QLatin1String("M1") ? "M2" : "M1"));
    QVERIFY(service(command).text() != answer.text());
}

void tst_SimulatedLamp::compensationStopsTheDrift()
{
    raiseToFactory();
    // Takes three read-outs, each after 400 more packets. They are kept as text, so equal means
    // equal to the last digit.
    const auto series = [] {
        QVector<QString> read;
        for (int i = 0; i < 3; ++i) {
            for (int packet = 0; packet < 400; ++packet) {
                ReplyReader::ask("Scan Get", ReplyReader::Channel::Binary);
            }
            read << service("Meas extract scanuv M1 r0").text();
        }
        return read;
    };
    // The scan runs at the gain whose tables are loaded below.
    QVERIFY(ReplyReader::ask("Scan Set Gain High", ReplyReader::Channel::Binary).answered());
    ReplyReader::ask("Scan Start", ReplyReader::Channel::Binary);
    const QVector<QString> drifting = series();
    QVERIFY(drifting.at(0) != drifting.at(1));
    QVERIFY(drifting.at(1) != drifting.at(2));

    loadTables("M1", "HIGH", "1.02");
    ReplyReader::ask("Scan Start", ReplyReader::Channel::Binary);
    const QVector<QString> compensated = series();
    QCOMPARE(compensated.at(1), compensated.at(0));
    QCOMPARE(compensated.at(2), compensated.at(0));

    QVERIFY(f.setState({{"lamp", QJsonObject{{"uncompensableDrift", true}}}}));
    // The level and the tables are set up again after the state change, so the flag is what
    // differs from the compensated series.
    raiseToFactory();
    loadTables("M1", "HIGH", "1.02");
    ReplyReader::ask("Scan Start", ReplyReader::Channel::Binary);
    const QVector<QString> uncompensable = series();
    // Only the first and last read-outs, 800 packets apart, have to differ; neighbours may agree.
    QVERIFY(uncompensable.at(0) != uncompensable.at(2));
}

QTEST_MAIN(tst_SimulatedLamp)
#include "tst_SimulatedLamp.moc"
