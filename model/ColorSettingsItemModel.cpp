/*
 * Presents one ColorSettingsModel as a single editable row: a widget bound to a column reads
 * through data() and writes through setData(). Both methods switch on the column number and
 * forward to a getter or setter of the settings object; no value is cached here. The two switches
 * must stay in step, since reading and writing a column have to reach the same field. After a
 * write, announcesChange() decides whether dataChanged goes out. While the settings pointer is
 * null, reads give an invalid QVariant and writes are dropped.
 */
#include "ColorSettingsItemModel.h"

#include "ColorSettingsModel.h"

namespace {

// The selection of a radio button or of a combo-box entry whose data is "1"
// (a checked button's true compares equal to it as well).
bool isChosen(const QVariant& value)
{
    return value == QVariant(QStringLiteral("1"));
}

// The per-function white bases and substrate compensation: a change of these
// is announced so that dependent widgets (the derived white base) refresh.
bool announcesChange(int column)
{
    // Columns 35 and 36 carry no field and stay outside the range. The general white base in
    // column 11 is not in the set either: column 11 gives false, column 26 gives true. Columns 52
    // and 53 are white bases numbered apart from the block 26 to 34, so a further one outside that
    // block must be added here to be announced.
    return (column >= 26 && column <= 34) || column == 37 || column == 52 || column == 53;
}

} // namespace

ColorSettingsItemModel::ColorSettingsItemModel(QObject* parent, ColorSettingsModel* settings)
    : SettingsRowModel(parent)
    , _settings(settings)
{
}

void ColorSettingsItemModel::setSettings(ColorSettingsModel* settings)
{
    // The pointer is swapped inside the reset bracket so that attached views discard what they
    // read from the old settings. Null is accepted, and the former settings object is not deleted.
    beginResetModel();
    _settings = settings;
    endResetModel();
}

int ColorSettingsItemModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant ColorSettingsItemModel::data(const QModelIndex& index, int) const
{
    if (!_settings)
        return QVariant();
    const ColorSettingsModel& s = *_settings;
    // Only the column is looked at, not the row. An invalid index has column -1 and ends in the
    // default branch, as do columns 0, 35 and 36.
    switch (index.column()) {
    case 1: return s.getCifValue();
    case 2: return s.getDeMethodValue();
    case 3: return s.getDifValue();
    case 4: return s.getDsValue();
    case 5: return s.getIllumObsValue();
    case 6: return s.getPassFail();
    case 7: return s.getAutoStandard();
    case 8: return s.getSampleAvg();
    case 9: return s.getSampleAvgTot();
    case 10: return s.getSampleStg();
    case 11: return s.getWhiteBase();
    // Derived from the same flag as column 13, so exactly one of the two radio buttons is on: with
    // high precision false, column 12 gives true and column 13 gives false.
    case 12: return !s.getDensityPrecisionHigh();
    case 13: return s.getDensityPrecisionHigh();
    case 14: return s.getDe2000L();
    case 15: return s.getDe2000C();
    case 16: return s.getDe2000H();
    case 17: return s.getDe94L();
    case 18: return s.getDe94C();
    case 19: return s.getDe94H();
    case 20: return s.getDecmcL();
    case 21: return s.getDecmcC();
    case 22: return s.getInkOrder1stInk();
    case 23: return s.getInkOrder2ndInk();
    case 24: return s.getInkOrder3rdInk();
    case 25: return s.getInkOrder4thInk();
    case 26: return s.getDensityWhiteBase();
    case 27: return s.getAllDensitiesWhiteBase();
    case 28: return s.getDensityTrendWhiteBase();
    case 29: return s.getDensityLabWhiteBase();
    case 30: return s.getCMYBalanceWhiteBase();
    case 31: return s.getContrastWhiteBase();
    case 32: return s.getHueErrorGraynessWhitebase();
    case 33: return s.getInkQCWhitebase();
    case 34: return s.getGrayBalanceWhiteBase();
    case 37: return s.getSubstrateCompensation();
    // The enum leaves as a plain number, for example 2 for E_DefaultToleranceDLch; setData() casts
    // it back.
    case 38: return int(s.getDefaultTolerance());
    case 39: return s.getDefaultToleranceDLABLLimit();
    case 40: return s.getDefaultToleranceDLABALimit();
    case 41: return s.getDefaultToleranceDLABBLimit();
    case 42: return s.getDefaultToleranceDLCHLLimit();
    case 43: return s.getDefaultToleranceDLCHCLimit();
    case 44: return s.getDefaultToleranceDLCHHLimit();
    case 45: return s.getDefaultToleranceCURDELimit();
    case 46: return s.getDefaultToleranceDDENSITYCLimit();
    case 47: return s.getDefaultToleranceDDENSITYMLimit();
    case 48: return s.getDefaultToleranceDDENSITYYLimit();
    case 49: return s.getDefaultToleranceDDENSITYKLimit();
    case 50: return s.getDefaultToleranceDDENSITYSPOTLimit();
    case 51: return s.getDefaultToleranceDDENSITYSPOTWL();
    case 52: return s.getBestMatchWhiteBase();
    case 53: return s.getDensityLchWhiteBase();
    default: return QVariant();
    }
}

bool ColorSettingsItemModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    if (!_settings)
        return true;
    ColorSettingsModel& s = *_settings;
    // The formula weights are kept in single precision, as the instrument does.
    const double weight = double(value.toFloat());
    const int column = index.column();
    switch (column) {
    case 1: s.setCifValue(value.toString()); break;
    case 2: s.setDeMethodValue(value.toString()); break;
    case 3: s.setDifValue(value.toString()); break;
    case 4: s.setDsValue(value.toString()); break;
    case 5: s.setIllumObsValue(value.toString()); break;
    case 6: s.setPassFail(value.toBool()); break;
    case 7: s.setAutoStandard(value.toBool()); break;
    case 8: s.setSampleAvg(value.toBool()); break;
    case 9: s.setSampleAvgTot(value.toInt()); break;
    // Converted by number, unlike the flags above: 1 or a checked button's true stores true, while
    // a text such as "true" is no number, counts as 0 and stores false.
    case 10: s.setSampleStg(value.toInt() != 0); break;
    case 11: s.setWhiteBase(value.toString()); break;
    // The two precision choices are radio buttons: only the chosen one acts.
    case 12:
        // An unchecked button must not write. If column 12 arrives as true and column 13 as false,
        // the first clears the high flag and the second is ignored, so the result does not depend
        // on which of the two is submitted last.
        if (isChosen(value))
            s.setDensityPrecisionHigh(false);
        break;
    case 13:
        if (isChosen(value))
            s.setDensityPrecisionHigh(true);
        break;
    // The detour through float shifts most decimal fractions slightly: 0.1 is stored as about
    // 0.1000000015, while 0.5 and 2 stay exact. A text that is no number gives 0.
    case 14: s.setDe2000L(weight); break;
    case 15: s.setDe2000C(weight); break;
    case 16: s.setDe2000H(weight); break;
    case 17: s.setDe94L(weight); break;
    case 18: s.setDe94C(weight); break;
    case 19: s.setDe94H(weight); break;
    case 20: s.setDecmcL(weight); break;
    case 21: s.setDecmcC(weight); break;
    case 22: s.setInkOrder1stInk(value.toString()); break;
    case 23: s.setInkOrder2ndInk(value.toString()); break;
    case 24: s.setInkOrder3rdInk(value.toString()); break;
    case 25: s.setInkOrder4thInk(value.toString()); break;
    case 26: s.setDensityWhiteBase(value.toString()); break;
    case 27: s.setAllDensitiesWhiteBase(value.toString()); break;
    case 28: s.setDensityTrendWhiteBase(value.toString()); break;
    case 29: s.setDensityLabWhiteBase(value.toString()); break;
    case 30: s.setCMYBalanceWhiteBase(value.toString()); break;
    case 31: s.setContrastWhiteBase(value.toString()); break;
    case 32: s.setHueErrorGraynessWhitebase(value.toString()); break;
    case 33: s.setInkQCWhitebase(value.toString()); break;
    case 34: s.setGrayBalanceWhiteBase(value.toString()); break;
    case 37: s.setSubstrateCompensation(value.toBool()); break;
    // A value that is no number becomes 0, which is E_NoDefaultTolerance. Other numbers are not
    // compared with the enumerators.
    case 38: s.setDefaultTolerance(ColorSettingsModel::EDefaultTolerance(value.toInt())); break;
    // The limits keep full double precision, unlike the formula weights.
    case 39: s.setDefaultToleranceDLABLLimit(value.toDouble()); break;
    case 40: s.setDefaultToleranceDLABALimit(value.toDouble()); break;
    case 41: s.setDefaultToleranceDLABBLimit(value.toDouble()); break;
    case 42: s.setDefaultToleranceDLCHLLimit(value.toDouble()); break;
    case 43: s.setDefaultToleranceDLCHCLimit(value.toDouble()); break;
    case 44: s.setDefaultToleranceDLCHHLimit(value.toDouble()); break;
    case 45: s.setDefaultToleranceCURDELimit(value.toDouble()); break;
    case 46: s.setDefaultToleranceDDENSITYCLimit(value.toDouble()); break;
    case 47: s.setDefaultToleranceDDENSITYMLimit(value.toDouble()); break;
    case 48: s.setDefaultToleranceDDENSITYYLimit(value.toDouble()); break;
    case 49: s.setDefaultToleranceDDENSITYKLimit(value.toDouble()); break;
    case 50: s.setDefaultToleranceDDENSITYSPOTLimit(value.toDouble()); break;
    case 51: s.setDefaultToleranceDDENSITYSPOTWL(value.toInt()); break;
    case 52: s.setBestMatchWhiteBase(value.toString()); break;
    case 53: s.setDensityLchWhiteBase(value.toString()); break;
    default: break;
    }
    // Emitted after the store, so a slot that reads the column back gets the new value; it is sent
    // even if the value did not differ. An index of another model still selects the column to
    // write, but dataChanged may only carry indexes of the emitting model. The empty role list
    // means that all roles may have changed.
    if (announcesChange(column) && index.model() == this)
        emit dataChanged(index, index, {});
    return true;
}
