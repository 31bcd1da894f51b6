/*
 * Checks the two item models that read colour libraries and job templates from an instrument, both
 * the cells they show and the commands they send. A test puts JSON content into the simulator or
 * replaces single replies by pattern, then builds a model by name and reads it through the Qt
 * model interface. The simulator is one object shared by the tests, so init() resets it and
 * connects again before each test. Expected colours come from HuecalcAccess conversions of the
 * same input data, so a mismatch points to the wrong data being picked rather than to colour
 * arithmetic. How often an item is read is judged from the simulator's command log, which tests
 * clear just before the part they measure.
 */
#include "DBSource.h"
#include "HuecalcAccess.h"
#include "InstrumentColorLibraryItemModel.h"
#include "InstrumentJobTemplateItemModel.h"
#include "InstrumentSource.h"
#include "ReplyReader.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "TemplateRows.h"
#include "TransferFile.h"
#include "TransferLibraryProvider.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtTest>

// The list models of a colour library and a job template that stay on the
// instrument, on the simulated instrument: a template copied there from the
// database, rows fetched and read once each, the selection checked and made
// again before a row is read, and counts that give no rows.
class tst_InstrumentListModels : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name: initTestCase() runs once first, init() before each test
    // function and each data row, cleanupTestCase() once at the end.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void copiedTemplateIsListed();
    void libraryRowsComeTwentyAtATime();
    void anotherSelectionDoesNotChangeRows();
    void spectralStandardRow();
    // A slot whose name ends in _data supplies the rows for the slot of the same name without that
    // ending, which then runs once per row.
    void countsThatGiveNoRows_data();
    void countsThatGiveNoRows();
    void refusedSelectionGivesNoRows();
    void spectrumOfOtherLengthHasNoColor();
    void flatTablesWithHeaders();
    void colorSpaceSlots_data();
    void colorSpaceSlots();
    void informationReplies_data();
    void informationReplies();
    void patchColorPrecedence_data();
    void patchColorPrecedence();

private:
    // Replaces the instrument's libraries and connects again.
    bool setLibraries(const QJsonArray& libraries)
    {
        // The short-circuit means no connection is attempted when the list could not be set.
        // Callers wrap this in QVERIFY, so either failure ends the test.
        return SimulatedContent::setList(m_sim, QStringLiteral("libraries"), libraries)
            && SimulatedInstrument::connect();
    }
    // The comparison is case-sensitive, so a command must be spelled as it is logged: "Standard
    // Get Count", but "STANDARD GET INFORMATION 1". A misspelled one would count 0 and let a check
    // for 0 pass for the wrong reason.
    int sent(const QString& command) const { return SimulatedInstrument::commands(m_sim).count(command); }

    OmbrelSimControl m_sim;
};

namespace {

// The simulator's JSON takes reflectance in percent, the colour conversion takes fractions.
// percentSpectrum(20, 2) gives 31 values from 20 to 80, and fractions(20, 2) the same curve from
// 0.20 to 0.80, so a test must pass both the same arguments.
QJsonArray percentSpectrum(double first, double step)
{
    QJsonArray values;
    for (int i = 0; i < 31; ++i)
        values.append(first + step * i);
    return values;
}

QVector<double> fractions(double first, double step)
{
    QVector<double> values;
    for (int i = 0; i < 31; ++i)
        values.append((first + step * i) / 100.0);
    return values;
}

// A library of `count` standards, each with an L*a*b* slot under M1.
QJsonObject labLibrary(const QString& name, int count, const QString& prefix)
{
    QJsonArray standards;
    for (int i = 1; i <= count; ++i) {
        // The modulo keeps L* between 50 and 89 however many standards there are: standard 1 gets
        // 51, and standard 45 gets 50 + 5 = 55. Tests rely on these values for the expected
        // colour.
        const QJsonObject slot{{QStringLiteral("slot"), 1}, {QStringLiteral("enabled"), true},
                               {QStringLiteral("type"), QStringLiteral("LAB")},
                               {QStringLiteral("illumObs"), QStringLiteral("D50/2")},
                               {QStringLiteral("illumFilter"), QStringLiteral("M1")},
                               {QStringLiteral("data"), QJsonArray{50.0 + i % 40, 10, -10, 0}}};
        // Names are numbered from 1, as the instrument's commands number standards, so model row
        // 44 is "Std 45".
        standards.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("%1 %2").arg(prefix).arg(i)},
                                     {QStringLiteral("colorSpaces"), QJsonArray{slot}}});
    }
    return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("size"), 100},
                       {QStringLiteral("standards"), standards}};
}

// The result is narrowed to 32 bits because unsigned long is wider on some platforms, while the
// models' colour cells are compared as quint32.
quint32 labRgb(double L, double a, double b)
{
    const CIELABCOORD lab{L, a, b};
    unsigned long rgb = 0;
    HuecalcAccess::Instance()->LabToRGB(&lab, 4, &rgb);
    return quint32(rgb);
}

} // namespace

void tst_InstrumentListModels::initTestCase()
{
    // Must come before anything asks for a standard path, since it redirects the writable
    // locations to test folders and keeps the user's own data out of the run.
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    // A failure here makes Qt Test skip all the test functions, which could do nothing without the
    // simulator.
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

// Several tests replace replies or content, and each data row may replace a different one, so the
// simulator is put back to the same state every time. If the connection fails, Qt Test does not
// run the test function that would follow.
void tst_InstrumentListModels::init()
{
    m_sim.Reset();
    m_sim.SetProgressStep(100);
    m_sim.FailCommands(nullptr, 0);
    m_sim.AnswerCommands(nullptr, nullptr);
    QVERIFY(SimulatedInstrument::connect());
}

void tst_InstrumentListModels::cleanupTestCase()
{
    spectro.FreeDLL();
}

// Follows a template the whole way: from the database through the source's copy onto the
// instrument, and back through the model that lists it.
void tst_InstrumentListModels::copiedTemplateIsListed()
{
    TestDatabase database;
    QVERIFY(database.open());
    TemplateRows::processTemplate();

    InstrumentSource source(nullptr);
    source.setProgressPollInterval(0);
    DBSource local;
    QString name = QStringLiteral("Process Set");
    QVERIFY2(source.copyJobLibraryFromDataSource(name, &local, GeneralListItem::E_JobTemplate),
             qPrintable(source.lastTransferError()));
    // Nothing is left behind, neither in the private folder nor in the shared temporary one.
    QVERIFY(QDir(TransferFile::folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(!QFile::exists(QDir::tempPath() + QStringLiteral("/templateTransfer.qjb")));

    TransferLibraryProvider provider;
    source.setLibraryProvider(&provider);
    // Copying talks to the instrument too. Clearing the log here leaves only the model's own
    // commands for the counts at the end.
    m_sim.ClearCommandLog();
    QAbstractItemModel* model = source.itemModelForJobTemplateWithName(name, true, Ombrel::FilterNone);
    QVERIFY(model);
    // The tester also reads from the model, and those reads fall under the same limit of one
    // command per item.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model->rowCount(), 2);
    // The values are thrown away; only the reading matters. The second pass has to be answered
    // from what the first one fetched, otherwise the counts below would be 2.
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < model->columnCount(); ++column)
                model->index(row, column).data();
        }
    }
    auto cell = [model](int row, int column) { return model->index(row, column).data(); };
    QCOMPARE(cell(0, 1).toString(), QStringLiteral("Cyan"));
    QCOMPARE(cell(0, 3).toString(), QStringLiteral("SPECTRAL"));
    QVERIFY(!cell(0, 2).isValid());
    // Cyan's spectrum runs from 50 to 80 percent under M1. The patch colour comes straight from
    // the spectrum, so it must match exactly, with no tolerance as in spectralStandardRow().
    unsigned long solidRgb = 0;
    QVERIFY(HuecalcAccess::Instance()->ReflToRGB(fractions(50, 1), 4, &solidRgb));
    QCOMPARE(cell(0, 6).value<quint32>(), quint32(solidRgb));
    QCOMPARE(cell(0, 8).toInt(), 2);
    QCOMPARE(cell(1, 1).toString(), QStringLiteral("Cyan 50"));
    QCOMPARE(cell(1, 3).toString(), QStringLiteral("LAB"));
    QCOMPARE(cell(1, 6).value<quint32>(), labRgb(70.5, -20.25, -30));
    QCOMPARE(cell(1, 7).toBool(), false);
    QCOMPARE(cell(1, 8).toInt(), 3);
    // Commands number patches from 1, so rows 0 and 1 are patches 1 and 2.
    for (int n = 1; n <= 2; ++n) {
        QCOMPARE(sent(QStringLiteral("PATCH GET INFORMATION %1").arg(n)), 1);
        QCOMPARE(sent(QStringLiteral("PATCH GET NAME %1").arg(n)), 1);
        QCOMPARE(sent(QStringLiteral("PATCH GET TOLERANCE %1 VALID 1").arg(n)), 1);
    }
    QCOMPARE(sent(QStringLiteral("PATCH GET REFL 1 M1")), 1);
}

// With 45 standards the fetches add 20, 20 and 5 rows, and a fourth one adds none. The fourth call
// shows that fetching past the end is harmless to the row count.
void tst_InstrumentListModels::libraryRowsComeTwentyAtATime()
{
    QVERIFY(setLibraries(
                                      {labLibrary(QStringLiteral("Big Book"), 45, QStringLiteral("Std"))}));
    InstrumentColorLibraryItemModel model(QStringLiteral("Big Book"));
    QList<int> rows;
    for (int i = 0; i < 4; ++i) {
        model.fetchMore(QModelIndex());
        rows << model.rowCount();
    }
    QCOMPARE(rows, (QList<int>{20, 40, 45, 45}));
    QVERIFY(!model.canFetchMore(QModelIndex()));
    // Attached only after the batch sizes are recorded, because the tester calls fetchMore()
    // itself and would shift them.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.index(44, 1).data().toString(), QStringLiteral("Std 45"));
    QCOMPARE(model.index(44, 3).data().toString(), QStringLiteral("LAB"));
    QCOMPARE(model.index(44, 0).data().toInt(), 1);
    // Standard 45 has L* = 50 + 45 % 40 = 55.
    QCOMPARE(model.index(44, 6).data().value<quint32>(), labRgb(55, 10, -10));
}

void tst_InstrumentListModels::anotherSelectionDoesNotChangeRows()
{
    QVERIFY(setLibraries(
                                      {labLibrary(QStringLiteral("Mine"), 3, QStringLiteral("Mine")),
                                       labLibrary(QStringLiteral("Other"), 3, QStringLiteral("Other"))}));
    InstrumentColorLibraryItemModel model(QStringLiteral("Mine"));
    model.fetchMore(QModelIndex());
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Mine 1"));
    // Sent past the model, which is not told that the instrument now has another library selected.
    ReplyReader::ask(QStringLiteral("Library Select Other"));
    m_sim.ClearCommandLog();
    // Row 1 has not been read yet, so the model must select "Mine" again first; without that the
    // cell would say "Other 2". Row 0 was read earlier and must come from memory, which the count
    // of 0 below confirms.
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("Mine 2"));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Mine 1"));
    QCOMPARE(sent(QStringLiteral("STANDARD GET INFORMATION 2")), 1);
    QCOMPARE(sent(QStringLiteral("STANDARD GET INFORMATION 1")), 0);
}

void tst_InstrumentListModels::spectralStandardRow()
{
    QJsonObject library = SimulatedContent::library(QStringLiteral("Spectra"), {QStringLiteral("Warm Red")},
                                                     {QStringLiteral("{r-1}")});
    // Qt's JSON values are copied on reading, so the changed standard has to be put back into the
    // array and the array back into the library, or the edits would be lost.
    QJsonArray standards = library.value(QStringLiteral("standards")).toArray();
    QJsonObject standard = standards.at(0).toObject();
    // Spectra under M0 and M2 only, so that the M1 column between them must stay without a value.
    standard.insert(QStringLiteral("reflectance"), QJsonObject{{QStringLiteral("M0"), percentSpectrum(20, 2)},
                                                               {QStringLiteral("M2"), percentSpectrum(20, 2)}});
    standard.insert(QStringLiteral("cloud"), true);
    standards[0] = standard;
    library.insert(QStringLiteral("standards"), standards);
    QVERIFY(setLibraries( {library}));

    InstrumentColorLibraryItemModel model(QStringLiteral("Spectra"));
    model.fetchMore(QModelIndex());
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Warm Red"));
    // A cloud colour that no cloud library in memory knows.
    QCOMPARE(model.index(0, 0).data().toInt(), 3);
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("SPECTRAL"));
    QVERIFY(!model.index(0, 3).data().isValid());
    QCOMPARE(model.index(0, 4).data().toString(), QStringLiteral("SPECTRAL"));
    unsigned long rgb = 0;
    QVERIFY(HuecalcAccess::Instance()->ReflToRGB(fractions(20, 2), 4, &rgb));
    // Each of the three colour bytes is compared on its own, since a difference of 1 in a higher
    // byte would look large in the whole number.
    const quint32 shown = model.index(0, 6).data().value<quint32>();
    // The L*a*b* computed from the spectrum travels with float precision.
    for (int shift : {0, 8, 16})
        QVERIFY(qAbs(int((shown >> shift) & 0xff) - int((rgb >> shift) & 0xff)) <= 1);
}

void tst_InstrumentListModels::countsThatGiveNoRows_data()
{
    QTest::addColumn<QString>("count");
    QTest::newRow("no number") << "abc";
    QTest::newRow("negative") << "-3";
    QTest::newRow("beyond the capacity") << "20000";
}

// The two models show a refused count differently. Library rows appear only by fetching, so
// canFetchMore() must be false, while a job template reports its rows without a fetch, so
// rowCount() must be 0.
void tst_InstrumentListModels::countsThatGiveNoRows()
{
    QFETCH(QString, count);
    // Cleared before the libraries are set, so the single count query checked below also covers
    // the new connection, which must not send one itself.
    m_sim.ClearCommandLog();
    QVERIFY(setLibraries(
                                      {labLibrary(QStringLiteral("Any"), 3, QStringLiteral("Any"))}));
    // One pattern covers the count commands of both models, so each gets the same bad reply.
    SimulatedInstrument::answer(m_sim, "^(Standard Get Count|JOBTEMPLATE GET NUMPATCHES)$", count);
    InstrumentColorLibraryItemModel library(QStringLiteral("Any"));
    QVERIFY(!library.canFetchMore(QModelIndex()));
    QCOMPARE(sent(QStringLiteral("Standard Get Count")), 1);
    InstrumentJobTemplateItemModel jobTemplate(QStringLiteral("Coated Proof"));
    QCOMPARE(jobTemplate.rowCount(), 0);
    QVERIFY(!jobTemplate.index(0, 0).isValid());
}

void tst_InstrumentListModels::refusedSelectionGivesNoRows()
{
    QVERIFY(setLibraries(
                                      {labLibrary(QStringLiteral("Mine"), 3, QStringLiteral("Mine"))}));
    // Leaves a valid library of three standards selected. If the model ignored the refusal of
    // "Gone", a count query would be answered for "Mine" and its rows would appear under the wrong
    // name.
    ReplyReader::ask(QStringLiteral("Library Select Mine"));
    m_sim.ClearCommandLog();
    InstrumentColorLibraryItemModel model(QStringLiteral("Gone"));
    QVERIFY(!model.canFetchMore(QModelIndex()));
    QCOMPARE(sent(QStringLiteral("Standard Get Count")), 0);
}

void tst_InstrumentListModels::spectrumOfOtherLengthHasNoColor()
{
    TestDatabase database;
    QVERIFY(database.open());
    TemplateRows::processTemplate();
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(0);
    DBSource local;
    QString name = QStringLiteral("Process Set");
    QVERIFY(source.copyJobLibraryFromDataSource(name, &local, GeneralListItem::E_JobTemplate));

    // The spectra used here have 31 values. With 30, the reply must be dropped as a whole: no
    // colour is computed from it, and the M1 column does not claim a spectrum either.
    QStringList thirty;
    for (int i = 0; i < 30; ++i)
        thirty << QStringLiteral("50");
    // The pattern is anchored at both ends, so only the M1 spectrum of patch 1 is replaced.
    SimulatedInstrument::answer(m_sim, "^PATCH GET REFL 1 M1$", thirty.join(QLatin1Char(' ')));
    InstrumentJobTemplateItemModel model(name);
    QVERIFY(!model.index(0, InstrumentJobTemplateItemModel::ColorColumn).data().isValid());
    QVERIFY(!model.index(0, InstrumentJobTemplateItemModel::M1Column).data().isValid());
}

void tst_InstrumentListModels::flatTablesWithHeaders()
{
    // No content is set up for this test, because column counts and headers must not depend on any
    // rows.
    InstrumentJobTemplateItemModel jobTemplate(QStringLiteral("Coated Proof"));
    InstrumentColorLibraryItemModel library(QStringLiteral("Any"));
    QCOMPARE(jobTemplate.columnCount(), 9);
    QCOMPARE(library.columnCount(), 7);
    QCOMPARE(jobTemplate.headerData(8, Qt::Horizontal).toString(), QStringLiteral("Patch Type"));
    QCOMPARE(jobTemplate.headerData(7, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Tolerance"));
    QCOMPARE(library.headerData(5, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("M3 - Polarization Filter"));
    // Section 6 is the colour column, which exists but has no tooltip; section 7 is one past the
    // last column and gives nothing at all.
    QVERIFY(!library.headerData(6, Qt::Horizontal, Qt::ToolTipRole).isValid());
    QVERIFY(!library.headerData(7, Qt::Horizontal).isValid());
    QVERIFY(!jobTemplate.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!library.parent(library.index(0, 0)).isValid());
}

namespace {

// One standard whose four L*a*b* slots hold the conditions given, slot s with
// L* = 20 + 10 s, a* = 10, b* = -10.
QJsonObject fourSlotLibrary(const QStringList& conditions)
{
    // The slots differ only in condition and L*, from 30 in slot 1 to 60 in slot 4, so the row's
    // colour tells which slot it came from.
    QJsonArray slotList;
    for (int s = 1; s <= conditions.size(); ++s)
        slotList.append(QJsonObject{{QStringLiteral("slot"), s}, {QStringLiteral("enabled"), true},
                                 {QStringLiteral("type"), QStringLiteral("LAB")},
                                 {QStringLiteral("illumObs"), QStringLiteral("D50/2")},
                                 {QStringLiteral("illumFilter"), conditions.at(s - 1)},
                                 {QStringLiteral("data"), QJsonArray{20.0 + 10 * s, 10, -10, 0}}});
    const QJsonArray standards{QJsonObject{{QStringLiteral("name"), QStringLiteral("Four")},
                                           {QStringLiteral("colorSpaces"), slotList}}};
    return QJsonObject{{QStringLiteral("name"), QStringLiteral("Slots")}, {QStringLiteral("size"), 100},
                       {QStringLiteral("standards"), standards}};
}

} // namespace

void tst_InstrumentListModels::colorSpaceSlots_data()
{
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QString>("pattern");   // a data reply replaced, if any
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("marked");    // the conditions marked "LAB", as digits
    QTest::addColumn<int>("colorSlot");     // the slot whose L*a*b* colours the row; 0: none

    // The colour comes from the slot of the lowest condition with usable data,
    // as the program's own colours do, whichever slots are marked.
    const QStringList rising{"M0", "M1", "M2", "M3"};
    QTest::newRow("M0, M1, M2, M3") << rising << QString() << QString() << "0123" << 1;
    // Slot 2 holds M0, which is not above the M1 of slot 1, so M0 gets no mark while M1, M2 and M3
    // do. The colour still comes from slot 2, with L* 40, because M0 is the lowest condition.
    QTest::newRow("M1, M0, M2, M3 skips slot 2") << QStringList{"M1", "M0", "M2", "M3"} << QString() << QString()
                                               << "123" << 2;
    // Slot 3 (M0) is skipped after M3, yet slot 4 (M1) is marked. The comparison is therefore with
    // the slot directly before, even a skipped one, and not with the highest condition marked so
    // far.
    QTest::newRow("M2, M3, M0, M1 skips slot 3") << QStringList{"M2", "M3", "M0", "M1"} << QString() << QString()
                                               << "123" << 3;
    // Each slot is below the one before, so only the first is marked, while the colour comes from
    // the last, which holds M0.
    QTest::newRow("M3, M2, M1, M0 keeps slot 1") << QStringList{"M3", "M2", "M1", "M0"} << QString() << QString()
                                               << "3" << 4;
    // All zeros count as no data, not as black, so the slot loses its mark. The same goes for a
    // value that is not finite and for a reply with fewer than three values.
    QTest::newRow("zeros in slot 4") << rising << "^Standard Get Colorspace 1 Data 4$" << "0 0 0 0" << "012" << 1;
    QTest::newRow("nan in slot 4") << rising << "^Standard Get Colorspace 1 Data 4$" << "nan 10 -10" << "012" << 1;
    QTest::newRow("inf in slot 2") << rising << "^Standard Get Colorspace 1 Data 2$" << "50 inf -10" << "023" << 1;
    QTest::newRow("two values in slot 4") << rising << "^Standard Get Colorspace 1 Data 4$" << "50 10" << "012" << 1;
    // With M0 unusable, the colour moves on to the next lowest condition, M1 in slot 2.
    QTest::newRow("zeros in slot 1") << rising << "^Standard Get Colorspace 1 Data 1$" << "0 0 0 0" << "123" << 2;
    QTest::newRow("nan in slot 1") << rising << "^Standard Get Colorspace 1 Data 1$" << "nan 10 -10" << "123" << 2;
    QTest::newRow("two values in slot 1") << rising << "^Standard Get Colorspace 1 Data 1$" << "50 10" << "123" << 2;
}

// Slots in order of rising condition: one whose condition is not above the
// previous slot's is skipped, as is one without usable L*a*b*; the others are
// marked. The slot of the lowest condition with usable data gives the colour.
void tst_InstrumentListModels::colorSpaceSlots()
{
    QFETCH(QStringList, conditions);
    QFETCH(QString, pattern);
    QFETCH(QString, reply);
    QFETCH(QString, marked);
    QFETCH(int, colorSlot);

    QVERIFY(setLibraries({fourSlotLibrary(conditions)}));
    // The reply is replaced after connecting and before the model is built, so the model's first
    // read already meets it.
    if (!pattern.isEmpty())
        SimulatedInstrument::answer(m_sim, pattern.toUtf8(), reply);
    InstrumentColorLibraryItemModel model(QStringLiteral("Slots"));
    model.fetchMore(QModelIndex());
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, InstrumentColorLibraryItemModel::NameColumn).data().toString(), QStringLiteral("Four"));
    for (int c = 0; c <= 3; ++c) {
        // The four condition columns are adjacent and in order, so M0Column + c is the column of
        // condition c. A cell without a value turns into an empty string, which is what an
        // unmarked condition is compared with.
        const QVariant mark = model.index(0, InstrumentColorLibraryItemModel::M0Column + c).data();
        QCOMPARE(mark.toString(), marked.contains(QChar('0' + c)) ? QStringLiteral("LAB") : QString());
    }
    const QVariant color = model.index(0, InstrumentColorLibraryItemModel::ColorColumn).data();
    if (colorSlot == 0)
        QVERIFY(!color.isValid());
    else
        QCOMPARE(color.value<quint32>(), labRgb(20.0 + 10 * colorSlot, 10, -10));
}

void tst_InstrumentListModels::informationReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("name");       // null: the row stays empty
    QTest::addColumn<QString>("marked");     // conditions marked "SPECTRAL"
    QTest::addColumn<bool>("colored");

    QTest::newRow("spectral row") << "Warm\\u0020Red 02 50 10 -10" << "Warm Red" << "02" << true;
    // A value that is not finite costs the row its colour only; the name and the marks stay.
    QTest::newRow("nan L*") << "Warm\\u0020Red 02 nan 10 -10" << "Warm Red" << "02" << false;
    QTest::newRow("inf b*") << "Warm\\u0020Red 0 50 10 inf" << "Warm Red" << "0" << false;
    // 255 characters is the longest name accepted. One more, or a control character after
    // decoding, makes the whole line refused.
    QTest::newRow("255 characters") << QString(255, QLatin1Char('n')) + " 0 50 10 -10" << QString(255, QLatin1Char('n'))
                                    << "0" << true;
    QTest::newRow("256 characters") << QString(256, QLatin1Char('n')) + " 0 50 10 -10" << QString() << "" << false;
    QTest::newRow("control character") << "Warm\\u0007Red 0 50 10 -10" << QString() << "" << false;
}

// The information line of a spectral standard: its name, its conditions and
// its L*a*b*, read with the whole-library reader's rules.
void tst_InstrumentListModels::informationReplies()
{
    QFETCH(QString, reply);
    QFETCH(QString, name);
    QFETCH(QString, marked);
    QFETCH(bool, colored);

    QVERIFY(setLibraries({labLibrary(QStringLiteral("Mine"), 1, QStringLiteral("Mine"))}));
    SimulatedInstrument::answer(m_sim, "^STANDARD GET INFORMATION 1$", reply);
    InstrumentColorLibraryItemModel model(QStringLiteral("Mine"));
    model.fetchMore(QModelIndex());
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, InstrumentColorLibraryItemModel::NameColumn).data().toString(), name);
    // A refused line leaves the row in the table, so rowCount() is still 1, but its cells hold no
    // value. A null expected name stands for that case.
    QCOMPARE(model.index(0, InstrumentColorLibraryItemModel::TypeColumn).data().isValid(), !name.isNull());
    for (int c = 0; c <= 3; ++c) {
        const QVariant mark = model.index(0, InstrumentColorLibraryItemModel::M0Column + c).data();
        QCOMPARE(mark.toString(), marked.contains(QChar('0' + c)) ? QStringLiteral("SPECTRAL") : QString());
    }
    // For the lines with nan or inf there must be no colour, even though the standard's own slot
    // still holds usable L*a*b*.
    const QVariant color = model.index(0, InstrumentColorLibraryItemModel::ColorColumn).data();
    QCOMPARE(color.isValid(), colored);
    // The colour is the standard's own (L*a*b* 51, 10, -10 under M1; the
    // conditions the line names hold no spectrum), not the line's L*a*b*.
    if (colored)
        QCOMPARE(color.value<quint32>(), labRgb(51, 10, -10));
}

void tst_InstrumentListModels::patchColorPrecedence_data()
{
    QTest::addColumn<QString>("spectra");   // the conditions with a spectrum, as digits
    QTest::addColumn<bool>("lab");          // an L*a*b* slot under M0 as well
    QTest::addColumn<int>("colorFrom");     // the condition whose spectrum colours the row; -1: the L*a*b*

    QTest::newRow("all four: M0") << "0123" << false << 0;
    QTest::newRow("M1, M2, M3: M1") << "123" << false << 1;
    QTest::newRow("M2, M3: M2") << "23" << false << 2;
    QTest::newRow("M3 only") << "3" << false << 3;
    // Within one condition the spectrum wins over the L*a*b*.
    QTest::newRow("a spectrum before L*a*b* of its condition") << "0" << true << 0;
    // The condition is compared before the kind of data: the L*a*b* is under M0, the spectrum
    // under M3, so the L*a*b* colours the row.
    QTest::newRow("L*a*b* of a lower condition before a spectrum") << "3" << true << -1;
    QTest::newRow("L*a*b* alone") << "" << true << -1;
}

// Which data colours a patch row, as the program's own colours: the lowest
// condition that holds data, its spectrum before the L*a*b* of its slot.
void tst_InstrumentListModels::patchColorPrecedence()
{
    QFETCH(QString, spectra);
    QFETCH(bool, lab);
    QFETCH(int, colorFrom);

    // Each condition gets its own curve, starting at 10, 25, 40 or 55 percent for M0 to M3, so the
    // colour shows which spectrum was used.
    QJsonObject reflectance;
    for (const QChar digit : spectra)
        reflectance.insert(QStringLiteral("M") + digit, percentSpectrum(10 + 15 * digit.digitValue(), 1));
    QJsonArray colorSpaces;
    if (lab)
        colorSpaces.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("LAB")},
                                       {QStringLiteral("illumFilter"), QStringLiteral("M0")},
                                       {QStringLiteral("illumObs"), QStringLiteral("D50/2")},
                                       {QStringLiteral("data"), QJsonArray{60, 20, -30}}});
    const QJsonObject patch{{QStringLiteral("name"), QStringLiteral("Solid")},
                            {QStringLiteral("guid"), QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff")},
                            {QStringLiteral("patchType"), QStringLiteral("Solid")},
                            {QStringLiteral("reflectance"), reflectance},
                            {QStringLiteral("colorSpaces"), colorSpaces}};
    const QJsonObject jobTemplate{{QStringLiteral("name"), QStringLiteral("Order")},
                                  {QStringLiteral("patches"), QJsonArray{patch}}};
    // setLibraries() replaces only the "libraries" list, so the template list is set directly and
    // followed by the same reconnection.
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("jobTemplates"), {jobTemplate}));
    QVERIFY(SimulatedInstrument::connect());

    InstrumentJobTemplateItemModel model(QStringLiteral("Order"));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, InstrumentJobTemplateItemModel::NameColumn).data().toString(), QStringLiteral("Solid"));
    // Each condition with a spectrum must be marked, whichever one colours the row.
    for (const QChar digit : spectra)
        QCOMPARE(model.index(0, InstrumentJobTemplateItemModel::M0Column + digit.digitValue()).data().toString(),
                 QStringLiteral("SPECTRAL"));
    quint32 expected = 0;
    if (colorFrom < 0) {
        expected = labRgb(60, 20, -30);
    } else {
        // Rebuilds the curve of the expected condition: for M2 it starts at 10 + 15 * 2 = 40
        // percent, so the fractions run from 0.40 to 0.70.
        unsigned long rgb = 0;
        QVERIFY(HuecalcAccess::Instance()->ReflToRGB(fractions(10 + 15 * colorFrom, 1), 4, &rgb));
        expected = quint32(rgb);
    }
    QCOMPARE(model.index(0, InstrumentJobTemplateItemModel::ColorColumn).data().value<quint32>(), expected);
}

// The test class is declared in this source file, so the generated moc code has to be included
// after it; without that the program would not link.
QTEST_MAIN(tst_InstrumentListModels)
#include "tst_InstrumentListModels.moc"
