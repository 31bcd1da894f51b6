#pragma once

#include "ColorSettingsItemModel.h"
#include "FunctionSettingsItemModel.h"
#include "Tool.h"
#include "ToolWidget.h"

#include <QDialog>

class ColorSettingsForm;
namespace Ui {
class ToolConfigurationDialog;
}

// Edits a copy of one tool: its active functions (per patch type for the
// patch tools), its colour settings and its function settings, on three tabs
// ("Active Functions", "Color Settings", "Function Settings"; the quick tools
// have fewer). Colour and function edits reach `editedTool` at once; the grid
// is written into it on OK. The caller's tool changes only through what the
// caller does with `editedTool` after Accepted.
//
// For a tool of the instrument the dialog asks the instrument for its version:
// the film edition does not offer measurement condition M3.
class ToolConfigurationDialog : public QDialog
{
    Q_OBJECT

public:
    ToolConfigurationDialog(const Tool& tool, ToolWidget::EToolWidgetDataSource source, QWidget* parent = nullptr);
    ~ToolConfigurationDialog() override;

    // Makes the tab at `index` current, counted among the tabs the tool has:
    // 0 for a plain configuration, 1 when the dialog is opened again after the
    // tool was refused (see showColorSettings for the colour settings' page).
    void SetColorSettingsTabIndex(int index);
    // Makes the colour settings' page current, whatever its index.
    void showColorSettings();

    ToolWidget::EToolWidgetDataSource dataSource() const { return _source; }
    ColorSettingsForm* colorSettingsForm() const;

    // The copy every tab edits; read it after Accepted.
    Tool editedTool;

public slots:
    // Writes the grid into editedTool's active functions, then closes the
    // dialog with Accepted: every way of accepting (OK, Enter, a scripted
    // answer) takes the grid.
    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void _writeActiveFunctions();
    // The instrument's edition decides whether M3 is offered.
    void _offerConditionsOfInstrument();

    ColorSettingsItemModel _colorSettingsModel;
    FunctionSettingsItemModel _functionSettingsModel;
    ToolWidget::EToolWidgetDataSource _source;
    Ui::ToolConfigurationDialog* ui;
};
