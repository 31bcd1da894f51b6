#include "AccessLevelGuard.h"
#include "CommandChannel.h"
#include "DevicePageFixture.h"
#include "Gauge.h"
#include "ReplyReader.h"
#include "ScriptedPromptAnswerer.h"
#include "SpectroTestAccess.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>

// The device page's refresh against the simulated instrument: identity,
// memory gauges and their tool tip, battery, regional formats and the
// security password. A refresh never writes a setting and always leaves the
// instrument at the user level.
class tst_DeviceViewRefresh : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void identity();
    void models_data();
    void models();
    void identityThatDoesNotRead_data();
    void identityThatDoesNotRead();
    void memorySummary_data();
    void memorySummary();
    void summaryLines_data();
    void summaryLines();
    void summaryThatDoesNotRead_data();
    void summaryThatDoesNotRead();
    void summaryReadWronglyOnce_data();
    void summaryReadWronglyOnce();
    void gaugesFollowARestoreNotConfirmed_data();
    void gaugesFollowARestoreNotConfirmed();
    void battery_data();
    void battery();
    void regionalFormats_data();
    void regionalFormats();
    void securityPassword_data();
    void securityPassword();
    void noInstrumentChangesNothing();
    void levelLeftRaisedIsTold_data();
    void levelLeftRaisedIsTold();

private:
    // Refreshes the page and checks what every refresh must leave behind.
    void refresh();
    // Whether the capacity group shows its gauges and no words, or the
    // words that the summary was not read and no gauge.
    void capacityShown(bool gauges);
    QList<double> values(const char* gauge) const;

    DevicePageFixture f;
};

void tst_DeviceViewRefresh::initTestCase()
{
    QString error;
    QVERIFY2(f.load(&error), qPrintable(error));
}

void tst_DeviceViewRefresh::cleanupTestCase()
{
    f.page.reset();
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_DeviceViewRefresh::refresh()
{
    f.page->setViewData();
    QVERIFY2(!f.wroteSettings(), qPrintable(f.commands().join(QLatin1Char('\n'))));
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

void tst_DeviceViewRefresh::capacityShown(bool gauges)
{
    auto* notRead = f.child<QLabel>("capacityNotReadLabel");
    QVERIFY(notRead);
    QCOMPARE(notRead->isHidden(), gauges);
    if (!gauges)
        QCOMPARE(notRead->text(), QStringLiteral("(could not be read)"));
    for (const char* gauge : {"samplesCapacityGauge", "userProfilesCapacityGauge", "totalCapacityGauge"})
        QCOMPARE(f.child<Gauge>(gauge)->isHidden(), !gauges);
    QCOMPARE(f.child<QWidget>("LegendWidget")->isHidden(), !gauges);
}

QList<double> tst_DeviceViewRefresh::values(const char* gauge) const
{
    QList<double> out;
    for (const Gauge::Entry& entry : f.child<Gauge>(gauge)->entries())
        out << entry.value;
    return out;
}

void tst_DeviceViewRefresh::identity()
{
    f.start();
    QVERIFY(f.setState({{"system", QJsonObject{{"serialNumber", "2718281"}, {"firmwareVersion", "4.3.7200"}}}}));
    refresh();
    QCOMPARE(f.child<QLabel>("serialNoValueLabel")->text(), QStringLiteral("2718281"));
    QCOMPARE(f.child<QLabel>("modelValueLabel")->text(), QStringLiteral("Ombrel_Ravin"));
    QCOMPARE(f.child<QLabel>("firmwareValueLabel")->text(), QStringLiteral("4.3.7200"));
    // The default instrument's battery and its sample store.
    QCOMPARE(f.battery()->reading(), 8.1);
    QCOMPARE(f.battery()->state(), QStringLiteral("GOOD"));
    QVERIFY(!f.battery()->isHidden());
    QCOMPARE(values("samplesCapacityGauge"), QList<double>{15.0});
}

void tst_DeviceViewRefresh::models_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Dorrin") << "Ombrel_Dorrin" << "Ombrel_Velmar";
    QTest::newRow("Ravin") << "Ombrel_Ravin" << "Ombrel_Ravin";
    QTest::newRow("entry edition") << "Ombrel_Corla" << "Ombrel_Corla";
    // The model word in another letter case is that model.
    QTest::newRow("Dorrin in small letters") << "ombrel_dorrin" << "Ombrel_Velmar";
    // A reply that is no model word is not shown as the instrument's model.
    QTest::newRow("cut short") << "Ombrel" << "(could not be read)";
    QTest::newRow("words around it") << "Ombrel_Dorrin Ombrel_Dorrin" << "(could not be read)";
    QTest::newRow("of another command") << "4.2.7105" << "(could not be read)";
}

void tst_DeviceViewRefresh::models()
{
    QFETCH(QString, model);
    QFETCH(QString, shown);
    f.start();
    QVERIFY(f.setState({{"system", QJsonObject{{"model", model}}}}));
    refresh();
    QCOMPARE(f.child<QLabel>("modelValueLabel")->text(), shown);
}

void tst_DeviceViewRefresh::identityThatDoesNotRead_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("garbled") << QByteArray("\x7f#?\xff");
    QTest::newRow("control bytes") << QByteArray("Ombrel\x1b[2J");
    // Readable, and neither a dotted version nor a model word.
    QTest::newRow("readable, no version") << QByteArray("X1 what 42");
}

// A model or firmware reply that does not read as one is not shown as the
// instrument's: the label says that it could not be read.
void tst_DeviceViewRefresh::identityThatDoesNotRead()
{
    QFETCH(QByteArray, reply);
    f.start();
    f.sim.AnswerCommands("^(PARAM GET Model|Param Get Firmware)$", reply.constData());
    refresh();
    f.sim.AnswerCommands(nullptr, nullptr);
    const QString notRead = QStringLiteral("(could not be read)");
    QCOMPARE(f.child<QLabel>("modelValueLabel")->text(), notRead);
    QCOMPARE(f.child<QLabel>("firmwareValueLabel")->text(), notRead);
}

void tst_DeviceViewRefresh::memorySummary_data()
{
    QTest::addColumn<QByteArray>("features");
    QTest::addColumn<bool>("profileFigures");
    // Bits 2 and 33, or bit 2 alone.
    QTest::newRow("with the capacity figures") << QByteArray("04000000020000") << true;
    QTest::newRow("without") << QByteArray("04") << false;
}

void tst_DeviceViewRefresh::memorySummary()
{
    QFETCH(QByteArray, features);
    QFETCH(bool, profileFigures);
    f.start(features);
    SimulatedInstrument::answer(f.sim, "^File Summarize$",
                                QStringLiteral("profiles 3 20\nsamples 150 1000\nlibraries 2 50\nstandards 120\n"
                                               "jobtemplates 1 20\npatches 40\ntotalfiles 500"));
    refresh();
    f.sim.AnswerCommands(nullptr, nullptr);

    QCOMPARE(values("samplesCapacityGauge"), QList<double>{15.0});
    QCOMPARE(values("totalCapacityGauge"), (QList<double>{24.0, 8.0, 30.0}));
    QVERIFY(f.child<QLabel>("capacityNotReadLabel")->isHidden());
    const QList<Gauge::Entry>& total = f.child<Gauge>("totalCapacityGauge")->entries();
    QCOMPARE(total.at(0).color, QColor(0, 124, 177));
    QCOMPARE(total.at(1).color, QColor(Qt::magenta));
    QCOMPARE(total.at(2).color, QColor(Qt::green));
    QCOMPARE(values("userProfilesCapacityGauge"), profileFigures ? QList<double>{15.0} : QList<double>{});
    QCOMPARE(f.child<Gauge>("userProfilesCapacityGauge")->isHidden(), !profileFigures);
    QCOMPARE(f.child<QLabel>("userProfilesCapacityLabel")->isHidden(), !profileFigures);

    // Every colour the gauges show has its square in the legend, beside the
    // name of its quantity; none stands there for nothing.
    QList<QRgb> gaugeColors;
    for (const char* gauge : {"samplesCapacityGauge", "userProfilesCapacityGauge", "totalCapacityGauge"}) {
        for (const Gauge::Entry& entry : f.child<Gauge>(gauge)->entries()) {
            if (!gaugeColors.contains(entry.color.rgb()))
                gaugeColors << entry.color.rgb();
        }
    }
    QList<QRgb> legendColors;
    for (const QLabel* square : f.child<QWidget>("LegendWidget")->findChildren<QLabel*>()) {
        const QPixmap pixmap = square->pixmap(Qt::ReturnByValue);
        if (square->isHidden() || pixmap.isNull())
            continue;
        const QImage image = pixmap.toImage();
        legendColors << image.pixel(image.width() / 2, image.height() / 2);
    }
    std::sort(gaugeColors.begin(), gaugeColors.end());
    std::sort(legendColors.begin(), legendColors.end());
    QCOMPARE(legendColors, gaugeColors);

    QString toolTip = QStringLiteral("Zuvid Eruraries:\n- 2/50 Zuvid Eruraries\n- 120 Standards\n\n"
                                     "Job Templates:\n- 1/20 Job Templates\n- 40 Patches\n\n"
                                     "Samples:\n- 150/1000 Samples");
    if (profileFigures)
        toolTip += QStringLiteral("\n\nUser Profiles:\n- 3/20 User Profiles");
    QCOMPARE(f.child<QGroupBox>("capacityGroupBox")->toolTip(), toolTip);
}

void tst_DeviceViewRefresh::summaryLines_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("samplesLine");
    QTest::addColumn<QList<double>>("samples");
    QTest::addColumn<QList<double>>("total");

    const QString whole = QStringLiteral("profiles 3 20\nsamples 150 1000\nlibraries 2 50\nstandards 120\n"
                                         "jobtemplates 1 20\npatches 40\ntotalfiles 500");
    QTest::newRow("whole") << whole << "- 150/1000 Samples" << QList<double>{15.0} << (QList<double>{24.0, 8.0, 30.0});
    QTest::newRow("lines of other words") << whole + "\nsamplesX 9 9\nfonts" << "- 150/1000 Samples"
                                          << QList<double>{15.0} << (QList<double>{24.0, 8.0, 30.0});
    QTest::newRow("the last line counts") << whole + "\nsamples 5 10" << "- 5/10 Samples" << QList<double>{50.0}
                                          << (QList<double>{24.0, 8.0, 1.0});
    QTest::newRow("base 0") << QString(whole).replace("samples 150 1000", "samples 150 0").replace("totalfiles 500",
                                                                                                  "totalfiles 0")
                            << "- 150/0 Samples" << QList<double>{} << QList<double>{};
}

void tst_DeviceViewRefresh::summaryThatDoesNotRead_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reply"); // the reply given for "answer"
    QTest::newRow("refused") << "refused" << QString();
    QTest::newRow("garbled") << "garbled" << QString();
    QTest::newRow("lost") << "lost" << QString();
    // The reply of the command before, and the first half of the summary.
    QTest::newRow("stale") << "stale" << QString();
    QTest::newRow("cut short") << "cut short" << QString();
    const QString rest = QStringLiteral("profiles 3 20\nlibraries 2 50\nstandards 120\njobtemplates 1 20\npatches 40");
    QTest::newRow("two blanks") << "answer" << "samples  150 1000\ntotalfiles 1000\n" + rest;
    QTest::newRow("beyond 16 bits") << "answer" << "samples 65536 1000\ntotalfiles 1000\n" + rest;
    QTest::newRow("negative") << "answer" << "samples -1 1000\ntotalfiles 1000\n" + rest;
    QTest::newRow("one field") << "answer" << "samples\ntotalfiles\n" + rest;
    QTest::newRow("without the total") << "answer" << "samples 150 1000\n" + rest;
    QTest::newRow("a line of samples alone") << "answer" << "samples 150 1000";
}

// A summary that did not read shows no figures, not a count of 0 of 0.
void tst_DeviceViewRefresh::summaryThatDoesNotRead()
{
    QFETCH(QString, fault);
    QFETCH(QString, reply);
    f.start();
    if (fault == QLatin1String("refused"))
        f.sim.FailCommands("^File Summarize$", 0);
    else if (fault == QLatin1String("garbled"))
        f.sim.AnswerCommands("^File Summarize$", "samples 150 1000\x01\x7f");
    else if (fault == QLatin1String("stale"))
        QVERIFY(f.sim.FaultReply("^File Summarize$", 2, 0, 1, nullptr));
    else if (fault == QLatin1String("cut short"))
        QVERIFY(f.sim.FaultReply("^File Summarize$", 3, 0, 1, nullptr));
    else if (fault == QLatin1String("answer"))
        SimulatedInstrument::answer(f.sim, "^File Summarize$", reply);
    else
        f.sim.LoseReplies("^File Summarize$");
    refresh();
    if (fault == QLatin1String("stale") || fault == QLatin1String("cut short"))
        QCOMPARE(f.sim.ReplyFaultsApplied(), 1);
    SimulatedInstrument::clearFaults(f.sim);

    // No gauge is full, none empty for a count of 0.
    QCOMPARE(values("userProfilesCapacityGauge"), QList<double>{});
    QCOMPARE(values("samplesCapacityGauge"), QList<double>{});
    QCOMPARE(values("totalCapacityGauge"), QList<double>{});
    QCOMPARE(f.child<QGroupBox>("capacityGroupBox")->toolTip(), QStringLiteral("(could not be read)"));
    // Not drawn as an empty instrument: the page says it in words.
    capacityShown(false);
    // The next refresh that reads it shows the gauges again.
    refresh();
    QVERIFY(!values("samplesCapacityGauge").isEmpty());
    capacityShown(true);
}

// A summary cut inside its last figure, or of another moment, reads like a
// true one: the page shows the figures two answers alike give (the summary is
// asked again, and a third time when two differ), and none when three differ.
void tst_DeviceViewRefresh::summaryReadWronglyOnce_data()
{
    QTest::addColumn<int>("first");   // the answer wrong: 1 the first, 2 the second
    QTest::addColumn<QString>("how"); // "cut": inside its last figure, "other": another moment's figures
    QTest::addColumn<bool>("threeDiffer");
    QTest::newRow("the first cut inside its last figure") << 1 << "cut" << false;
    QTest::newRow("the second of another moment") << 2 << "other" << false;
    QTest::newRow("the first cut, the second of another moment") << 1 << "cut" << true;
}

void tst_DeviceViewRefresh::summaryReadWronglyOnce()
{
    QFETCH(int, first);
    QFETCH(QString, how);
    QFETCH(bool, threeDiffer);
    f.start();
    refresh();
    const QList<double> samples = values("samplesCapacityGauge");
    const QList<double> total = values("totalCapacityGauge");
    const QString toolTip = f.child<QGroupBox>("capacityGroupBox")->toolTip();
    QVERIFY(!samples.isEmpty());
    const QString truth = ReplyReader::ask(QStringLiteral("File Summarize")).text();
    // The last figure loses its last digit; another moment holds one sample more.
    QString cut = truth;
    cut.chop(1);
    QVERIFY(cut.at(cut.size() - 1).isDigit());
    QString other = truth;
    const QRegularExpressionMatch held = QRegularExpression(QStringLiteral("samples (\\d+)")).match(truth);
    QVERIFY(held.hasMatch());
    other.replace(held.capturedStart(1), held.capturedLength(1), QString::number(held.captured(1).toInt() + 1));
    const QString wrong = how == QLatin1String("cut") ? cut : other;
    QVERIFY(f.sim.FaultReply("^File Summarize$", 8, first, 1, wrong.toUtf8().constData()));
    if (threeDiffer)
        QVERIFY(f.sim.FaultReply("^File Summarize$", 8, first + 1, 1, other.toUtf8().constData()));
    refresh();
    QCOMPARE(f.sim.ReplyFaultsApplied(), threeDiffer ? 2 : 1);
    SimulatedInstrument::clearFaults(f.sim);

    if (threeDiffer) {
        QCOMPARE(values("samplesCapacityGauge"), QList<double>{});
        QCOMPARE(f.child<QGroupBox>("capacityGroupBox")->toolTip(), QStringLiteral("(could not be read)"));
        capacityShown(false);
        return;
    }
    capacityShown(true);
    QCOMPARE(values("samplesCapacityGauge"), samples);
    QCOMPARE(values("totalCapacityGauge"), total);
    QCOMPARE(f.child<QGroupBox>("capacityGroupBox")->toolTip(), toolTip);
}

// A restore the instrument did not confirm may have replaced the content:
// the page reads the memory use again, and its gauges show what the
// instrument holds after it, not what it held before.
void tst_DeviceViewRefresh::gaugesFollowARestoreNotConfirmed_data()
{
    QTest::addColumn<int>("kind"); // of the fault on the last progress reply
    QTest::newRow("last progress reply lost") << 1;
    QTest::newRow("last progress reply garbled") << 0;
}

void tst_DeviceViewRefresh::gaugesFollowARestoreNotConfirmed()
{
    QFETCH(int, kind);
    f.start();
    f.sim.SetProgressStep(50);
    f.source->setProgressPollInterval(1);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("whole.bkq"));
    QVERIFY(SimulatedContent::setList(f.sim, QStringLiteral("libraries"),
                                      {SimulatedContent::library(QStringLiteral("Fan Deck"), {QStringLiteral("Red")})}));
    QString error;
    QVERIFY2(f.source->BackupInstrument(path, &error), qPrintable(error));
    QVERIFY(SimulatedContent::setList(f.sim, QStringLiteral("libraries"), {}));
    refresh();
    const QList<double> before = values("totalCapacityGauge");

    // Two polls of 50 %: the second answers the end of the job.
    QVERIFY(f.sim.FaultReply("^GetProgress$", kind, 2, 1, nullptr));
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok|") + path, QStringLiteral("Ok"), QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    f.child<QPushButton>("restoreButton")->click();
    Prompt::setAnswerer(nullptr);
    QCOMPARE(f.sim.ReplyFaultsApplied(), 1);
    SimulatedInstrument::clearFaults(f.sim);
    QVERIFY2(answerer.prompts().join(QLatin1Char('\n')).contains(QLatin1String("Restore not confirmed | ")),
             qPrintable(answerer.prompts().join(QLatin1Char('\n'))));
    QCOMPARE(SimulatedContent::names(f.sim, QStringLiteral("libraries")), QStringList{"Fan Deck"});

    const QList<double> shown = values("totalCapacityGauge");
    QVERIFY(shown != before);
    refresh();
    QCOMPARE(values("totalCapacityGauge"), shown);
}

void tst_DeviceViewRefresh::summaryLines()
{
    QFETCH(QString, reply);
    QFETCH(QString, samplesLine);
    QFETCH(QList<double>, samples);
    QFETCH(QList<double>, total);
    f.start();
    SimulatedInstrument::answer(f.sim, "^File Summarize$", reply);
    refresh();
    f.sim.AnswerCommands(nullptr, nullptr);
    f.sim.FailCommands(nullptr, 0);

    QCOMPARE(values("samplesCapacityGauge"), samples);
    QCOMPARE(values("totalCapacityGauge"), total);
    QVERIFY(f.child<QGroupBox>("capacityGroupBox")->toolTip().contains(QLatin1Char('\n') + samplesLine));
    // The gauges paint whatever the summary said.
    QVERIFY(!f.page->grab().isNull());
}

void tst_DeviceViewRefresh::battery_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<double>("reading");
    QTest::addColumn<QString>("state");
    QTest::newRow("7.9 GOOD") << "7.9 GOOD" << 7.9 << "GOOD";
    QTest::newRow("capped at 100") << "150 GOOD" << 100.0 << "GOOD";
    QTest::newRow("a state of two words") << "8.4 CHARGE COMPLETE" << 8.4 << "CHARGE COMPLETE";
    QTest::newRow("a reading alone") << "8.0" << 8.0 << "";
    QTest::newRow("not a number") << "nan GOOD" << 0.0 << "GOOD";
}

void tst_DeviceViewRefresh::battery()
{
    QFETCH(QString, reply);
    QFETCH(double, reading);
    QFETCH(QString, state);
    f.start();
    SimulatedInstrument::answer(f.sim, "^Battery Get$", reply);
    refresh();
    QCOMPARE(f.battery()->reading(), reading);
    QCOMPARE(f.battery()->state(), state);

    // No reply leaves the symbol as it was.
    SimulatedInstrument::answer(f.sim, "^Battery Get$", QString());
    refresh();
    f.sim.AnswerCommands(nullptr, nullptr);
    f.sim.FailCommands(nullptr, 0);
    QCOMPARE(f.battery()->reading(), reading);
    QCOMPARE(f.battery()->state(), state);
}

void tst_DeviceViewRefresh::regionalFormats_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("index");

    QTest::newRow("dmy_dots") << QByteArray("^Param Get DateFormat$") << "dmy_dots" << "dateFormatComboBox" << 2;
    QTest::newRow("an unknown date format") << QByteArray("^Param Get DateFormat$") << "DMY_STARS"
                                            << "dateFormatComboBox" << -1;
    QTest::newRow("12 hours") << QByteArray("^Param Get TimeFormat$") << "12_HOURS" << "timeFormatComboBox" << 1;
    QTest::newRow("decimal comma") << QByteArray("^Param Get DecimalSeparator$") << "1" << "decPlaceSepComboBox"
                                   << 1;
    QTest::newRow("an unknown separator") << QByteArray("^Param Get DecimalSeparator$") << "7"
                                          << "decPlaceSepComboBox" << -1;
}

void tst_DeviceViewRefresh::regionalFormats()
{
    QFETCH(QByteArray, pattern);
    QFETCH(QString, reply);
    QFETCH(QString, combo);
    QFETCH(int, index);
    f.start();
    // The instrument's own value first, from its state file.
    QVERIFY(f.setState({{"device", QJsonObject{{"DateFormat", 4}, {"TimeFormat", 1}, {"DecimalSeparator", 1}}}}));
    refresh();
    QCOMPARE(f.child<QComboBox>("dateFormatComboBox")->currentText(), QStringLiteral("YYYY-MM-DD"));
    QCOMPARE(f.child<QComboBox>("timeFormatComboBox")->currentData().toString(), QStringLiteral("12_HOURS"));
    QCOMPARE(f.child<QComboBox>("decPlaceSepComboBox")->currentText(), QStringLiteral("#,#"));

    // A second refresh with a changed reply changes the selection, and still writes nothing.
    SimulatedInstrument::answer(f.sim, pattern, reply);
    refresh();
    f.sim.AnswerCommands(nullptr, nullptr);
    QCOMPARE(f.page->findChild<QComboBox*>(combo)->currentIndex(), index);
}

void tst_DeviceViewRefresh::securityPassword_data()
{
    QTest::addColumn<QString>("held");   // the instrument's password, "0" for none
    QTest::addColumn<QString>("reply");  // every reply to the query; null: the instrument's own, empty: refused
    QTest::addColumn<int>("fault");      // a reply fault of the query's first read, -1 none
    QTest::addColumn<QString>("placeholder");
    const QString set = QStringLiteral("(set)");
    const QString notRead = QStringLiteral("(could not be read)");
    QTest::newRow("0") << "0" << "0" << -1 << QString();
    QTest::newRow("none held") << "0" << QString() << -1 << QString();
    QTest::newRow("held") << "4711" << QString() << -1 << set;
    QTest::newRow("no reply") << "0" << "" << -1 << notRead;
    QTest::newRow("not digits") << "0" << "abc" << -1 << notRead;
    QTest::newRow("0042") << "0" << "0042" << -1 << set;
    QTest::newRow("ten digits above 2^31") << "0" << "4294967296" << -1 << set;
    QTest::newRow("eleven digits") << "0" << "12345678901" << -1 << notRead;
    // One read of another moment, or cut short, reads as a password too:
    // the second read does not agree, and nothing is said to be set.
    QTest::newRow("none held, one read stale") << "0" << QString() << 2 << notRead;
    QTest::newRow("none held, one read of another command") << "0" << QString() << 8 << notRead;
    QTest::newRow("held, one read cut short") << "4711" << QString() << 3 << notRead;
}

void tst_DeviceViewRefresh::securityPassword()
{
    QFETCH(QString, held);
    QFETCH(QString, reply);
    QFETCH(int, fault);
    QFETCH(QString, placeholder);
    f.start();
    QVERIFY(f.setState({{"device", QJsonObject{{"SecurityPassword", held}, {"DecimalSeparator", 1}}}}));
    auto* field = f.child<QLineEdit>("securityPwEdit");
    field->setText(QStringLiteral("987"));
    if (!reply.isNull())
        SimulatedInstrument::answer(f.sim, "^Param Get SecurityPassword$", reply);
    if (fault >= 0)
        QVERIFY(f.sim.FaultReply("^Param Get SecurityPassword$", fault, 1, 1, "1"));
    refresh();
    if (fault >= 0)
        QCOMPARE(f.sim.ReplyFaultsApplied(), 1);
    SimulatedInstrument::clearFaults(f.sim);
    QCOMPARE(field->text(), QString());
    QCOMPARE(field->placeholderText(), placeholder);
    // The digits are nowhere on the page.
    if (!reply.isEmpty()) {
        for (QLineEdit* edit : f.page->findChildren<QLineEdit*>())
            QVERIFY(!edit->text().contains(reply) && !edit->placeholderText().contains(reply));
    }
}

void tst_DeviceViewRefresh::noInstrumentChangesNothing()
{
    f.start();
    refresh();
    const QString serial = f.child<QLabel>("serialNoValueLabel")->text();
    const QString toolTip = f.child<QGroupBox>("capacityGroupBox")->toolTip();
    QVERIFY(!serial.isEmpty());
    CommandChannel::disconnect();
    f.sim.ClearCommandLog();
    f.page->setViewData();
    QCOMPARE(f.commands(), QStringList());
    QCOMPARE(f.child<QLabel>("serialNoValueLabel")->text(), serial);
    QCOMPARE(f.child<QGroupBox>("capacityGroupBox")->toolTip(), toolTip);
}

// The reads at the factory level (the date and time formats, the scan
// compliance of the maintenance tab) leave the instrument there when it does
// not confirm the return to the user level: that is said, once per refresh.
void tst_DeviceViewRefresh::levelLeftRaisedIsTold_data()
{
    QTest::addColumn<bool>("tabSelected"); // the maintenance tab chosen, else a refresh on it
    QTest::addColumn<QString>("reply");    // to "Access Set Level User"; empty: refused

    QTest::newRow("refresh, refused") << false << QString();
    QTest::newRow("refresh, garbled") << false << QStringLiteral("\x7f#?");
    QTest::newRow("maintenance tab, refused") << true << QString();
    QTest::newRow("maintenance tab, garbled") << true << QStringLiteral("\x7f#?");
}

void tst_DeviceViewRefresh::levelLeftRaisedIsTold()
{
    QFETCH(bool, tabSelected);
    QFETCH(QString, reply);
    f.start();
    auto* tabs = f.child<QTabWidget>("deviceProfileTabWidget");
    QWidget* maintenance = f.child<QWidget>("MaintenanceTab");
    const int index = tabs->indexOf(maintenance);
    tabs->setCurrentIndex(tabSelected ? (index == 0 ? 1 : 0) : index);
    f.sim.ClearCommandLog();
    SimulatedInstrument::answer(f.sim, "^Access Set Level User$", reply);
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    if (tabSelected)
        tabs->setCurrentWidget(maintenance);
    else
        f.page->setViewData();
    Prompt::setAnswerer(nullptr);
    f.sim.AnswerCommands(nullptr, nullptr);
    f.sim.FailCommands(nullptr, 0);

    QVERIFY(f.commands().contains(QStringLiteral("|PARAM GET ScanCompliant")));
    QCOMPARE(answerer.prompts(), QStringList{QStringLiteral("Instrument Access Level | ")
                                             + AccessLevelGuard::levelText(AccessLevelGuard::Level::Factory)});
    QCOMPARE(f.accessLevel(), QStringLiteral("FACTORY"));
}

QTEST_MAIN(tst_DeviceViewRefresh)
#include "tst_DeviceViewRefresh.moc"
