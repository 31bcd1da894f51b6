/*
 * Drives the job page through Qt Test with its data source swapped between an in-memory list, a
 * database and the simulated instrument. A test scripts the answers to the prompts, performs a
 * drop, an edit or a name check on the page, then compares the recorded prompts, the source's call
 * log or the job names read back. The simulator and the connection to it are shared by the whole
 * run, so a test that uses the instrument calls Reset and connect before it builds its
 * InstrumentSource. The page, the in-memory source and the prompt answerer are instead made anew
 * around each test.
 */
#include "DBSource.h"
#include "DatabaseFixture.h"
#include "FakeDataSource.h"
#include "FormListWidget.h"
#include "InPlaceEdit.h"
#include "InstrumentSource.h"
#include "JobForm.h"
#include "ListItemRoles.h"
#include "ReplyReader.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"

#include <QJsonObject>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// Jobs in memory; every call that reaches the data source is logged.
class JobSource : public FakeDataSource
{
public:
    using FakeDataSource::FakeDataSource;

    // The attempt is logged before the outcome is decided, so a refused add shows in calls too. A
    // name found in failing returns false and leaves jobs as it was; a name already in jobs is
    // added a second time without complaint, so any removal of duplicates must come from the page.
    bool addJob(const QString& name) override
    {
        calls << QStringLiteral("add ") + name;
        if (failing.contains(name))
            return false;
        jobs << name;
        return true;
    }
    // Replaces what the caller's list held instead of appending to it. The entry "names" lets a
    // test tell whether the page consulted the source at all.
    void GetJobNames(QStringList& names) override
    {
        calls << QStringLiteral("names");
        names = jobs;
    }
    // Kept in the order of adding, not sorted. Tests fill it directly to set up a state without
    // leaving "add" entries in calls.
    QStringList jobs;
};

// Keeps the given order and any repeated names, so that sorting and dropping duplicates are left
// to dropJobs, where the tests check them.
QVector<FormListDragData::Item> dragged(const QStringList& names)
{
    QVector<FormListDragData::Item> items;
    for (const QString& name : names)
        items.append({name, GeneralListItem::E_Job});
    return items;
}

} // namespace

// The job page: its name rule, its answer to dropped files, and jobs dragged
// from the other side, into memory and onto the simulated instrument.
class tst_JobForm : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase and cleanupTestCase once for the whole run, but init and cleanup
    // around each test and, for a test with a _data slot, around each of its rows. No row
    // therefore sees jobs or prompts left by the row before.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void nameRule_data();
    void nameRule();
    void rows();
    void fileDrops_data();
    void fileDrops();
    void dropAddsEachNameOnceInOrder();
    void dropFromOwnSourceDoesNothing();
    void dropOnInstrument();
    void refusedJobsNamedInOneWarning();
    void jobsAnsweredButNotStoredNamedInTheWarning();
    void jobsNotConfirmedAreNotCalledFailed_data();
    void jobsNotConfirmedAreNotCalledFailed();
    void refusalForRoomNamesTheCapacity_data();
    void refusalForRoomNamesTheCapacity();
    void refusalOfAHeldNameSaysSo_data();
    void refusalOfAHeldNameSaysSo();
    void droppedJobIsHighlighted_data();
    void droppedJobIsHighlighted();
    void instrumentRenameReported();
    void hiddenPageForgetsTheEditedName();
    void longNameRefusedOnEveryPath_data();
    void longNameRefusedOnEveryPath();

private:
    // The new answerer starts without recorded prompts, so a later look at prompts() covers only
    // what was asked since the last call of this method. Call it just before the action under
    // test.
    void answers(const QStringList& lines)
    {
        m_answerer.reset(new ScriptedPromptAnswerer(lines));
        Prompt::setAnswerer(m_answerer.get());
    }

    OmbrelSimControl m_sim;
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
    // Declared before m_page, which holds a pointer to it: members are destroyed in reverse order,
    // so the page goes first.
    std::unique_ptr<JobSource> m_local;
    std::unique_ptr<JobForm> m_page;
};

void tst_JobForm::initTestCase()
{
    // Moves the standard paths to Qt's test locations, so that settings and data of the user
    // running the tests are not touched.
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_JobForm::init()
{
    // With no answers scripted, a test that expects silence can simply check that prompts() is
    // empty.
    answers({});
    m_local.reset(new JobSource(QStringLiteral("Database")));
    m_page.reset(new JobForm);
    m_page->Initialize(m_local.get());
}

void tst_JobForm::cleanup()
{
    // The page goes while its answerer and its source are still there. The scripted failures and
    // answers are then taken off the simulator, which outlives the test and would otherwise carry
    // them into the next one.
    m_page.reset();
    Prompt::setAnswerer(nullptr);
    m_sim.FailCommands(nullptr, 0);
    m_sim.AnswerCommands(nullptr, nullptr);
}

void tst_JobForm::cleanupTestCase()
{
    // Runs after the last cleanup, when neither m_page nor a test's own InstrumentSource is alive
    // to use the instrument any more.
    spectro.FreeDLL();
}

// The column asked says whether the check had to read the existing names. The length is judged
// first: 21 characters are refused without a read, while 20 go on to the comparison with the names
// held.
void tst_JobForm::nameRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("asked");
    QTest::newRow("20 characters") << QString(20, QLatin1Char('j')) << true << "" << true;
    QTest::newRow("21 characters") << QString(21, QLatin1Char('j')) << false
                                   << "Job Name must not exceed 20 characters" << false;
    // The length counts UTF-16 units, not visible characters: 18 letters plus one symbol stored as
    // a surrogate pair make 18 + 2 = 20 units, which is just within the limit.
    QTest::newRow("20 units with a surrogate pair") << QString(18, QLatin1Char('j')) + QString::fromUtf8("\xF0\x9F\x8E\xA8")
                                                    << true << "" << true;
    // Names are compared with regard to case, so "alpha" is free although "Alpha" is held.
    QTest::newRow("other case of an existing name") << "alpha" << true << "" << true;
    QTest::newRow("existing name") << "Alpha" << false << "New job name already in use" << true;
}

void tst_JobForm::nameRule()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QFETCH(QString, error);
    QFETCH(bool, asked);

    m_local->jobs = QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")};
    // Drops whatever the page logged while it was set up, so that the comparison below sees only
    // the calls made by _verifyNewItem.
    m_local->calls.clear();
    QString message;
    QCOMPARE(m_page->_verifyNewItem(name, message), accepted);
    QCOMPARE(message, error);
    QCOMPARE(m_local->calls, asked ? QStringList{QStringLiteral("names")} : QStringList());
}

// Shows that a row carries the plain job name, no tooltip, the job type and the editable flag,
// which in-place renaming depends on. The rows keep the source's order.
void tst_JobForm::rows()
{
    m_local->jobs = QStringList{QStringLiteral("Alpha"), QStringLiteral("beta")};
    m_page->setListData();
    auto* list = m_page->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    QCOMPARE(list->count(), 2);
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        QCOMPARE(item->text(), m_local->jobs.at(row));
        QCOMPARE(item->toolTip(), QString());
        QCOMPARE(item->data(ListItemRoles::Type).toInt(), int(GeneralListItem::E_Job));
        QVERIFY(!item->data(ListItemRoles::ReadOnlyOrCloud).toBool());
        QVERIFY(item->flags() & Qt::ItemIsEditable);
    }
    // The local page offers Rename; Duplicate, Export and Set Read Only are gone.
    const QVector<FormListWidget::ItemAction> actions =
        FormListWidget::ItemMenuActions(PageSide::Local, false, false, GeneralListItem::E_Job, list->removedActions());
    // The actions are computed for an item on the local side, with the page's own list of removed
    // actions taken into account. That list is what takes Set Read Only out of the menu.
    QVERIFY(actions.contains(FormListWidget::RenameAction));
    QVERIFY(!actions.contains(FormListWidget::ReadOnlyAction));
}

void tst_JobForm::fileDrops_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("prompts");
    QTest::newRow("job file, then a text file") << QStringList{"/data/a.job", "/data/b.txt"}
                                                << QStringList{" | Import not supported for file type txt"};
    QTest::newRow("no dot") << QStringList{"/data/notes"} << QStringList{" | Invalid file type"};
    QTest::newRow("two suffixes") << QStringList{"/data/x.tar.gz"}
                                  << QStringList{" | Import not supported for file type gz"};
    QTest::newRow("dot in a folder") << QStringList{"/Users/a.b/c.txt"}
                                     << QStringList{" | Import not supported for file type txt"};
}

void tst_JobForm::fileDrops()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, prompts);
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    QMimeData data;
    data.setUrls(urls);
    // One Ok for each prompt the row expects, as each refused file has a box of its own.
    QStringList oks;
    for (int i = 0; i < prompts.size(); ++i)
        oks << QStringLiteral("Ok");
    answers(oks);
    QSignalSpy added(m_page.get(), &GeneralListDetailform::ItemAdded);
    // The drop counts as handled even when its files are refused, so true is expected in every
    // row, while no job is added and ItemAdded stays silent.
    QVERIFY(m_page->externalDropEventOccurred(0, &data, Qt::CopyAction));
    QCOMPARE(m_answerer->prompts(), prompts);
    QCOMPARE(added.count(), 0);
    QVERIFY(m_local->jobs.isEmpty());
}

void tst_JobForm::dropAddsEachNameOnceInOrder()
{
    JobSource other(QStringLiteral("Instrument"));
    QSignalSpy added(m_page.get(), &GeneralListDetailform::ItemAdded);
    // The repeated "b" is added once, but "B" is a different name. The order is by character code,
    // not alphabetical without case: "B" (66) comes before "a" (97) and "b" (98), whatever the
    // order of the drag.
    QVERIFY(m_page->dropJobs(&other, dragged({"b", "a", "b", "B"})));
    // The filter leaves out the reads of the names, which are logged in the same list.
    QCOMPARE(m_local->calls.filter(QStringLiteral("add ")), (QStringList{"add B", "add a", "add b"}));
    // ItemAdded is emitted once for the whole drop, not once for each of the three jobs.
    QCOMPARE(added.count(), 1);
    QVERIFY(m_answerer->prompts().isEmpty());
}

// A drop from the page's own source, or from no source, returns false before anything is added.
// Otherwise dragging within one list would add its jobs again.
void tst_JobForm::dropFromOwnSourceDoesNothing()
{
    QSignalSpy added(m_page.get(), &GeneralListDetailform::ItemAdded);
    QVERIFY(!m_page->dropJobs(m_local.get(), dragged({"a"})));
    QVERIFY(!m_page->dropJobs(nullptr, dragged({"a"})));
    QVERIFY(m_local->calls.filter(QStringLiteral("add ")).isEmpty());
    QCOMPARE(added.count(), 0);
}

void tst_JobForm::dropOnInstrument()
{
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource instrument(nullptr);
    JobForm page;
    page.Initialize(&instrument);
    // Clears what connecting and setting up the page sent, so that the log begins with the drop.
    m_sim.ClearCommandLog();
    QVERIFY(page.dropJobs(m_local.get(), dragged({"b", "a", "b"})));
    const QStringList sent = SimulatedInstrument::commands(m_sim);
    // The jobs held are read first: a refusal is then told apart from one for
    // room. Each job is added once the instrument lists it.
    const QStringList adds{"Collection Get Names", "Collection Set New", "Collection Set Name a",
                           "Collection Store",     "Collection Get Names", "Collection Set New",
                           "Collection Set Name b", "Collection Store",   "Collection Get Names"};
    // Nine commands are compared: one read of the list, then four for each of "a" and "b" (new,
    // name, store, read again). What the page sends after the last confirming read is left open.
    QCOMPARE(sent.mid(0, adds.size()), adds);
    QStringList names;
    instrument.GetJobNames(names);
    // The simulator holds a job of its own after Reset, so the list is narrowed to the two names
    // dropped here.
    QCOMPARE(names.filter(QRegularExpression(QStringLiteral("^[ab]$"))), (QStringList{"a", "b"}));
    QVERIFY(m_answerer->prompts().isEmpty());
}

void tst_JobForm::refusedJobsNamedInOneWarning()
{
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource instrument(nullptr);
    JobForm page;
    page.Initialize(&instrument);
    // Makes the instrument refuse the names b and c at the naming step, while "a" goes through.
    // The pattern is anchored, so no longer name is caught by it.
    SimulatedInstrument::answer(m_sim, "^Collection Set Name (b|c)$", QString());
    answers({QStringLiteral("Ok")});
    QVERIFY(page.dropJobs(m_local.get(), dragged({"c", "a", "b"})));
    // One box for both refusals, with the names in the order of adding (b, c), not in that of the
    // drag (c, a, b). A refusal does not stop the rest of the drop.
    QCOMPARE(m_answerer->prompts(),
             QStringList{QStringLiteral("Warning | These jobs could not be added to the Instrument: b, c")});
    QStringList names;
    instrument.GetJobNames(names);
    QVERIFY(names.contains(QStringLiteral("a")));
}

// The instrument answers each store with garbage and stores nothing: no job
// counts as added, and the one warning names them.
void tst_JobForm::jobsAnsweredButNotStoredNamedInTheWarning()
{
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource instrument(nullptr);
    JobForm page;
    page.Initialize(&instrument);
    m_sim.AnswerCommands("^Collection Store$", "\x7f?\x01 zz");
    answers({QStringLiteral("Ok")});
    QVERIFY(page.dropJobs(m_local.get(), dragged({"c", "a"})));
    // The scripted reply is taken off before the names are read back, so the check below sees what
    // the simulator really holds.
    m_sim.AnswerCommands(nullptr, nullptr);
    QCOMPARE(m_answerer->prompts(),
             QStringList{QStringLiteral("Warning | These jobs could not be added to the Instrument: a, c")});
    QStringList names;
    instrument.GetJobNames(names);
    QVERIFY(!names.contains(QStringLiteral("a")) && !names.contains(QStringLiteral("c")));
}

void tst_JobForm::jobsNotConfirmedAreNotCalledFailed_data()
{
    QTest::addColumn<int>("kind");       // the simulator's reply fault on the lists of jobs
    QTest::addColumn<int>("occurrence"); // on which list read (the page's own is the first): 0 every one
    QTest::addColumn<QStringList>("jobs");
    QTest::addColumn<QString>("warning");
    // The instrument takes the jobs but its list of jobs never reads: a job
    // sent whole is named as sent and not confirmed, apart from the one it
    // refused ("b").
    QTest::newRow("the list never reads")
        << 1 << 0 << QStringList{"c", "a", "b"}
        << "Warning | These jobs could not be added to the Instrument: b\n\nThese jobs were sent to the Instrument, "
           "but its list of jobs could not be read to confirm that they were added: a, c";
    // The first list read after the job answers as it stood before; the
    // second names the job: not confirmed because the reads disagreed, not
    // refused, and not a list that could not be read.
    QTest::newRow("the first list after the job as before")
        << 8 << 2 << QStringList{"a"}
        << "Warning | These jobs were sent to the Instrument, but two reads of its list of jobs disagreed, so it is "
           "not confirmed that they were added: a";
}

// Separates three outcomes of an add: stored, refused, and sent but not confirmed. The last must
// not be reported as a failure, since the job may well be on the instrument, as the final loop
// shows.
void tst_JobForm::jobsNotConfirmedAreNotCalledFailed()
{
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(QStringList, jobs);
    QFETCH(QString, warning);
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource instrument(nullptr);
    JobForm page;
    page.Initialize(&instrument);
    SimulatedInstrument::answer(m_sim, "^Collection Set Name b$", QString());
    // The list as it stands before the jobs, for a fault that answers with it.
    const QByteArray before = ReplyReader::ask(QStringLiteral("Collection Get Names")).text().toUtf8();
    QVERIFY(m_sim.FaultReply("^Collection Get Names$", kind, occurrence, 0, before.constData()));
    answers({QStringLiteral("Ok"), QStringLiteral("Ok")});
    // The page's own read before the adds is occurrence 1, so a fault on occurrence 2 hits the
    // first read after job "a" was stored. The reply captured above lacks "a", while the following
    // read names it, and that disagreement is what the second row expects to be told.
    QVERIFY(page.dropJobs(m_local.get(), dragged(jobs)));
    // Proves that the fault was really met; without it the test could pass on a path that never
    // saw a bad reply.
    QVERIFY(m_sim.ReplyFaultsApplied() > 0);
    // The faults must be gone before GetJobNames below, which needs the true list.
    m_sim.ClearReplyFaults();
    // The warning has to be the last box and to appear once. A box before it is tolerated, which
    // is why two answers are scripted.
    QCOMPARE(m_answerer->prompts().constLast(), warning);
    QCOMPARE(m_answerer->prompts().count(warning), 1);
    QStringList names;
    instrument.GetJobNames(names);
    for (const QString& job : qAsConst(jobs))
        QCOMPARE(names.contains(job), job != QLatin1String("b"));
}

void tst_JobForm::refusalForRoomNamesTheCapacity_data()
{
    QTest::addColumn<int>("capacity");     // of the instrument, which holds one job
    QTest::addColumn<QByteArray>("failing"); // commands that fail besides
    QTest::addColumn<QByteArray>("summary"); // the file summary's reply; empty: the simulator's own
    QTest::addColumn<QStringList>("held");   // the jobs on the instrument afterwards
    QTest::addColumn<QString>("warning");
    QTest::newRow("room for one more")
        << 2 << QByteArray() << QByteArray() << QStringList{"Job Alpha", "Press Check"}
        << "Warning | These jobs could not be added to the Instrument, which already holds as many jobs as it can "
           "take (2): Job Beta, Job Gamma";
    QTest::newRow("full, and a name refused before")
        << 2 << QByteArray("^Collection Set Name Job\\\\u0020Alpha$") << QByteArray()
        << QStringList{"Job Beta", "Press Check"}
        << "Warning | These jobs could not be added to the Instrument, which already holds as many jobs as it can "
           "take (2): Job Gamma\n\nThese jobs could not be added to the Instrument: Job Alpha";
    // Without a capacity in the summary the instrument's refusal has no known reason.
    QTest::newRow("no capacity told")
        << 1 << QByteArray() << QByteArray("profiles 2 20") << QStringList{"Press Check"}
        << "Warning | These jobs could not be added to the Instrument: Job Alpha, Job Beta, Job Gamma";
}

// Jobs the instrument refuses because it holds as many as it can take are
// named with that number, apart from jobs refused for another reason.
void tst_JobForm::refusalForRoomNamesTheCapacity()
{
    QFETCH(int, capacity);
    QFETCH(QByteArray, failing);
    QFETCH(QByteArray, summary);
    QFETCH(QStringList, held);
    QFETCH(QString, warning);
    m_sim.Reset();
    QVERIFY(SimulatedContent::setMembers(
        m_sim, {{QStringLiteral("system"),
                 QJsonObject{{QStringLiteral("capacities"), QJsonObject{{QStringLiteral("jobs"), capacity}}}}}}));
    QVERIFY(SimulatedInstrument::connect());
    if (!failing.isEmpty())
        SimulatedInstrument::answer(m_sim, failing, QString());
    if (!summary.isEmpty())
        SimulatedInstrument::answer(m_sim, "^File Summarize$", QString::fromLatin1(summary));
    InstrumentSource instrument(nullptr);
    JobForm page;
    page.Initialize(&instrument);
    answers({QStringLiteral("Ok")});
    // The adds run as Alpha, Beta, Gamma. With capacity 2 and Press Check already held, Alpha
    // takes the last place, and Beta and Gamma are refused for room.
    QVERIFY(page.dropJobs(m_local.get(), dragged({"Job Gamma", "Job Alpha", "Job Beta"})));
    QCOMPARE(m_answerer->prompts(), QStringList{warning});
    QStringList names;
    instrument.GetJobNames(names);
    QCOMPARE(names, held);
}

void tst_JobForm::refusalOfAHeldNameSaysSo_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("held"); // the jobs on the instrument afterwards
    QTest::addColumn<QString>("warning");
    QTest::newRow("room left")
        << 5 << QStringList{"Press Check", "Job Alpha"} << QStringList{"Job Alpha", "Press Check"}
        << "Warning | These jobs could not be added to the Instrument, which already holds a job of the same name: "
           "Press Check";
    // A name already held is given as the reason even when the instrument is full as well: Press
    // Check is listed under the same name, and only Job Alpha under the capacity.
    QTest::newRow("full")
        << 1 << QStringList{"Press Check", "Job Alpha"} << QStringList{"Press Check"}
        << "Warning | These jobs could not be added to the Instrument, which already holds as many jobs as it can "
           "take (1): Job Alpha\n\nThese jobs could not be added to the Instrument, which already holds a job of "
           "the same name: Press Check";
}

// A job the instrument refuses because it holds a job of that name is told
// so, apart from jobs refused for room or for no known reason.
void tst_JobForm::refusalOfAHeldNameSaysSo()
{
    QFETCH(int, capacity);
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, held);
    QFETCH(QString, warning);
    m_sim.Reset();
    QVERIFY(SimulatedContent::setMembers(
        m_sim, {{QStringLiteral("system"),
                 QJsonObject{{QStringLiteral("capacities"), QJsonObject{{QStringLiteral("jobs"), capacity}}}}}}));
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource instrument(nullptr);
    QStringList before;
    instrument.GetJobNames(before);
    // The expected warnings rest on exactly this one job being held before the drop.
    QCOMPARE(before, QStringList{"Press Check"});
    JobForm page;
    page.Initialize(&instrument);
    answers({QStringLiteral("Ok")});
    QVERIFY(page.dropJobs(m_local.get(), dragged(dropped)));
    QCOMPARE(m_answerer->prompts(), QStringList{warning});
    QStringList names;
    instrument.GetJobNames(names);
    QCOMPARE(names, held);
}

void tst_JobForm::droppedJobIsHighlighted_data()
{
    QTest::addColumn<bool>("onInstrument");
    QTest::addColumn<bool>("taken"); // the database holds a Job Beta already
    QTest::addColumn<QString>("shown");
    QTest::newRow("onto the instrument") << true << false << "Job Beta";
    QTest::newRow("into the database") << false << false << "Job Beta";
    QTest::newRow("into the database under a taken name") << false << true << "Job Beta-2";
}

// The receiving list highlights the last job a drop added, under the name it
// was stored with.
void tst_JobForm::droppedJobIsHighlighted()
{
    QFETCH(bool, onInstrument);
    QFETCH(bool, taken);
    QFETCH(QString, shown);
    QTemporaryDir folder;
    QVERIFY(DatabaseFixture::openNewDatabase(folder.filePath(QStringLiteral("db.sqlite"))));
    DBSource local;
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource instrument(nullptr);
    if (taken)
        QVERIFY(local.addJob(QStringLiteral("Job Beta")));
    // The casts give both branches of the conditional one common type, the interface, as it cannot
    // combine two different source classes by itself.
    DataSourceInterface& target = onInstrument ? static_cast<DataSourceInterface&>(instrument)
                                               : static_cast<DataSourceInterface&>(local);
    JobForm page;
    page.Initialize(&target);
    page.setListData();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // Job Beta is dragged first but added last, after Job Alpha, so it is the one to be
    // highlighted. If the database already holds that name, the row to look for is "Job Beta-2".
    QVERIFY(page.dropJobs(m_local.get(), dragged({"Job Beta", "Job Alpha"})));
    QVERIFY(m_answerer->prompts().isEmpty());
    auto* list = page.findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->text(), shown);
    QCOMPARE(list->selectedItems().size(), 1);
    QVERIFY(list->currentItem()->isSelected());
}

void tst_JobForm::instrumentRenameReported()
{
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource instrument(nullptr);
    QVERIFY(instrument.addJob(QStringLiteral("Run")));
    JobForm page;
    page.Initialize(&instrument);
    page.setListData();
    auto* list = page.findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    const QList<QListWidgetItem*> rows = list->findItems(QStringLiteral("Run"), Qt::MatchExactly);
    QCOMPARE(rows.size(), 1);
    list->setCurrentItem(rows.first());
    answers({QStringLiteral("Ok")});
    // Changing the item's text makes the list report a changed item, as an edit by hand would, and
    // the page then tries the rename on its source.
    rows.first()->setText(QStringLiteral("Walk"));
    QCOMPARE(m_answerer->prompts(),
             QStringList{QStringLiteral("Warning | Job/Project \"Run\" could not be renamed to \"Walk\".")});
    // The refused rename must leave the old name in the list. The rows are looked up again by
    // text, so the check holds whether the item was changed back or the list was filled anew.
    QCOMPARE(list->findItems(QStringLiteral("Run"), Qt::MatchExactly).size(), 1);
    QVERIFY(list->findItems(QStringLiteral("Walk"), Qt::MatchExactly).isEmpty());
}

void tst_JobForm::hiddenPageForgetsTheEditedName()
{
    m_local->jobs = QStringList{QStringLiteral("Run")};
    m_page->show();
    m_page->setListData();
    auto* list = m_page->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    list->setCurrentRow(0);
    m_page->hide();
    // Cleared after hiding, so that only calls caused by the text change below would be seen. With
    // the edited name forgotten, that change must not become a rename.
    m_local->calls.clear();
    list->item(0)->setText(QStringLiteral("Walk"));
    QVERIFY(m_local->calls.isEmpty());
    QVERIFY(m_answerer->prompts().isEmpty());
}

void tst_JobForm::longNameRefusedOnEveryPath_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("+ dialog") << false;
    QTest::newRow("in the list") << true;
}

// A job name takes 20 characters: the + dialog says so, and a longer name is
// refused with one message in the dialog and in the list's own editor alike.
void tst_JobForm::longNameRefusedOnEveryPath()
{
    QFETCH(bool, inPlace);
    const QString name(21, QLatin1Char('j'));
    const QString tooLong = QStringLiteral(" | Job Name must not exceed 20 characters");
    m_local->jobs = QStringList{QStringLiteral("Run")};
    m_page->show();
    m_page->setListData();
    m_local->calls.clear();
    if (inPlace) {
        auto* list = m_page->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
        list->setCurrentRow(0);
        m_page->DisplayDetail();
        answers({QStringLiteral("Ok")});
        QVERIFY(InPlaceEdit::type(*list, 0, name));
        QCOMPARE(m_answerer->prompts(), QStringList{tooLong});
        QCOMPARE(list->item(0)->text(), QStringLiteral("Run"));
    } else {
        answers({QStringLiteral("Ok|") + name, QStringLiteral("Cancel")});
        // True is returned although no job was made: the refusal brings the dialog back, and it is
        // then left without a valid name.
        QVERIFY(m_page->createItem());
        const QString dialog = QStringLiteral("Job/Project | Enter Job/Project Name (Maximum of 20 characters)");
        QCOMPARE(m_answerer->prompts(), (QStringList{dialog, tooLong, dialog}));
    }
    // Checked on both paths: the old job is still the only one, and the long name never reached
    // addJob.
    QCOMPARE(m_local->jobs, QStringList{QStringLiteral("Run")});
    QVERIFY(!m_local->calls.contains(QStringLiteral("add ") + name));
}

QTEST_MAIN(tst_JobForm)
#include "tst_JobForm.moc"
