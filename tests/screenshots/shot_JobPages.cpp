// The main window with the local job-template page open on a template (the
// detail lists its patches with their patch-type icons) beside the job page
// of the simulated instrument; then that job page once the instrument's list
// of jobs did not read.

#include "CommandChannel.h"
#include "DBSource.h"
#include "FormListWidget.h"
#include "InstrumentSource.h"
#include "JobForm.h"
#include "JobLibrariesForm.h"
#include "MainWindow.h"
#include "ScreenshotSupport.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedInstrument.h"
#include "TemplateRows.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

// Fills a simulated instrument with jobs and a test database with templates, then opens a main
// window on both and takes two pictures of it. The data is stored first, so the pages find it when
// their buttons are clicked. The first picture needs a template selected on the local page. For
// the second, a reply fault is set and the instrument's job page is reloaded, which is why the
// fault must come after the first picture.
class shot_JobPages : public QObject
{
    Q_OBJECT

private slots:
    void grab();
};

namespace {

// A process template: paper, two solids with three tints each, an overprint and a grey balance.
void storeTemplate()
{
    using TemplateRows::Patch;
    // The returned id ties the configuration, the specification and the patches below to this
    // template. The database must already be open here.
    const int t = TemplateRows::addTemplate(QStringLiteral("Coated Press 2"), 1);
    TemplateRows::addConfiguration(t, QStringLiteral("D50/2"), 5, 2, 0, 1);
    const int spec = TemplateRows::addSpecification(t, QStringLiteral("D50"), 2, QStringLiteral("VOKZ"));
    const int paper = TemplateRows::addPatch(t, QStringLiteral("Paper"), QStringLiteral("{s-1}"), Patch{1, 4});
    TemplateRows::addLab(paper, spec, QStringLiteral("M1"), 95, 0.5, -2);
    const struct
    {
        const char* name;
        double L, a, b;
    } inks[] = {{"Cyan", 55, -37, -50}, {"Magenta", 48, 74, -3}};
    // Paper has taken {s-1}. Each ink uses four numbers, one solid and three tints: Cyan gets 2 to
    // 5 and Magenta 6 to 9. The fixed {s-20} and {s-21} further down stay clear of these, so
    // another ink must not run the count up to 20.
    int guid = 2;
    for (const auto& ink : inks) {
        const QString name = QString::fromLatin1(ink.name);
        const int solid = TemplateRows::addPatch(t, name, QStringLiteral("{s-%1}").arg(guid++), Patch{2, 5, name});
        TemplateRows::addLab(solid, spec, QStringLiteral("M1"), ink.L, ink.a, ink.b);
        for (int percentage : {25, 50, 75}) {
            Patch tint{3, 5, name};
            tint.percentage = tint.nominal = percentage;
            const int id = TemplateRows::addPatch(t, QStringLiteral("%1 %2").arg(name).arg(percentage),
                                                  QStringLiteral("{s-%1}").arg(guid++), tint);
            // Tint colours lie on a straight line towards the solid, with L* starting at the
            // paper's 95, b* at its -2 and a* at 0. Cyan at 50 percent gives L* 95 - 40 * 0.5 =
            // 75, a* -18.5 and b* -2 - 48 * 0.5 = -26; a share of 1 would give the solid itself.
            const double share = percentage / 100.0;
            TemplateRows::addLab(id, spec, QStringLiteral("M1"), 95 - (95 - ink.L) * share, ink.a * share,
                                 -2 + (ink.b + 2) * share);
        }
    }
    Patch overprint{4, 5, QStringLiteral("Cyan"), QStringLiteral("Magenta")};
    const int blue = TemplateRows::addPatch(t, QStringLiteral("Cyan+Magenta"), QStringLiteral("{s-20}"), overprint);
    TemplateRows::addLab(blue, spec, QStringLiteral("M1"), 24, 22, -46);
    Patch gray{5, 3, QStringLiteral("Cyan"), QStringLiteral("Magenta"), QStringLiteral("Yellow")};
    gray.percentage = gray.nominal = 50;
    const int grayId = TemplateRows::addPatch(t, QStringLiteral("Gray 50"), QStringLiteral("{s-21}"), gray);
    TemplateRows::addLab(grayId, spec, QStringLiteral("M1"), 58, 0.5, -1);
    TemplateRows::addTemplate(QStringLiteral("Newsprint"), 1);
    TemplateRows::addTemplate(QStringLiteral("Label Run (locked)"), 1, 1);
}

} // namespace

void shot_JobPages::grab()
{
    // Set before the database and the window are made, so that standard paths looked up from here
    // on lead to Qt's test locations.
    QStandardPaths::setTestModeEnabled(true);
    ScreenshotSupport::useProgramStyle();

    // The first local of this function, so it is destroyed last and outlives the window and the
    // job source that work with the instrument.
    OmbrelSimControl sim;
    QString error;
    QVERIFY2(SimulatedInstrument::load(sim, &error), qPrintable(error));
    sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource jobs(nullptr);
    for (const QString& name : {QStringLiteral("Morning Run"), QStringLiteral("Proof 0412"), QStringLiteral("Reprint")})
        QVERIFY(jobs.addJob(name));

    TestDatabase database;
    QVERIFY(database.open());
    storeTemplate();

    // The page makers are handed to the window's constructor, so they are filled in beforehand.
    AppExtensions extensions;
    extensions.localJobTemplates = JobLibrariesForm::pageMaker(extensions.jobTemplateEditor);
    extensions.deviceJobTemplates = JobLibrariesForm::pageMaker(extensions.jobTemplateEditor);
    extensions.localJobs = JobForm::pageMaker();
    extensions.deviceJobs = JobForm::pageMaker();
    MainWindow window(extensions);
    QVERIFY(window.DidInitialize());
    window.resize(1418, 821);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.form()->LocalJobLibrariesButton->click();
    window.form()->DeviceJobsButton->click();
    QCoreApplication::processEvents();

    // Both sides can have a page of this class, so the local one is told apart by its data source
    // being a DBSource, not by its place in the list.
    JobLibrariesForm* templates = nullptr;
    for (JobLibrariesForm* page : window.findChildren<JobLibrariesForm*>())
        if (qobject_cast<DBSource*>(page->dataSource()))
            templates = page;
    QVERIFY(templates);
    auto* list = templates->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    const QList<QListWidgetItem*> rows = list->findItems(QStringLiteral("Coated Press 2"), Qt::MatchExactly);
    // Stops the test when the template is missing or listed twice; rows.first() below needs a
    // non-empty list.
    QCOMPARE(rows.size(), 1);
    list->setCurrentItem(rows.first());
    // Lets events queued by the selection run, so the detail is up to date in the picture.
    QCoreApplication::processEvents();
    window.repaint();

    const QImage image = window.grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/JobPages.png")));

    JobForm* instrumentJobs = nullptr;
    for (JobForm* page : window.findChildren<JobForm*>())
        if (qobject_cast<InstrumentSource*>(page->dataSource()))
            instrumentJobs = page;
    QVERIFY(instrumentJobs);
    // A prompt raised by the failing read gets Ok from this script instead of waiting for a user.
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    // The pattern is anchored at both ends, so only the command that fetches the names is hit and
    // other traffic goes on as usual.
    QVERIFY(sim.FaultReply("^Collection Get Names$", 1, 0, 0, nullptr));
    instrumentJobs->setListData();
    // The answerer is a local object, so the pointer to it is withdrawn once the reload is over.
    Prompt::setAnswerer(nullptr);
    sim.ClearReplyFaults();
    QCoreApplication::processEvents();
    window.repaint();
    const QImage unread = window.grab().toImage();
    QVERIFY(!unread.isNull());
    QVERIFY(unread.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/JobPages-unread.png")));
    // Disconnects while the simulator still exists; the locals are destroyed only after this.
    CommandChannel::disconnect();
}

QTEST_MAIN(shot_JobPages)
#include "shot_JobPages.moc"
