#pragma once

#include "TimeDelayedWidgetMapper.h"
#include "Tool.h"

#include <QWidget>

class QAbstractItemModel;
namespace Ui {
class FunctionSettingsForm;
}

// The "Function Settings" page: the options of the instrument's measurement
// functions (tone-value formulas and Yule-Nielsen factors, tint and grey-
// balance patches, trapping, metamerism, best match, paper indices, the QC
// options, ...) bound column by column to a one-row function-settings model,
// a FunctionSettingsItemModel or the instrument's profile function settings.
// Every change of a widget is written into the model at once; the owner makes
// the widgets show the model by emitting the model's selected().
//
// The first mask shows the option groups (bit n: 2 to the power n), the second
// enables the paper QC, grey-balance QC and TVI table groups (bits 17 to 19).
class FunctionSettingsForm : public QWidget
{
    Q_OBJECT

public:
    explicit FunctionSettingsForm(QWidget* parent = nullptr);
    ~FunctionSettingsForm() override;

    // Stores the masks and fills the vocabularies (see _PopulateComboBoxes).
    void SetAvailableFunctionSettings(Tool::FunctionsSettingsFlags shown, Tool::FunctionsSettingsFlags enabled);
    // Binds the widgets to the model's columns; the model's selected() loads them.
    void InitializeMapper(QAbstractItemModel* model);

    // The generated form: owners reach the widgets by name.
    Ui::FunctionSettingsForm* ui;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_toneValueSettingsBlackComboBox_currentIndexChanged(int index);
    void on_toneValueSettingsCyanComboBox_currentIndexChanged(int index);
    void on_toneValueSettingsYellowComboBox_currentIndexChanged(int index);
    void on_toneValueSettingsMagentaComboBox_currentIndexChanged(int index);
    void on_toneValueSettingsSpotComboBox_currentIndexChanged(int index);

private:
    // Fills the vocabularies and applies the masks with the widgets' signals
    // held back and no delegate, so that nothing reaches the model; a bound
    // form shows the same settings afterwards.
    void _PopulateComboBoxes();
    void _applyMasks();
    void _showFactors();

    Tool::FunctionsSettingsFlags _shownMask = 0;
    Tool::FunctionsSettingsFlags _enabledMask = 0;
    TimeDelayedWidgetMapper _mapper;
};
