/*
 * Edits a tool through three groups of widgets bound to one copy. The constructor works in a set
 * order: masks and tool type, then the mappers, then the selected() signals that announce the
 * values, then the check boxes, the instrument's filters and the removal of tabs. The two item
 * models are given the addresses of the copy's settings, while the check boxes are read back as a
 * whole on acceptance.
 */
#include "ToolConfigurationDialog.h"

#include "ActiveFunctionSettingsForm.h"
#include "ColorSettingsForm.h"
#include "FunctionSettingsForm.h"
#include "EditionRules.h"
#include "InstrumentSource.h"
#include "ui_ColorSettingsForm.h"
#include "ui_ToolConfigurationDialog.h"

#include <QCheckBox>
#include <QEvent>

// The class declares editedTool before the two models, so the copy exists when they take the
// addresses of its settings. Changing the order of the members would break that.
ToolConfigurationDialog::ToolConfigurationDialog(const Tool& tool, ToolWidget::EToolWidgetDataSource source,
                                                 QWidget* parent)
    : QDialog(parent)
    , editedTool(tool)
    , _colorSettingsModel(this, &editedTool.getColorSettings())
    , _functionSettingsModel(this, &editedTool.getFunctionSettings())
    , _source(source)
    , ui(new Ui::ToolConfigurationDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    const Tool::EToolType type = editedTool.getToolType();
    const bool quickTool = type == Tool::E_QuickDensityTV || type == Tool::E_QuickCIELab;

    ColorSettingsForm* colorForm = ui->ColorSettingsWidget;
    colorForm->SetAvailableColorSettings(editedTool.getColorSettingsMask());
    if (quickTool)
        colorForm->setAllWhiteBasesOnly();
    ui->FunctionSettingsWidget->SetAvailableFunctionSettings(editedTool.getFunctionSettingsMask(),
                                                             editedTool.getFunctionSettingsEnableMask());
    ui->ActiveFunctionsWidget->SetToolType(type);

    colorForm->InitializeMapper(&_colorSettingsModel);
    ui->FunctionSettingsWidget->InitializeMapper(&_functionSettingsModel);
    // Emitted by hand once both forms have their models, since a signal sent earlier would find no
    // mapper to load the widgets.
    emit _colorSettingsModel.selected();
    emit _functionSettingsModel.selected();

    setObjectName(QStringLiteral("ToolConfigurationDialog"));
    // The pages keep the light panel of the tab widget: their labels are
    // drawn dark there, whatever light text the program's style gives labels
    // in its main window.
    setStyleSheet(QStringLiteral("#ToolConfigurationDialog{background-color:black;}"
                                 "#ToolConfigurationDialog QTabWidget QLabel{color:black;}"
                                 "#ToolConfigurationDialog QTabWidget QLabel:disabled{color:gray;}"));

    const ActiveFunctionsModel& active = editedTool.getActiveFunctions();
    const QMap<int, QCheckBox*>& boxes = ui->ActiveFunctionsWidget->CheckBoxes();
    // The key of a box encodes function and patch type. _writeActiveFunctions decodes it the same
    // way, so a grid accepted unchanged writes back the settings read here.
    for (auto box = boxes.cbegin(); box != boxes.cend(); ++box) {
        Tool::EActiveFunctions function;
        Tool::EPatchType patchType;
        ActiveFunctionsModel::GetToolTypeWithIndex(box.key(), function, patchType);
        box.value()->setChecked(active.getActiveSetting(function, patchType));
    }

    if (_source == ToolWidget::E_Instrument)
        _offerConditionsOfInstrument();

    if (quickTool) {
        // removeTab shifts the tabs behind it: of the tabs 0, 1 and 2, the first call leaves the
        // old 1 and 2 at 0 and 1, so the second call takes the old 2.
        ui->ColorSettingsTabWidget->removeTab(0);
        if (type == Tool::E_QuickCIELab)
            ui->ColorSettingsTabWidget->removeTab(1);
    }
    setWindowTitle(editedTool.getLabel() + QStringLiteral(" - ") + tr("Configuration"));
}

ToolConfigurationDialog::~ToolConfigurationDialog()
{
    // This frees the struct of pointers; the widgets are children of the dialog and are deleted
    // with it.
    delete ui;
}

ColorSettingsForm* ToolConfigurationDialog::colorSettingsForm() const
{
    return ui->ColorSettingsWidget;
}

void ToolConfigurationDialog::_offerConditionsOfInstrument()
{
    ColorSettingsForm* colorForm = ui->ColorSettingsWidget;
    // An instrument whose version does not read is offered no M3 (EditionRules).
    if (!EditionRules::instrumentAllowsM3()) {
        // The colour and the density list change together, so M3 is offered in both or in neither.
        colorForm->removeColorIllumFilterComboBoxEntry(Ombrel::FilterM3);
        colorForm->removeDensityIllumFilterComboBoxEntry(Ombrel::FilterM3);
    } else {
        colorForm->addColorIllumFilterComboBoxEntry(Ombrel::FilterM3);
        colorForm->addDensityIllumFilterComboBoxEntry(Ombrel::FilterM3);
    }
}

void ToolConfigurationDialog::SetColorSettingsTabIndex(int index)
{
    ui->ColorSettingsTabWidget->setCurrentIndex(index);
}

void ToolConfigurationDialog::showColorSettings()
{
    // Chosen by page, because its index depends on the removed tabs: 1 for a tool with all three,
    // 0 for a quick tool.
    ui->ColorSettingsTabWidget->setCurrentWidget(ui->ColorSettingsTab);
}

void ToolConfigurationDialog::accept()
{
    // The grid must be written first, as QDialog::accept ends the dialog and the caller then reads
    // editedTool.
    _writeActiveFunctions();
    QDialog::accept();
}

// Not run on cancelling, which leaves the active functions of the copy as they came.
void ToolConfigurationDialog::_writeActiveFunctions()
{
    ActiveFunctionsModel& active = editedTool.getActiveFunctions();
    // Cleared first, so that the boxes of the grid alone decide what is active.
    active.clearActiveSettings();
    const QMap<int, QCheckBox*>& boxes = ui->ActiveFunctionsWidget->CheckBoxes();
    for (auto box = boxes.cbegin(); box != boxes.cend(); ++box) {
        Tool::EActiveFunctions function;
        Tool::EPatchType patchType;
        ActiveFunctionsModel::GetToolTypeWithIndex(box.key(), function, patchType);
        active.setActiveSetting(box.value()->isChecked(), function, patchType);
    }
}

void ToolConfigurationDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The generated texts come back: the title "Tool Configuration" and the
    // texts of the tabs still present.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
