#include "AccessLevelGuard.h"
#include "CommandChannel.h"
#include "DevicePageFixture.h"
#include "Gauge.h"
#include "ScriptedPromptAnswerer.h"
#include "SpectroTestAccess.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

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
    QTest::newRow("every case once Dorrin is there") << "Dorrin dorrin DORRIN" << "Velmar Velmar Velmar";
    QTest::newRow("dorrin alone stays") << "Ombrel_dorrin" << "Ombrel_dorrin";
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
    // A firmware that is no dotted version; the model reads as a name.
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
    const bool modelReads = reply == "X1 what 42";
    QCOMPARE(f.child<QLabel>("modelValueLabel")->text(), modelReads ? QString::fromLatin1(reply) : notRead);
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

    QTest::newRow("two blanks") << "samples  150 1000\ntotalfiles 1000" << "- 0/150 Samples" << QList<double>{}
                                << QList<double>{};
    QTest::newRow("65536 reads 0") << "samples 65536 1000\ntotalfiles 1000" << "- 0/1000 Samples"
                                   << QList<double>{} << QList<double>{};
    // A count beyond 16 bits is no count: never wrapped to a small one.
    QTest::newRow("65636 reads 0") << "samples 65636 1000\ntotalfiles 1000" << "- 0/1000 Samples"
                                   << QList<double>{} << QList<double>{};
    QTest::newRow("-1 reads 0") << "samples -1 1000\ntotalfiles 1000" << "- 0/1000 Samples" << QList<double>{}
                                << QList<double>{};
    QTest::newRow("samplesX") << "samplesX 150 1000\ntotalfiles 1000" << "- 150/1000 Samples"
                              << QList<double>{15.0} << QList<double>{15.0};
    QTest::newRow("the last line counts") << "samples 1 10\nsamples 5 10" << "- 5/10 Samples"
                                          << QList<double>{50.0} << QList<double>{};
    QTest::newRow("one field") << "samples\ntotalfiles" << "- 0/0 Samples" << QList<double>{} << QList<double>{};
    QTest::newRow("base 0") << "samples 150 0\nstandards 20\ntotalfiles 0" << "- 150/0 Samples" << QList<double>{}
                            << QList<double>{};
}

void tst_DeviceViewRefresh::summaryThatDoesNotRead_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("refused") << "refused";
    QTest::newRow("garbled") << "garbled";
    QTest::newRow("lost") << "lost";
}

// A summary that did not read shows no figures, not a count of 0 of 0.
void tst_DeviceViewRefresh::summaryThatDoesNotRead()
{
    QFETCH(QString, fault);
    f.start();
    if (fault == QLatin1String("refused"))
        f.sim.FailCommands("^File Summarize$", 0);
    else if (fault == QLatin1String("garbled"))
        f.sim.AnswerCommands("^File Summarize$", "samples 150 1000\x01\x7f");
    else
        f.sim.LoseReplies("^File Summarize$");
    refresh();
    SimulatedInstrument::clearFaults(f.sim);

    QCOMPARE(values("samplesCapacityGauge"), QList<double>{});
    QCOMPARE(values("totalCapacityGauge"), QList<double>{});
    QCOMPARE(f.child<QGroupBox>("capacityGroupBox")->toolTip(), QStringLiteral("(could not be read)"));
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
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("set");
    QTest::newRow("0") << "0" << false;
    QTest::newRow("no reply") << "" << false;
    QTest::newRow("not digits") << "abc" << false;
    QTest::newRow("0042") << "0042" << true;
    QTest::newRow("ten digits above 2^31") << "4294967296" << true;
    QTest::newRow("eleven digits") << "12345678901" << false;
}

void tst_DeviceViewRefresh::securityPassword()
{
    QFETCH(QString, reply);
    QFETCH(bool, set);
    f.start();
    auto* field = f.child<QLineEdit>("securityPwEdit");
    field->setText(QStringLiteral("987"));
    SimulatedInstrument::answer(f.sim, "^Param Get SecurityPassword$", reply);
    refresh();
    f.sim.AnswerCommands(nullptr, nullptr);
    f.sim.FailCommands(nullptr, 0);
    QCOMPARE(field->text(), QString());
    QCOMPARE(field->placeholderText(), set ? QStringLiteral("(set)") : QString());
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
