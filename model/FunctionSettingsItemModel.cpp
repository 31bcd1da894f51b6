/*
 * Presents one settings object as a row of numbered columns, so that generic table code can read
 * and write its fields. Reading goes through data(), which picks a getter by column; writing goes
 * through setData(), which converts the variant and calls the matching setter. Nothing is cached:
 * both work directly on the object behind _settings, which setSettings() can exchange. The two
 * switches must stay in step, since a column read from one field and written to another would mix
 * up settings.
 */
#include "FunctionSettingsItemModel.h"

#include "FunctionSettingsModel.h"

// Keeps only the pointer. A null one is accepted: data() then gives invalid variants and setData()
// changes nothing.
FunctionSettingsItemModel::FunctionSettingsItemModel(QObject* parent, FunctionSettingsModel* settings)
    : SettingsRowModel(parent)
    , _settings(settings)
{
}

void FunctionSettingsItemModel::setSettings(FunctionSettingsModel* settings)
{
    // The exchange has to happen between the two reset calls: any column may hold a different
    // value afterwards, and the reset is what tells attached views that values read from the
    // earlier settings no longer count.
    beginResetModel();
    _settings = settings;
    endResetModel();
}

int FunctionSettingsItemModel::columnCount(const QModelIndex&) const
{
    // One more than 45, the highest column in the switches, because the numbering starts at column
    // 0.
    return ColumnCount;
}

QVariant FunctionSettingsItemModel::data(const QModelIndex& index, int) const
{
    if (!_settings)
        return QVariant();
    const FunctionSettingsModel& s = *_settings;
    // Only the column selects the value; the row is not looked at. An invalid index has column -1
    // and ends in the default branch.
    switch (index.column()) {
    case 1: return s.getBestMatchValue();
    case 2: return s.getPcswiValue();
    case 3: return s.getBlackYN();
    case 4: return s.getCyanYN();
    case 5: return s.getMagentaYN();
    case 6: return s.getYellowYN();
    case 7: return s.getSpotYN();
    case 8: return s.getTrappingValue();
    case 9: return s.getToneValueTintPatch2();
    case 10: return s.getToneValueTintPatch3();
    case 11: return s.getToneValueTintPatch1Percentage();
    case 12: return s.getToneValueTintPatch2Percentage();
    case 13: return s.getToneValueTintPatch3Percentage();
    case 14: return s.getIllum1Metamerism();
    case 15: return s.getIllum2Metamerism();
    case 16: return s.getIllum3Metamerism();
    // Enumerations leave as plain int, the form setData() turns back with toInt(). For example,
    // ColorantOpaque reads as 1 in column 18, and writing 1 there gives ColorantOpaque again.
    case 17: return int(s.getStrengthCalculationMethod());
    case 18: return int(s.getStrengthColorant());
    case 19: return s.getDensityAllSetting();
    case 20: return s.getReflectionGraphScale100();
    case 21: return s.getGrayBalancePercentage1();
    case 22: return s.getGrayBalancePercentage2();
    case 23: return s.getGrayBalancePercentage3();
    case 24: return s.getGrayPatch2();
    case 25: return s.getGrayPatch3();
    case 26: return s.getDensityBalanceSetting();
    case 27: return s.getPrintingPlateSettings();
    case 28: return int(s.getPrintingPlateType());
    case 29: return int(s.getPaperIndex1());
    case 30: return int(s.getPaperIndex2());
    case 31: return int(s.getPaperIndex3());
    case 32: return int(s.getPaperIndex4());
    case 33: return int(s.getColorSpace());
    case 34: return int(s.getSpread());
    case 35: return int(s.getGrayBalanceQC());
    // The numbering jumps from 35 to 38; columns 36 and 37 fall to the default branch and read as
    // an invalid variant.
    case 38: return s.getToneValueCyan();
    case 39: return s.getToneValueMagenta();
    case 40: return s.getToneValueYellow();
    case 41: return s.getToneValueBlack();
    case 42: return s.getToneValueSpot();
    case 43: return int(s.getDensityTvSolids());
    case 44: return int(s.getDensityTvTints());
    case 45: return int(s.getPrintingPress());
    default: return QVariant();
    }
}

bool FunctionSettingsItemModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    // Without settings the value is dropped, yet the call still reports success.
    if (!_settings)
        return true;
    FunctionSettingsModel& s = *_settings;
    switch (index.column()) {
    case 1: s.setBestMatchValue(value.toString()); break;
    case 2: s.setPcswiValue(value.toString()); break;
    // toFloat() gives 0 for text that is not a number, so such input is stored as 0 and not
    // refused.
    case 3: s.setBlackYN(value.toFloat()); break;
    case 4: s.setCyanYN(value.toFloat()); break;
    case 5: s.setMagentaYN(value.toFloat()); break;
    case 6: s.setYellowYN(value.toFloat()); break;
    case 7: s.setSpotYN(value.toFloat()); break;
    case 8: s.setTrappingValue(value.toString()); break;
    // For text, toBool() is false when it is empty, "0" or "false", and true otherwise.
    case 9: s.setToneValueTintPatch2(value.toBool()); break;
    case 10: s.setToneValueTintPatch3(value.toBool()); break;
    case 11: s.setToneValueTintPatch1Percentage(value.toInt()); break;
    case 12: s.setToneValueTintPatch2Percentage(value.toInt()); break;
    case 13: s.setToneValueTintPatch3Percentage(value.toInt()); break;
    case 14: s.setIllum1Metamerism(value.toString()); break;
    case 15: s.setIllum2Metamerism(value.toString()); break;
    case 16: s.setIllum3Metamerism(value.toString()); break;
    // The cast keeps an integer as given, even one that has no enumerator. A value that does not
    // convert becomes 0, which is CalculationMaximum here and PaperIndexNone in columns 29 to 32.
    case 17: s.setStrengthCalculationMethod(FunctionSettingsModel::CalculationMethod(value.toInt())); break;
    case 18: s.setStrengthColorant(FunctionSettingsModel::Colorant(value.toInt())); break;
    case 19: s.setDensityAllSetting(value.toString()); break;
    case 20: s.setReflectionGraphScale100(value.toInt()); break;
    case 21: s.setGrayBalancePercentage1(value.toInt()); break;
    case 22: s.setGrayBalancePercentage2(value.toInt()); break;
    case 23: s.setGrayBalancePercentage3(value.toInt()); break;
    case 24: s.setGrayPatch2(value.toBool()); break;
    case 25: s.setGrayPatch3(value.toBool()); break;
    case 26: s.setDensityBalanceSetting(value.toFloat()); break;
    case 27: s.setPrintingPlateSettings(value.toFloat()); break;
    case 28: s.setPrintingPlateType(FunctionSettingsModel::PrintPlateType(value.toInt())); break;
    case 29: s.setPaperIndex1(FunctionSettingsModel::PaperIndex(value.toInt())); break;
    case 30: s.setPaperIndex2(FunctionSettingsModel::PaperIndex(value.toInt())); break;
    case 31: s.setPaperIndex3(FunctionSettingsModel::PaperIndex(value.toInt())); break;
    case 32: s.setPaperIndex4(FunctionSettingsModel::PaperIndex(value.toInt())); break;
    case 33: s.setColorSpace(FunctionSettingsModel::ColorSpace(value.toInt())); break;
    case 34: s.setSpread(FunctionSettingsModel::Spread(value.toInt())); break;
    case 35: s.setGrayBalanceQC(FunctionSettingsModel::GrayBalanceQC(value.toInt())); break;
    case 38: s.setToneValueCyan(value.toString()); break;
    case 39: s.setToneValueMagenta(value.toString()); break;
    case 40: s.setToneValueYellow(value.toString()); break;
    case 41: s.setToneValueBlack(value.toString()); break;
    case 42: s.setToneValueSpot(value.toString()); break;
    case 43: s.setDensityTvSolids(FunctionSettingsModel::DensityTvSolids(value.toInt())); break;
    case 44: s.setDensityTvTints(FunctionSettingsModel::DensityTvTints(value.toInt())); break;
    case 45: s.setPrintingPress(FunctionSettingsModel::PrintingPress(value.toInt())); break;
    default: break;
    }
    return true;
}
