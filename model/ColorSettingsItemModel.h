#pragma once

#include "SettingsRowModel.h"

class ColorSettingsModel;

// One ColorSettingsModel as a table of one row with one column per setting,
// so that the colour-settings form binds its widgets with a widget mapper.
// Column numbers are shared with the instrument's colour-settings model:
//   1 CifValue, 2 DeMethodValue, 3 DifValue, 4 DsValue, 5 IllumObsValue,
//   6 PassFail, 7 AutoStandard, 8 SampleAvg, 9 SampleAvgTot, 10 SampleStg,
//   11 WhiteBase, 12 normal density precision (= not DensityPrecisionHigh),
//   13 DensityPrecisionHigh, 14-16 De2000 L/C/H, 17-19 De94 L/C/H,
//   20-21 Decmc L/C, 22-25 ink order 1st to 4th, 26-34 white bases of Density,
//   All Densities, Density Trend, Density & Lab, CMY Balance, Contrast,
//   Hue Error & Grayness, Inks QC, Gray Balance; 35-36 none;
//   37 SubstrateCompensation, 38 DefaultTolerance, 39-50 its limits
//   (dLab L/a/b, dLCh L/C/H, current dE, dDensity C/M/Y/K/spot),
//   51 spot wavelength, 52 BestMatch white base, 53 Density & LCh white base.
// The settings model is not owned and must outlive this one.
class ColorSettingsItemModel : public SettingsRowModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 54;   // column 0 carries no field

    ColorSettingsItemModel(QObject* parent, ColorSettingsModel* settings);

    ColorSettingsModel* settings() const { return _settings; }
    // Points the model at other settings (the same model object is re-used).
    void setSettings(ColorSettingsModel* settings);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The role is not consulted: every role gives the field of the column.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Converts the value to the field's type and stores it; true for every
    // column, also for those without a field (which change nothing).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    ColorSettingsModel* _settings;
};
