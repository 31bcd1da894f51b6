#include "CalibrationStandardChoiceDialog.h"
#include "ColorLibraryFile.h"
#include "ContextFrame.h"
#include "DBSource.h"
#include "DataAccessor.h"
#include "DataGroupView.h"
#include "KolvaneDialog.h"
#include "LibraryContent.h"
#include "LocalContent.h"
#include "MainWindow.h"
#include "PreferencesDialog.h"
#include "TestListPage.h"
#include "Prompt.h"
#include "ScriptedPromptAnswerer.h"
#include "ui_PreferencesDialog.h"
#include "TestPages.h"
#include "ui_MainWindow.h"

#include <QFile>
#include <QHostInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QMimeData>
#include <QPointer>
#include <QLabel>
#include <QProgressDialog>
#include <QTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QSettings>
#include <QStandardPaths>
#include <QApplication>
#include <QTest>

#include <memory>

// The main window with test pages plugged in: title, start-up settings,
// drop targets of the instrument side and navigation between the pages.
class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void styleSheetCutAtZeroByte_data();
    void styleSheetCutAtZeroByte();
    void programStyleMarksTheDefaultButton();
    void titleRebuiltAfterLanguageChange();
    void automaticUpdateCheckSetting_data();
    void automaticUpdateCheckSetting();
    void deviceDropTargets_data();
    void deviceDropTargets();
    void navigation();
    void pagesMadeWhenFirstNeeded();
    void calibrationDialogMadeWhenFirstAsked();
    void uninstalledPagesDisabled();
    void exitEndsLoopWithZero();
    void cloudRefreshStartsOnceWindowIsUp();
    void subscriptionAddsAndReloadsOnce_data();
    void subscriptionAddsAndReloadsOnce();
    void paletteDialogReplacedAfterPreferences_data();
    void paletteDialogReplacedAfterPreferences();
    void menusReachedFromKeyboard();
    void checkForUpdateWithoutServerSaysSo();
    void clickDuringAStoreIsBlocked();
    void keyboardBackOnTheWindowAfterTheProgress_data();
    void keyboardBackOnTheWindowAfterTheProgress();
    void progressDialogBetweenOperations();
    void progressDialogLeavesRoomForItsTitle();
    void progressLabelQuotesNamesPlain();
};

void tst_MainWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.7 "));
}

void tst_MainWindow::styleSheetCutAtZeroByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("plain") << QByteArray("QWidget { color: red; }") << QStringLiteral("QWidget { color: red; }");
    QTest::newRow("zero byte") << QByteArray("QLabel {}\0QWidget { color: red; }", 33) << QStringLiteral("QLabel {}");
    QTest::newRow("latin-1") << QByteArray("/* \xb0 */") << QStringLiteral("/* \u00b0 */");
}

void tst_MainWindow::styleSheetCutAtZeroByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(MainWindow::styleSheetText(bytes), expected);
}

// Under the program's style sheet the Delete question shows which of its
// buttons Enter presses (Cancel): its border differs from Ok's, and both keep
// one size.
void tst_MainWindow::programStyleMarksTheDefaultButton()
{
    QFile style(QStringLiteral(OMBREL_APP_DIR "/ombrelmanager.qss"));
    QVERIFY(style.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(MainWindow::styleSheetText(style.readAll()));
    const std::unique_ptr<QObject, void (*)(QObject*)> restore(qApp, [](QObject*) { qApp->setStyleSheet(QString()); });

    QMessageBox box(QMessageBox::Warning, QStringLiteral("Confirm Delete"),
                    QStringLiteral("Do you really want to delete this item?"), QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    QAbstractButton* cancel = box.button(QMessageBox::Cancel);
    QCOMPARE(box.defaultButton(), cancel);
    QCOMPARE(ok->height(), cancel->height());

    // The second pixel in from the left edge, half-way down: the border of a
    // marked button, the plain face of the other.
    const QImage okImage = ok->grab().toImage();
    const QImage cancelImage = cancel->grab().toImage();
    const QColor okEdge = okImage.pixelColor(1, okImage.height() / 2);
    const QColor cancelEdge = cancelImage.pixelColor(1, cancelImage.height() / 2);
    QVERIFY2(okEdge != cancelEdge, qPrintable(okEdge.name()));
    // The accent colour: blue over red.
    QVERIFY2(cancelEdge.blue() > cancelEdge.red() + 100, qPrintable(cancelEdge.name()));
}

void tst_MainWindow::titleRebuiltAfterLanguageChange()
{
    MainWindow window;
    const QString title = QStringLiteral("Morvex Ombrel\u2122 Manager - 1.7  3814");
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.form()->LocalLabel->text(), QHostInfo::localHostName());

    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&window, &change);
    QCoreApplication::sendEvent(&window, &change);
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.form()->LocalLabel->text(), QHostInfo::localHostName());
}

void tst_MainWindow::automaticUpdateCheckSetting_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void tst_MainWindow::automaticUpdateCheckSetting()
{
    QFETCH(bool, enabled);
    QSettings settings;
    settings.clear();
    settings.setValue(QStringLiteral("CheckForSWUpdates"), enabled);
    // A closed loopback port: the request fails quietly.
    settings.setValue(QStringLiteral("SW Update"), QStringLiteral("https://127.0.0.1:9/update.xml"));
    settings.sync();
    {
        MainWindow window;
        window.checkForUpdate();
    }
    settings.sync();
    QCOMPARE(settings.contains(QStringLiteral("LastSWUpdateCheck")), enabled);
    settings.clear();
}

void tst_MainWindow::deviceDropTargets_data()
{
    QTest::addColumn<bool>("colours");
    QTest::addColumn<bool>("templates");
    QTest::addColumn<bool>("jobs");
    QTest::addColumn<QList<int>>("expected");

    const int dCL = MainWindow::DeviceColorLibraries, lCL = MainWindow::LocalColorLibraries;
    const int dJT = MainWindow::DeviceJobTemplates, lJT = MainWindow::LocalJobTemplates;
    const int dJ = MainWindow::DeviceJobs, dUP = MainWindow::DeviceUserProfiles;
    QTest::newRow("none") << false << false << false << QList<int>{dUP};
    QTest::newRow("colours") << true << false << false << QList<int>{dCL, lCL, dUP};
    QTest::newRow("templates and jobs") << false << true << true << QList<int>{dJT, lJT, dJ, dUP};
    QTest::newRow("jobs") << false << false << true << QList<int>{dJ, dUP};
    QTest::newRow("all") << true << true << true << QList<int>{dCL, lCL, dJT, lJT, dJ, dUP};
}

void tst_MainWindow::deviceDropTargets()
{
    QFETCH(bool, colours);
    QFETCH(bool, templates);
    QFETCH(bool, jobs);
    QFETCH(QList<int>, expected);

    FakeDataSource source(QStringLiteral("Database"));
    MainWindow window(testPages(source));
    QVERIFY(window.DidInitialize());
    window.form()->DeviceColorLibrariesButton->setEnabled(colours);
    window.form()->DeviceJobLibrariesButton->setEnabled(templates);
    window.form()->DeviceJobsButton->setEnabled(jobs);
    window._InitializeDeviceDropEventHandler();
    window._InitializeDeviceDropEventHandler(); // replaces, never adds twice

    QVector<DropEventHandler*> want;
    for (int slot : expected)
        want << dynamic_cast<DropEventHandler*>(window.page(MainWindow::PageSlot(slot)));
    QCOMPARE(window.form()->DeviceGroup->handlers(), want);
}

void tst_MainWindow::navigation()
{
    FakeDataSource source(QStringLiteral("Database"));
    MainWindow window(testPages(source));
    QVERIFY(window.DidInitialize());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Ui::MainWindow* ui = window.form();
    QWidget* colours = window.page(MainWindow::LocalColorLibraries);
    QWidget* templates = window.page(MainWindow::LocalJobTemplates);

    ui->LocalColorLibrariesButton->click();
    QVERIFY(ui->ContextView1->isVisible());
    QCOMPARE(ui->ContextView1->button(), ui->LocalColorLibrariesButton);
    QVERIFY(colours->isVisible());
    QCOMPARE(colours->parentWidget(), static_cast<QWidget*>(ui->ContextView1));

    // Another button of the frame swaps the page.
    ui->LocalJobLibrariesButton->click();
    QVERIFY(!ui->LocalColorLibrariesButton->isChecked());
    QVERIFY(ui->LocalJobLibrariesButton->isChecked());
    QVERIFY(!colours->isVisible());
    QVERIFY(templates->isVisible());

    // The selected button again closes the frame.
    ui->LocalJobLibrariesButton->click();
    QVERIFY(!ui->LocalJobLibrariesButton->isChecked());
    QVERIFY(!ui->ContextView1->isVisible());
    QVERIFY(ui->ContextView1->button() == nullptr);

    // The device settings page and a local page never show together.
    ui->DeviceGroup->show();
    ui->LocalColorLibrariesButton->click();
    ui->DeviceSettingsButton->click();
    QVERIFY(ui->DeviceSettingsButton->isChecked());
    QVERIFY(ui->ContextView2->isVisible());
    QVERIFY(!ui->ContextView1->isVisible());
    QVERIFY(!ui->LocalColorLibrariesButton->isChecked());

    ui->LocalJobsButton->click();
    QVERIFY(ui->ContextView1->isVisible());
    QVERIFY(!ui->ContextView2->isVisible());
    QVERIFY(!ui->DeviceSettingsButton->isChecked());

    // An instrument list page stays open beside a local page.
    ui->DeviceUserProfilesButton->click();
    ui->LocalColorLibrariesButton->click();
    QVERIFY(ui->ContextView2->isVisible());
    QVERIFY(ui->ContextView1->isVisible());
    QVERIFY(ui->DeviceUserProfilesButton->isChecked());
}

void tst_MainWindow::pagesMadeWhenFirstNeeded()
{
    FakeDataSource source(QStringLiteral("Database"));
    AppExtensions extensions = testPages(source);
    QList<int> made;
    // Each page's procedures get the window's progress dialog once, when it is made.
    QList<QProgressDialog*> attached;
    AppExtensions::PageMaker* makers[] = {&extensions.localColorLibraries, &extensions.localJobTemplates,
                                          &extensions.localJobs, &extensions.localUserProfiles};
    for (int slot = 0; slot < 4; ++slot)
        *makers[slot] = [&made, &attached, slot, maker = *makers[slot]](QWidget* parent, DataSourceInterface* data,
                                                                        DataSourceInterface* local) {
            made << slot;
            AppPage page = maker(parent, data, local);
            page.attachProgress = [&attached](QProgressDialog& dialog) { attached << &dialog; };
            return page;
        };
    MainWindow window(extensions);
    QVERIFY(window.DidInitialize());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window comes up with its buttons and without a page; a list
    // reload asked for meanwhile makes none (a new page reads its list).
    QVERIFY(made.isEmpty());
    QVERIFY(window.form()->LocalJobsButton->isEnabled());
    window.subscribeToCloudPalettes({});
    QVERIFY(made.isEmpty());

    window.form()->LocalJobsButton->click();
    QCOMPARE(made, QList<int>{MainWindow::LocalJobs});
    QVERIFY(window.page(MainWindow::LocalJobs)->isVisible());
    QCOMPARE(attached, QList<QProgressDialog*>{&window.progressDialog()});

    // The first drag onto the local side makes the other pages and offers
    // all four in their order, once.
    QMimeData data;
    data.setText(QStringLiteral("row"));
    for (int drag = 0; drag < 2; ++drag) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.form()->LocalGroup, &enter);
    }
    QCOMPARE(made, (QList<int>{MainWindow::LocalJobs, MainWindow::LocalColorLibraries, MainWindow::LocalJobTemplates,
                               MainWindow::LocalUserProfiles}));
    QVector<DropEventHandler*> want;
    for (int slot = 0; slot < 4; ++slot)
        want << dynamic_cast<DropEventHandler*>(window.page(MainWindow::PageSlot(slot)));
    QCOMPARE(window.form()->LocalGroup->handlers(), want);
    QCOMPARE(made.size(), 4);
    QCOMPARE(attached.size(), 4);
}

void tst_MainWindow::calibrationDialogMadeWhenFirstAsked()
{
    {
        MainWindow window;
        QVERIFY(window.findChildren<CalibrationStandardChoiceDialog*>().isEmpty());
        CalibrationStandardChoiceDialog* dialog = Ombrel::ColorLibraryFile::calibrationStandardChoiceDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->parent(), &window);
        QCOMPARE(Ombrel::ColorLibraryFile::calibrationStandardChoiceDialog(), dialog);
        QCOMPARE(window.findChildren<CalibrationStandardChoiceDialog*>().size(), 1);
    }
    // Files read after the window has gone ask nothing.
    QVERIFY(!Ombrel::ColorLibraryFile::calibrationStandardChoiceDialog());
}

void tst_MainWindow::uninstalledPagesDisabled()
{
    MainWindow window;
    QVERIFY(window.DidInitialize());
    Ui::MainWindow* ui = window.form();
    for (QPushButton* button : {ui->LocalColorLibrariesButton, ui->LocalUserProfilesButton, ui->DeviceSettingsButton})
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    for (QAction* action : {ui->actionImport_Color_Library, ui->actionImport_User_Profile, ui->actionImport_Tools,
                            ui->actionCreate_User_Profile})
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    // Preferences, help and About need no page.
    for (QAction* action : {ui->actionExit, ui->actionPreferences, ui->actionAbout, ui->actionIndex})
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    QCOMPARE(ui->actionExit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    QCOMPARE(ui->actionIndex->shortcut(), QKeySequence(Qt::Key_F1));
}

void tst_MainWindow::exitEndsLoopWithZero()
{
    MainWindow window;
    QVERIFY(window.DidInitialize());
    window.show();
    QTimer::singleShot(0, window.form()->actionExit, &QAction::trigger);
    QCOMPARE(QCoreApplication::exec(), 0);
}

void tst_MainWindow::cloudRefreshStartsOnceWindowIsUp()
{
    // A cloud service on a closed loopback port and no account anywhere.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile ini(dir.filePath(QStringLiteral("deployment.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Cloud]\nServer=https://127.0.0.1:9\n");
    ini.close();
    qputenv("OMBREL_DEPLOYMENT_FILE", ini.fileName().toLocal8Bit());
    QSettings().clear();

    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    {
        MainWindow window;
        QSignalSpy ended(window.kolvaneDialog(), &KolvaneDialog::sgRefreshEnded);
        QVERIFY(window.DidInitialize());
        window.show();
        // Nothing is asked before the window is up ...
        QCoreApplication::processEvents();
        QVERIFY2(answerer.prompts().isEmpty(), qPrintable(answerer.prompts().join(QLatin1Char('\n'))));
        // ... then the refresh runs once and says once what is missing.
        QVERIFY(ended.wait(15000));
        QCoreApplication::processEvents();
        const QStringList errors = answerer.prompts().filter(QStringLiteral("Kolvane Error | "));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("No Kolvane account")), qPrintable(errors.first()));
        QVERIFY(!ended.wait(1500));
        QCOMPARE(answerer.prompts().filter(QStringLiteral("Kolvane Error | ")).size(), 1);
    }
    Prompt::setAnswerer(nullptr);
    qunsetenv("OMBREL_DEPLOYMENT_FILE");
}

void tst_MainWindow::subscriptionAddsAndReloadsOnce_data()
{
    QTest::addColumn<QStringList>("paletteIds");
    QTest::addColumn<QStringList>("refused");

    QTest::newRow("three taken") << QStringList{QStringLiteral("{p-1}"), QStringLiteral("p_2"), QStringLiteral("p.3")}
                                 << QStringList();
    // Ids that could name a path outside the cache are refused; the others still go in.
    QTest::newRow("two refused") << QStringList{QStringLiteral("../up"), QStringLiteral("p_4"), QStringLiteral("a/b")}
                                 << QStringList{QStringLiteral("../up"), QStringLiteral("a/b")};
    QTest::newRow("nothing chosen") << QStringList() << QStringList();
}

void tst_MainWindow::subscriptionAddsAndReloadsOnce()
{
    QFETCH(QStringList, paletteIds);
    QFETCH(QStringList, refused);
    FakeDataSource source(QStringLiteral("Database"));
    MainWindow window(testPages(source));
    QVERIFY(window.DidInitialize());
    auto* page = static_cast<TestListPage*>(window.page(MainWindow::LocalColorLibraries));
    page->events.clear();

    QVector<PaletteList::PaletteCondition> palettes;
    for (const QString& id : paletteIds) {
        PaletteList::PaletteCondition palette;
        palette.PaletteOID = id;
        palette.Name = QStringLiteral("Cloud ") + QString::fromLatin1(QTest::currentDataTag()) + QLatin1Char(' ') + id;
        palettes << palette;
    }
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    window.subscribeToCloudPalettes(palettes);
    Prompt::setAnswerer(nullptr);

    for (const PaletteList::PaletteCondition& palette : palettes) {
        QString stored;
        const bool taken = !refused.contains(palette.PaletteOID);
        QCOMPARE(DataAccessor::Instance()->DidGetPaletteOIDWithName(stored, palette.Name), taken);
        if (taken)
            QCOMPARE(stored, palette.PaletteOID);
    }
    if (refused.isEmpty()) {
        QVERIFY2(answerer.prompts().isEmpty(), qPrintable(answerer.prompts().join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(answerer.prompts().size(), 1);
        const QString prompt = answerer.prompts().first();
        QVERIFY(prompt.startsWith(QStringLiteral("Subscribe to Kolvane Library | ")));
        for (const PaletteList::PaletteCondition& palette : palettes)
            QCOMPARE(prompt.contains(palette.Name), refused.contains(palette.PaletteOID));
    }
    QCOMPARE(page->events.count(QStringLiteral("list")), 1);
}

void tst_MainWindow::paletteDialogReplacedAfterPreferences_data()
{
    // A new picker (and with it a new cloud refresh) only for a changed cloud account.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("accepted, new account") << QStringLiteral("Ok") << QStringLiteral("operator") << true;
    QTest::newRow("accepted, nothing of the cloud changed") << QStringLiteral("Ok") << QString() << false;
    QTest::newRow("cancelled") << QStringLiteral("Cancel") << QStringLiteral("operator") << false;
}

void tst_MainWindow::paletteDialogReplacedAfterPreferences()
{
    QFETCH(QString, button);
    QFETCH(QString, user);
    QFETCH(bool, replaced);
    MainWindow window;
    QVERIFY(window.DidInitialize());
    QPointer<KolvaneDialog> before = window.kolvaneDialog();
    QVERIFY(before);
    window.preferencesDialog().form()->userLineEdit->setText(user);

    ScriptedPromptAnswerer answerer({button});
    Prompt::setAnswerer(&answerer);
    window.form()->actionPreferences->trigger();
    Prompt::setAnswerer(nullptr);

    QCOMPARE(before.isNull(), replaced);
    QVERIFY(window.kolvaneDialog());
    QCOMPARE(window.kolvaneDialog()->parent(), &window);
    QSettings().clear();
}

void tst_MainWindow::menusReachedFromKeyboard()
{
    MainWindow window;
    QVERIFY(window.DidInitialize());
    QMenuBar* bar = window.form()->menuBar;
    // Every title, and every entry within its menu, has a letter of its own;
    // the texts show as before.
    const QMap<QString, QStringList> shown{
        {QStringLiteral("File"),
         {"Preferences", "Check for Update", "Import Zuvid Erurary", "Import Job Template", "Import User Profile",
          "Import Tools", "Subscribe to Kolvane Library", "Create User Profile", "Exit"}},
        {QStringLiteral("Help"), {"Help", "About"}}};
    QStringList titleKeys;
    for (QAction* title : bar->actions()) {
        QVERIFY2(!QKeySequence::mnemonic(title->text()).isEmpty(), qPrintable(title->text()));
        titleKeys << QKeySequence::mnemonic(title->text()).toString();
        const QString titleText = QString(title->text()).remove(QLatin1Char('&'));
        QVERIFY2(shown.contains(titleText), qPrintable(titleText));
        QStringList entries;
        QStringList keys;
        for (QAction* entry : title->menu()->actions()) {
            if (entry->isSeparator())
                continue;
            entries << QString(entry->text()).remove(QLatin1Char('&'));
            keys << QKeySequence::mnemonic(entry->text()).toString();
            QVERIFY2(!keys.last().isEmpty(), qPrintable(entry->text()));
        }
        QCOMPARE(entries, shown.value(titleText));
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    }
    QCOMPARE(titleKeys, (QStringList{"Alt+F", "Alt+H"}));

    // F10 opens the first menu.
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F10);
    QTRY_VERIFY(window.form()->menuFile->isVisible());
    window.form()->menuFile->close();
}

void tst_MainWindow::checkForUpdateWithoutServerSaysSo()
{
    QSettings().clear();
    MainWindow window;
    QVERIFY(window.DidInitialize());
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    window.form()->actionCheck_For_Update->trigger();
    Prompt::setAnswerer(nullptr);
    QCOMPARE(answerer.prompts(), QStringList{"Software Update | No software update server is configured."});
}

// A whole-library store processes events inside its transaction: while it
// runs the window-modal progress dialog is up, so a click on the window is
// not delivered and starts nothing; afterwards the same click works.
void tst_MainWindow::clickDuringAStoreIsBlocked()
{
    LocalContent::TestDatabase database;
    QVERIFY(database.open());
    FakeDataSource source(QStringLiteral("Database"));
    MainWindow window(testPages(source));
    QVERIFY(window.DidInitialize());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton* button = window.form()->LocalColorLibrariesButton;
    const QPoint where = button->mapTo(&window, button->rect().center());

    bool clicked = false;
    bool progressShown = false;
    QTimer::singleShot(0, this, [&] {
        clicked = true;
        progressShown = window.progressDialog().isVisible();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, where);
    });
    DBSource local;
    Ombrel::ColorLibrary library;
    LibraryContent::fillLibrary(library, 5);
    QString name = QStringLiteral("Lib");
    QVERIFY(local.DidSetColorLibrary(library, name));
    QVERIFY(clicked);
    QVERIFY(progressShown);
    QVERIFY(!button->isChecked());
    QVERIFY(!window.form()->ContextView1->isVisible());
    QVERIFY(!window.progressDialog().isVisible());

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, where);
    QVERIFY(button->isChecked());
}

void tst_MainWindow::keyboardBackOnTheWindowAfterTheProgress_data()
{
    // "store": a store that processes events, during which the dialog takes
    // the focus; "at once": an operation over before the dialog's activation
    // arrives, which then comes for the hidden dialog.
    QTest::addColumn<QString>("operation");
    QTest::newRow("a store") << "store";
    QTest::newRow("shown and hidden at once") << "at once";
}

// The progress dialog of a short operation is up for a moment only. Gone, it
// leaves the keyboard to the window: a focus left on the hidden dialog, or
// handed to it after it was hidden (as an X11 window manager may when the
// dialog was shown and hidden before it mapped it), left the window deaf to
// every key until a menu was opened.
void tst_MainWindow::keyboardBackOnTheWindowAfterTheProgress()
{
    QFETCH(QString, operation);
    LocalContent::TestDatabase database;
    QVERIFY(database.open());
    FakeDataSource source(QStringLiteral("Database"));
    MainWindow window(testPages(source));
    QVERIFY(window.DidInitialize());
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QProgressDialog& progress = window.progressDialog();

    bool progressActive = false;
    QMetaObject::Connection watch = connect(qApp, &QGuiApplication::focusWindowChanged, this, [&](QWindow* focused) {
        progressActive = progressActive || (focused && focused == progress.windowHandle());
    });
    if (operation == QLatin1String("store")) {
        DBSource local;
        Ombrel::ColorLibrary library;
        LibraryContent::fillLibrary(library, 5);
        QString name = QStringLiteral("Lib");
        QVERIFY(local.DidSetColorLibrary(library, name));
        QVERIFY(progressActive);
    } else {
        emit DataAccessor::Instance()->operationRunningChanged(true);
        QVERIFY(progress.isVisible());
        emit DataAccessor::Instance()->operationRunningChanged(false);
        QVERIFY(!progressActive);
        QTRY_VERIFY(progressActive);
    }
    disconnect(watch);
    QVERIFY(!progress.isVisible());
    QTRY_COMPARE(QGuiApplication::focusWindow(), window.windowHandle());
    QCOMPARE(QApplication::activeWindow(), &window);

    // The window's own key opens the first menu.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_F10);
    QTRY_VERIFY(window.form()->menuFile->isVisible());
    window.form()->menuFile->close();
}

// The shared progress dialog keeps one width whatever its label reads, and
// an operation that ended takes its label with it: the next one never opens
// on it.
void tst_MainWindow::progressDialogBetweenOperations()
{
    LocalContent::TestDatabase database;
    QVERIFY(database.open());
    FakeDataSource source(QStringLiteral("Database"));
    MainWindow window(testPages(source));
    QVERIFY(window.DidInitialize());
    window.show();
    QProgressDialog& dialog = window.progressDialog();

    dialog.setLabelText(QStringLiteral("Loading Kolvane Library"));
    dialog.show();
    const int width = dialog.width();
    for (const char* label : {"Sequence 4 of 4: Now Processing Scan Data for M1, Low Gain - CIELAB dE Calculation Mode",
                              "Cool Down...", ""}) {
        dialog.setLabelText(QLatin1String(label));
        QCOMPARE(dialog.width(), width);
    }
    dialog.setLabelText(QStringLiteral("Loading Kolvane Library"));
    dialog.reset();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.labelText(), QString());

    // A whole-library store shows the dialog before it says what it does.
    emit DataAccessor::Instance()->operationRunningChanged(true);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.labelText(), QString());
    QCOMPARE(dialog.width(), width);
    emit DataAccessor::Instance()->operationRunningChanged(false);
    QVERIFY(!dialog.isVisible());
}

// The label names what is copied: a name that looks like markup shows as it is.
void tst_MainWindow::progressLabelQuotesNamesPlain()
{
    FakeDataSource source(QStringLiteral("Database"));
    MainWindow window(testPages(source));
    QProgressDialog& progress = window.progressDialog();
    const QString text = QStringLiteral("Copying library <b>Ink</b>\nTwo ...");
    progress.setLabelText(text);
    const QList<QLabel*> labels = progress.findChildren<QLabel*>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), text);
    QCOMPARE(labels.first()->textFormat(), Qt::PlainText);
}

void tst_MainWindow::progressDialogLeavesRoomForItsTitle()
{
    FakeDataSource source(QStringLiteral("Database"));
    MainWindow window(testPages(source));
    QProgressDialog& progress = window.progressDialog();
    // The program's name stands in its title bar, however short the label.
    QCOMPARE(progress.windowTitle(), QGuiApplication::applicationDisplayName());
    progress.setLabelText(QStringLiteral("Wait"));
    progress.adjustSize();
    const int title = QFontMetrics(QApplication::font()).horizontalAdvance(progress.windowTitle());
    // A title-bar font a third wider than the program's, and four buttons of 32 pixels beside it.
    QVERIFY2(progress.width() >= title * 4 / 3 + 4 * 32,
             qPrintable(QStringLiteral("%1 for a title of %2").arg(progress.width()).arg(title)));
}

QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
