// The two user-profile pages in the main window as `main` installs them: the
// link that keeps their tool boxes in step whichever page is made first, the
// "Import Tools" command, and the edition of each connected instrument on the
// instrument page (tabs, the M3 condition). With the other list pages beside
// them: what a drop onto a side shows when its page opens. The long
// operations on a profile at an instrument's pace (the simulator answers each
// command after a short delay), with the window's shared progress dialog: a
// profile read onto the local list, copied to the instrument, written over
// one of the same name there. The dialog shows with a label that names the
// step, its figure rises over the whole work and reaches 100 only at its end,
// the window's events are processed while the work runs, and a Cancel in the
// middle stops the work at its next item: a read stores nothing, a copy
// removes what it wrote, an overwrite puts the old profile back (a step shown
// without Cancel), each told in a box; no "Abort" goes to the instrument,
// which runs no job. The dialog is gone when the work ends. The connection's
// two kept reads faulted, and the profile operations that depend on them.

#include "AppExtensions.h"
#include "ColorLibrariesForm.h"
#include "CommandChannel.h"
#include "ConnectionReadFaults.h"
#include "DataAccessor.h"
#include "DragOrigin.h"
#include "FormListWidget.h"
#include "JobForm.h"
#include "JobLibrariesForm.h"
#include "MainWindow.h"
#include "MeasurementEnums.h"
#include "ProfilePagesFixture.h"
#include "Preferences.h"
#include "ProfilesExtensions.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"
#include "ToolContainerWidget.h"
#include "UserProfile.h"
#include "UserProfileFile.h"
#include "UserProfilesDetail.h"
#include "UserProfilesForm.h"
#include "ui_MainWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QScrollArea>
#include <QScrollBar>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

enum class Family {
    ReadOntoTheLocalList,
    CopyToTheInstrument,
    OverwriteOnTheInstrument,
};

// The dialog as it stood at one figure of the work.
struct Moment
{
    int figure = 0;
    bool shown = false;
    QString label;
    bool cancelOffered = false;
};

QPushButton* cancelButton(QProgressDialog& dialog)
{
    return dialog.findChild<QPushButton*>();
}

} // namespace

Q_DECLARE_METATYPE(Family)

class tst_UserProfilePagesWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void linkWiresTheEditorsWhicheverPageComesFirst_data();
    void linkWiresTheEditorsWhicheverPageComesFirst();
    void importToolsReachesBothToolBoxes();
    void editions_data();
    void editions();
    void bothPagesKeepTheirContentsInside_data();
    void bothPagesKeepTheirContentsInside();
    void dropOntoASideIsHighlightedWhenItsPageOpens_data();
    void dropOntoASideIsHighlightedWhenItsPageOpens();
    void longOperationsShowProgressAndStopOnCancel_data();
    void longOperationsShowProgressAndStopOnCancel();
    void faultedConnectionReadLosesNoToolAndWritesNothingWithheld_data();
    void faultedConnectionReadLosesNoToolAndWritesNothingWithheld();

private:
    std::unique_ptr<MainWindow> makeWindow();
    UserProfilesForm* pageOf(MainWindow& window, MainWindow::PageSlot slot)
    {
        return qobject_cast<UserProfilesForm*>(window.page(slot));
    }
    static int toolBoxTiles(UserProfilesForm* page)
    {
        auto* box = page->detail()->findChild<ToolContainerWidget*>(QStringLiteral("toolBox"));
        return box ? box->toolWidgets().size() : -1;
    }

    OmbrelSimControl m_sim;
    QTemporaryDir m_folder;
    AppExtensions m_extensions;
};

void tst_UserProfilePagesWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Morvex"))
        .removeRecursively();
    QVERIFY(m_folder.isValid());
    qputenv("OMBREL_SIM_STATE", QFile::encodeName(m_folder.filePath(QStringLiteral("instrument.json"))));
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
    installProfiles(m_extensions);
}

void tst_UserProfilePagesWindow::init()
{
    m_sim.Reset();
    QSettings().clear();
}

void tst_UserProfilePagesWindow::cleanup()
{
    Prompt::setAnswerer(nullptr);
}

void tst_UserProfilePagesWindow::cleanupTestCase()
{
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

std::unique_ptr<MainWindow> tst_UserProfilePagesWindow::makeWindow()
{
    auto window = std::make_unique<MainWindow>(m_extensions);
    if (!window->DidInitialize())
        return nullptr;
    return window;
}

void tst_UserProfilePagesWindow::linkWiresTheEditorsWhicheverPageComesFirst_data()
{
    QTest::addColumn<bool>("localFirst");
    QTest::newRow("local page first") << true;
    QTest::newRow("instrument page first") << false;
}

void tst_UserProfilePagesWindow::linkWiresTheEditorsWhicheverPageComesFirst()
{
    QFETCH(bool, localFirst);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    const MainWindow::PageSlot first = localFirst ? MainWindow::LocalUserProfiles : MainWindow::DeviceUserProfiles;
    const MainWindow::PageSlot second = localFirst ? MainWindow::DeviceUserProfiles : MainWindow::LocalUserProfiles;
    UserProfilesForm* made = pageOf(*window, first);
    UserProfilesForm* later = pageOf(*window, second);
    QVERIFY(made && later);
    const int before = toolBoxTiles(later);

    // A tool stored in the local tool box, announced by one editor, shows in the other's.
    UserProfile profile;
    QVERIFY(window->instrumentSource().isConnected() || SimulatedInstrument::connect());
    // As the connection reads them: "Default" holds a quick CIEL*a*b* tool.
    window->instrumentSource().ReadFeatures();
    QVERIFY(window->instrumentSource().DidGetUserProfile(profile, QStringLiteral("Default")));
    QMap<int, Tool> tools{{0, profile.tools.first()}};
    QVERIFY(window->localSource().DidSetTools(tools));
    emit made->detail()->sgToolBoxRefresh();
    QCOMPARE(toolBoxTiles(later), before + 1);
    QVERIFY(window->localSource().DidSetTools(tools));
    emit later->detail()->sgToolBoxRefresh();
    QCOMPARE(toolBoxTiles(made), before + 2);
}

void tst_UserProfilePagesWindow::importToolsReachesBothToolBoxes()
{
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    QVERIFY(SimulatedInstrument::connect());
    window->instrumentSource().ReadFeatures();
    UserProfilesForm* local = pageOf(*window, MainWindow::LocalUserProfiles);
    UserProfilesForm* device = pageOf(*window, MainWindow::DeviceUserProfiles);
    const int before = toolBoxTiles(local);
    UserProfile profile;
    QVERIFY(window->instrumentSource().DidGetUserProfile(profile, QStringLiteral("Default")));
    const QString path = m_folder.filePath(QStringLiteral("tools.qjbt"));
    QString error;
    QVERIFY2(UserProfileFile::writeToolFile(path, profile.tools.values().mid(0, 3), &error), qPrintable(error));

    ScriptedPromptAnswerer answerer({QStringLiteral("Ok|") + path});
    Prompt::setAnswerer(&answerer);
    window->form()->actionImport_Tools->trigger();
    QCOMPARE(toolBoxTiles(local), before + 3);
    QCOMPARE(toolBoxTiles(device), before + 3);
    QCOMPARE(QSettings().value(QStringLiteral("ImportDirectory")).toString(), m_folder.path());
}

void tst_UserProfilePagesWindow::editions_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("versionPrefix");
    QTest::addColumn<bool>("tabsEnabled");
    QTest::addColumn<bool>("m3");
    QTest::newRow("full edition") << "Ombrel_Ravin" << "Ombrel Ravin Firmware" << true << true;
    QTest::newRow("entry edition") << "Ombrel_Corla" << "Ombrel Ravin Firmware" << false << true;
    QTest::newRow("film edition") << "Ombrel_Ravin" << "Ombrel KZ Firmware" << true << false;
}

void tst_UserProfilePagesWindow::editions()
{
    QFETCH(QString, model);
    QFETCH(QString, versionPrefix);
    QFETCH(bool, tabsEnabled);
    QFETCH(bool, m3);
    QVERIFY(SimulatedContent::setMembers(
        m_sim, {{QStringLiteral("system"),
                 QJsonObject{{QStringLiteral("model"), model}, {QStringLiteral("versionPrefix"), versionPrefix}}}}));
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    window->show();
    window->checkForInstrument();

    UserProfilesForm* device = pageOf(*window, MainWindow::DeviceUserProfiles);
    QVERIFY(device);
    auto* tabs = device->detail()->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    QVERIFY(tabs);
    for (int tab : {0, 2, 3, 5})
        QCOMPARE(tabs->isTabEnabled(tab), tabsEnabled);
    for (const char* name : {"colorIllumFilterComboBox", "densityIllumFilterComboBox"}) {
        auto* combo = device->detail()->findChild<QComboBox*>(QLatin1String(name));
        QVERIFY2(combo, name);
        QCOMPARE(combo->findData(Ombrel::FilterName(Ombrel::FilterM3)) >= 0, m3);
    }
    // The local page takes no edition.
    UserProfilesForm* local = pageOf(*window, MainWindow::LocalUserProfiles);
    for (int tab : {0, 2, 3, 5})
        QVERIFY(local->detail()->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->isTabEnabled(tab));
}

void tst_UserProfilePagesWindow::bothPagesKeepTheirContentsInside_data()
{
    QTest::addColumn<bool>("localFirst");
    QTest::addColumn<int>("width");
    for (int width : {1618, 1100}) {
        QTest::addRow("local page shown first, %d wide", width) << true << width;
        QTest::addRow("instrument page shown first, %d wide", width) << false << width;
    }
}

// Both profile pages open in the window: each list has room for the longest
// name, and the editor's tool box stays inside its page.
void tst_UserProfilePagesWindow::bothPagesKeepTheirContentsInside()
{
    QFETCH(bool, localFirst);
    QFETCH(int, width);
    ScriptedPromptAnswerer answerer({QStringLiteral("Abort")});   // a backup reminder is declined
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    window->resize(width, 900);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->checkForInstrument();
    UserProfile profile;
    QVERIFY(window->instrumentSource().DidGetUserProfile(profile, QStringLiteral("Press Room")));
    QString stored = QStringLiteral("Press Room");
    QVERIFY(window->localSource().DidSetUserProfile(profile, stored));
    QPushButton* local = window->form()->LocalUserProfilesButton;
    QPushButton* device = window->form()->DeviceUserProfilesButton;
    (localFirst ? local : device)->click();
    (localFirst ? device : local)->click();
    QCoreApplication::processEvents();

    for (MainWindow::PageSlot slot : {MainWindow::LocalUserProfiles, MainWindow::DeviceUserProfiles}) {
        UserProfilesForm* page = pageOf(*window, slot);
        QVERIFY(page && page->isVisible());
        auto* list = page->findChild<QListWidget*>(QStringLiteral("ListWidget"));
        QTRY_VERIFY(list->count() >= 1);
        list->setCurrentRow(0);
        QTRY_VERIFY(page->detail()->isVisible());
        page->detail()->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->setCurrentIndex(5);
        QCoreApplication::processEvents();

        const QString side = page->dataSource()->SourceName();
        const int name = list->fontMetrics().averageCharWidth() * UserProfilesForm::MaxNameLength;
        QVERIFY2(list->viewport()->width() >= name, qPrintable(QStringLiteral("%1: list %2 px for a name of %3 px")
                                                                   .arg(side).arg(list->viewport()->width()).arg(name)));
        QVERIFY2(!list->horizontalScrollBar()->isVisible(), qPrintable(side));

        // The editor inside the page, the menus inside the tab's contents.
        auto* menus = page->detail()->findChild<QWidget*>(QStringLiteral("mainMenuWidget"));
        QVERIFY(menus && menus->isVisible());
        const QList<QPair<QWidget*, const char*>> insides = {
            {page, "tabWidget"}, {menus, "ToolBoxScrollArea"}, {menus, "screen1"}, {menus, "screen2"}};
        for (const auto& inside : insides) {
            auto* widget = page->detail()->findChild<QWidget*>(QLatin1String(inside.second));
            QVERIFY2(widget && widget->isVisible(), inside.second);
            const QRect area = inside.first->rect();
            const QRect placed(widget->mapTo(inside.first, QPoint(0, 0)), widget->size());
            QVERIFY2(area.contains(placed), qPrintable(QStringLiteral("%1: %2 at %3,%4 %5x%6 outside %7x%8")
                                                           .arg(side, QLatin1String(inside.second))
                                                           .arg(placed.x()).arg(placed.y())
                                                           .arg(placed.width()).arg(placed.height())
                                                           .arg(area.width()).arg(area.height())));
        }
    }
}

void tst_UserProfilePagesWindow::dropOntoASideIsHighlightedWhenItsPageOpens_data()
{
    QTest::addColumn<int>("from");       // the instrument's page the item is dragged from
    QTest::addColumn<int>("to");         // the local page that takes it, not shown at the drop
    QTest::addColumn<QString>("button"); // that opens it
    QTest::addColumn<QString>("name");   // dragged
    QTest::addColumn<QString>("shown");  // highlighted when the page opens
    QTest::newRow("colour library") << int(MainWindow::DeviceColorLibraries) << int(MainWindow::LocalColorLibraries)
                                    << "LocalColorLibrariesButton" << "Process Colours" << "Process Colours";
    QTest::newRow("job template") << int(MainWindow::DeviceJobTemplates) << int(MainWindow::LocalJobTemplates)
                                  << "LocalJobLibrariesButton" << "Coated Proof" << "Coated Proof";
    QTest::newRow("job") << int(MainWindow::DeviceJobs) << int(MainWindow::LocalJobs) << "LocalJobsButton"
                         << "Press Check" << "Press Check";
    QTest::newRow("job under a taken name") << int(MainWindow::DeviceJobs) << int(MainWindow::LocalJobs)
                                            << "LocalJobsButton" << "Press Check" << "Press Check-2";
    QTest::newRow("user profile") << int(MainWindow::DeviceUserProfiles) << int(MainWindow::LocalUserProfiles)
                                  << "LocalUserProfilesButton" << "Press Room" << "Press Room";
}

// An item of the instrument dropped onto the local side while its page is not
// shown: the page, opened by its button, highlights the copy with its detail.
void tst_UserProfilePagesWindow::dropOntoASideIsHighlightedWhenItsPageOpens()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    // A new database for each row; the window's other pages as `main` installs them.
    DataAccessor::Instance()->setDatabasePath(
        m_folder.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".sqlite")));
    AppExtensions extensions = m_extensions;
    extensions.localJobTemplates = JobLibrariesForm::pageMaker(extensions.jobTemplateEditor);
    extensions.deviceJobTemplates = JobLibrariesForm::pageMaker(extensions.jobTemplateEditor);
    extensions.localJobs = JobForm::pageMaker();
    extensions.deviceJobs = JobForm::pageMaker();
    extensions.localColorLibraries = ColorLibrariesForm::pageMaker(extensions.colorEntry);
    extensions.deviceColorLibraries = ColorLibrariesForm::pageMaker(extensions.colorEntry);
    ScriptedPromptAnswerer answerer({QStringLiteral("Abort")});   // a backup reminder is declined
    Prompt::setAnswerer(&answerer);
    MainWindow window(extensions);
    QVERIFY(window.DidInitialize());
    window.resize(1618, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.checkForInstrument();
    if (shown != name)
        QVERIFY(window.localSource().addJob(name));

    auto* source = qobject_cast<GeneralListDetailform*>(window.page(MainWindow::PageSlot(from)));
    QVERIFY(source);
    source->setListData();
    auto* sourceList = source->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    const QList<QListWidgetItem*> rows = sourceList->findItems(name, Qt::MatchExactly);
    QCOMPARE(rows.size(), 1);
    sourceList->setCurrentItem(rows.first());
    const std::unique_ptr<QMimeData> data(sourceList->createDragData());
    QWidget* side = window.form()->LocalGroup;
    {
        DragOrigin::StandIn standIn(sourceList);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(side, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(side, &drop);
    }
    // The copy runs once the drag has ended.
    QCoreApplication::processEvents();
    auto* target = qobject_cast<GeneralListDetailform*>(window.page(MainWindow::PageSlot(to)));
    QVERIFY(target);
    QVERIFY(!target->isVisible());

    auto* opener = window.findChild<QPushButton*>(button);
    QVERIFY(opener);
    opener->click();
    QVERIFY(target->isVisible());
    auto* list = target->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->text(), shown);
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(answerer.prompts().filter(QStringLiteral("Error")), QStringList());
    if (auto* profiles = qobject_cast<UserProfilesForm*>(target)) {
        QVERIFY(profiles->detail()->isVisible());
        QCOMPARE(profiles->detail()->userName(), shown);
    } else if (auto* libraries = qobject_cast<GeneralLibrariesForm*>(target)) {
        QVERIFY(libraries->detailTable()->isVisible());
        QVERIFY(libraries->detailTable()->model());
        QVERIFY(libraries->detailTable()->model()->rowCount() > 0);
    }
}

void tst_UserProfilePagesWindow::longOperationsShowProgressAndStopOnCancel_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("told"); // the box after the work, empty: none

    QTest::newRow("read onto the local list") << Family::ReadOntoTheLocalList << false << QString();
    QTest::newRow("read onto the local list, cancelled")
        << Family::ReadOntoTheLocalList << true
        << "Copy cancelled | The read of the user profile Press Room was cancelled: nothing of it was kept.";
    QTest::newRow("copy to the instrument") << Family::CopyToTheInstrument << false << QString();
    QTest::newRow("copy to the instrument, cancelled")
        << Family::CopyToTheInstrument << true
        << "Copy cancelled | The copy of the user profile Press Copy was cancelled.";
    QTest::newRow("overwrite on the instrument") << Family::OverwriteOnTheInstrument << false << QString();
    QTest::newRow("overwrite on the instrument, cancelled")
        << Family::OverwriteOnTheInstrument << true
        << "Copy cancelled | The copy of the user profile Press Room was cancelled. The profile of that name that "
           "was there before was restored.";
}

void tst_UserProfilePagesWindow::longOperationsShowProgressAndStopOnCancel()
{
    QFETCH(Family, family);
    QFETCH(bool, cancel);
    QFETCH(QString, told);

    // A new database for each row.
    DataAccessor::Instance()->setDatabasePath(
        m_folder.filePath(QStringLiteral("progress %1.sqlite").arg(QString::fromLatin1(QTest::currentDataTag()))));
    // An overwrite is confirmed.
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok"), QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    MainWindow window(m_extensions);
    QVERIFY(window.DidInitialize());
    window.resize(1400, 860);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.checkForInstrument();
    InstrumentSource& instrument = window.instrumentSource();
    DBSource& local = window.localSource();
    QProgressDialog& dialog = window.progressDialog();

    // "Press Room", a small profile of two tools, is on the instrument; the
    // local side holds what is copied or written over it.
    const QString old = ProfilePagesFixture::toolLabels(instrument, QStringLiteral("Press Room"));
    QCOMPARE(old, QStringLiteral("Spot,Search"));
    QString name = QStringLiteral("Press Room");
    if (family != Family::ReadOntoTheLocalList) {
        UserProfile profile;
        QVERIFY(instrument.DidGetUserProfile(profile, name));
        if (family == Family::CopyToTheInstrument)
            name = QStringLiteral("Press Copy");
        profile.setName(name);
        profile.tools.first().setLabel(QStringLiteral("Spot 2"));
        QString stored = name;
        QVERIFY(local.DidSetUserProfile(profile, stored));
        QCOMPARE(stored, name);
    }
    auto* localPage = qobject_cast<UserProfilesForm*>(window.page(MainWindow::LocalUserProfiles));
    auto* devicePage = qobject_cast<UserProfilesForm*>(window.page(MainWindow::DeviceUserProfiles));
    QVERIFY(localPage && devicePage);
    localPage->setListData();
    devicePage->setListData();
    UserProfilesForm* from = family == Family::ReadOntoTheLocalList ? devicePage : localPage;
    UserProfilesForm* to = family == Family::ReadOntoTheLocalList ? localPage : devicePage;
    auto* fromList = from->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    const QList<QListWidgetItem*> rows = fromList->findItems(name, Qt::MatchExactly);
    QCOMPARE(rows.size(), 1);
    fromList->clearSelection();
    rows.first()->setSelected(true);
    const std::unique_ptr<QMimeData> data(fromList->createDragData());

    // What the dialog shows at each figure; a timer that counts while the
    // work runs; the operator's Cancel, once the step that is to be stopped
    // has begun: the read's second half, or the writing of the new profile.
    QVector<Moment> moments;
    bool working = false;
    bool cancelled = false;
    int clickedAt = -1; // the moments before the click
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] { ticks += working ? 1 : 0; });
    // The work's figures run from its first to the reset that closes its
    // dialog; what the pages read afterwards (the tools of the profile
    // shown) is no part of it.
    bool ended = false;
    connect(&instrument, &InstrumentSource::progressReset, this, [&] {
        ended = ended || working;
        working = false;
    });
    connect(&instrument, &InstrumentSource::progressChanged, this, [&](int figure) {
        if (ended)
            return;
        working = true;
        QPushButton* button = cancelButton(dialog);
        moments.append({figure, dialog.isVisible(), dialog.labelText(), button && button->isVisible()});
        // Half-way through the read; the new profile's first tool written.
        const bool due = family == Family::ReadOntoTheLocalList
                             ? figure >= 40
                             : dialog.labelText().startsWith(QStringLiteral("Writing")) && figure >= 30;
        if (cancel && !cancelled && due && button && button->isVisible()) {
            cancelled = true;
            QTimer::singleShot(0, button, [&, button] {
                clickedAt = moments.size();
                button->click();
            });
        }
    });
    m_sim.SetReplyDelay(1);
    m_sim.ClearCommandLog();
    timer.start(1);
    {
        DragOrigin::StandIn standIn(fromList);
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        to->internalDropEvent(&drop);
        QVERIFY(drop.isAccepted());
        // The copy runs once the drag has ended.
        QCoreApplication::processEvents();
    }
    working = false;
    timer.stop();
    m_sim.SetReplyDelay(0);
    Prompt::setAnswerer(nullptr);

    // Events went through while the work ran, and the dialog showed, with
    // the step's name, all along.
    QVERIFY(ticks > 0);
    QVERIFY(moments.size() >= 2);
    for (int i = 0; i < moments.size(); ++i) {
        const Moment& moment = moments.at(i);
        const QString at = QStringLiteral("at %1 %2").arg(moment.figure).arg(moment.label);
        // Its Cancel hides the dialog; it shows again for what follows
        // until the work stops.
        if (!moment.shown && clickedAt >= 0 && i >= clickedAt)
            continue;
        // At 100 the dialog closes.
        if (moment.figure == 100)
            continue;
        QVERIFY2(moment.shown, qPrintable(at));
        QVERIFY2(moment.label.startsWith(QStringLiteral("Reading")) || moment.label.startsWith(QStringLiteral("Writing"))
                     || moment.label.startsWith(QStringLiteral("Putting back")),
                 qPrintable(at));
        // Putting back cannot be stopped: no Cancel is offered there.
        if (moment.label.startsWith(QStringLiteral("Putting back")))
            QVERIFY2(!moment.cancelOffered, qPrintable(at));
    }
    // The figure rises over the whole work, and shows 100 only at its end.
    for (int i = 1; i < moments.size(); ++i)
        QVERIFY2(moments.at(i).figure >= moments.at(i - 1).figure,
                 qPrintable(QStringLiteral("%1 after %2").arg(moments.at(i).figure).arg(moments.at(i - 1).figure)));
    for (int i = 0; i + 1 < moments.size(); ++i)
        QVERIFY2(moments.at(i).figure < 100, qPrintable(QStringLiteral("100 at %1 of %2").arg(i).arg(moments.size())));
    QCOMPARE(moments.last().figure == 100, !cancel);
    QCOMPARE(cancelled, cancel);
    QCOMPARE(clickedAt >= 0, cancel);
    // An overwrite cancelled puts the old profile back, shown as such.
    if (cancel && family == Family::OverwriteOnTheInstrument)
        QVERIFY(std::any_of(moments.cbegin(), moments.cend(), [](const Moment& moment) {
            return moment.shown && moment.label.startsWith(QStringLiteral("Putting back"));
        }));
    // The dialog is gone when the work ends.
    QVERIFY(!dialog.isVisible());
    // No job runs on the instrument: nothing is aborted.
    QVERIFY(!SimulatedInstrument::commands(m_sim).contains(QStringLiteral("Abort")));

    const QStringList prompts = answerer.prompts();
    QCOMPARE(prompts.filter(QStringLiteral("Error")), QStringList());
    QCOMPARE(prompts.filter(QStringLiteral("cancelled")), told.isEmpty() ? QStringList() : QStringList{told});
    QStringList localNames;
    local.GetUserProfileNames(localNames);
    switch (family) {
    case Family::ReadOntoTheLocalList:
        // A cancelled read stores nothing.
        QCOMPARE(localNames.contains(QStringLiteral("Press Room")), !cancel);
        break;
    case Family::CopyToTheInstrument:
        // A cancelled copy leaves nothing of the profile on the instrument.
        QCOMPARE(ProfilePagesFixture::toolLabels(instrument, name), cancel ? QStringLiteral("-") : QStringLiteral("Spot 2,Search"));
        break;
    case Family::OverwriteOnTheInstrument:
        // A cancelled overwrite puts the old profile back, and keeps no copy here.
        QCOMPARE(ProfilePagesFixture::toolLabels(instrument, name), cancel ? old : QStringLiteral("Spot 2,Search"));
        QCOMPARE(localNames, QStringList{name});
        break;
    }
}

namespace {

bool holdsQuickCieLab(const UserProfile& profile)
{
    for (const Tool& tool : profile.tools) {
        if (tool.getToolType() == Tool::E_QuickCIELab)
            return true;
    }
    return false;
}

// Whether the instrument's own profile of the name holds its quick CIEL*a*b* tool.
bool instrumentHoldsQuickCieLab(const OmbrelSimControl& sim, const QString& name)
{
    for (const QJsonValue& profile : SimulatedContent::list(sim, QStringLiteral("profiles"))) {
        if (profile.toObject().value(QStringLiteral("name")).toString() != name)
            continue;
        for (const QJsonValue& tool : profile.toObject().value(QStringLiteral("tools")).toArray()) {
            if (tool.toObject().value(QStringLiteral("type")).toString() == QLatin1String("CIELAB"))
                return true;
        }
    }
    return false;
}

bool told(const QStringList& prompts, const QString& words)
{
    return !prompts.filter(words).isEmpty();
}

} // namespace

void tst_UserProfilePagesWindow::faultedConnectionReadLosesNoToolAndWritesNothingWithheld_data()
{
    ConnectionReadFaults::addRows();
}

// The feature bitmap or the model faulted at the connection's one read of it,
// on an entry edition whose profile "Default" holds a quick CIEL*a*b* tool.
// A profile read into the database, into a profile file and as the
// overwrite's keeper keeps the tool, or stops and says why; the profile page
// offers no setting the edition lacks and writes no SCTV.
void tst_UserProfilePagesWindow::faultedConnectionReadLosesNoToolAndWritesNothingWithheld()
{
    QFETCH(QString, read);
    QFETCH(int, kind);
    QFETCH(QString, reply);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    DataAccessor::Instance()->setDatabasePath(m_folder.filePath(QStringLiteral("reads-%1.sqlite").arg(tag)));
    QVERIFY(ConnectionReadFaults::inject(m_sim, read, kind, reply));
    ScriptedPromptAnswerer quiet;
    Prompt::setAnswerer(&quiet);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    window->checkForInstrument();
    QVERIFY(InstrumentSource::isConnected());
    QVERIFY(m_sim.ReplyFaultsApplied() >= 1);
    SimulatedInstrument::clearFaults(m_sim);
    QVERIFY2(quiet.prompts().isEmpty(), qPrintable(quiet.prompts().join(QLatin1Char('\n'))));

    InstrumentSource& instrument = window->instrumentSource();
    DBSource& local = window->localSource();
    UserProfilesForm* device = pageOf(*window, MainWindow::DeviceUserProfiles);
    UserProfilesForm* localPage = pageOf(*window, MainWindow::LocalUserProfiles);
    QVERIFY(device && localPage);
    const QString name = QStringLiteral("Default");
    const QString stopped = QStringLiteral("features could not be read");
    const QVector<FormListDragData::Item> item{{name, GeneralListItem::E_UserProfile}};

    // The page, first (a whole profile's write reads the model for itself):
    // none of the settings the entry edition lacks, and no SCTV from the
    // function settings, whose model the page edits.
    auto* tabs = device->detail()->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    QVERIFY(tabs);
    for (int tab : {0, 2, 3, 5})
        QVERIFY2(!tabs->isTabEnabled(tab), qPrintable(QString::number(tab)));
    QAbstractItemModel* settings = instrument.UserProfilesDefaultFunctionSettingsModelForUser(QVariant(0));
    m_sim.ClearCommandLog();
    settings->setData(settings->index(0, 38), QStringLiteral("SCTV"));
    QVERIFY(SimulatedInstrument::commands(m_sim).filter(QStringLiteral("SCTV")).isEmpty());
    auto* notice = device->findChild<QLabel*>(QStringLiteral("editionNotice"));
    QCOMPARE(notice && !notice->isHidden(), !instrument.connectionModel().has_value());

    // Into the database: a drop from the instrument's page.
    ScriptedPromptAnswerer intoDatabase;
    Prompt::setAnswerer(&intoDatabase);
    localPage->dropItems(&instrument, item);
    UserProfile copied;
    if (local.DidGetUserProfile(copied, name))
        QVERIFY(holdsQuickCieLab(copied));
    else
        QVERIFY2(told(intoDatabase.prompts(), stopped), qPrintable(intoDatabase.prompts().join(QLatin1Char('\n'))));

    // Into a profile file: an export of the instrument's page.
    ScriptedPromptAnswerer intoFile;
    Prompt::setAnswerer(&intoFile);
    QString path = m_folder.filePath(tag + QStringLiteral(".qjb"));
    if (device->getUserProfileData(name, path)) {
        UserProfile exported;
        QVERIFY(UserProfileFile(path).DidGetUserProfile(exported, name));
        QVERIFY(holdsQuickCieLab(exported));
    } else {
        QVERIFY2(told(intoFile.prompts(), stopped), qPrintable(intoFile.prompts().join(QLatin1Char('\n'))));
    }

    // The overwrite's keeper: a local "Default" dropped onto the instrument's,
    // whose write is refused at its store, so that the old one is written
    // back as it was read.
    QStringList before;
    local.GetUserProfileNames(before);
    if (!before.contains(name)) {
        UserProfile fresh;
        fresh.setDefaultForRegion(Preferences::Europe);
        QString stored = name;
        QVERIFY(local.DidSetUserProfile(fresh, stored));
    }
    QVERIFY(m_sim.FaultReply("^UserProfile Store$", 7, 1, 0, ""));
    ScriptedPromptAnswerer overwrite({QStringLiteral("Ok")});
    Prompt::setAnswerer(&overwrite);
    device->dropItems(&local, item);
    SimulatedInstrument::clearFaults(m_sim);
    QVERIFY(instrumentHoldsQuickCieLab(m_sim, name));
    QStringList names;
    local.GetUserProfileNames(names);
    for (const QString& kept : names) {
        UserProfile profile;
        QVERIFY(local.DidGetUserProfile(profile, kept));
        QVERIFY2(kept == name || holdsQuickCieLab(profile), qPrintable(kept));
    }
    if (!instrument.featuresRead())
        QVERIFY2(told(overwrite.prompts(), stopped), qPrintable(overwrite.prompts().join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_UserProfilePagesWindow)
#include "tst_UserProfilePagesWindow.moc"
