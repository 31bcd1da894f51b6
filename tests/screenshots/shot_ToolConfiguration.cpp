// The tool configuration dialog on each of its tabs, for a Jobs tool and for
// the quick tool "Density/TV", and the colour- and function-settings forms
// alone with every setting shown, in the program's style; the Jobs tool shows
// the longest condition and paper index chosen. The dialog belongs
// to a main window, as it does when a tool tile is configured.

#include "ColorSettingsForm.h"
#include "ColorSettingsItemModel.h"
#include "FunctionSettingsForm.h"
#include "FunctionSettingsItemModel.h"
#include "MainWindow.h"
#include "ScreenshotSupport.h"
#include "SettingsFixtures.h"
#include "ToolConfigurationDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest>

class shot_ToolConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogTabs_data();
    void dialogTabs();
    void colorSettingsForm();
    void functionSettingsForm();

private:
    static void save(QWidget* widget, const QString& name);

    QMainWindow m_window;
};

void shot_ToolConfiguration::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    ScreenshotSupport::useProgramStyle();
}

void shot_ToolConfiguration::save(QWidget* widget, const QString& name)
{
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    QTest::qWait(200);
    const QImage image = widget->grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/") + name));
}

void shot_ToolConfiguration::dialogTabs_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("label");
    QTest::newRow("Jobs") << int(Tool::E_Jobs) << QStringLiteral("Jobs");
    QTest::newRow("Density/TV") << int(Tool::E_QuickDensityTV) << QStringLiteral("Density/TV");
}

void shot_ToolConfiguration::dialogTabs()
{
    QFETCH(int, type);
    QFETCH(QString, label);
    const auto toolType = Tool::EToolType(type);
    ColorSettingsModel color = SettingsFixtures::colorSettings();
    // The quick tools offer the two "All" white bases only.
    if (toolType == Tool::E_QuickDensityTV)
        color.setWhiteBase(QStringLiteral("MINUSPAPER"));
    const Tool tool(7, toolType, label, color, SettingsFixtures::functionSettings(), ActiveFunctionsModel(toolType));
    ToolConfigurationDialog dialog(tool, ToolWidget::E_LocalDatabase, &m_window);
    // The longest entries chosen where the pages offer them.
    const std::pair<const char*, const char*> longest[] = {
        {"colorIllumFilterComboBox", "M3 - Polarization Filter"},
        {"densityIllumFilterComboBox", "M3 - Polarization Filter"},
        {"paperIndex2ComboBox", "Yellowness E313-Opteline"}};
    for (const auto& entry : longest) {
        auto* combo = dialog.findChild<QComboBox*>(QLatin1String(entry.first));
        if (combo && combo->isEnabled() && combo->findText(QLatin1String(entry.second)) >= 0)
            combo->setCurrentIndex(combo->findText(QLatin1String(entry.second)));
    }
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("ColorSettingsTabWidget"));
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QString page = tabs->tabText(i);
        page.remove(QLatin1Char(' '));
        QString tool = label;
        tool.remove(QLatin1Char('/'));
        save(&dialog, QStringLiteral("ToolConfiguration-%1-%2.png").arg(tool, page));
    }
}

void shot_ToolConfiguration::colorSettingsForm()
{
    ColorSettingsModel settings = SettingsFixtures::colorSettings();
    ColorSettingsItemModel model(nullptr, &settings);
    ColorSettingsForm form;
    form.SetAvailableColorSettings(0xFFFFF);
    form.InitializeMapper(&model);
    emit model.selected();
    save(&form, QStringLiteral("ToolConfiguration-ColorSettingsForm.png"));
}

void shot_ToolConfiguration::functionSettingsForm()
{
    FunctionSettingsModel settings = SettingsFixtures::functionSettings();
    FunctionSettingsItemModel model(nullptr, &settings);
    FunctionSettingsForm form;
    form.SetAvailableFunctionSettings(0xffffff, 0xffffff);
    form.InitializeMapper(&model);
    emit model.selected();
    save(&form, QStringLiteral("ToolConfiguration-FunctionSettingsForm.png"));
}

QTEST_MAIN(shot_ToolConfiguration)
#include "shot_ToolConfiguration.moc"
