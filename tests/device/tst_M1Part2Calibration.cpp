#include "AccessLevelGuard.h"
#include "CommandChannel.h"
#include "DevicePageFixture.h"
#include "ReplyFaultRow.h"
#include "ScriptedPromptAnswerer.h"
#include "SpectroTestAccess.h"
#include "VirtualDeviceClock.h"
#include "m1Part2Calibration.h"

#include <QRegularExpression>
#include <QSettings>

// The M1 part 2 calibration on the simulated instrument: the UVFLU factor,
// readings that are refused, short or zero, and the access level on every
// way out.
class tst_M1Part2Calibration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void wholeRun();
    void uvFluFactor_data();
    void uvFluFactor();
    void failures_data();
    void failures();
    void numbersNoMeasurementGives_data();
    void numbersNoMeasurementGives();
    void developerLevel_data();
    void developerLevel();
    void slippingChannel_data();
    void slippingChannel();
    void valueWrongAtOneRead_data();
    void valueWrongAtOneRead();
    void unrepeatedReadingToldAsAnswered_data();
    void unrepeatedReadingToldAsAnswered();

private:
    bool perform(const QStringList& answers = {})
    {
        m_answerer = std::make_unique<ScriptedPromptAnswerer>(answers);
        Prompt::setAnswerer(m_answerer.get());
        return f.page->m1Part2()->PerformM1Part2Calibration();
    }
    QJsonObject factors() const
    {
        return SimulatedContent::state(f.sim)
            .value(QStringLiteral("scanHead"))
            .toObject()
            .value(QStringLiteral("calFluorAdj"))
            .toObject();
    }

    DevicePageFixture f;
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
};

namespace {

// A read-out of `count` ones with `fifth` at 4 and `last` at 31.
QJsonArray reading(int count, double fifth, double last = 1.0)
{
    QJsonArray values;
    for (int i = 0; i < count; ++i)
        values.append(i == 4 ? fifth : i == 31 ? last : 1.0);
    return values;
}

// `count` values around the simulator's white, each negative.
QByteArray negatives(int count)
{
    QByteArray values;
    for (int i = 0; i < count; ++i)
        values += (i ? " -" : "-") + QByteArray::number(85.0 + i, 'f', 3);
    return values;
}

} // namespace

void tst_M1Part2Calibration::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QString error;
    QVERIFY2(f.load(&error), qPrintable(error));
}

void tst_M1Part2Calibration::init()
{
    QSettings().clear();
    f.start();
}

void tst_M1Part2Calibration::cleanup()
{
    Prompt::setAnswerer(nullptr);
    f.sim.FailCommands(nullptr, 0);
    f.sim.AnswerCommands(nullptr, nullptr);
    f.sim.GarbleReplies(nullptr);
}

void tst_M1Part2Calibration::cleanupTestCase()
{
    f.page.reset();
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_M1Part2Calibration::wholeRun()
{
    VirtualDeviceClock clock;
    QVERIFY(perform());
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    const QJsonObject head = SimulatedContent::state(f.sim).value(QStringLiteral("scanHead")).toObject();
    QCOMPARE(head.value(QStringLiteral("calFluor")).toObject().keys(),
             (QStringList{"M0M2", "M1M0", "M1M2"}));
    QCOMPARE(head.value(QStringLiteral("parameters")).toObject().value(QStringLiteral("m0m1compliant")).toInt(), 1);
    const QJsonObject written = factors();
    QCOMPARE(written.keys(), (QStringList{"CRUVFLU", "M0UV", "UVCR", "UVFLU"}));
    QCOMPARE(written.value(QStringLiteral("M0UV")).toDouble(), 0.985);
    QVERIFY(qAbs(written.value(QStringLiteral("UVFLU")).toDouble() - 0.15) < 1e-5);
    const QVector<int> waits =
        QVector<int>(5, 1000) + QVector<int>{2000, 3000} + QVector<int>(5, 1000) + QVector<int>{3000};
    QCOMPARE(clock.waits, waits);
    QCOMPARE(m_answerer->prompts().size(), 2); // "Will calibrate M0" and the white calibration
    QCOMPARE(f.page->m1Part2()->calUvValues().size(), 32);

    // UVCR: the scan's mean factor less the spot's, divided by the spot's UV
    // read-out at index 4 (-0.00714255 with the simulator's read-outs);
    // CRUVFLU: UVFLU less UVCR times caluv[4] * calplaque[4] / calwhite[4].
    const double uvcr = written.value(QStringLiteral("UVCR")).toDouble();
    QVERIFY2(qAbs(uvcr - -0.00714255) < 1e-5, qPrintable(QString::number(uvcr, 'g', 10)));
    const auto fifth = [&head](const char* member) {
        return head.value(QLatin1String(member)).toArray().at(4).toDouble();
    };
    const double cruvflu = 0.15 - uvcr * fifth("calUv") * fifth("calPlaque") / fifth("calWhite");
    QVERIFY2(qAbs(written.value(QStringLiteral("CRUVFLU")).toDouble() - cruvflu) < 1e-5,
             qPrintable(QString::number(written.value(QStringLiteral("CRUVFLU")).toDouble(), 'g', 10)));
}

// d = caluv[31] / caluv[4] - calwhite[31] / calwhite[4]; outside 0.1 to
// 0.225 the factor is 0.17.
void tst_M1Part2Calibration::uvFluFactor_data()
{
    QTest::addColumn<double>("difference");
    QTest::addColumn<QString>("sent");
    QTest::newRow("0.09") << 0.09 << "0.17";
    QTest::newRow("0.1") << 0.1 << "0.1";
    QTest::newRow("0.15") << 0.15 << "0.15";
    QTest::newRow("0.225") << 0.225 << "0.225";
    QTest::newRow("0.3") << 0.3 << "0.17";
}

void tst_M1Part2Calibration::uvFluFactor()
{
    QFETCH(double, difference);
    QFETCH(QString, sent);
    QVERIFY(f.setState({{QStringLiteral("scanHead"), QJsonObject{{"calUv", reading(32, 2.0, 2.0 * difference)},
                                                                 {"calWhite", reading(32, 4.0, 0.0)}}}}));
    VirtualDeviceClock clock;
    QVERIFY(perform());
    QVERIFY2(f.commands().contains(QStringLiteral("CalFluorAdj set UVFLU ") + sent),
             qPrintable(f.commands().filter(QStringLiteral("UVFLU")).join(QLatin1Char(','))));
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

void tst_M1Part2Calibration::failures_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("reply"); // empty: the command is refused
    QTest::addColumn<QJsonObject>("head"); // the read-outs the instrument holds
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("written"); // the factors written before the end

    const QStringList none;
    const QStringList fixed{"M0UV"};
    const QStringList uvflu{"M0UV", "UVFLU"};
    QTest::newRow("Abort at the start") << QByteArray() << QByteArray() << QJsonObject() << QStringList{"Abort"} << none;
    QTest::newRow("filter at M1, Abort") << QByteArray("^meas get FILTERPOSITION $") << QByteArray("1") << QJsonObject()
                                         << QStringList{"Ok", "Abort"} << none;
    QTest::newRow("read position: no reply") << QByteArray("^meas get READPOSITION$") << QByteArray() << QJsonObject() << none << none;
    QTest::newRow("read position 1, Abort") << QByteArray("^meas get READPOSITION$") << QByteArray("1") << QJsonObject()
                                            << QStringList{"Ok", "Ok", "Abort"} << none;
    QTest::newRow("white calibration refused") << QByteArray("^CalWhite run$") << QByteArray() << QJsonObject() << none << none;
    QTest::newRow("calibration status 'BUSY ok'") << QByteArray("^CalStatus Get$") << QByteArray("BUSY ok") << QJsonObject() << none << none;
    QTest::newRow("caluv refused") << QByteArray("^caluv get") << QByteArray() << QJsonObject() << none << fixed;
    QTest::newRow("caluv of 31") << QByteArray() << QByteArray() << QJsonObject{{"calUv", reading(31, 1.0)}} << none
                                 << fixed;
    QTest::newRow("calwhite of 31") << QByteArray() << QByteArray() << QJsonObject{{"calWhite", reading(31, 1.0)}}
                                    << none << fixed;
    QTest::newRow("calwhite fifth 0") << QByteArray() << QByteArray() << QJsonObject{{"calWhite", reading(32, 0.0)}}
                                      << none << fixed;
    QTest::newRow("caluv not finite") << QByteArray("^caluv get")
                                      << (QByteArray("1 ").repeated(31) + "inf") << QJsonObject() << none << fixed;
    QTest::newRow("plaque of 4") << QByteArray() << QByteArray() << QJsonObject{{"calPlaque", reading(4, 1.0)}}
                                 << none << fixed;
    const QJsonObject held;
    QTest::newRow("spot refused") << QByteArray("^Meas extract uv UVX$") << QByteArray() << held << none << uvflu;
    QTest::newRow("spot of 4") << QByteArray("^Meas extract uv UVX$") << QByteArray("1 2 3 4") << held << none
                               << uvflu;
    QTest::newRow("spot fifth 0") << QByteArray("^Meas extract uv UVX$") << QByteArray("1 1 1 1 0 1") << held << none
                                  << uvflu;
    QTest::newRow("uv factor refused") << QByteArray("^Meas get uvfactor$") << QByteArray() << held << none << uvflu;
    // A factor or a read-out that does not read as one is no value to
    // compute with: the run ends before UVCR and CRUVFLU.
    QTest::newRow("uv factor garbled") << QByteArray("^Meas get uvfactor$") << QByteArray("\x7f#?") << held << none
                                       << uvflu;
    QTest::newRow("uv factor no number") << QByteArray("^Meas get uvfactor$") << QByteArray("6.2x") << held << none
                                         << uvflu;
    QTest::newRow("scan read-out garbled") << QByteArray("^meas extract scanuv uvx r0$") << QByteArray("\x7f#?")
                                           << held << none << uvflu;
    QTest::newRow("spot read-out garbled") << QByteArray("^Meas extract uv UVX$") << QByteArray("1 1 1 1 5 1\x7f")
                                           << held << none << uvflu;
    QTest::newRow("scan fetch refused") << QByteArray("^Scan Get !$") << QByteArray() << held << none << uvflu;
}

void tst_M1Part2Calibration::failures()
{
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, reply);
    QFETCH(QJsonObject, head);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, written);
    if (!head.isEmpty())
        QVERIFY(f.setState({{QStringLiteral("scanHead"), head}}));
    if (!pattern.isEmpty())
        SimulatedInstrument::answer(f.sim, pattern, QString::fromLatin1(reply));
    VirtualDeviceClock clock;
    QVERIFY(!perform(answers));
    f.sim.FailCommands(nullptr, 0);
    f.sim.AnswerCommands(nullptr, nullptr);
    QCOMPARE(factors().keys(), written);
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

// A reply that reads as numbers but holds none a measurement gives (a
// negative read-out, a factor of 1e308) is no reading: the run fails and
// writes neither UVCR nor CRUVFLU. The instrument answers each command here
// (carried out, its reply replaced) at the occurrence given (0: every one).
void tst_M1Part2Calibration::numbersNoMeasurementGives_data()
{
    QTest::addColumn<QJsonObject>("head"); // the read-outs the instrument holds
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QByteArray>("reply");

    const QJsonObject held;
    QJsonArray plaque;
    for (const double value : {-812.5, -830.0, -845.25, -851.0, -856.5})
        plaque.append(value);
    QTest::newRow("caluv every value negative") << QJsonObject{{"calUv", reading(32, -1000.0, -400.0)}}
                                                << QByteArray() << 0 << QByteArray();
    QTest::newRow("calwhite every value negative") << QJsonObject{{"calWhite", reading(32, -1000.0, -250.0)}}
                                                   << QByteArray() << 0 << QByteArray();
    QTest::newRow("calplaque every value negative") << QJsonObject{{"calPlaque", plaque}} << QByteArray() << 0
                                                    << QByteArray();
    QTest::newRow("caluv beyond the detector") << QJsonObject{{"calUv", reading(32, 1e6, 4e5)}} << QByteArray() << 0
                                               << QByteArray();
    QTest::newRow("spot read-out every value negative") << held << QByteArray("^Meas extract uv UVX$") << 0
                                                        << negatives(31);
    QTest::newRow("scan read-out 1e308") << held << QByteArray("^meas extract scanuv uvx r0$") << 0
                                         << QByteArray("1e308 ").repeated(30) + "1e308";
    QTest::newRow("the middle UV factor negative") << held << QByteArray("^Meas get uvfactor$") << 6
                                                   << QByteArray("-1.2400");
    QTest::newRow("every UV factor 1e308") << held << QByteArray("^Meas get uvfactor$") << 0 << QByteArray("1e308");
    QTest::newRow("the spot's UV factor 101") << held << QByteArray("^Meas get uvfactor$") << 1 << QByteArray("101");
    // Within 0 to 65535, and still none: a divisor below one count (it
    // passes a test for 0), a read-out at the detector's full count
    // (saturated), a UV factor at its ceiling.
    QTest::newRow("calwhite value 4 at 0.000001") << QJsonObject{{"calWhite", reading(32, 0.000001, 0.0)}}
                                                  << QByteArray() << 0 << QByteArray();
    QTest::newRow("caluv value 4 a denormal") << QJsonObject{{"calUv", reading(32, 1e-40, 0.0)}} << QByteArray()
                                              << 0 << QByteArray();
    QTest::newRow("calplaque at the detector's full count")
        << QJsonObject{{"calPlaque", QJsonArray{812.5, 830.0, 845.25, 851.0, 65535.0}}} << QByteArray() << 0
        << QByteArray();
    QTest::newRow("spot read-out value 4 at 0.000001") << held << QByteArray("^Meas extract uv UVX$") << 0
                                                       << QByteArray("88 88 88 88 0.000001 ") + QByteArray("88 ").repeated(25) + "88";
    QTest::newRow("the spot's UV factor 100") << held << QByteArray("^Meas get uvfactor$") << 1 << QByteArray("100");
}

void tst_M1Part2Calibration::numbersNoMeasurementGives()
{
    QFETCH(QJsonObject, head);
    QFETCH(QByteArray, pattern);
    QFETCH(int, occurrence);
    QFETCH(QByteArray, reply);
    if (!head.isEmpty())
        QVERIFY(f.setState({{QStringLiteral("scanHead"), head}}));
    if (!pattern.isEmpty())
        QVERIFY(f.sim.FaultReply(pattern.constData(), 8, occurrence, 1, reply.constData()));
    VirtualDeviceClock clock;
    const bool succeeded = perform();
    const int applied = f.sim.ReplyFaultsApplied();
    SimulatedInstrument::clearFaults(f.sim);
    QVERIFY(pattern.isEmpty() || applied > 0);
    QVERIFY(!succeeded);
    // The operator is told why.
    QVERIFY2(m_answerer->prompts().join('\n').contains(QStringLiteral("Reading Verification | ")),
             qPrintable(m_answerer->prompts().join('\n')));
    QVERIFY2(!factors().contains(QStringLiteral("UVCR")) && !factors().contains(QStringLiteral("CRUVFLU")),
             qPrintable(factors().keys().join(QLatin1Char(','))));
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

void tst_M1Part2Calibration::developerLevel_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QString>("fault"); // "refused", "garbled" (not carried out), "carried out" (reply garbled)
    QTest::addColumn<bool>("told");     // the run's last box says the level may have stayed raised
    QTest::addColumn<QString>("level"); // the instrument's level afterwards

    const QByteArray raise("^Access Set Level Developer$");
    const QByteArray back("^Access Set Level User$");
    QTest::newRow("raise refused") << raise << "refused" << false << "USER";
    QTest::newRow("raise garbled") << raise << "garbled" << false << "USER";
    QTest::newRow("raise carried out, answer garbled") << raise << "carried out" << false << "USER";
    QTest::newRow("return refused") << back << "refused" << true << "DEVELOPER";
    QTest::newRow("return garbled") << back << "garbled" << true << "DEVELOPER";
    QTest::newRow("return carried out, answer garbled") << back << "carried out" << true << "USER";
}

// Only a clear refusal of the raise means the instrument stayed at the user
// level: any other answer is followed by the return, and a return the
// instrument does not confirm fails the run and is told over the run.
void tst_M1Part2Calibration::developerLevel()
{
    QFETCH(QByteArray, pattern);
    QFETCH(QString, fault);
    QFETCH(bool, told);
    QFETCH(QString, level);
    if (fault == QLatin1String("refused"))
        f.sim.FailCommands(pattern.constData(), 5);
    else if (fault == QLatin1String("garbled"))
        f.sim.AnswerCommands(pattern.constData(), "\x7f#?");
    else
        f.sim.GarbleReplies(pattern.constData());
    VirtualDeviceClock clock;
    QVERIFY(!perform());
    f.sim.FailCommands(nullptr, 0);
    f.sim.AnswerCommands(nullptr, nullptr);
    f.sim.GarbleReplies(nullptr);

    QCOMPARE(f.accessLevel(), level);
    const QStringList prompts = m_answerer->prompts();
    const QString levelBox = QStringLiteral("Instrument Access Level | ")
                             + AccessLevelGuard::levelText(AccessLevelGuard::Level::Developer);
    QCOMPARE(!prompts.isEmpty() && prompts.last() == levelBox, told);
    QCOMPARE(prompts.count(levelBox), told ? 1 : 0);
}

// A channel that slips or pads its replies: a read-out that answers the
// command before it stores nothing; padded read-outs read as they are; a
// return to the user level ignored and answered with the answer before it is
// not taken for one.
void tst_M1Part2Calibration::slippingChannel_data()
{
    ReplyFaultRow::addColumns();

    QTest::newRow("calwhite answered with the caluv read-out") << QByteArray("^calwhite get") << 2 << 1 << true
                                                               << false;
    QTest::newRow("calplaque answered with the calwhite read-out") << QByteArray("^calplaque get") << 2 << 1 << true
                                                                   << false;
    QTest::newRow("scan read-out answered with the factor before it")
        << QByteArray("^meas extract scanuv uvx r0$") << 2 << 2 << true << false;
    // The spot's factor is read twice: the third read is the first scan's.
    QTest::newRow("factor answered with the scan read-out") << QByteArray("^Meas get uvfactor$") << 2 << 3 << true
                                                            << false;
    QTest::newRow("CRUVFLU ignored, the UVCR answer again") << QByteArray("^CalFluorAdj set CRUVFLU") << 2 << 1 << false
                                                            << false;
    QTest::newRow("UVCR read back answered with the CRUVFLU write") << QByteArray("^CalFluorAdj get UVCR$") << 2 << 1
                                                                    << true << false;
    QTest::newRow("return ignored, the answer before it again") << QByteArray("^Access Set Level User$") << 2 << 1
                                                                << false << true;
    for (const int kind : {4, 5}) {
        const QString padding = kind == 4 ? QStringLiteral("trailing blank") : QStringLiteral("line end");
        for (const char* command :
             {"^caluv get", "^calwhite get", "^calplaque get", "^Meas extract uv UVX$", "^meas extract scanuv",
              "^Meas get uvfactor$", "^Scan Get"})
            QTest::addRow("%s, %s", command, qPrintable(padding)) << QByteArray(command) << kind << 0 << true << true;
    }
}

void tst_M1Part2Calibration::slippingChannel()
{
    QFETCH(QByteArray, pattern);
    QFETCH(bool, succeeds);
    QVERIFY(ReplyFaultRow::apply(f.sim));
    VirtualDeviceClock clock;
    QCOMPARE(perform(), succeeds);
    QVERIFY(f.sim.ReplyFaultsApplied() > 0);
    SimulatedInstrument::clearFaults(f.sim);
    if (!succeeds && pattern.startsWith("^CalFluorAdj")) {
        // Written, or not: the run does not say it succeeded.
    } else {
        QCOMPARE(factors().contains(QStringLiteral("CRUVFLU")), succeeds);
    }
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

// A read-out or UV factor that enters a factor is read twice: one read with
// a value inside the bounds but wrong (a count of 1 or 65534, a read-out
// doubled or halved, a factor of 99.99), at either read, ends the run told,
// with no factor written from it.
void tst_M1Part2Calibration::valueWrongAtOneRead_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("kind"); // 20: the true read-out changed, 8: the text alone
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("spot value 4 at one count") << QByteArray("^Meas extract uv UVX$") << 20 << 1 << QByteArray("4=1");
    QTest::newRow("spot value 4 at 65534, second read") << QByteArray("^Meas extract uv UVX$") << 20 << 2
                                                        << QByteArray("4=65534");
    QTest::newRow("spot doubled") << QByteArray("^Meas extract uv UVX$") << 20 << 1 << QByteArray("*2");
    QTest::newRow("caluv doubled") << QByteArray("^caluv get") << 20 << 1 << QByteArray("*2");
    QTest::newRow("calwhite halved, second read") << QByteArray("^calwhite get") << 20 << 2 << QByteArray("*0.5");
    QTest::newRow("calplaque value 4 at 65534") << QByteArray("^calplaque get") << 20 << 1 << QByteArray("4=65534");
    QTest::newRow("the spot's UV factor 99.99") << QByteArray("^Meas get uvfactor$") << 8 << 1 << QByteArray("99.99");
    QTest::newRow("a scan's UV factor 99.99") << QByteArray("^Meas get uvfactor$") << 8 << 7 << QByteArray("99.99");
}

void tst_M1Part2Calibration::valueWrongAtOneRead()
{
    QFETCH(QByteArray, pattern);
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(QByteArray, text);
    QVERIFY(f.sim.FaultReply(pattern.constData(), kind, occurrence, 1, text.constData()));
    VirtualDeviceClock clock;
    const bool succeeded = perform();
    const int applied = f.sim.ReplyFaultsApplied();
    SimulatedInstrument::clearFaults(f.sim);
    QCOMPARE(applied, 1);
    QVERIFY(!succeeded);
    QVERIFY2(m_answerer->prompts().join('\n').contains(QStringLiteral("Reading Verification | ")),
             qPrintable(m_answerer->prompts().join('\n')));
    // UVFLU, written before the spot is measured, only as the clean run writes it.
    const QJsonObject written = factors();
    QVERIFY2(!written.contains(QStringLiteral("UVCR")) && !written.contains(QStringLiteral("CRUVFLU")),
             qPrintable(written.keys().join(QLatin1Char(','))));
    QVERIFY(!written.contains(QStringLiteral("UVFLU")) || qAbs(written.value(QStringLiteral("UVFLU")).toDouble() - 0.15) < 1e-5);
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

// Two reads of a kept value disagree: the box shows what the instrument
// answered at each read, the first value that differs as it was written, or
// how many values each read held when one ended before the other differed;
// never "nan", never one number shown twice.
void tst_M1Part2Calibration::unrepeatedReadingToldAsAnswered_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("again");
    QTest::addColumn<QString>("told");

    const QByteArray spot = QByteArray("88.5 ").repeated(30) + "88.5";
    QTest::newRow("spot read-out, the second read cut at a blank")
        << QByteArray("^Meas extract uv UVX$") << spot << QByteArray("88.5 ").repeated(15) + "88.5"
        << "a read-out of 31 values and, asked for the same read-out again, one of 16 values";
    QTest::newRow("spot read-out, one value apart in its seventh digit")
        << QByteArray("^Meas extract uv UVX$") << spot
        << QByteArray("88.5 88.5 88.5 88.5 88.5000001 ") + QByteArray("88.5 ").repeated(25) + "88.5"
        << "a reading of 88.5 and, asked for the same reading again, 88.5000001";
    QTest::newRow("the spot's UV factor apart in its seventh digit")
        << QByteArray("^Meas get uvfactor$") << QByteArray("1.23456") << QByteArray("1.234561")
        << "a reading of 1.23456 and, asked for the same reading again, 1.234561";
}

void tst_M1Part2Calibration::unrepeatedReadingToldAsAnswered()
{
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, again);
    QFETCH(QString, told);
    QVERIFY(f.sim.FaultReply(pattern.constData(), 8, 1, 1, first.constData()));
    QVERIFY(f.sim.FaultReply(pattern.constData(), 8, 2, 1, again.constData()));
    VirtualDeviceClock clock;
    const bool succeeded = perform();
    const int applied = f.sim.ReplyFaultsApplied();
    SimulatedInstrument::clearFaults(f.sim);
    QCOMPARE(applied, 2);
    QVERIFY(!succeeded);
    QString box;
    for (const QString& prompt : m_answerer->prompts()) {
        if (prompt.startsWith(QLatin1String("Reading Verification | ")))
            box = prompt;
    }
    QVERIFY2(box.contains(told), qPrintable(m_answerer->prompts().join('\n')));
    QVERIFY2(!box.contains(QLatin1String("nan")), qPrintable(box));
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("gave a reading of (\\S+) and, asked for the same reading again, (\\S+):"))
            .match(box);
    if (shown.hasMatch())
        QVERIFY2(shown.captured(1) != shown.captured(2), qPrintable(box));
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

QTEST_MAIN(tst_M1Part2Calibration)
#include "tst_M1Part2Calibration.moc"
