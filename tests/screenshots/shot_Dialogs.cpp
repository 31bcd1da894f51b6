// The preferences dialog, the About box, the calibration-standard question,
// the open File menu (its disabled entries dimmed), the help window (its
// contents and the pages of the user profiles, tools and instrument), the
// Delete question (its default button marked), the Delete All question (no
// default button), the Duplicate dialog of a name with "&" and markup, the box
// of a refused second start, the rename question, a renaming notice quoting
// 255-character names (wrapped whole) and the "Download Error" of a
// job-template update whose dialog never opened, each over the main window. On a real display (scripts/screenshots) the screen is grabbed,
// so each picture shows the window over the main window as a user sees it;
// offscreen only the dialogs themselves can be grabbed, and the help window,
// whose web view needs a real display, is left out.

#include "AboutDialog.h"
#include "CalibrationStandardChoiceDialog.h"
#include "GeneralListDetailform.h"
#include "HelpBrowser.h"
#include "JobTemplatesUpdateDialog.h"
#include "MainWindow.h"
#include "PreferencesDialog.h"
#include "Prompt.h"
#include "RepeatedColorNames.h"
#include "SecondStartBox.h"
#include "ScreenshotSupport.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWebEngineView>
#include <QtTest>

#include <functional>

class shot_Dialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void preferences();
    void about();
    void calibrationQuestion();
    void fileMenu();
    void help();
    void deleteQuestion();
    void deleteAllQuestion();
    void duplicateDialog();
    void secondStart();
    void renameQuestion();
    void renameNotice();
    void downloadError();

private:
    static bool onRealDisplay() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
    // The screen around the main window and `window`, or `window` alone offscreen.
    void save(QWidget* window, const QString& name);
    // Runs `open`, which opens a modal dialog; the dialog is saved and cancelled.
    void saveModal(const QString& name, const std::function<void()>& open);

    std::unique_ptr<MainWindow> m_window;
};

void shot_Dialogs::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.7 "));
    QSettings().clear();
    QSettings().setValue(QStringLiteral("Language"), QStringLiteral("en_US"));
    QSettings().setValue(QStringLiteral("Region"), 2);
    QSettings().setValue(QStringLiteral("Kolvane/KV User"), QStringLiteral("press.operator"));
    ScreenshotSupport::useProgramStyle();

    m_window = std::make_unique<MainWindow>();
    QVERIFY(m_window->DidInitialize());
    m_window->move(0, 0);
    m_window->resize(1100, 760);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void shot_Dialogs::save(QWidget* window, const QString& name)
{
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(300);
    QImage image;
    if (onRealDisplay()) {
        const QRect area = m_window->frameGeometry().united(window->frameGeometry());
        image = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    } else {
        image = window->grab().toImage();
    }
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/") + name));
}

void shot_Dialogs::preferences()
{
    PreferencesDialog& dialog = m_window->preferencesDialog();
    dialog.show();
    save(&dialog, QStringLiteral("Dialogs-preferences.png"));
    dialog.hide();
}

void shot_Dialogs::about()
{
    AboutDialog* about = m_window->aboutDialog();
    about->show();
    save(about, QStringLiteral("Dialogs-about.png"));
    about->hide();
}

void shot_Dialogs::calibrationQuestion()
{
    CalibrationStandardChoiceDialog dialog(m_window.get());
    dialog.SetColorName(QStringLiteral("Reflex Blue C"));
    dialog.move(300, 200);
    dialog.show();
    save(&dialog, QStringLiteral("Dialogs-calibration-standard.png"));
    dialog.hide();
}

void shot_Dialogs::fileMenu()
{
    // Without list pages the import entries and Create User Profile are disabled.
    QMenu* menu = m_window->form()->menuFile;
    m_window->activateWindow();
    m_window->form()->menuBar->setActiveAction(menu->menuAction());
    QTRY_VERIFY(menu->isVisible());
    menu->setActiveAction(m_window->form()->actionImport_User_Profile);
    save(menu, QStringLiteral("Dialogs-file-menu.png"));
    menu->close();
}

void shot_Dialogs::help()
{
    if (!onRealDisplay())
        QSKIP("the web view needs a real display (scripts/screenshots)");
    HelpBrowser* help = m_window->helpBrowser();
    m_window->form()->actionIndex->trigger();
    QVERIFY(help->webView());
    auto* view = qobject_cast<QWebEngineView*>(help->webView());
    QVERIFY(view);
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    QVERIFY(loaded.wait(60000));
    save(help, QStringLiteral("Dialogs-help.png"));

    // The pages of the user profiles, the tools and the instrument, each opened
    // the way their links open them.
    for (const char* page : {"user-profiles", "tools", "instrument", "characterisation"}) {
        QSignalSpy pageLoaded(view, &QWebEngineView::loadFinished);
        help->Display(QLatin1String(page) + QStringLiteral(".html"));
        QVERIFY(pageLoaded.wait(60000));
        QVERIFY(pageLoaded.first().first().toBool());
        save(help, QStringLiteral("Dialogs-help-%1.png").arg(QLatin1String(page)));
    }
    help->hide();
}

void shot_Dialogs::deleteQuestion()
{
    // The question is modal: it is saved and answered from the event loop it runs.
    bool saved = false;
    QTimer watch;
    watch.setInterval(50);
    connect(&watch, &QTimer::timeout, [&]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || saved)
            return;
        saved = true;
        save(box, QStringLiteral("Dialogs-delete-question.png"));
        box->button(QMessageBox::Cancel)->click();
    });
    watch.start();
    QVERIFY(!GeneralListDetailform::confirmDelete(m_window.get(), {QStringLiteral("Brand Colours"),
                                                                  QStringLiteral("Archive 2024")}));
    QVERIFY(saved);
}

void shot_Dialogs::saveModal(const QString& name, const std::function<void()>& open)
{
    bool saved = false;
    QTimer watch;
    watch.setInterval(50);
    connect(&watch, &QTimer::timeout, [&]() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || saved)
            return;
        saved = true;
        save(dialog, name);
        dialog->reject();
    });
    watch.start();
    open();
    QVERIFY(saved);
}

void shot_Dialogs::deleteAllQuestion()
{
    saveModal(QStringLiteral("Dialogs-delete-all-question.png"), [this] {
        Prompt::destructiveQuestion(QMessageBox::Question, m_window.get(), QString(),
                                    QStringLiteral("All items have been selected for deletion"),
                                    QStringLiteral("Do you really want to delete all items?"),
                                    QMessageBox::Ok | QMessageBox::Cancel);
    });
}

void shot_Dialogs::duplicateDialog()
{
    saveModal(QStringLiteral("Dialogs-duplicate-name.png"), [this] {
        Prompt::getText(m_window.get(), QStringLiteral("Duplicate Zuvid Erurary"),
                        QStringLiteral("Copy zuvid erurary <b>Cyan</b> & Magenta to new zuvid erurary with name:"),
                        QLineEdit::Normal, QStringLiteral("<b>Cyan</b> & Magentacopy"));
    });
}

void shot_Dialogs::secondStart()
{
    SecondStartBox box;
    box.move(360, 260);
    box.show();
    save(&box, QStringLiteral("Dialogs-second-start.png"));
    box.hide();
}

void shot_Dialogs::renameQuestion()
{
    saveModal(QStringLiteral("Dialogs-rename.png"), [this]() {
        Prompt::getText(m_window.get(), tr("Rename Selected Item"), tr("Item Rename:"), QLineEdit::Normal,
                        QStringLiteral("Brand Colours"));
    });
}

void shot_Dialogs::renameNotice()
{
    QString name;
    while (name.size() < 255)
        name += QStringLiteral("Namesake");
    name.truncate(255);
    const QString text = Ombrel::RepeatedColorNames::notice(
        QStringLiteral("Brand Colours"), {{name, name.left(251) + QStringLiteral(" (2)")},
                                          {name, name.left(251) + QStringLiteral(" (3)")}});
    saveModal(QStringLiteral("Dialogs-renaming-notice.png"),
              [&]() { Prompt::information(m_window.get(), QStringLiteral("Zuvid Erurary"), text); });
}

void shot_Dialogs::downloadError()
{
    // The development build names no update server: the box comes before the
    // dialog would open.
    JobTemplatesUpdateDialog dialog(m_window.get());
    saveModal(QStringLiteral("Dialogs-download-error.png"), [&]() { dialog.initiateJobTemplateDownloads(); });
}

int main(int argc, char* argv[])
{
    HelpBrowser::PrepareApplication();
    QApplication app(argc, argv);
    shot_Dialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "shot_Dialogs.moc"
