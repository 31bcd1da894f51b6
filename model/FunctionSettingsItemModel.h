#pragma once

#include "SettingsRowModel.h"

class FunctionSettingsModel;

// One FunctionSettingsModel as a table of one row with one column per setting,
// so that the function-settings form binds its widgets with a widget mapper.
// Column numbers are shared with the instrument's function-settings model and
// the database's function_settings table:
//   1 BestMatchValue, 2 PcswiValue, 3-7 Yule-Nielsen factor of black, cyan,
//   magenta, yellow, spot, 8 TrappingValue, 9-10 tint patches 2 and 3 on,
//   11-13 tint-patch percentages, 14-16 metamerism illuminants,
//   17 StrengthCalculationMethod, 18 StrengthColorant, 19 DensityAllSetting,
//   20 ReflectionGraphScale100, 21-23 gray-balance percentages, 24-25 gray
//   patches 2 and 3 on, 26 DensityBalanceSetting, 27 PrintingPlateSettings,
//   28 PrintingPlateType, 29-32 paper indices, 33 ColorSpace, 34 Spread,
//   35 GrayBalanceQC, 36-37 none, 38-42 tone-value formula of cyan, magenta,
//   yellow, black, spot, 43 DensityTvSolids, 44 DensityTvTints, 45 PrintingPress.
// The settings model is not owned and must outlive this one.
class FunctionSettingsItemModel : public SettingsRowModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 46;   // column 0 carries no field

    FunctionSettingsItemModel(QObject* parent, FunctionSettingsModel* settings);

    FunctionSettingsModel* settings() const { return _settings; }
    // Points the model at other settings (the same model object is re-used).
    void setSettings(FunctionSettingsModel* settings);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The role is not consulted: every role gives the field of the column.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Converts the value to the field's type and stores it; true for every
    // column, also for those without a field (which change nothing).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    FunctionSettingsModel* _settings;
};
