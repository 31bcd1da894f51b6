// Long work on the instrument's colour libraries and job templates at an
// instrument's speed (the simulator answers each command after a small
// delay), in the main window's shared progress dialog: the figure rises over
// the whole work and reaches 100 only at its end, the window's events are
// processed while the work runs, the label names the step, and a Cancel in
// the middle stops the work with what is told and held as after the
// operator's cancel: a read keeps nothing, a copy leaves no part on the
// instrument, an overwrite puts the old item back (with no Cancel while it
// does). The dialog is gone when the work ends.

#include "ColorLibrariesForm.h"
#include "ColorLibraryPageFixture.h"
#include "CommandChannel.h"
#include "InstrumentOverwrite.h"
#include "JobLibrariesForm.h"
#include "LocalContent.h"
#include "MainWindow.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"
#include "TemplateOutline.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

class tst_InstrumentWorkProgress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void figureRisesToTheEnd_data();
    void figureRisesToTheEnd();
    void cancelStopsTheWork_data();
    void cancelStopsTheWork();

private:
    // What the shared dialog showed while one operation ran.
    struct Seen
    {
        QVector<int> values;   // each figure the dialog was given (reset ones left out)
        QStringList labels;    // the dialog's label at each figure
        int ticksMidway = 0;   // a timer's ticks while the figure stood between 0 and 100
        bool shown = false;    // the dialog was on screen at a tick
        bool cancelled = false;
        bool cancelInPutBack = false; // a Cancel was offered while the old item was put back
    };
    // Runs `operation` ("library read", ...) through the pages, with a timer
    // that looks at the dialog at each pass of events and clicks its Cancel
    // once its label starts with `cancelAt` and its figure is `cancelFrom`
    // or more (never when `cancelAt` is empty).
    Seen run(const QString& operation, const QString& cancelAt = QString(), int cancelFrom = 0);
    void answers(const QStringList& lines)
    {
        m_answerer.reset(new ScriptedPromptAnswerer(lines));
        Prompt::setAnswerer(m_answerer.get());
    }
    QStringList prompts() const { return m_answerer ? m_answerer->prompts() : QStringList(); }

    OmbrelSimControl m_sim;
    std::unique_ptr<LocalContent::TestDatabase> m_database;
    std::unique_ptr<DBSource> m_local;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
};

namespace {

const QString Inks = QStringLiteral("Inks");
const QString Road = QStringLiteral("Road");
const QStringList OldColors{"Old 1", "Old 2", "Old 3", "Old 4"};
const QStringList NewColors{"New 1", "New 2", "New 3"};
const QString RoadOutline = QStringLiteral("P Paper;S Cyan 50;S Magenta 50;G Gray 50 50");

// Each step's label starts so.
const QString ReadingLibrary = QStringLiteral("Reading the library Inks");
const QString ReadingTemplate = QStringLiteral("Reading the job template Road");
const QString WritingLibrary = QStringLiteral("Writing the library Inks");
const QString WritingTemplate = QStringLiteral("Writing the job template Road");
const QString PuttingBack = QStringLiteral("Putting back");

bool anyStartsWith(const QStringList& labels, const QString& start)
{
    return std::any_of(labels.cbegin(), labels.cend(), [&](const QString& label) { return label.startsWith(start); });
}

} // namespace

void tst_InstrumentWorkProgress::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_InstrumentWorkProgress::init()
{
    answers({});
    m_sim.Reset();
    m_sim.SetReplyDelay(0);
    // A transmission of ten polls.
    m_sim.SetProgressStep(10);
    QVERIFY(SimulatedInstrument::connect());
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"), {}));
    m_database.reset(new LocalContent::TestDatabase);
    QVERIFY(m_database->open());
    m_local.reset(new DBSource);
    m_window.reset(new MainWindow);
    QVERIFY(m_window->DidInitialize());
    m_window->instrumentSource().setProgressPollInterval(1);
    // The dialog is up from the first figure: the work here is short.
    m_window->progressDialog().setMinimumDuration(0);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_InstrumentWorkProgress::cleanup()
{
    m_sim.SetReplyDelay(0);
    Prompt::setAnswerer(nullptr);
    m_window.reset();
    m_local.reset();
    m_database.reset();
}

void tst_InstrumentWorkProgress::cleanupTestCase()
{
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

tst_InstrumentWorkProgress::Seen tst_InstrumentWorkProgress::run(const QString& operation, const QString& cancelAt,
                                                                 int cancelFrom)
{
    InstrumentSource& instrument = m_window->instrumentSource();
    const bool library = operation.startsWith(QLatin1String("library"));
    const bool toInstrument = !operation.endsWith(QLatin1String("read"));
    const bool overwrite = operation.endsWith(QLatin1String("overwrite"));

    // What each side holds before, written at full speed.
    Ombrel::ColorLibrary held;
    if (library) {
        if (!toInstrument || overwrite) {
            ColorLibraryPageFixture::fill(held, Inks, OldColors);
            QString name = Inks;
            if (!instrument.DidSetColorLibrary(held, name))
                return {};
        }
        if (toInstrument) {
            Ombrel::ColorLibrary incoming;
            ColorLibraryPageFixture::fill(incoming, Inks, NewColors);
            QString name = Inks;
            if (!m_local->DidSetColorLibrary(incoming, name))
                return {};
        }
    } else {
        TemplateOutline::store(Road, RoadOutline);
        QString name = Road;
        if ((!toInstrument || overwrite)
            && !instrument.copyJobLibraryFromDataSource(name, m_local.get(), GeneralListItem::E_JobTemplate))
            return {};
        if (!toInstrument && !m_local->deleteJobTemplate(Road))
            return {};
    }

    std::unique_ptr<GeneralLibrariesForm> page;
    if (library)
        page = std::make_unique<ColorLibrariesForm>();
    else
        page = std::make_unique<JobLibrariesForm>(nullptr, true);
    page->Initialize(toInstrument ? static_cast<DataSourceInterface*>(&instrument) : m_local.get(), true, true);
    page->setLocalSource(m_local.get());
    page->setListData();

    // The figures the instrument's work gives the dialog (a store into the
    // database that follows a read has figures of its own), each with the
    // label the dialog shows then.
    QProgressDialog& dialog = m_window->progressDialog();
    Seen seen;
    int figure = -1;
    const QMetaObject::Connection figures =
        connect(&instrument, &DataSourceInterface::progressChanged, this, [&](int value) {
            seen.values << value;
            seen.labels << dialog.labelText();
            figure = value;
        });
    const QMetaObject::Connection resets =
        connect(&instrument, &DataSourceInterface::progressReset, this, [&] { figure = -1; });
    QTimer ticks;
    ticks.setInterval(0);
    connect(&ticks, &QTimer::timeout, this, [&] {
        const int value = figure;
        if (value > 0 && value < 100)
            ++seen.ticksMidway;
        seen.shown = seen.shown || dialog.isVisible();
        auto* cancel = dialog.findChild<QPushButton*>();
        if (cancel && !cancel->isVisible())
            cancel = nullptr;
        if (dialog.labelText().startsWith(PuttingBack) && cancel)
            seen.cancelInPutBack = true;
        if (!seen.cancelled && !cancelAt.isEmpty() && dialog.labelText().startsWith(cancelAt) && value >= cancelFrom
            && cancel) {
            seen.cancelled = true;
            cancel->click();
        }
    });
    ticks.start();
    m_sim.SetReplyDelay(2);
    const QString from = library ? Inks : Road;
    const GeneralListItem::EListItemType type =
        library ? GeneralListItem::E_ColorLibrary : GeneralListItem::E_JobTemplate;
    page->dropLibraries(toInstrument ? static_cast<DataSourceInterface*>(m_local.get()) : &instrument,
                        {{from, type}});
    m_sim.SetReplyDelay(0);
    ticks.stop();
    disconnect(figures);
    disconnect(resets);
    // Gone when the work has ended.
    if (dialog.isVisible())
        seen.shown = false;
    return seen;
}

void tst_InstrumentWorkProgress::figureRisesToTheEnd_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("steps"); // labels the dialog showed, in this order
    QTest::newRow("library read") << "library read" << QStringList{ReadingLibrary};
    QTest::newRow("job template read") << "template read" << QStringList{ReadingTemplate};
    QTest::newRow("library copy") << "library copy" << QStringList{WritingLibrary};
    QTest::newRow("job template copy") << "template copy" << QStringList{WritingTemplate};
    QTest::newRow("library overwrite") << "library overwrite" << QStringList{ReadingLibrary, WritingLibrary};
    QTest::newRow("job template overwrite") << "template overwrite" << QStringList{ReadingTemplate, WritingTemplate};
}

void tst_InstrumentWorkProgress::figureRisesToTheEnd()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, steps);
    answers({QStringLiteral("Ok")});
    const Seen seen = run(operation);
    const QString shown = seen.labels.join(QLatin1Char('\n'));

    // One figure over the whole work: rising, 100 only at the end.
    QVERIFY2(seen.values.size() >= 3, qPrintable(shown));
    for (int i = 1; i < seen.values.size(); ++i)
        QVERIFY2(seen.values.at(i) >= seen.values.at(i - 1), qPrintable(QStringLiteral("%1 after %2").arg(seen.values.at(i)).arg(seen.values.at(i - 1))));
    QCOMPARE(seen.values.last(), 100);
    QVERIFY(seen.values.at(seen.values.size() - 2) < 100);
    // The window's events went on while it ran, the dialog was up, and is gone now.
    QVERIFY2(seen.ticksMidway > 0, qPrintable(shown));
    QVERIFY(seen.shown);
    QVERIFY(!m_window->progressDialog().isVisible());
    // Each step named, in order.
    int at = 0;
    for (const QString& step : steps) {
        while (at < seen.labels.size() && !seen.labels.at(at).startsWith(step))
            ++at;
        QVERIFY2(at < seen.labels.size(), qPrintable(step + QStringLiteral(" not among:\n") + shown));
    }
    // The work was done: an overwrite asked first, nothing else was said.
    const bool overwrite = operation.endsWith(QLatin1String("overwrite"));
    QCOMPARE(prompts().size(), overwrite ? 1 : 0);
    if (operation == QLatin1String("library read"))
        QCOMPARE(ColorLibraryPageFixture::colorNames(*m_local, Inks), OldColors);
    if (operation == QLatin1String("library copy") || operation == QLatin1String("library overwrite"))
        QCOMPARE(ColorLibraryPageFixture::standardNames(m_sim, Inks), NewColors);
    if (operation == QLatin1String("template read")) {
        Ombrel::JobTemplate read;
        QVERIFY(m_local->DidGetJobTemplate(read, Road));
        QCOMPARE(TemplateOutline::describe(read), RoadOutline);
    }
    if (operation.startsWith(QLatin1String("template")) && operation != QLatin1String("template read"))
        QVERIFY(m_window->instrumentSource().doesJobTemplateExist(Road));
}

void tst_InstrumentWorkProgress::cancelStopsTheWork_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("cancelAt"); // the step in which Cancel is clicked
    QTest::addColumn<int>("cancelFrom");   // once the figure stands there
    QTest::addColumn<QString>("told");     // the box's end
    QTest::newRow("library read") << "library read" << ReadingLibrary << 30
                                  << "The read of the library Inks from the instrument was cancelled: nothing of it "
                                     "was kept.";
    QTest::newRow("job template read") << "template read" << ReadingTemplate << 30
                                       << "The read of the job template Road from the instrument was cancelled: "
                                          "nothing of it was kept.";
    QTest::newRow("library copy") << "library copy" << WritingLibrary << 20
                                  << "The copy of the library Inks was cancelled: the part already written was "
                                     "removed from the instrument.";
    QTest::newRow("library overwrite") << "library overwrite" << WritingLibrary << 60
                                       << "The previous library Inks was written back to the instrument.";
    QTest::newRow("job template overwrite") << "template overwrite" << WritingTemplate << 60
                                            << "The previous job template Road was written back to the instrument.";
}

void tst_InstrumentWorkProgress::cancelStopsTheWork()
{
    QFETCH(QString, operation);
    QFETCH(QString, cancelAt);
    QFETCH(int, cancelFrom);
    QFETCH(QString, told);
    answers({QStringLiteral("Ok"), QStringLiteral("Ok")});
    const Seen seen = run(operation, cancelAt, cancelFrom);
    const QString shown = seen.labels.join(QLatin1Char('\n'));
    QVERIFY2(seen.cancelled, qPrintable(QStringLiteral("no Cancel clicked; the dialog showed:\n") + shown));
    QVERIFY(!m_window->progressDialog().isVisible());
    // Rising to the end, in the put-back too; never 100 for work cancelled.
    for (int i = 1; i < seen.values.size(); ++i)
        QVERIFY(seen.values.at(i) >= seen.values.at(i - 1));
    QVERIFY(!seen.values.contains(100));

    const bool overwrite = operation.endsWith(QLatin1String("overwrite"));
    const QStringList boxes = prompts();
    QCOMPARE(boxes.size(), overwrite ? 2 : 1);
    QVERIFY2(boxes.last().endsWith(told), qPrintable(boxes.join(QLatin1Char('\n'))));
    if (overwrite) {
        // Put back under its own label, its figure rising, with no Cancel on offer.
        QVERIFY2(anyStartsWith(seen.labels, PuttingBack), qPrintable(shown));
        QSet<int> puttingBack;
        for (int i = 0; i < seen.values.size(); ++i) {
            if (seen.labels.at(i).startsWith(PuttingBack))
                puttingBack.insert(seen.values.at(i));
        }
        QVERIFY2(puttingBack.size() >= 2, qPrintable(shown));
        QVERIFY(!seen.cancelInPutBack);
    }
    if (operation == QLatin1String("library read"))
        QVERIFY(!m_local->doesColorLibraryExist(Inks));
    if (operation == QLatin1String("template read"))
        QVERIFY(!m_local->doesJobTemplateExist(Road));
    if (operation == QLatin1String("library copy"))
        QVERIFY(!SimulatedContent::names(m_sim, QStringLiteral("libraries")).contains(Inks));
    if (operation == QLatin1String("library overwrite"))
        QCOMPARE(ColorLibraryPageFixture::standardNames(m_sim, Inks), OldColors);
    if (operation == QLatin1String("template overwrite")) {
        QVERIFY(m_window->instrumentSource().doesJobTemplateExist(Road));
        QVERIFY(!m_local->doesJobTemplateExist(Road + QLatin1String(InstrumentOverwrite::LocalSuffix)));
    }
}

QTEST_MAIN(tst_InstrumentWorkProgress)
#include "tst_InstrumentWorkProgress.moc"
