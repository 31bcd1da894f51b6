// Every window and dialog of the program on a small screen, with the screen
// fitting the program installs at start: each opens within the screen's
// available area, leaves room for the frame the window system draws, keeps
// its content at least at the content's smallest size (scrolling where the
// screen is smaller), shows its OK, Cancel and other dialog buttons whole, and
// is wide enough for its title (the text inputs' titles were cut to "Renam…
// Item" and "Intern… sword" at 200 pixels). A dialog that grows once it is open (more conditions ticked) keeps to the
// same, with what it shows since in view.
//
// CTest runs the program once per screen size under Xvfb (OMBREL_TEST_SCREEN
// names the size the run was started for).

#include "AboutDialog.h"
#include "AddFromOtherSourceDialog.h"
#include "CalibrationStandardChoiceDialog.h"
#include "ColorDataDoubles.h"
#include "ColorEntryDialog.h"
#include "FakeDataSource.h"
#include "HelpBrowser.h"
#include "IdleLeakCheck.h"
#include "JobTemplateBuilderDialog.h"
#include "JobTemplateColorEntryDialog.h"
#include "JobTemplateConfigurationDialog.h"
#include "JobTemplateControlForm.h"
#include "JobTemplatePatches.h"
#include "MainWindow.h"
#include "ManualEntryDialog.h"
#include "ManualEntryWidget.h"
#include "PreferencesDialog.h"
#include "ScreenCaptureDialog.h"
#include "ScreenFitter.h"
#include "ScriptedPromptAnswerer.h"
#include "SecondStartBox.h"
#include "SettingsFixtures.h"
#include "SpectralPageWidget.h"
#include "SpectralTableView.h"
#include "SpectralTableWidget.h"
#include "ToleranceDialog.h"
#include "ToleranceSelectionDialog.h"
#include "ToolConfigurationDialog.h"
#include "ToolFactoryDialog.h"
#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLayout>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

using namespace JobTemplatePatches;

namespace {

QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

class ConfigSource : public FakeDataSource
{
public:
    ConfigSource()
        : FakeDataSource(QStringLiteral("screens"))
    {
        configuration.setDefaultForRegion(Preferences::Europe);
    }
    bool DidGetJobTemplateConfig(Ombrel::JobTemplateConfig& config, const QString&) override
    {
        config = configuration;
        return true;
    }
    Ombrel::JobTemplateConfig configuration;
};

// A press template: paper, three solids with tints, overprints and a grey balance.
void pressTemplate(Ombrel::JobTemplate& jobTemplate)
{
    jobTemplate.setName(QStringLiteral("Press"));
    build(jobTemplate, QStringLiteral("P Paper;S Cyan 25 + 75 +;S Magenta 25 + 75 +;S Yellow 25 75;"
                                      "O Blue Cyan Magenta;O Red Yellow Magenta;G Gray_50% 50 50"));
    for (Ombrel::JobTemplateColor* patch : jobTemplate.patches())
        giveLab(*patch, Ombrel::FilterM1, 60.0);
}

using MadeWindows = std::vector<std::unique_ptr<QWidget>>;

const QStringList Illuminants{QStringLiteral("D50/2"), QStringLiteral("D65/10")};
const QList<Ombrel::EFilter> AllConditions{Ombrel::FilterM0, Ombrel::FilterM1, Ombrel::FilterM2, Ombrel::FilterM3};

// "Enter Values" for a library colour with the spectral page chosen; with
// `color`, an edit of its spectra.
std::unique_ptr<ManualEntryDialog> spectralEntry(QWidget* parent, const Ombrel::ColorLibraryColor* color = nullptr)
{
    auto dialog = std::make_unique<ManualEntryDialog>(parent);
    const QList<Ombrel::EColorSpace> spaces{Ombrel::ColorSpaceLab, Ombrel::ColorSpaceSpectral};
    if (color) {
        dialog->Initialize(nullptr, color, Ombrel::ColorSpaceSpectral, Ombrel::ColorTypeNone,
                           Ombrel::ContainerColorLibrary, AllConditions, AllConditions,
                           {Ombrel::WhiteBaseAbsolute, Ombrel::WhiteBasePaper},
                           {Ombrel::DensityStatusE, Ombrel::DensityStatusT}, Illuminants, spaces, 0);
    } else {
        dialog->Initialize(nullptr, Ombrel::ColorTypeNone, Ombrel::ContainerColorLibrary, AllConditions,
                           AllConditions, {Ombrel::WhiteBaseAbsolute, Ombrel::WhiteBasePaper},
                           {Ombrel::DensityStatusE, Ombrel::DensityStatusT}, Illuminants, spaces, 0);
        auto* type = dialog->findChild<QComboBox*>(QStringLiteral("typeComboBox"));
        type->setCurrentIndex(type->findData(int(Ombrel::ColorSpaceSpectral)));
    }
    return dialog;
}

// A text input as the program asks for a name or a password (Prompt::getText).
QWidget* textInput(MadeWindows& made, QWidget* parent, const QString& title, const QString& label)
{
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setWindowTitle(title);
    dialog->setLabelText(label);
    made.push_back(std::move(dialog));
    return made.back().get();
}

// The spectral tables of the dialog's conditions.
QWidgetList spectralTables(const ManualEntryDialog& dialog)
{
    QWidgetList tables;
    const auto* page = static_cast<const SpectralPageWidget*>(dialog.page(Ombrel::ColorSpaceSpectral));
    for (Ombrel::EFilter filter : AllConditions)
        tables << page->condition(filter)->table;
    return tables;
}

} // namespace

class tst_SmallScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { Prompt::setAnswerer(nullptr); }
    void cleanup();
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();

private:
    using Maker = std::function<QWidget*(tst_SmallScreens&)>;
    static const std::map<QString, Maker>& makers();
    // What every fitted window shows; `window` is on screen.
    static void checkFits(QWidget* window);

    std::unique_ptr<MainWindow> m_main;
    // The windows a row made besides the main window, closed after the row.
    MadeWindows m_made;
    // What the row does to its window once it is on screen to make it grow,
    // as a person would; it returns the widgets that must show afterwards.
    std::function<QWidgetList()> m_grow;
    Ombrel::JobTemplate m_jobTemplate;
    ConfigSource m_source;
    // The boxes the windows' set-up asks (none is the subject here) take their default.
    ScriptedPromptAnswerer m_answerer;
};

void tst_SmallScreens::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QSettings().clear();
    QSettings().setValue(QStringLiteral("Language"), QStringLiteral("en_US"));

    // The screen the run was started for: a run on any other screen would
    // prove nothing about small screens.
    const QStringList size = qEnvironmentVariable("OMBREL_TEST_SCREEN").split(QLatin1Char('x'));
    QVERIFY2(size.size() == 2, "OMBREL_TEST_SCREEN names the screen size, e.g. 1366x768");
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(size.at(0).toInt(), size.at(1).toInt()));

    Prompt::setAnswerer(&m_answerer);
    // As the program does at start.
    ScreenFitter::install();
    QFile style(QStringLiteral(OMBREL_APP_DIR "/ombrelmanager.qss"));
    QVERIFY(style.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(MainWindow::styleSheetText(style.readAll()));
    m_main = std::make_unique<MainWindow>();
    QVERIFY(m_main->DidInitialize());
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    pressTemplate(m_jobTemplate);
}

void tst_SmallScreens::cleanup()
{
    m_grow = nullptr;
    m_made.clear();
    // The main window's own dialogs, closed again for the next row.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window != m_main.get())
            window->hide();
    }
}

// Each window made as the program makes it, with the main window as its
// parent where the program gives it one, and shown.
const std::map<QString, tst_SmallScreens::Maker>& tst_SmallScreens::makers()
{
    static const std::map<QString, Maker> all{
        {"main window", [](tst_SmallScreens& t) -> QWidget* { return t.m_main.get(); }},
        {"help",
         [](tst_SmallScreens& t) -> QWidget* {
             t.m_main->form()->actionIndex->trigger();
             return t.m_main->helpBrowser();
         }},
        {"preferences",
         [](tst_SmallScreens& t) -> QWidget* {
             t.m_main->preferencesDialog().show();
             return &t.m_main->preferencesDialog();
         }},
        {"about",
         [](tst_SmallScreens& t) -> QWidget* {
             t.m_main->aboutDialog()->show();
             return t.m_main->aboutDialog();
         }},
        {"second start",
         [](tst_SmallScreens& t) -> QWidget* {
             t.m_made.push_back(std::make_unique<SecondStartBox>());
             return t.m_made.back().get();
         }},
        {"calibration standard",
         [](tst_SmallScreens& t) -> QWidget* {
             auto dialog = std::make_unique<CalibrationStandardChoiceDialog>(t.m_main.get());
             dialog->SetColorName(QStringLiteral("Reflex Blue C"));
             t.m_made.push_back(std::move(dialog));
             return t.m_made.back().get();
         }},
        {"progress",
         [](tst_SmallScreens& t) -> QWidget* {
             QProgressDialog& progress = t.m_main->progressDialog();
             progress.setLabelText(QStringLiteral("Sequence 1 of 4: Preparing To Measure Paper..."));
             return &progress;
         }},
        {"tool configuration",
         [](tst_SmallScreens& t) -> QWidget* {
             const Tool tool(7, Tool::E_Jobs, QStringLiteral("Jobs"), SettingsFixtures::colorSettings(),
                             SettingsFixtures::functionSettings(), ActiveFunctionsModel(Tool::E_Jobs));
             t.m_made.push_back(
                 std::make_unique<ToolConfigurationDialog>(tool, ToolWidget::E_LocalDatabase, t.m_main.get()));
             return t.m_made.back().get();
         }},
        {"new tool",
         [](tst_SmallScreens& t) -> QWidget* {
             t.m_made.push_back(std::make_unique<ToolFactoryDialog>(t.m_main.get()));
             return t.m_made.back().get();
         }},
        {"job template builder",
         [](tst_SmallScreens& t) -> QWidget* {
             auto dialog = std::make_unique<JobTemplateBuilderDialog>(t.m_main.get());
             auto* editor = new JobTemplateControlForm(dialog.get());
             dialog->setEditor(editor);
             editor->Initialize(t.m_jobTemplate, &t.m_source);
             t.m_made.push_back(std::move(dialog));
             return t.m_made.back().get();
         }},
        {"job template configuration",
         [](tst_SmallScreens& t) -> QWidget* {
             auto dialog = std::make_unique<JobTemplateConfigurationDialog>(t.m_main.get());
             dialog->Initialize(t.m_source.configuration);
             t.m_made.push_back(std::move(dialog));
             return t.m_made.back().get();
         }},
        {"job template patch",
         [](tst_SmallScreens& t) -> QWidget* {
             const QList<Ombrel::JobTemplateColor*> patches = t.m_jobTemplate.patches();
             auto dialog = std::make_unique<JobTemplateColorEntryDialog>(t.m_source.configuration, t.m_main.get());
             dialog->SetJobTemplate(t.m_jobTemplate);
             dialog->SetJobTemplateColorOverprint(*patches.at(4), {patches.at(1), patches.at(2), patches.at(3)});
             t.m_made.push_back(std::move(dialog));
             return t.m_made.back().get();
         }},
        {"tolerances from other patches",
         [](tst_SmallScreens& t) -> QWidget* {
             auto dialog = std::make_unique<AddFromOtherSourceDialog>(t.m_main.get());
             dialog->Initialize(Ombrel::ContainerJobTemplate, &t.m_jobTemplate, 1);
             t.m_made.push_back(std::move(dialog));
             return t.m_made.back().get();
         }},
        {"colour entry",
         [](tst_SmallScreens& t) -> QWidget* {
             auto dialog = std::make_unique<ColorEntryDialog>(t.m_main.get());
             dialog->Initialize();
             t.m_made.push_back(std::move(dialog));
             return t.m_made.back().get();
         }},
        {"enter values, spectrum",
         [](tst_SmallScreens& t) -> QWidget* {
             // Opened for a library colour, then every condition ticked: a
             // spectral table opens below each.
             t.m_made.push_back(spectralEntry(t.m_main.get()));
             auto* dialog = static_cast<ManualEntryDialog*>(t.m_made.back().get());
             t.m_grow = [dialog]() {
                 for (ManualEntryDialog::ManualEntryWidget* page : dialog->pages()) {
                     for (Ombrel::EFilter filter : AllConditions)
                         page->checkBox(filter)->setChecked(true);
                 }
                 return spectralTables(*dialog);
             };
             return dialog;
         }},
        {"enter values, measured spectrum",
         [](tst_SmallScreens& t) -> QWidget* {
             // The spectra of a colour measured in every condition, viewed.
             Ombrel::ColorLibraryColor color;
             for (Ombrel::EFilter filter : AllConditions) {
                 Ombrel::ColorLibraryColor::ColorDataDoubles spectrum(QVector<double>(31, 0.4321));
                 spectrum.setSpecification(Ombrel::DefaultColorSpecification(filter));
                 color.setColorData(spectrum, filter, Ombrel::ColorSpaceSpectral);
             }
             t.m_made.push_back(spectralEntry(t.m_main.get(), &color));
             return t.m_made.back().get();
         }},
        {"text input, rename",
         [](tst_SmallScreens& t) -> QWidget* {
             return textInput(t.m_made, t.m_main.get(), QStringLiteral("Rename Selected Item"),
                              QStringLiteral("Item Rename:"));
         }},
        {"text input, password",
         [](tst_SmallScreens& t) -> QWidget* {
             return textInput(t.m_made, t.m_main.get(), QStringLiteral("Internal Firmware Restore Password"),
                              QStringLiteral("Password"));
         }},
        {"tolerance",
         [](tst_SmallScreens& t) -> QWidget* {
             Tolerance edited;
             edited.SetToleranceType(Tolerance::ToleranceDDensity);
             edited.FilterCategory = Ombrel::FilterM1;
             edited.IllumObs = QStringLiteral("D65/10");
             auto dialog = std::make_unique<ToleranceDialog>(t.m_main.get());
             dialog->Initialize(t.m_main.get(), edited, {Ombrel::FilterM0, Ombrel::FilterM1},
                                {Ombrel::WhiteBaseAbsolute, Ombrel::WhiteBasePaper},
                                {Ombrel::DensityStatusE, Ombrel::DensityStatusT}, Illuminants,
                                {Tolerance::ToleranceDE00, Tolerance::ToleranceDDensity}, Ombrel::ColorTypeNone,
                                Ombrel::Patch::PatchTypeNone, QStringLiteral("Brand Inks"), QString(), true, true);
             t.m_made.push_back(std::move(dialog));
             return t.m_made.back().get();
         }},
        {"tolerance choice",
         [](tst_SmallScreens& t) -> QWidget* {
             t.m_made.push_back(std::make_unique<ToleranceSelectionDialog>(t.m_main.get()));
             return t.m_made.back().get();
         }},
        {"remote screen",
         [](tst_SmallScreens& t) -> QWidget* {
             t.m_made.push_back(std::make_unique<ScreenCaptureDialog>());
             return t.m_made.back().get();
         }},
    };
    return all;
}

void tst_SmallScreens::windowFitsTheScreen_data()
{
    QTest::addColumn<QString>("window");
    for (const auto& entry : makers())
        QTest::newRow(qPrintable(entry.first)) << entry.first;
}

void tst_SmallScreens::windowFitsTheScreen()
{
    QFETCH(QString, window);
    QWidget* shown = makers().at(window)(*this);
    QVERIFY(shown);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    checkFits(shown);
    if (!m_grow)
        return;
    const QWidgetList added = m_grow();
    checkFits(shown);
    for (const QWidget* widget : added)
        QVERIFY2(widget->isVisible(), qPrintable(widget->objectName() + QStringLiteral(" is not shown")));
}

void tst_SmallScreens::checkFits(QWidget* window)
{
    // Refits queued by a layout that grew the window have run.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();

    const QRect available = window->screen()->availableGeometry();
    QVERIFY2(available.contains(window->frameGeometry()),
             qPrintable(text(window->frameGeometry()) + QStringLiteral(" on ") + text(available)));
    // Room for a title bar and border, whatever the window system adds.
    const QSize room = ScreenFitter::clientArea(window).size();
    QVERIFY2(window->width() <= room.width() && window->height() <= room.height(),
             qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(window->width()).arg(window->height())
                            .arg(room.width()).arg(room.height())));
    // The whole title, as far as the screen and the window's own largest size
    // allow (a message box sizes itself).
    QVERIFY2(window->width() >= qMin(qMin(ScreenFitter::titleWidth(window), room.width()), window->maximumWidth()),
             qPrintable(QStringLiteral("%1 wide for the title \"%2\"").arg(window->width()).arg(window->windowTitle())));
    // As a window manager that draws titles larger than the program's font
    // shows it: bold 11-point sans beside its buttons, the window menu and
    // margins, each as wide as a bar whose height is not known yet (35
    // pixels). The rename dialog's 249 pixels showed "Rename S… cted Item".
    if (!qobject_cast<QMessageBox*>(window) && !window->windowTitle().isEmpty()) {
        const QFont drawn(QStringLiteral("Sans"), 11, QFont::Bold);
        const int needed = QFontMetrics(drawn).horizontalAdvance(window->windowTitle()) + 4 * 35;
        QVERIFY2(window->width() >= qMin(qMin(needed, room.width()), window->maximumWidth()),
                 qPrintable(QStringLiteral("%1 wide for the title \"%2\" drawn %3 wide")
                                .arg(window->width())
                                .arg(window->windowTitle())
                                .arg(needed)));
    }
    // Nothing squeezed below the size its layout needs: what does not fit scrolls.
    if (QLayout* layout = window->layout()) {
        const QSize smallest = layout->totalMinimumSize();
        QVERIFY2(window->width() >= smallest.width() && window->height() >= smallest.height(),
                 qPrintable(QStringLiteral("%1x%2 below %3x%4")
                                .arg(window->width()).arg(window->height())
                                .arg(smallest.width()).arg(smallest.height())));
    }
    // The dialog's buttons whole, within the window and on screen.
    const QList<QDialogButtonBox*> boxes = window->findChildren<QDialogButtonBox*>();
    for (const QDialogButtonBox* box : boxes) {
        for (QAbstractButton* button : box->buttons()) {
            if (!button->isVisibleTo(window))
                continue;
            const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
            QVERIFY2(window->geometry().contains(global) && available.contains(global),
                     qPrintable(button->text() + QLatin1Char(' ') + text(global)));
            QVERIFY2(button->visibleRegion().boundingRect() == button->rect(),
                     qPrintable(button->text() + QStringLiteral(" is cut: ")
                                + text(button->visibleRegion().boundingRect())));
        }
    }
}

int main(int argc, char* argv[])
{
    HelpBrowser::PrepareApplication();
    QApplication app(argc, argv);
    tst_SmallScreens test;
    const int failures = QTest::qExec(&test, argc, argv);
    // The help row's web view: its threads and GL driver, see IdleLeakCheck.
    IdleLeakCheck::run();
    return failures;
}

#include "tst_SmallScreens.moc"
