#include "DBSource.h"
#include "DragOrigin.h"
#include "FormListWidget.h"
#include "InstrumentSource.h"
#include "JobLibrariesForm.h"
#include "JobTemplateConfig.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedInstrument.h"
#include "TemplateOutline.h"
#include "TemplateRows.h"
#include "TransferLibraryProvider.h"

#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// A job template on its way between the local database and the simulated
// instrument through the two job-template pages: dropped on the instrument
// page it is transmitted and listed there; an instrument of the film edition
// refuses an M3 configuration; dropped back with the overlay confirmed it
// replaces the local template, configuration included.
class tst_JobTemplateRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void toTheInstrumentAndBack();
    void filmEditionRefusesM3();
    void overlayOnTheInstrumentKeepsTheOld();

private:
    void answers(const QStringList& lines)
    {
        m_answerer.reset(new ScriptedPromptAnswerer(lines));
        Prompt::setAnswerer(m_answerer.get());
    }
    // The template "Road": a paper, two solids with a 50 % tint each and a grey balance.
    static void storeRoad(int colorCondition);
    // The names a page's list shows, in its order.
    static QStringList rows(const JobLibrariesForm& page)
    {
        const auto* list = page.findChild<QListWidget*>(QStringLiteral("ListWidget"));
        QStringList names;
        for (int row = 0; list && row < list->count(); ++row)
            names << list->item(row)->text();
        return names;
    }
    static QVector<FormListDragData::Item> road()
    {
        return {{QStringLiteral("Road"), GeneralListItem::E_JobTemplate}};
    }

    OmbrelSimControl m_sim;
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<DBSource> m_local;
    std::unique_ptr<InstrumentSource> m_instrument;
    TransferLibraryProvider m_provider;
};

void tst_JobTemplateRoad::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_JobTemplateRoad::init()
{
    answers({});
    m_sim.Reset();
    m_sim.SetProgressStep(50);
    QVERIFY(SimulatedInstrument::connect());
    m_database.reset(new TestDatabase);
    QVERIFY(m_database->open());
    m_local.reset(new DBSource);
    m_instrument.reset(new InstrumentSource(nullptr));
    m_instrument->setProgressPollInterval(0);
    m_instrument->setLibraryProvider(&m_provider);
}

void tst_JobTemplateRoad::cleanup()
{
    m_instrument.reset();
    m_local.reset();
    m_database.reset();
    Prompt::setAnswerer(nullptr);
    m_sim.AnswerCommands(nullptr, nullptr);
}

void tst_JobTemplateRoad::cleanupTestCase()
{
    spectro.FreeDLL();
}

void tst_JobTemplateRoad::storeRoad(int colorCondition)
{
    TemplateOutline::store(QStringLiteral("Road"), QStringLiteral("P Paper;S Cyan 50;S Magenta 50;G Gray 50 50"),
                           colorCondition);
}

void tst_JobTemplateRoad::toTheInstrumentAndBack()
{
    storeRoad(0);
    Ombrel::JobTemplate original;
    QVERIFY(m_local->DidGetJobTemplate(original, QStringLiteral("Road")));
    QCOMPARE(TemplateOutline::describe(original), QStringLiteral("P Paper;S Cyan 50;S Magenta 50;G Gray 50 50"));

    JobLibrariesForm devicePage(nullptr, true);
    devicePage.Initialize(m_instrument.get(), true, true);
    devicePage.setListData();
    m_sim.ClearCommandLog();
    devicePage.dropLibraries(m_local.get(), road());
    QVERIFY2(m_answerer->prompts().isEmpty(), qPrintable(m_answerer->prompts().join(QLatin1Char('\n'))));

    // The transfer in its order: started, the file handed over, transmitted, polled to the end.
    const QStringList sent = SimulatedInstrument::commands(m_sim);
    int at = 0;
    for (const QString& step : {QStringLiteral("StartLibraries"), QStringLiteral("AddLibrary;"),
                                QStringLiteral("Start TransmitLibraries"), QStringLiteral("GetProgress")}) {
        while (at < sent.size() && !sent.at(at).startsWith(step))
            ++at;
        QVERIFY2(at < sent.size(), qPrintable(step + QStringLiteral(" missing in:\n") + sent.join(QLatin1Char('\n'))));
    }
    QVERIFY(sent.count(QStringLiteral("GetProgress")) >= 2);
    QVERIFY(m_instrument->doesJobTemplateExist(QStringLiteral("Road")));

    // The local template changes; dropped back, the instrument's copy replaces it whole.
    Ombrel::JobTemplateConfig changed;
    QVERIFY(m_local->DidGetJobTemplateConfig(changed, QStringLiteral("Road")));
    const Ombrel::JobTemplateConfig sentConfig = changed;
    changed.SetIllumObs(QStringLiteral("D65/10"));
    changed.SetDensSts(Ombrel::DensityStatusE);
    QVERIFY(m_local->DidSetJobTemplateConfig(changed, QStringLiteral("Road")));
    QVERIFY(DatabaseFixture::exec(QStringLiteral("DELETE FROM job_templates_colors WHERE name = 'Gray'")));

    JobLibrariesForm localPage(nullptr, true);
    localPage.Initialize(m_local.get(), true, true);
    localPage.setListData();
    answers({QStringLiteral("Ok")});
    localPage.dropLibraries(m_instrument.get(), road());
    QCOMPARE(m_answerer->prompts(),
             QStringList{QStringLiteral(" | Object Road already exists in the Database.\nDo you want to overlay the "
                                        "existing data with this data?")});

    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT name FROM job_templates")), QStringList{QStringLiteral("Road")});
    Ombrel::JobTemplate back;
    QVERIFY(m_local->DidGetJobTemplate(back, QStringLiteral("Road")));
    QCOMPARE(TemplateOutline::describe(back), TemplateOutline::describe(original));
    Ombrel::JobTemplateConfig config;
    QVERIFY(m_local->DidGetJobTemplateConfig(config, QStringLiteral("Road")));
    QCOMPARE(config.IllumObs(), sentConfig.IllumObs());
    QCOMPARE(config.DensSts(), sentConfig.DensSts());
    QCOMPARE(config.WhiteBase(), sentConfig.WhiteBase());
    QCOMPARE(config.ColorMeasCond(), sentConfig.ColorMeasCond());
    QCOMPARE(config.DensMeasCond(), sentConfig.DensMeasCond());
}

void tst_JobTemplateRoad::filmEditionRefusesM3()
{
    storeRoad(3);
    SimulatedInstrument::answer(m_sim, "^VERSION GET$", QStringLiteral("Ombrel KZ Firmware 4.2.7105"));
    JobLibrariesForm devicePage(nullptr, true);
    devicePage.Initialize(m_instrument.get(), true, true);
    devicePage.setListData();
    m_sim.ClearCommandLog();
    answers({QStringLiteral("Ok")});
    devicePage.dropLibraries(m_local.get(), road());

    QCOMPARE(m_answerer->prompts().size(), 1);
    QVERIFY2(m_answerer->prompts().first().startsWith(
                 QStringLiteral("Warning | Job Template Configuration is set up with a Colorimetric Measurement "
                                "Condition of M3.")),
             qPrintable(m_answerer->prompts().first()));
    QVERIFY(!SimulatedInstrument::commands(m_sim).contains(QStringLiteral("StartLibraries")));
    QVERIFY(!m_instrument->doesJobTemplateExist(QStringLiteral("Road")));
}

// Dropped over the instrument's template of the same name and refused there:
// the old template cannot be written back either, so it is kept in the local
// database, the one box says under which name, and both pages show it so.
void tst_JobTemplateRoad::overlayOnTheInstrumentKeepsTheOld()
{
    storeRoad(0);
    QString name = QStringLiteral("Road");
    QVERIFY(m_instrument->copyJobLibraryFromDataSource(name, m_local.get(), GeneralListItem::E_JobTemplate));
    Ombrel::JobTemplate old;
    QVERIFY(m_instrument->DidGetJobTemplate(old, QStringLiteral("Road")));

    JobLibrariesForm devicePage(nullptr, true);
    devicePage.Initialize(m_instrument.get(), true, true);
    devicePage.setLocalSource(m_local.get());
    devicePage.setListData();
    JobLibrariesForm localPage(nullptr, true);
    localPage.Initialize(m_local.get(), true, true);
    localPage.setListData();
    QStringList held = rows(devicePage);
    QVERIFY(held.removeAll(QStringLiteral("Road")) == 1);
    m_sim.FailCommands("^Start TransmitLibraries$", 0);
    m_sim.ClearCommandLog();
    answers({QStringLiteral("Ok"), QStringLiteral("Ok")});
    // Dragged from the local page's list and dropped on the instrument's.
    auto* from = localPage.findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    from->setCurrentRow(0);
    const std::unique_ptr<QMimeData> data(from->createDragData());
    {
        DragOrigin::StandIn standIn(from);
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        devicePage.internalDropEvent(&drop);
        QVERIFY(drop.isAccepted());
    }
    QCoreApplication::processEvents();
    m_sim.FailCommands(nullptr, 0);
    // Each page shows what its side holds now: the instrument's template is
    // gone, the local database holds the old one under its new name.
    QCOMPARE(rows(devicePage), held);
    QCOMPARE(rows(localPage), (QStringList{"Road", "Road (instrument)"}));

    QCOMPARE(m_answerer->prompts().size(), 2);
    const QString box = m_answerer->prompts().at(1);
    QVERIFY2(box.startsWith(QStringLiteral("Error | The job template Road was not copied.")), qPrintable(box));
    QVERIFY2(box.endsWith(QStringLiteral("The previous job template Road could not be written back to the instrument; "
                                         "it is kept in the local database as Road (instrument).")),
             qPrintable(box));
    Ombrel::JobTemplate kept;
    QVERIFY(m_local->DidGetJobTemplate(kept, QStringLiteral("Road (instrument)")));
    QCOMPARE(TemplateOutline::describe(kept), TemplateOutline::describe(old));
    // No transfer was left open.
    QCOMPARE(SimulatedInstrument::commands(m_sim).count(QStringLiteral("StartLibraries")),
             SimulatedInstrument::commands(m_sim).count(QStringLiteral("Abort")));
}

QTEST_MAIN(tst_JobTemplateRoad)
#include "tst_JobTemplateRoad.moc"
