#include "ColorLibrariesForm.h"
#include "CommandChannel.h"
#include "InstrumentSource.h"
#include "JobForm.h"
#include "JobLibrariesForm.h"
#include "ReplyReader.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"
#include "TestListPage.h"
#include "Utilities.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

// A selection on a page of the main window's frames puts a connected
// instrument on its sync screen and back home; pages elsewhere (the colour
// entry dialog's picker) and pages without an instrument send nothing. A page
// whose instrument list does not read says so on the page, and a delete whose
// outcome the instrument did not tell is told as not confirmed; a read-only
// mark on a template the instrument did not select names the one it did.
class tst_ListPageInstrument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void selectionSendsScreenCommands_data();
    void selectionSendsScreenCommands();
    void unreadListIsShownOnThePage_data();
    void unreadListIsShownOnThePage();
    void deletionIsToldFromWhatTheInstrumentHolds_data();
    void deletionIsToldFromWhatTheInstrumentHolds();
    void readOnlyMarkIsToldFromWhatTheInstrumentHolds();
    void cleanupTestCase();

private:
    OmbrelSimControl m_sim;
};

namespace {

// The list page of `kind` ("libraries", "templates", "jobs") on the
// simulated instrument, reset and connected; the local side a fake.
struct InstrumentPage
{
    InstrumentPage(const OmbrelSimControl& sim, const QString& kind)
    {
        sim.Reset();
        connected = SimulatedInstrument::connect();
        const AppExtensions::PageMaker maker = kind == QLatin1String("libraries")
                                                   ? ColorLibrariesForm::pageMaker(nullptr)
                                               : kind == QLatin1String("templates")
                                                   ? JobLibrariesForm::pageMaker(JobTemplateEditorMaker())
                                                   : JobForm::pageMaker();
        page = maker(&window, &instrument, &local);
        rows = page.widget->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    }

    InstrumentSource instrument{nullptr};
    FakeDataSource local{QStringLiteral("Database")};
    QWidget window;
    AppPage page;
    QListWidget* rows = nullptr;
    bool connected = false;
};

} // namespace

void tst_ListPageInstrument::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_ListPageInstrument::cleanup()
{
    Prompt::setAnswerer(nullptr);
}

void tst_ListPageInstrument::cleanupTestCase()
{
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_ListPageInstrument::selectionSendsScreenCommands_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("commands");
    const QStringList screens{QStringLiteral("menu go sync"), QStringLiteral("menu go home")};
    QTest::newRow("local frame") << "ContextView1" << true << screens;
    QTest::newRow("instrument frame") << "ContextView2" << true << screens;
    QTest::newRow("outside the frames") << "ColorEntryPicker" << true << QStringList();
    QTest::newRow("not connected") << "ContextView1" << false << QStringList();
}

void tst_ListPageInstrument::selectionSendsScreenCommands()
{
    QFETCH(QString, frame);
    QFETCH(bool, connected);
    QFETCH(QStringList, commands);

    m_sim.Reset();
    if (connected)
        QVERIFY(SimulatedInstrument::connect());
    else if (SpectroTestAccess::IsConnected(spectro)())
        CommandChannel::disconnect();
    m_sim.ClearCommandLog();

    FakeDataSource source(QStringLiteral("Database"));
    source.colorLibraries = {GeneralListItem{QStringLiteral("Reds"), QString(), GeneralListItem::E_ColorLibrary, false}};
    QWidget context;
    context.setObjectName(frame);
    TestListPage page(source, &context);
    page.Initialize(false);
    page.setListData();
    page.listWidget()->setCurrentRow(0);

    QCOMPARE(SimulatedInstrument::commands(m_sim), commands);
}

void tst_ListPageInstrument::unreadListIsShownOnThePage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("list"); // the command that reads the page's list
    QTest::newRow("colour libraries") << "libraries" << QByteArray("^Library Get Names$");
    QTest::newRow("job templates") << "templates" << QByteArray("^JOBTEMPLATE GET NAMES$");
    QTest::newRow("jobs") << "jobs" << QByteArray("^Collection Get Names$");
}

// The instrument's list does not read: beside the box, the page itself says
// so in place of the empty list, with the button that reads it again, until
// a reading succeeds.
void tst_ListPageInstrument::unreadListIsShownOnThePage()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, list);
    const InstrumentPage shown(m_sim, kind);
    QVERIFY(shown.connected);
    const AppPage& page = shown.page;
    auto* notice = page.widget->findChild<QWidget*>(QStringLiteral("unreadListNotice"));
    auto* label = page.widget->findChild<QLabel*>(QStringLiteral("unreadListLabel"));
    auto* again = page.widget->findChild<QPushButton*>(QStringLiteral("readListAgainButton"));
    QListWidget* rows = shown.rows;
    QVERIFY(notice && label && again && rows);
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);

    page.list->setListData();
    QVERIFY(notice->isHidden());
    const int held = rows->count();
    QVERIFY(held > 0);

    QVERIFY(m_sim.FaultReply(list.constData(), 1, 0, 0, nullptr));
    page.list->setListData();
    QCOMPARE(rows->count(), 0);
    QVERIFY(!notice->isHidden());
    QVERIFY(!again->isHidden());
    QVERIFY2(label->text().startsWith(QLatin1String("The instrument's list of the"))
                 && label->text().endsWith(QLatin1String("items could not be read: what it holds is not shown.")),
             qPrintable(label->text()));
    again->click();
    QVERIFY(!notice->isHidden());
    QCOMPARE(m_sim.ReplyFaultsApplied(), 2);

    m_sim.ClearReplyFaults();
    again->click();
    QVERIFY(notice->isHidden());
    QCOMPARE(rows->count(), held);
    // The box as before, at each reading that failed.
    QCOMPARE(answerer.prompts().size(), 2);
}

void tst_ListPageInstrument::deletionIsToldFromWhatTheInstrumentHolds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("all");      // Delete All, else the first row
    QTest::addColumn<QByteArray>("lost"); // a command carried out whose reply is lost
    QTest::addColumn<QByteArray>("garbled"); // a command whose replies are garbled
    // A list answered as it stood before the clear, and at which read (0: every one).
    QTest::addColumn<QByteArray>("asBefore");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QString>("told");  // how the box ends; empty: no box
    const QString notConfirmed = QStringLiteral("did not tell whether it still holds it: its deletion is not "
                                                "confirmed.");
    const QString noneConfirmed = QStringLiteral("list could not be read: the deletion is not confirmed.");
    QTest::newRow("colour library, the clear's reply lost")
        << "libraries" << false << QByteArray("^Library Clear ") << QByteArray() << QByteArray() << 0 << QString();
    QTest::newRow("job, the clear's reply lost")
        << "jobs" << false << QByteArray("^Collection Clear ") << QByteArray() << QByteArray() << 0 << QString();
    QTest::newRow("job template, the list garbled after the clear")
        << "templates" << false << QByteArray() << QByteArray("^JOBTEMPLATE GET NAMES$") << QByteArray() << 0
        << notConfirmed;
    QTest::newRow("jobs, Delete All, the list garbled after the clear")
        << "jobs" << true << QByteArray() << QByteArray("^Collection Get Names$") << QByteArray() << 0
        << noneConfirmed;
    // Reads that answered and disagree: the box says so, not that a list
    // could not be read.
    QTest::newRow("colour library, the list after the clear as before")
        << "libraries" << false << QByteArray() << QByteArray() << QByteArray("^Library Get Names$") << 0
        << QStringLiteral("whether it still holds it disagreed: its deletion is not confirmed.");
    QTest::newRow("job, the first list after the clear as before")
        << "jobs" << false << QByteArray() << QByteArray() << QByteArray("^Collection Get Names$") << 1
        << QStringLiteral("whether it still holds it disagreed: its deletion is not confirmed.");
    QTest::newRow("job templates, Delete All, the second list after the clear as before")
        << "templates" << true << QByteArray() << QByteArray() << QByteArray("^JOBTEMPLATE GET NAMES$") << 2
        << QStringLiteral("two reads of the instrument's list disagreed: the deletion is not confirmed.");
}

// A clear whose reply was lost may have been carried out, and one whose
// outcome the list does not tell is no failure: the page tells what the
// instrument holds.
void tst_ListPageInstrument::deletionIsToldFromWhatTheInstrumentHolds()
{
    QFETCH(QString, kind);
    QFETCH(bool, all);
    QFETCH(QByteArray, lost);
    QFETCH(QByteArray, garbled);
    QFETCH(QByteArray, asBefore);
    QFETCH(int, occurrence);
    QFETCH(QString, told);
    const InstrumentPage shown(m_sim, kind);
    QVERIFY(shown.connected && shown.rows);
    const AppPage& page = shown.page;
    QListWidget* rows = shown.rows;
    page.list->setListData();
    const int held = rows->count();
    QVERIFY(held > 0);
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    if (!lost.isEmpty())
        QVERIFY(m_sim.FaultReply(lost.constData(), 1, 0, 1, nullptr));
    if (!garbled.isEmpty())
        QVERIFY(m_sim.FaultReply(garbled.constData(), 0, 0, 1, nullptr));
    if (!asBefore.isEmpty()) {
        // The command's words, without the pattern's anchors.
        const QByteArray before = ReplyReader::ask(QString::fromLatin1(asBefore.mid(1, asBefore.size() - 2))).text().toUtf8();
        QVERIFY(m_sim.FaultReply(asBefore.constData(), 8, occurrence, 1, before.constData()));
    }
    if (!all)
        rows->setCurrentRow(0);
    QVERIFY(QMetaObject::invokeMethod(page.list, all ? "ItemDeleteAll" : "ItemDeleteSelected"));
    const int applied = m_sim.ReplyFaultsApplied();
    m_sim.ClearReplyFaults();
    QVERIFY(applied > 0);
    // The question, then the box, if any (a list that did not read has one of its own).
    const QStringList prompts = answerer.prompts();
    QVERIFY2(prompts.size() >= 1, qPrintable(prompts.join(QLatin1Char('\n'))));
    if (told.isEmpty()) {
        QVERIFY2(prompts.size() == 1, qPrintable(prompts.join(QLatin1Char('\n'))));
        page.list->setListData();
        QCOMPARE(rows->count(), held - 1);
    } else {
        QVERIFY2(prompts.size() >= 2 && prompts.at(1).endsWith(told), qPrintable(prompts.join(QLatin1Char('\n'))));
    }
}

// A mark whose read-back does not read may have been carried out: the box
// says it is not confirmed, not that it failed.
void tst_ListPageInstrument::readOnlyMarkIsToldFromWhatTheInstrumentHolds()
{
    const InstrumentPage shown(m_sim, QStringLiteral("templates"));
    QVERIFY(shown.connected && shown.rows);
    const AppPage& page = shown.page;
    page.list->setListData();
    QVERIFY(shown.rows->count() > 0);
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    // The mark set, and its read-back garbled.
    QVERIFY(m_sim.FaultReply("^JOBTEMPLATE GET READONLY$", 0, 0, 1, nullptr));
    QVERIFY(QMetaObject::invokeMethod(page.list, "ItemMarkReadOnly", Q_ARG(int, 0)));
    const int applied = m_sim.ReplyFaultsApplied();
    m_sim.ClearReplyFaults();
    QVERIFY(applied > 0);
    const QStringList prompts = answerer.prompts();
    QVERIFY2(!prompts.isEmpty() && prompts.first().endsWith(QLatin1String("did not tell its mark: the mark is not "
                                                                          "confirmed.")),
             qPrintable(prompts.join(QLatin1Char('\n'))));

    // The mark set, and its first read-back answered as it stood before: the
    // second read tells otherwise, and the box says that the reads disagreed.
    QVERIFY(m_sim.FaultReply("^JOBTEMPLATE GET READONLY$", 8, 1, 1, "0"));
    QVERIFY(QMetaObject::invokeMethod(page.list, "ItemMarkReadOnly", Q_ARG(int, 0)));
    QVERIFY(m_sim.ReplyFaultsApplied() > 0);
    m_sim.ClearReplyFaults();
    const QStringList again = answerer.prompts();
    QVERIFY2(again.size() == prompts.size() + 1
                 && again.last().endsWith(QLatin1String("two reads of its mark disagreed: the mark is not confirmed.")),
             qPrintable(again.join(QLatin1Char('\n'))));

    // The template's selection carried out on another one: nothing is set,
    // and the box names the template the instrument selected.
    QJsonArray templates = SimulatedContent::list(m_sim, QStringLiteral("jobTemplates"));
    QVERIFY(!templates.isEmpty());
    const QString marked = templates.first().toObject().value(QStringLiteral("name")).toString();
    QJsonObject other = templates.first().toObject();
    other.insert(QStringLiteral("name"), QStringLiteral("Zinc Proof"));
    other.insert(QStringLiteral("readOnly"), false);
    templates.append(other);
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("jobTemplates"), templates));
    page.list->setListData();
    QCOMPARE(shown.rows->item(0)->text(), marked);
    const QJsonArray before = SimulatedContent::list(m_sim, QStringLiteral("jobTemplates"));
    QCOMPARE(before.size(), 2);
    const QString selection = QLatin1String("^JOBTEMPLATE SELECT ")
                              + QRegularExpression::escape(Utilities::wcs2ucn(marked)) + QLatin1Char('$');
    QVERIFY(m_sim.FaultReply(selection.toUtf8().constData(), 22, 1, 1, "JOBTEMPLATE SELECT Zinc\\u0020Proof"));
    QVERIFY(QMetaObject::invokeMethod(page.list, "ItemMarkReadOnly", Q_ARG(int, 0)));
    QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
    m_sim.ClearReplyFaults();
    const QStringList named = answerer.prompts();
    QVERIFY2(named.size() == again.size() + 1
                 && named.last().endsWith(QStringLiteral("the instrument reports the job template Zinc Proof as "
                                                         "selected, not %1.")
                                              .arg(marked)),
             qPrintable(named.join(QLatin1Char('\n'))));
    QVERIFY(SimulatedContent::list(m_sim, QStringLiteral("jobTemplates")) == before);
}

QTEST_MAIN(tst_ListPageInstrument)
#include "tst_ListPageInstrument.moc"
