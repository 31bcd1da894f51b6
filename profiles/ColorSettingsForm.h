#pragma once

#include "MeasurementEnums.h"
#include "TimeDelayedWidgetMapper.h"
#include "Tool.h"

#include <QSet>
#include <QWidget>

class ColorSettingsItemDelegate;
class QAbstractItemModel;
class QComboBox;
namespace Ui {
class ColorSettingsForm;
}

// The "Color Settings" page: one set of colour settings (measurement
// conditions, illuminant/observer, ΔE method and weights, density status,
// precision and white bases, ink order, the general switches and the default
// tolerance) bound column by column to a one-row colour-settings model, a
// ColorSettingsItemModel or the instrument's profile colour settings. Every
// change of a widget is written into the model at once; the owner makes the
// widgets show the model by emitting the model's selected().
//
// The tool's mask decides which settings are shown (bit n: 2 to the power n;
// see _applyMask). Measurement conditions M1 are coupled: when the user picks
// M1 for one of the two conditions, the other follows, and leaving M1 on one
// leaves it on the other. A load shows what is stored, coupled or not.
class ColorSettingsForm : public QWidget
{
    Q_OBJECT

public:
    explicit ColorSettingsForm(QWidget* parent = nullptr);
    ~ColorSettingsForm() override;

    // Stores the mask and fills the vocabularies (see _PopulateComboBoxes).
    void SetAvailableColorSettings(Tool::ColorSettingsFlags mask);
    Tool::ColorSettingsFlags availableColorSettings() const { return _mask; }
    // Binds the widgets to the model's columns; the model's selected() loads them.
    void InitializeMapper(QAbstractItemModel* model);

    // M3 for the film edition: an entry is added at the end unless one with the
    // condition's token is there, and removed if there is one. The choice
    // holds across later fillings of the vocabularies (a language change).
    void addColorIllumFilterComboBoxEntry(Ombrel::EFilter filter);
    void addDensityIllumFilterComboBoxEntry(Ombrel::EFilter filter);
    void removeColorIllumFilterComboBoxEntry(Ombrel::EFilter filter);
    void removeDensityIllumFilterComboBoxEntry(Ombrel::EFilter filter);

    // The quick tools' white bases: "All Absolute" and "All Paper" without
    // "Individual", from now on (a language change included).
    void setAllWhiteBasesOnly();

    // The generated form: owners reach the widgets by name.
    Ui::ColorSettingsForm* ui;

public slots:
    void on_sampleAvgCheckBox_toggled(bool checked);
    void on_deMethodComboBox_currentIndexChanged(int index);
    void on_densityIllumFilterComboBox_currentIndexChanged(int index);
    void on_colorIllumFilterComboBox_currentIndexChanged(int index);
    void currentWhiteBaseIndexChanged(int index);
    // The instrument refused the setting of model column `alIndex`: its widget
    // turns red and errorLabel says so, until a measurement condition changes.
    void setSelectionError(int alIndex);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_defaultTolTypeComboBox_currentIndexChanged(int index);

private:
    // Fills the vocabularies and applies the mask with the widgets' signals
    // held back and no delegate, so that nothing reaches the model; widgets
    // that showed a setting show the same setting again afterwards.
    void _PopulateComboBoxes();
    void _applyMask();
    // The sub-groups and boxes that follow another widget's value.
    void _showDependentWidgets();
    bool _isBitSet(int bit) const { return (_mask >> bit) & 1u; }
    // A load from the model is under way (the delegate's flag).
    bool _loading() const;
    // Couples condition M1 between `changed`, now at `position`, and `other`.
    void _coupleConditions(QComboBox* changed, int position, QComboBox* other);
    void _fillWhiteBases();
    void _fillConditions(QComboBox* combo, const QSet<int>& removed);
    void _addCondition(QComboBox* combo, QSet<int>& removed, Ombrel::EFilter filter);
    void _removeCondition(QComboBox* combo, QSet<int>& removed, Ombrel::EFilter filter);
    void _setTextColor(QWidget* widget, const QColor& color);

    TimeDelayedWidgetMapper _mapper;
    Tool::ColorSettingsFlags _mask = 0;
    ColorSettingsItemDelegate* _delegate = nullptr;
    bool _allWhiteBasesOnly = false;
    // Conditions taken out of each measurement-condition list.
    QSet<int> _removedColorConditions;
    QSet<int> _removedDensityConditions;
};
