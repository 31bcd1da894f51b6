/*
 * Checks two item models that turn cells of row 0 into the instrument's text lines and back, one
 * for function settings and one for colour settings. A test scripts the simulator's replies, then
 * reads or writes a cell or a whole record; many also compare the command log, which pins down the
 * exact lines sent. Each model is built from a set and a get prefix, so the same code serves the
 * current profile (PARAM SET, PARAM GET) and the tool being edited (TOOL SET PARAM, TOOL GET
 * PARAM). All tests share one simulator control, which init() resets, reconnects and leaves with
 * an empty log.
 */
#include "ColorSettingsModel.h"
#include "CommandChannel.h"
#include "FunctionSettingsModel.h"
#include "InstrumentUserProfileColorSettingsModel.h"
#include "InstrumentUserProfileFunctionSettingsModel.h"
#include "ReplyReader.h"
#include "SimulatedInstrument.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

// The function and colour settings of the instrument's current profile and of
// the tool being edited, cell by cell and as whole settings records, against
// the simulated instrument.
class tst_InstrumentSettingsModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // per row. The names and types in QFETCH have to match the columns added there, or the test
    // aborts at run time.
    void functionRead_data();
    void functionRead();
    void functionWrite_data();
    void functionWrite();
    void functionSwitchesStartAsTheInstrumentSays();
    void functionSwitchGatesItsPercentage();
    void sctvRefusedOnTheEntryEdition();
    void functionRecordRoundTrip();
    void functionRecordWithARefusedValueFails();
    void functionRecordReadFailsOnAPercentageThatIsNoNumber_data();
    void functionRecordReadFailsOnAPercentageThatIsNoNumber();
    void functionRecordReadFailsOnOneFaultyRead_data();
    void functionRecordReadFailsOnOneFaultyRead();

    void colorRead_data();
    void colorRead();
    void colorWrite_data();
    void colorWrite();
    void m3HiddenOnTheFilmEdition();
    void combinedWhiteBase();
    void averagingSwitchGatesTheCount();
    void limitsFollowTheToleranceType();
    void colorRecordRoundTrip_data();
    void colorRecordRoundTrip();
    void colorRecordFailsOnARefusedLimit();
    void writeWithAnUnreadableReplyFails();
    void colorRecordFailsOnAValueOutsideTheVocabulary();
    void colorRecordReadFailsOnAnEmptyWord_data();
    void colorRecordReadFailsOnAnEmptyWord();

    void withoutInstrumentNothingIsSent();

private:
    // The log grows until ClearCommandLog() is called, so a test that sends lines just to prepare
    // the instrument clears it before the part it compares.
    QStringList log() { return SimulatedInstrument::commands(m_sim); }
    // Scripts the reply to one exact command. The text is escaped and anchored at both ends, so a
    // rule for one key neither treats its characters as pattern syntax nor catches a longer line
    // that begins the same way.
    void answer(const QString& command, const QString& reply)
    {
        const QByteArray pattern = "^" + QRegularExpression::escape(command).toUtf8() + "$";
        // The question is isNull(), not isEmpty(): a null reply makes the command fail, while an
        // empty but non-null one still counts as an answer and is sent as such.
        if (reply.isNull())
            m_sim.FailCommands(pattern.constData(), 0);
        else
            m_sim.AnswerCommands(pattern.constData(), reply.toUtf8().constData());
    }
    // Changes one member of the simulator's "system" state and connects again on the changed
    // state. The whole state is read, edited and written back, so the other members keep their
    // values.
    void setSystem(const QString& member, const QString& value)
    {
        QJsonObject state = QJsonDocument::fromJson(m_sim.StateJson()).object();
        QJsonObject system = state.value(QStringLiteral("system")).toObject();
        system.insert(member, value);
        // QJsonObject is a value type: the edited object is a copy and has no effect until it is
        // put back into its parent.
        state.insert(QStringLiteral("system"), system);
        QVERIFY(m_sim.SetStateJson(QJsonDocument(state).toJson().constData()));
        QVERIFY(SimulatedInstrument::connect());
    }

    // One control for the whole run, loaded in initTestCase(). Scripted replies, faults and the
    // command log all go through it, so whatever a test sets here reaches every model that test
    // creates.
    OmbrelSimControl m_sim;
};

// Runs once, before the first test. Test mode points QStandardPaths at separate directories, which
// keeps the user's own settings out of the run. If loading the simulator fails here, Qt Test runs
// none of the tests.
void tst_InstrumentSettingsModels::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_InstrumentSettingsModels::init()
{
    // The log is cleared last, so that nothing sent while connecting shows up in the exact log
    // comparisons of the tests.
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    m_sim.ClearCommandLog();
}

void tst_InstrumentSettingsModels::cleanupTestCase()
{
    spectro.FreeDLL();
}

// --- Function settings ---

void tst_InstrumentSettingsModels::functionRead_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("reply"); // null: refused
    QTest::addColumn<QVariant>("value");

    // Factors travel as whole hundredths and are shown as decimal text: 115 becomes "1.15" and 5
    // becomes "0.05".
    QTest::newRow("Yule-Nielsen in hundredths") << 3 << "YuleNielsenFactorBlack" << "115" << QVariant("1.15");
    QTest::newRow("density balance") << 26 << "DensityBalance" << "5" << QVariant("0.05");
    QTest::newRow("number unanswered") << 4 << "YuleNielsenFactorCyan" << QString() << QVariant("0");
    // The instrument stores 0 for a patch that is off. The tint percentage columns then show a
    // default, 50 for patch 2 and 25 for patch 3, whereas grey patch 2 shows the 0 itself.
    QTest::newRow("tint 2 off shows its default") << 12 << "TviPatchTwo" << "0" << QVariant("50");
    QTest::newRow("tint 3 off shows its default") << 13 << "TviPatchThree" << "0" << QVariant("25");
    QTest::newRow("tint 2 percentage") << 12 << "TviPatchTwo" << "40" << QVariant("40");
    QTest::newRow("grey 2 off") << 22 << "GreyBalancePatchTwo" << "0" << QVariant("0");
    // Columns 9 and 12 read the same key: 9 shows whether the percentage is other than 0, 12 shows
    // the percentage. A reply of 20 therefore reads as "1" in column 9.
    QTest::newRow("tint switch on") << 9 << "TviPatchTwo" << "20" << QVariant("1");
    QTest::newRow("tint switch off") << 9 << "TviPatchTwo" << "0" << QVariant("0");
    // Without an answer the switch reads as on, unlike a number, which reads as "0".
    QTest::newRow("switch unanswered") << 25 << "GreyBalancePatchThree" << QString() << QVariant("1");
    // Whether case counts depends on the setting: "max" is taken for the strength method, but
    // "lab" for the colour space and "wi05" for a paper index are not.
    QTest::newRow("strength max in small letters") << 17 << "StrengthMethod" << "max" << QVariant(0);
    QTest::newRow("strength mean") << 17 << "StrengthMethod" << "MEAN" << QVariant(1);
    QTest::newRow("colour space LAB") << 33 << "ColorSpace" << "LAB" << QVariant(0);
    // A reply that is none of the setting's words is no value of it: not
    // the other word of a pair, not the first entry of a table.
    QTest::newRow("colour space lab counts case") << 33 << "ColorSpace" << "lab" << QVariant();
    QTest::newRow("colour space empty") << 33 << "ColorSpace" << "" << QVariant();
    QTest::newRow("strength cut short") << 17 << "StrengthMethod" << "MA" << QVariant();
    QTest::newRow("strength of another setting") << 17 << "StrengthMethod" << "LAB" << QVariant();
    QTest::newRow("paper index WI05") << 29 << "PaperIndicesSlot1" << "WI05" << QVariant(11);
    QTest::newRow("paper index unknown") << 30 << "PaperIndicesSlot2" << "XYZ" << QVariant();
    QTest::newRow("paper index in small letters") << 29 << "PaperIndicesSlot1" << "wi05" << QVariant();
    QTest::newRow("colorant") << 18 << "StrengthColorant" << "TEXTILE_DYE" << QVariant(2);
    QTest::newRow("colorant cut short") << 18 << "StrengthColorant" << "OPAQ" << QVariant();
    QTest::newRow("spread halftone") << 34 << "JobTviTable" << "0" << QVariant(0);
    QTest::newRow("spread all") << 34 << "JobTviTable" << "1" << QVariant(1);
    QTest::newRow("spread 2") << 34 << "JobTviTable" << "2" << QVariant();
    QTest::newRow("press offset") << 45 << "BestMatchDisplay" << "THICKNESS" << QVariant(0);
    QTest::newRow("press flexo/gravure") << 45 << "BestMatchDisplay" << "CONCENTRATION" << QVariant(1);
    QTest::newRow("press unknown") << 45 << "BestMatchDisplay" << "DOTS" << QVariant();
    // Only ASCII letters count in either case: a Kelvin sign is no K.
    QTest::newRow("press with a Kelvin sign") << 45 << "BestMatchDisplay" << QStringLiteral("THIC\u212ANESS")
                                              << QVariant();
    QTest::newRow("text") << 8 << "TrapFormula" << "RITZ" << QVariant("RITZ");
}

// Reads one cell against a scripted reply and checks the value, its type and the lines it took to
// get it.
void tst_InstrumentSettingsModels::functionRead()
{
    QFETCH(int, column);
    QFETCH(QString, key);
    QFETCH(QString, reply);
    QFETCH(QVariant, value);
    const QString command = QStringLiteral("PARAM GET ") + key;
    answer(command, reply);

    InstrumentUserProfileFunctionSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    const QVariant read = model.data(model.index(0, column));
    QCOMPARE(read.isValid(), value.isValid());
    if (value.isValid()) {
        // The type is compared apart from the value, because QVariant's == can call values of
        // different types equal, while the model returns text for some columns and a table index
        // for others.
        QCOMPARE(read.type(), value.type());
        QCOMPARE(read, value);
    }
    // A read whose reply was lost is asked again.
    QCOMPARE(log(), QVector<QString>(reply.isNull() ? ReplyReader::ReadAsks : 1, command).toList());
}

void tst_InstrumentSettingsModels::functionWrite_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("line"); // empty: nothing sent, false

    // The factor has to be rounded to hundredths, not cut off: 1.15f is really about 1.14999998,
    // so times 100 it is just below 115 and truncation would send 114.
    QTest::newRow("Yule-Nielsen") << 3 << QVariant("1.15") << "TOOL SET PARAM YuleNielsenFactorBlack 115";
    QTest::newRow("Yule-Nielsen as float") << 5 << QVariant(1.15f) << "TOOL SET PARAM YuleNielsenFactorMagenta 115";
    QTest::newRow("density balance") << 26 << QVariant("0.05") << "TOOL SET PARAM DensityBalance 5";
    QTest::newRow("not a number") << 3 << QVariant("1.15 DensityBalance") << QString();
    QTest::newRow("infinite") << 3 << QVariant("inf") << QString();
    // Index 4 is WIBERGER. Index 11 (WI05, see functionRead_data) is still in the table and 12
    // lies just past its end, so nothing is sent for it.
    QTest::newRow("paper index 4") << 30 << QVariant(4) << "TOOL SET PARAM PaperIndicesSlot2 WIBERGER";
    QTest::newRow("paper index 12") << 30 << QVariant(12) << QString();
    QTest::newRow("colorant opaque") << 18 << QVariant(1) << "TOOL SET PARAM StrengthColorant OPAQUE";
    // The degree sign is for display only and is dropped before the illuminant is looked up and
    // sent.
    QTest::newRow("illuminant with degree sign")
        << 15 << QVariant(QStringLiteral("D65/10\u00b0")) << "TOOL SET PARAM Metamerism2 D65/10";
    QTest::newRow("illuminant unknown") << 15 << QVariant("D93/2") << QString();
    QTest::newRow("word in small letters") << 1 << QVariant("uncoated") << "TOOL SET PARAM BestMatchSubstrate UNCOATED";
    // A value becomes part of a command line, so a word followed by more text is refused whole; it
    // is not shortened to the part that is known.
    QTest::newRow("word with a command after it")
        << 1 << QVariant("COATED; UserProfile Clear All") << QString();
    QTest::newRow("word with a blank") << 8 << QVariant("PREUCIL RITZ") << QString();
    QTest::newRow("strength max") << 17 << QVariant(0) << "TOOL SET PARAM StrengthMethod MAX";
    QTest::newRow("strength mean") << 17 << QVariant(1) << "TOOL SET PARAM StrengthMethod MEAN";
    QTest::newRow("strength 5") << 17 << QVariant(5) << QString();
    QTest::newRow("colour space LCH") << 33 << QVariant(1) << "TOOL SET PARAM ColorSpace LCH";
    QTest::newRow("press offset") << 45 << QVariant(0) << "TOOL SET PARAM BestMatchDisplay THICKNESS";
    QTest::newRow("press flexo/gravure") << 45 << QVariant(1) << "TOOL SET PARAM BestMatchDisplay CONCENTRATION";
    QTest::newRow("press 2") << 45 << QVariant(2) << QString();
    QTest::newRow("tint patch 1") << 11 << QVariant(80) << "TOOL SET PARAM TviPatchOne 80";
    QTest::newRow("tint patch 1 above 100") << 11 << QVariant(180) << QString();
    // The step is checked against a list and not a range: 20 is one of the steps, 15 is not.
    QTest::newRow("PCSWI") << 2 << QVariant("20") << "TOOL SET PARAM PrintCharacteristicsStep 20";
    QTest::newRow("PCSWI outside the steps") << 2 << QVariant("15") << QString();
    QTest::newRow("spread") << 34 << QVariant(1) << "TOOL SET PARAM JobTviTable 1";
    QTest::newRow("tone formula") << 38 << QVariant("SCTV") << "TOOL SET PARAM ToneFormulaCyan SCTV";
    QTest::newRow("density/TV tints") << 44 << QVariant(1) << "TOOL SET PARAM DensityTviTint 1";
    // Columns that belong to no setting send nothing and report false. Column 45 is still a
    // setting, 46 is not.
    QTest::newRow("column 0") << 0 << QVariant(1) << QString();
    QTest::newRow("column 36") << 36 << QVariant(1) << QString();
    QTest::newRow("column 46") << 46 << QVariant(1) << QString();
}

// Writes one cell of the tool being edited. The result of setData() and the log must agree: true
// goes with exactly one line, false with none.
void tst_InstrumentSettingsModels::functionWrite()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(QString, line);
    // The tool of slot 1 is open for editing.
    QVERIFY(ReplyReader::ask(QStringLiteral("TOOL GET 1")).answered());
    // The TOOL GET 1 that opens the tool was logged too, and would break the comparison below.
    m_sim.ClearCommandLog();

    InstrumentUserProfileFunctionSettingsModel model(QStringLiteral("TOOL SET PARAM"), QStringLiteral("TOOL GET PARAM"));
    QCOMPARE(model.setData(model.index(0, column), value), !line.isEmpty());
    QCOMPARE(log(), line.isEmpty() ? QStringList() : QStringList{line});
}

// A percentage write depends on its patch's switch. Until the switch has been written through this
// model, the model asks the instrument for the state and then remembers it.
void tst_InstrumentSettingsModels::functionSwitchesStartAsTheInstrumentSays()
{
    InstrumentUserProfileFunctionSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    // The instrument holds tint patch 2 switched off: a percentage written
    // before any switch is written stays off.
    QVERIFY(ReplyReader::ask(QStringLiteral("PARAM SET TviPatchTwo 0")).answered());
    m_sim.ClearCommandLog();
    // The write reports success although it is 0 that goes out and not 40: the patch is off, and
    // on the instrument off is stored as 0.
    QVERIFY(model.setData(model.index(0, 12), 40));
    QCOMPARE(log(), (QStringList{"PARAM GET TviPatchTwo", "PARAM SET TviPatchTwo 0"}));

    // Grey patch 3 is on: its percentage goes through, and the switch is
    // asked for once only.
    m_sim.ClearCommandLog();
    QVERIFY(model.setData(model.index(0, 23), 30));
    QVERIFY(model.setData(model.index(0, 23), 35));
    QCOMPARE(log(), (QStringList{"PARAM GET GreyBalancePatchThree", "PARAM SET GreyBalancePatchThree 30",
                                 "PARAM SET GreyBalancePatchThree 35"}));
}

// Writing a switch only changes what the model remembers. The effect reaches the instrument with
// the next write of the percentage, which sends the number while the switch is on and 0 while it
// is off.
void tst_InstrumentSettingsModels::functionSwitchGatesItsPercentage()
{
    InstrumentUserProfileFunctionSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    // False here means that no line was sent, not that the value was refused: the writes below
    // behave according to the new switch state.
    QVERIFY(!model.setData(model.index(0, 24), true));
    QVERIFY(log().isEmpty());
    QVERIFY(model.setData(model.index(0, 22), "50"));
    QVERIFY(!model.setData(model.index(0, 24), false));
    QVERIFY(model.setData(model.index(0, 22), "50"));
    // No PARAM GET appears, since a switch written through the model need not be asked for.
    QCOMPARE(log(), (QStringList{"PARAM SET GreyBalancePatchTwo 50", "PARAM SET GreyBalancePatchTwo 0"}));
    // An on switch still checks the percentage.
    QVERIFY(!model.setData(model.index(0, 9), true));
    QVERIFY(!model.setData(model.index(0, 12), "40 TviPatchThree 0"));
}

// With this model name set, SCTV is refused in each tone formula column tried while another
// formula still goes through. Without a model name, functionWrite_data expects SCTV to be sent.
void tst_InstrumentSettingsModels::sctvRefusedOnTheEntryEdition()
{
    InstrumentUserProfileFunctionSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    model.SetIntrumentModel(QStringLiteral("Ombrel_Corla"));
    QVERIFY(model.isSCTVandCorlaModel(QStringLiteral("SCTV")));
    QVERIFY(!model.setData(model.index(0, 38), "SCTV"));
    // The same formula in small letters is the same formula.
    QVERIFY(!model.setData(model.index(0, 39), "sctv"));
    QVERIFY(model.setData(model.index(0, 40), "YULE-NIELSEN"));
    QCOMPARE(log(), QStringList{"PARAM SET ToneFormulaYellow YULE-NIELSEN"});
}

// Writes a whole record, reads it into a fresh one and compares the two. The values are chosen to
// differ in kind: words, table indexes, hundredths and percentages, so that each way of converting
// a value is used in both directions.
void tst_InstrumentSettingsModels::functionRecordRoundTrip()
{
    FunctionSettingsModel written;
    written.setDefaultForRegion(Preferences::Europe);
    written.setBestMatchValue(QStringLiteral("UNCOATED"));
    // 2.37f is slightly less than 2.37, so this value only survives if it is sent as 237 and not
    // as 236.
    written.setCyanYN(2.37f);
    written.setStrengthCalculationMethod(FunctionSettingsModel::CalculationMean);
    written.setStrengthColorant(FunctionSettingsModel::ColorantTextileDye);
    written.setPaperIndex3(FunctionSettingsModel::WhitenessE313_05);
    written.setPrintingPress(FunctionSettingsModel::PressFlexoGravure);
    written.setGrayBalanceQC(FunctionSettingsModel::GrayBalanceQCLECh);
    written.setDensityTvSolids(FunctionSettingsModel::DensityTvSolidsCMYK);
    written.setToneValueSpot(QStringLiteral("SCTV"));
    written.setTrappingValue(QStringLiteral("BRUNNER"));
    written.setIllum2Metamerism(QStringLiteral("D65/10"));
    // A patch that is off keeps no percentage on the instrument.
    written.setToneValueTintPatch3Percentage(25);
    written.setGrayBalancePercentage2(0);
    written.setGrayBalancePercentage3(0);

    InstrumentUserProfileFunctionSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    QVERIFY(model.SetFunctionSettingsModel(written));
    FunctionSettingsModel read;
    model.GetFunctionSettingsModel(read);
    // The density filter is copied across, which takes it out of the comparison below.
    read.setDensityFilter(written.getDensityFilter());
    QCOMPARE(read.getCyanYN(), 2.37f);
    QCOMPARE(read.getPrintingPress(), FunctionSettingsModel::PressFlexoGravure);
    QVERIFY(read == written);
}

// One refused value makes the whole record write report failure, and no part of that value may
// reach the instrument.
void tst_InstrumentSettingsModels::functionRecordWithARefusedValueFails()
{
    FunctionSettingsModel settings;
    settings.setDefaultForRegion(Preferences::Americas);
    // Imported from a profile file: more than one word.
    settings.setTrappingValue(QStringLiteral("PREUCIL\nUserProfile Clear All"));
    InstrumentUserProfileFunctionSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    QVERIFY(!model.SetFunctionSettingsModel(settings));
    // The log is checked before the question below, because that question is itself a line with
    // TrapFormula in it and would trip this loop.
    for (const QString& line : log())
        QVERIFY2(!line.contains(QLatin1String("TrapFormula")) && !line.contains(QLatin1String("Clear")),
                 qPrintable(line));
    // The instrument still holds the formula it had, so the refused value was not stored in a
    // shortened form either.
    QCOMPARE(ReplyReader::ask(QStringLiteral("PARAM GET TrapFormula")).text(), QStringLiteral("PREUCIL"));
}

void tst_InstrumentSettingsModels::functionRecordReadFailsOnAPercentageThatIsNoNumber_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("grey 2") << "GreyBalancePatchTwo";
    QTest::newRow("grey 3") << "GreyBalancePatchThree";
    QTest::newRow("tint 2") << "TviPatchTwo";
    QTest::newRow("tint 3") << "TviPatchThree";
}

// A patch's switch and its percentage read the same setting, the switch
// first: the percentage read answered with a word fails the record read.
void tst_InstrumentSettingsModels::functionRecordReadFailsOnAPercentageThatIsNoNumber()
{
    QFETCH(QString, key);
    const QString command = QStringLiteral("PARAM GET ") + key;
    const QByteArray pattern = "^" + QRegularExpression::escape(command).toUtf8() + "$";
    // Kind 8 answers with the given text and occurrence 2 picks the percentage read, as the switch
    // has already used up the first. A word in the first read would test the switch instead.
    QCOMPARE(m_sim.FaultReply(pattern.constData(), 8, 2, 0, "SUCCESS"), 1);
    InstrumentUserProfileFunctionSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    FunctionSettingsModel read;
    QString failed;
    QVERIFY(!model.GetFunctionSettingsModel(read, &failed));
    QCOMPARE(failed, command);
    // Shows that the fault really was used once, so the failure comes from it and not from another
    // line.
    QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
    m_sim.ClearReplyFaults();
}

void tst_InstrumentSettingsModels::functionRecordReadFailsOnOneFaultyRead_data()
{
    // Columns and values are taken in pairs. They give neighbouring settings different values
    // beforehand: if both were equal, a stale reply would carry the right value and there would be
    // nothing to detect.
    QTest::addColumn<QVector<int>>("columns"); // set first, to these values
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("kind"); // the simulator's reply fault, on the key's first read
    QTest::addColumn<QString>("answer");
    // A setting read in a run of its kind, stale (the one before's value),
    // cut short or of another moment, is a value of its slot: a second
    // read tells it.
    QTest::newRow("tone formula stale") << QVector<int>{38, 39} << QVariantList{"YULE-NIELSEN", "MURRAY-DAVIES"}
                                        << "ToneFormulaMagenta" << 2 << QString();
    // The factors are stored as 115 and 125. A stale reply to the second read gives 115, a
    // perfectly good factor, so no check of the value alone can tell that it is wrong.
    QTest::newRow("Yule-Nielsen factor stale") << QVector<int>{3, 4} << QVariantList{"1.15", "1.25"}
                                               << "YuleNielsenFactorCyan" << 2 << QString();
    // What remains of 125 after the cut still reads as a number, so again only a comparison with
    // another read shows the fault.
    QTest::newRow("Yule-Nielsen factor cut short") << QVector<int>{4} << QVariantList{"1.25"}
                                                   << "YuleNielsenFactorCyan" << 3 << QString();
    QTest::newRow("metamerism illuminant stale") << QVector<int>{14, 15} << QVariantList{"D50/2", "D65/10"}
                                                 << "Metamerism2" << 2 << QString();
    // Slot 2 is first set to index 4, WIBERGER. The answer WI05 is also in the table and is
    // refused only because it differs from what the instrument holds.
    QTest::newRow("paper index of another moment") << QVector<int>{30} << QVariantList{4} << "PaperIndicesSlot2"
                                                   << 8 << "WI05";
    // An empty answer is no word of a setting.
    QTest::newRow("tone formula empty") << QVector<int>() << QVariantList() << "ToneFormulaBlack" << 8 << QString();
    QTest::newRow("trapping formula empty") << QVector<int>() << QVariantList() << "TrapFormula" << 8 << QString();
    QTest::newRow("best-match substrate blanks") << QVector<int>() << QVariantList() << "BestMatchSubstrate" << 8
                                                 << "   ";
    // The press words in any case are ASCII letters: a long s is no S.
    QTest::newRow("press with a long s") << QVector<int>() << QVariantList() << "BestMatchDisplay" << 8
                                         << QStringLiteral("THICKNE\u017FS");
}

// A whole read of the function settings fails, naming the line, where one
// read of a setting gives another valid value of it or an empty word; the
// settings stay as they were.
void tst_InstrumentSettingsModels::functionRecordReadFailsOnOneFaultyRead()
{
    QFETCH(QVector<int>, columns);
    QFETCH(QVariantList, values);
    QFETCH(QString, key);
    QFETCH(int, kind);
    QFETCH(QString, answer);
    InstrumentUserProfileFunctionSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    // These writes come before the fault is set and go through the model under test, so the
    // instrument holds known values when the record is read.
    for (int i = 0; i < columns.size(); ++i)
        QVERIFY(model.setData(model.index(0, columns.at(i)), values.at(i)));
    const QString command = QStringLiteral("PARAM GET ") + key;
    const QByteArray pattern = "^" + QRegularExpression::escape(command).toUtf8() + "$";
    // Occurrence 1: only the key's first read is disturbed, and reads after it are answered as
    // usual.
    QCOMPARE(m_sim.FaultReply(pattern.constData(), kind, 1, 1, answer.toUtf8().constData()), 1);
    FunctionSettingsModel read;
    read.setDefaultForRegion(Preferences::Americas);
    // The copy is taken after the record has been given defaults, so a record that was cleared or
    // partly filled by the failed read can be told from one left alone.
    const FunctionSettingsModel before = read;
    QString failed;
    QVERIFY(!model.GetFunctionSettingsModel(read, &failed));
    QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
    m_sim.ClearReplyFaults();
    QCOMPARE(failed, command);
    QVERIFY(read == before);
}

// --- Colour settings ---

void tst_InstrumentSettingsModels::colorRead_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QVariant>("value");

    // Weights travel in hundredths like the function factors: 150 becomes "1.5", and a weight
    // without an answer reads as "0".
    QTest::newRow("weight in hundredths") << 14 << "dE00KL" << "150" << QVariant("1.5");
    QTest::newRow("weight unanswered") << 20 << "dEcmcl" << QString() << QVariant("0");
    QTest::newRow("flag 1") << 6 << "PassFail" << "1" << QVariant("true");
    QTest::newRow("flag 0") << 6 << "PassFail" << "0" << QVariant("false");
    // Flags come back as the texts "true" and "false". A reply that is neither 1 nor 0 gives an
    // empty but valid text, not an invalid value.
    QTest::newRow("flag 2") << 6 << "PassFail" << "2" << QVariant("");
    QTest::newRow("raw flag") << 37 << "SubstrateCompensation" << "1" << QVariant("1");
    // Columns 8 and 9 share one key. A count of 1 means no averaging, so the switch in column 8
    // reads "0"; a count of 3 reads "1" there and "3" in column 9.
    QTest::newRow("averaging count 1") << 8 << "MeasAverageMode" << "1" << QVariant("0");
    QTest::newRow("averaging count 3") << 8 << "MeasAverageMode" << "3" << QVariant("1");
    QTest::newRow("averaging unanswered") << 8 << "MeasAverageMode" << QString() << QVariant("1");
    QTest::newRow("averaging count") << 9 << "MeasAverageMode" << "3" << QVariant("3");
    // Columns 12 and 13 are opposite views of one key: a reply of 1 means high precision, so 13 is
    // "true" and 12 is "false".
    QTest::newRow("normal precision") << 12 << "DensityPrecision" << "1" << QVariant("false");
    QTest::newRow("high precision") << 13 << "DensityPrecision" << "1" << QVariant("true");
    QTest::newRow("tolerance DLCH") << 38 << "TolTypeDefault" << "DLCH" << QVariant(2);
    // The type's case counts. A word that is not in the table falls back to index 0, where the
    // function model returns an invalid value for a word it does not know.
    QTest::newRow("tolerance dlch") << 38 << "TolTypeDefault" << "dlch" << QVariant(0);
    QTest::newRow("tolerance spot density") << 38 << "TolTypeDefault" << "DDENSITYSPOT" << QVariant(5);
    QTest::newRow("M3 on the standard edition") << 1 << "ColorIllumFilter" << "M3" << QVariant("M3");
    QTest::newRow("text") << 4 << "DensityStatus" << "E" << QVariant("E");
}

// As functionRead(), for the colour settings. Each row expects a valid value, so type and value
// are compared without a guard.
void tst_InstrumentSettingsModels::colorRead()
{
    QFETCH(int, column);
    QFETCH(QString, key);
    QFETCH(QString, reply);
    QFETCH(QVariant, value);
    const QString command = QStringLiteral("PARAM GET ") + key;
    answer(command, reply);

    InstrumentUserProfileColorSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    const QVariant read = model.data(model.index(0, column));
    QCOMPARE(read.isValid(), value.isValid());
    QCOMPARE(read.type(), value.type());
    QCOMPARE(read, value);
    // A read whose reply was lost is asked again.
    QCOMPARE(log(), QStringList{"VERSION GET"} + QVector<QString>(reply.isNull() ? ReplyReader::ReadAsks : 1, command).toList());
}

void tst_InstrumentSettingsModels::colorWrite_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("line");

    QTest::newRow("weight") << 14 << QVariant(1.5) << "TOOL SET PARAM dE00KL 150";
    QTest::newRow("cmc l") << 20 << QVariant(0.85) << "TOOL SET PARAM dEcmcl 85";
    // A flag is accepted as a bool, as "1" or as "false", and goes out as 1 or 0. Other words such
    // as "yes" are refused, not taken as true.
    QTest::newRow("flag true") << 6 << QVariant(true) << "TOOL SET PARAM PassFail 1";
    QTest::newRow("flag as the text 1") << 6 << QVariant("1") << "TOOL SET PARAM PassFail 1";
    QTest::newRow("flag as the text false") << 6 << QVariant("false") << "TOOL SET PARAM PassFail 0";
    QTest::newRow("flag yes") << 6 << QVariant("yes") << QString();
    QTest::newRow("raw flag") << 37 << QVariant(true) << "TOOL SET PARAM SubstrateCompensation 1";
    QTest::newRow("high precision") << 13 << QVariant(false) << "TOOL SET PARAM DensityPrecision 0";
    // The precision key is written through column 13 alone. Column 12 shows the same setting but
    // sends nothing, and neither does the combined white base in column 11, which has no key of
    // its own.
    QTest::newRow("normal precision sends nothing") << 12 << QVariant(true) << QString();
    QTest::newRow("combined white base sends nothing") << 11 << QVariant("ABSOLUTE") << QString();
    QTest::newRow("tolerance DLCH") << 38 << QVariant(2) << "TOOL SET PARAM TolTypeDefault DLCH";
    QTest::newRow("tolerance spot density") << 38 << QVariant(5) << "TOOL SET PARAM TolTypeDefault DDENSITYSPOT";
    QTest::newRow("tolerance 9") << 38 << QVariant(9) << QString();
    QTest::newRow("illuminant") << 5 << QVariant("D50/2") << "TOOL SET PARAM IllumObs D50/2";
    QTest::newRow("illuminant and more") << 5 << QVariant("D50/2 IllumObs") << QString();
    QTest::newRow("white base in small letters")
        << 26 << QVariant("minuspaper") << "TOOL SET PARAM WhiteBaseDensity MINUSPAPER";
    QTest::newRow("white base unknown") << 53 << QVariant("PAPER") << QString();
    QTest::newRow("ink") << 22 << QVariant("C") << "TOOL SET PARAM InkOrderOne C";
    QTest::newRow("ink not known") << 22 << QVariant("K") << QString();
    QTest::newRow("condition") << 3 << QVariant("m2") << "TOOL SET PARAM DensityIllumFilter M2";
    QTest::newRow("method") << 2 << QVariant("DE00") << "TOOL SET PARAM ActiveDeltaE DE00";
    QTest::newRow("density status M") << 4 << QVariant("M") << "TOOL SET PARAM DensityStatus M";
    QTest::newRow("density status spectral") << 4 << QVariant("Spectral") << QString();
    QTest::newRow("column 35") << 35 << QVariant(1) << QString();
    QTest::newRow("column 54") << 54 << QVariant(1) << QString();
}

// As functionWrite(), with the settingError signal checked as well.
void tst_InstrumentSettingsModels::colorWrite()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(QString, line);
    QVERIFY(ReplyReader::ask(QStringLiteral("TOOL GET 2")).answered());
    m_sim.ClearCommandLog();

    InstrumentUserProfileColorSettingsModel model(QStringLiteral("TOOL SET PARAM"), QStringLiteral("TOOL GET PARAM"));
    QSignalSpy errors(&model, &InstrumentUserProfileColorSettingsModel::settingError);
    QCOMPARE(model.setData(model.index(0, column), value), !line.isEmpty());
    QCOMPARE(log(), line.isEmpty() ? QStringList() : QStringList{line});
    // A value the instrument does not take is reported; a column that sends
    // nothing is not.
    const bool sendsNothing = column == 11 || column == 12 || column == 35 || column == 54;
    QCOMPARE(errors.count(), line.isEmpty() && !sendsNothing ? 1 : 0);
}

// On this edition a stored M3 is hidden: the read gives an invalid value although the instrument
// answered. colorRead_data has the same reply shown on the standard edition.
void tst_InstrumentSettingsModels::m3HiddenOnTheFilmEdition()
{
    setSystem(QStringLiteral("versionPrefix"), QStringLiteral("Ombrel Ravin kz Firmware"));
    answer(QStringLiteral("PARAM GET ColorIllumFilter"), QStringLiteral("M3"));
    InstrumentUserProfileColorSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    QVERIFY(!model.data(model.index(0, 1)).isValid());
    // Only the exact word M3 is hidden; in small letters the text passes through as it came.
    answer(QStringLiteral("PARAM GET ColorIllumFilter"), QStringLiteral("m3"));
    QCOMPARE(model.data(model.index(0, 1)), QVariant("m3"));
}

// Column 11 is worked out from the separate white bases: their common word when they agree,
// INDIVIDUAL once one of them differs.
void tst_InstrumentSettingsModels::combinedWhiteBase()
{
    InstrumentUserProfileColorSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    QCOMPARE(model.data(model.index(0, 11)), QVariant("ABSOLUTE"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(0, 31), "MINUSPAPER"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.data(model.index(0, 11)), QVariant("INDIVIDUAL"));
    // The pattern has no end anchor, so it catches each key that begins with WhiteBase. With no
    // answers to combine, the result is invalid and not a guess.
    m_sim.FailCommands("^PARAM GET WhiteBase", 0);
    QVERIFY(!model.data(model.index(0, 11)).isValid());
}

// Switch and count share MeasAverageMode, and the switch works like a patch switch: writing it
// sends nothing and returns false, and it decides what the next count write sends, 0 when off and
// the count itself when on.
void tst_InstrumentSettingsModels::averagingSwitchGatesTheCount()
{
    InstrumentUserProfileColorSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    QVERIFY(!model.setData(model.index(0, 8), false));
    QVERIFY(model.setData(model.index(0, 9), 3));
    QVERIFY(!model.setData(model.index(0, 8), true));
    QVERIFY(model.setData(model.index(0, 9), 3));
    QCOMPARE(log(), (QStringList{"PARAM SET MeasAverageMode 0", "PARAM SET MeasAverageMode 3"}));

    // A new model asks the instrument before it writes a count.
    InstrumentUserProfileColorSettingsModel fresh(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    // Cleared after the model is built, yet VERSION GET still appears below: it belongs to the
    // question about the switch and not to the constructor.
    m_sim.ClearCommandLog();
    QVERIFY(fresh.setData(fresh.index(0, 9), 4));
    QCOMPARE(log(), (QStringList{"VERSION GET", "PARAM GET MeasAverageMode", "PARAM SET MeasAverageMode 4"}));
}

// The limits of the different tolerance types share the same few keys, so a limit column has a
// meaning only while its own type is selected. Writing or reading a column of another type must
// not touch the shared key.
void tst_InstrumentSettingsModels::limitsFollowTheToleranceType()
{
    InstrumentUserProfileColorSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    // Type 4 makes column 47 the owner of Tol2default, so 0.2 goes out as 20. Column 40 belongs to
    // another type and is refused without a line.
    QVERIFY(model.setData(model.index(0, 38), 4));
    m_sim.ClearCommandLog();
    QVERIFY(model.setData(model.index(0, 47), 0.2));
    QVERIFY(!model.setData(model.index(0, 40), 1.0));
    QCOMPARE(log(), QStringList{"PARAM SET Tol2default 20"});

    m_sim.ClearCommandLog();
    QCOMPARE(model.data(model.index(0, 47)), QVariant("0.2"));
    QVERIFY(!model.data(model.index(0, 40)).isValid());
    // Each read asks for the type afresh. Column 47 matches it and goes on to the limit; column 40
    // does not and stops there, so the second group has no Tol2default line.
    QCOMPARE(log(), (QStringList{"VERSION GET", "PARAM GET# TolTypeDefault", "PARAM GET Tol2default", "VERSION GET",
                                 "PARAM GET# TolTypeDefault"}));

    // The spot wavelength travels in hundredths and comes back whole.
    QVERIFY(model.setData(model.index(0, 38), InstrumentUserProfileColorSettingsModel::SpotDensityTolerance));
    // The same key as column 47 used above, now holding a wavelength: 520 is stored as 52000.
    QVERIFY(model.setData(model.index(0, 51), 520));
    QCOMPARE(ReplyReader::ask(QStringLiteral("PARAM GET Tol2default")).text(), QStringLiteral("52000"));
    // 55050 is 550.5, which lies between two whole wavelengths and is rounded up to the 551
    // expected below.
    answer(QStringLiteral("PARAM GET Tol2default"), QStringLiteral("55050"));
    ColorSettingsModel read;
    model.GetColorSettingsModel(read);
    QCOMPARE(read.getDefaultTolerance(), ColorSettingsModel::EDefaultTolerance(5));
    QCOMPARE(read.getDefaultToleranceDDENSITYSPOTWL(), 551);
}

void tst_InstrumentSettingsModels::colorRecordRoundTrip_data()
{
    QTest::addColumn<int>("tolerance");
    // One row for each tolerance type, as the type decides which limits are written and read.
    for (int type = 0; type <= 5; ++type)
        QTest::addRow("default tolerance %d", type) << type;
}

// Writes a whole colour record and reads it into a fresh one. Only the limits of the type under
// test are set to values of their own, because the other types' limits would need the same keys.
void tst_InstrumentSettingsModels::colorRecordRoundTrip()
{
    QFETCH(int, tolerance);
    ColorSettingsModel written;
    written.setDefaultForRegion(Preferences::Europe);
    written.setDe2000L(1.23);
    written.setDe94H(0.07);
    written.setDecmcL(2.0);
    // Switch and count travel as the single number 4, from which both have to be restored: on, and
    // a count of 4.
    written.setSampleAvg(true);
    written.setSampleAvgTot(4);
    written.setContrastWhiteBase(QStringLiteral("ABSOLUTE"));
    // The combined word is never sent; it is derived when read. The record therefore has to hold
    // the word a mixture gives, here with the contrast white base set apart as ABSOLUTE.
    written.setWhiteBase(QStringLiteral("INDIVIDUAL"));
    written.setDefaultTolerance(ColorSettingsModel::EDefaultTolerance(tolerance));
    switch (tolerance) {
    case 1:
        written.setDefaultToleranceDLABLLimit(1.1);
        written.setDefaultToleranceDLABALimit(0.7);
        written.setDefaultToleranceDLABBLimit(0.9);
        break;
    case 2:
        written.setDefaultToleranceDLCHLLimit(2.5);
        written.setDefaultToleranceDLCHCLimit(1.5);
        written.setDefaultToleranceDLCHHLimit(0.5);
        break;
    case 3: written.setDefaultToleranceCURDELimit(3.01); break;
    case 4:
        written.setDefaultToleranceDDENSITYCLimit(0.05);
        written.setDefaultToleranceDDENSITYMLimit(0.06);
        written.setDefaultToleranceDDENSITYYLimit(0.07);
        written.setDefaultToleranceDDENSITYKLimit(0.1);
        break;
    case 5:
        written.setDefaultToleranceDDENSITYSPOTLimit(0.12);
        written.setDefaultToleranceDDENSITYSPOTWL(540);
        break;
    default: break;
    }

    InstrumentUserProfileColorSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    QVERIFY(model.SetColorSettingsModel(written));
    ColorSettingsModel read;
    model.GetColorSettingsModel(read);
    // Doubles come back as the decimals they were, not widened from floats.
    QCOMPARE(read.getDe2000L(), 1.23);
    QCOMPARE(read.getDe94H(), 0.07);
    QVERIFY(read == written);
}

// A limit that the instrument refuses fails the whole record write and is reported once, with its
// column as the signal's first argument.
void tst_InstrumentSettingsModels::colorRecordFailsOnARefusedLimit()
{
    ColorSettingsModel settings;
    settings.setDefaultForRegion(Preferences::Americas);
    // Under this type Tol3default belongs to column 48, the number expected at the end.
    settings.setDefaultTolerance(ColorSettingsModel::E_DefaultToleranceDDensity);
    m_sim.FailCommands("^PARAM SET Tol3default", 0);
    InstrumentUserProfileColorSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    QSignalSpy errors(&model, &InstrumentUserProfileColorSettingsModel::settingError);
    QVERIFY(!model.SetColorSettingsModel(settings));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toInt(), 48);
}

// A set whose reply is no text is not taken as done.
void tst_InstrumentSettingsModels::writeWithAnUnreadableReplyFails()
{
    m_sim.GarbleReplies("^TOOL SET PARAM");
    InstrumentUserProfileColorSettingsModel color(QStringLiteral("TOOL SET PARAM"), QStringLiteral("TOOL GET PARAM"));
    QSignalSpy errors(&color, &InstrumentUserProfileColorSettingsModel::settingError);
    QVERIFY(!color.setData(color.index(0, 14), QVariant(1.5)));
    QCOMPARE(errors.count(), 1);
    // The line appears once: a set is not repeated when its reply cannot be read, whereas a read
    // whose reply was lost is asked again.
    QCOMPARE(log(), QStringList{"TOOL SET PARAM dE00KL 150"});
}

// The value starts with a known illuminant but has more after a semicolon. The record write must
// fail, and the added text must not appear in any line sent.
void tst_InstrumentSettingsModels::colorRecordFailsOnAValueOutsideTheVocabulary()
{
    ColorSettingsModel settings;
    settings.setDefaultForRegion(Preferences::Americas);
    settings.setIllumObsValue(QStringLiteral("D50/2;Abort"));
    InstrumentUserProfileColorSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    QVERIFY(!model.SetColorSettingsModel(settings));
    for (const QString& line : log())
        QVERIFY2(!line.contains(QLatin1String("Abort")), qPrintable(line));
}

void tst_InstrumentSettingsModels::colorRecordReadFailsOnAnEmptyWord_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("answer");
    QTest::newRow("density status empty") << "DensityStatus" << QString();
    QTest::newRow("ink order blanks") << "InkOrderThree" << "   ";
    QTest::newRow("white base empty") << "WhiteBaseContrast" << QString();
    QTest::newRow("measurement condition empty") << "ColorIllumFilter" << QString();
}

// An empty or blank answer (cut short, lost) is no word of a setting: the
// whole read fails at that line.
void tst_InstrumentSettingsModels::colorRecordReadFailsOnAnEmptyWord()
{
    QFETCH(QString, key);
    QFETCH(QString, answer);
    const QString command = QStringLiteral("PARAM GET ") + key;
    const QByteArray pattern = "^" + QRegularExpression::escape(command).toUtf8() + "$";
    // Only the first read of the key is answered this way. That is enough to fail the whole read,
    // and the key is then named in the failed line.
    QCOMPARE(m_sim.FaultReply(pattern.constData(), 8, 1, 1, answer.toUtf8().constData()), 1);
    InstrumentUserProfileColorSettingsModel model(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    ColorSettingsModel read;
    QString failed;
    QVERIFY(!model.GetColorSettingsModel(read, &failed));
    QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
    m_sim.ClearReplyFaults();
    QCOMPARE(failed, command);
}

// With the channel closed, cell reads are invalid, cell and record writes return false, and the
// log stays empty through all of it.
void tst_InstrumentSettingsModels::withoutInstrumentNothingIsSent()
{
    CommandChannel::disconnect();
    m_sim.ClearCommandLog();
    InstrumentUserProfileFunctionSettingsModel functions(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    InstrumentUserProfileColorSettingsModel colors(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"));
    QVERIFY(!functions.data(functions.index(0, 1)).isValid());
    QVERIFY(!colors.data(colors.index(0, 1)).isValid());
    QVERIFY(!functions.setData(functions.index(0, 1), "COATED"));
    QVERIFY(!colors.setData(colors.index(0, 6), true));
    FunctionSettingsModel f;
    f.setDefaultForRegion(Preferences::Americas);
    QVERIFY(!functions.SetFunctionSettingsModel(f));
    ColorSettingsModel c;
    c.setDefaultForRegion(Preferences::Americas);
    QVERIFY(!colors.SetColorSettingsModel(c));

    // Whole reads fail at their first line and leave the settings as they were.
    const FunctionSettingsModel functionsBefore = f;
    // The failed line is reported even though it was never sent: it names the step at which the
    // read stopped.
    QString failed;
    QVERIFY(!functions.GetFunctionSettingsModel(f, &failed));
    QCOMPARE(failed, QStringLiteral("PARAM GET BestMatchSubstrate"));
    QVERIFY(f == functionsBefore);
    const ColorSettingsModel colorsBefore = c;
    // Emptied so that the next check cannot pass or fail on the line left by the function model.
    failed.clear();
    QVERIFY(!colors.GetColorSettingsModel(c, &failed));
    // The colour record starts with the version, since the edition has to be known before the
    // settings can be read; the function record starts directly with its first setting.
    QCOMPARE(failed, QStringLiteral("VERSION GET"));
    QVERIFY(c == colorsBefore);
    QVERIFY(log().isEmpty());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_InstrumentSettingsModels)
#include "tst_InstrumentSettingsModels.moc"
