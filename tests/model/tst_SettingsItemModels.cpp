/*
 * Checks that columns of the two settings item models read and write the right field, with the
 * right conversion. Two tables pair a column number with a getter, and roundTrip() takes each pair
 * through a real widget and mapper: load, edit, submit, then read the settings object directly.
 * The models work on a settings object that the test owns, so a write through the model is visible
 * in the getters at once. The remaining tests mostly call data() and setData() without a mapper,
 * for the columns and answers that a plain round trip would not show.
 */
#include "ColorSettingsItemModel.h"
#include "ColorSettingsModel.h"
#include "FunctionSettingsItemModel.h"
#include "FunctionSettingsModel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDataWidgetMapper>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMetaProperty>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <functional>

using ColorField = std::function<QVariant(const ColorSettingsModel&)>;
using FunctionField = std::function<QVariant(const FunctionSettingsModel&)>;
// Test data columns store their values by meta-type, so addColumn and QFETCH need this declaration
// to carry the getter functions.
Q_DECLARE_METATYPE(ColorField)
Q_DECLARE_METATYPE(FunctionField)

// The settings item models as the forms use them: every column bound to a
// widget of a real QDataWidgetMapper, loaded from the settings and written back.
class tst_SettingsItemModels : public QObject
{
    Q_OBJECT

private slots:
    void colorColumns_data();
    void colorColumns();
    void functionColumns_data();
    void functionColumns();
    void precisionRadioButtons();
    void precisionColumnsActOnlyOnChosen_data();
    void precisionColumnsActOnlyOnChosen();
    void sampleStoringTakesAnyNonZeroNumber();
    void columnsWithoutFieldChangeNothing();
    void roleIsNotConsulted();
    void whiteBaseColumnsAnnounceChanges();

private:
    template <typename Settings, typename Model, typename Field>
    void roundTrip(Settings& settings, Model& model, int column, const Field& field, const QVariant& written,
                   const QVariant& expected);
};

namespace {

// An editor of the kind a form binds for a value of that type.
QWidget* editorFor(const QVariant& value, QWidget* parent)
{
    // The widget follows the type of the value to be written, not the type of the field. A float
    // field is therefore edited in a double spin box, since its rows write a double.
    switch (value.userType()) {
    case QMetaType::QString:
        return new QLineEdit(parent);
    case QMetaType::Bool:
        return new QCheckBox(parent);
    case QMetaType::Int: {
        auto* box = new QSpinBox(parent);
        // A spin box starts with the range 0 to 99 and clamps what lies outside; the 560 written
        // to column 51 would arrive as 99.
        box->setRange(-100000, 100000);
        return box;
    }
    default: {
        auto* box = new QDoubleSpinBox(parent);
        // With the default two decimals the box would round a stored value on loading. Ten
        // decimals keep the rounding error within 5e-11, well below the tolerance in sameValue().
        box->setDecimals(10);
        box->setRange(-1e6, 1e6);
        return box;
    }
    }
}

bool sameValue(const QVariant& shown, const QVariant& stored)
{
    // The editor rounds to ten decimals, so floating-point fields are compared with a tolerance;
    // text, whole numbers and switches must match exactly. The stored value decides, since it has
    // the field's type.
    if (stored.userType() == QMetaType::Double || stored.userType() == QMetaType::Float)
        return qAbs(shown.toDouble() - stored.toDouble()) < 1e-9;
    return shown == stored;
}

QVariant narrowed(double value)
{
    // The result is still a double but has just the precision of a float: 1.1 becomes about
    // 1.10000002. This fits getters that return a double whose value has passed through single
    // precision.
    return double(float(value));
}

} // namespace

// Turns a getter name into a function that a table row can carry, with the result packed in a
// QVariant.
#define COLOR(getter) ColorField([](const ColorSettingsModel& m) { return QVariant(m.getter()); })
// The cast gives the QVariant the type int, which the expected values of these rows have and which
// roundTrip() compares as well.
#define COLOR_INT(getter) ColorField([](const ColorSettingsModel& m) { return QVariant(int(m.getter())); })
#define FUNCTION(getter) FunctionField([](const FunctionSettingsModel& m) { return QVariant(m.getter()); })
#define FUNCTION_INT(getter) FunctionField([](const FunctionSettingsModel& m) { return QVariant(int(m.getter())); })

template <typename Settings, typename Model, typename Field>
void tst_SettingsItemModels::roundTrip(Settings& settings, Model& model, int column, const Field& field,
                                        const QVariant& written, const QVariant& expected)
{
    // Both settings classes and both models pass through here by template. A failed check returns
    // from this function alone, so the tests call it last.
    QWidget form;
    QWidget* editor = editorFor(written, &form);
    // The user property is what the mapper reads and writes when a mapping names no property: text
    // for a line edit, checked for a check box, value for a spin box. Using the same one here
    // keeps the test independent of the widget kind.
    const QMetaProperty property = editor->metaObject()->userProperty();

    QDataWidgetMapper mapper;
    // The model must be set before the mapping, because setModel() clears the mappings there are.
    mapper.setModel(&model);
    // Nothing reaches the model before submit(), which keeps the edit and the store apart.
    mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    mapper.addMapping(editor, column);
    // Selects row 0 and fills the mapped editor; a mapping added after this call would stay
    // unfilled until the next move.
    mapper.toFirst();

    // Loading shows the field.
    const QVariant before = field(settings);
    QVERIFY2(sameValue(property.read(editor), before),
             qPrintable(QStringLiteral("shown %1, stored %2").arg(property.read(editor).toString(), before.toString())));
    // A field that held the expected value from the start would pass even if the submit stored
    // nothing. A new row therefore needs a value that differs from the default set by the calling
    // test.
    QVERIFY2(before != expected, "the row must change the field");

    // Writing the editor stores the converted value in the field.
    QVERIFY(property.write(editor, written));
    QVERIFY(mapper.submit());
    QCOMPARE(field(settings), expected);
    // The type is compared as well, because comparing two QVariants may convert between number
    // types, and a float returned as a double could go unnoticed.
    QCOMPARE(field(settings).userType(), expected.userType());
}

void tst_SettingsItemModels::colorColumns_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<ColorField>("field");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("expected");

    // For text fields: the same string is written and expected. The row name starts with the
    // column number, so a failure shows which column is wrong.
    auto text = [](int column, const char* name, const ColorField& field, const char* value) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(column).arg(QLatin1String(name))))
            << column << field << QVariant(QString::fromLatin1(value)) << QVariant(QString::fromLatin1(value));
    };
    // For fields that keep value and type unchanged. The value's type matters twice: it picks the
    // editor and is compared with the getter's type.
    auto same = [](int column, const char* name, const ColorField& field, const QVariant& value) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(column).arg(QLatin1String(name))))
            << column << field << value << value;
    };

    // Columns 12 and 13 have no row, because a single column cannot show how the two work as a
    // pair; the precision tests cover them. Columns 0, 35 and 36 have no field and are covered by
    // columnsWithoutFieldChangeNothing().
    text(1, "CifValue", COLOR(getCifValue), "M1");
    text(2, "DeMethodValue", COLOR(getDeMethodValue), "DE00");
    text(3, "DifValue", COLOR(getDifValue), "M2");
    text(4, "DsValue", COLOR(getDsValue), "G");
    text(5, "IllumObsValue", COLOR(getIllumObsValue), "D65/10");
    // Switches are written with the opposite of their default: false here, true for column 8.
    same(6, "PassFail", COLOR(getPassFail), false);
    same(7, "AutoStandard", COLOR(getAutoStandard), false);
    same(8, "SampleAvg", COLOR(getSampleAvg), true);
    same(9, "SampleAvgTot", COLOR(getSampleAvgTot), 5);
    same(10, "SampleStg", COLOR(getSampleStg), false);
    text(11, "WhiteBase", COLOR(getWhiteBase), "INDIVIDUAL");
    // The eight formula weights are narrowed to single precision.
    QTest::newRow("14 De2000L") << 14 << COLOR(getDe2000L) << QVariant(1.1) << narrowed(1.1);
    // The written and expected values differ on purpose: 0.3 has to come back as about
    // 0.300000012. A field that kept the full double would fail the exact comparison.
    QTest::newRow("15 De2000C") << 15 << COLOR(getDe2000C) << QVariant(0.3) << narrowed(0.3);
    QTest::newRow("16 De2000H") << 16 << COLOR(getDe2000H) << QVariant(2.7) << narrowed(2.7);
    QTest::newRow("17 De94L") << 17 << COLOR(getDe94L) << QVariant(1.3) << narrowed(1.3);
    QTest::newRow("18 De94C") << 18 << COLOR(getDe94C) << QVariant(0.9) << narrowed(0.9);
    QTest::newRow("19 De94H") << 19 << COLOR(getDe94H) << QVariant(1.7) << narrowed(1.7);
    QTest::newRow("20 DecmcL") << 20 << COLOR(getDecmcL) << QVariant(1.1) << narrowed(1.1);
    QTest::newRow("21 DecmcC") << 21 << COLOR(getDecmcC) << QVariant(0.1) << narrowed(0.1);
    text(22, "InkOrder1stInk", COLOR(getInkOrder1stInk), "Y");
    text(23, "InkOrder2ndInk", COLOR(getInkOrder2ndInk), "B");
    text(24, "InkOrder3rdInk", COLOR(getInkOrder3rdInk), "C");
    text(25, "InkOrder4thInk", COLOR(getInkOrder4thInk), "M");
    text(26, "DensityWhiteBase", COLOR(getDensityWhiteBase), "MINUSPAPER");
    text(27, "AllDensitiesWhiteBase", COLOR(getAllDensitiesWhiteBase), "MINUSPAPER");
    text(28, "DensityTrendWhiteBase", COLOR(getDensityTrendWhiteBase), "MINUSPAPER");
    text(29, "DensityLabWhiteBase", COLOR(getDensityLabWhiteBase), "MINUSPAPER");
    text(30, "CMYBalanceWhiteBase", COLOR(getCMYBalanceWhiteBase), "MINUSPAPER");
    text(31, "ContrastWhiteBase", COLOR(getContrastWhiteBase), "MINUSPAPER");
    text(32, "HueErrorGraynessWhitebase", COLOR(getHueErrorGraynessWhitebase), "MINUSPAPER");
    text(33, "InkQCWhitebase", COLOR(getInkQCWhitebase), "MINUSPAPER");
    text(34, "GrayBalanceWhiteBase", COLOR(getGrayBalanceWhiteBase), "MINUSPAPER");
    same(37, "SubstrateCompensation", COLOR(getSubstrateCompensation), false);
    same(38, "DefaultTolerance", COLOR_INT(getDefaultTolerance), 3);
    // The tolerance limits keep double precision.
    same(39, "DefaultToleranceDLABLLimit", COLOR(getDefaultToleranceDLABLLimit), 1.1);
    same(40, "DefaultToleranceDLABALimit", COLOR(getDefaultToleranceDLABALimit), 0.6);
    same(41, "DefaultToleranceDLABBLimit", COLOR(getDefaultToleranceDLABBLimit), 0.7);
    same(42, "DefaultToleranceDLCHLLimit", COLOR(getDefaultToleranceDLCHLLimit), 1.2);
    same(43, "DefaultToleranceDLCHCLimit", COLOR(getDefaultToleranceDLCHCLimit), 1.3);
    same(44, "DefaultToleranceDLCHHLimit", COLOR(getDefaultToleranceDLCHHLimit), 1.4);
    same(45, "DefaultToleranceCURDELimit", COLOR(getDefaultToleranceCURDELimit), 2.5);
    same(46, "DefaultToleranceDDENSITYCLimit", COLOR(getDefaultToleranceDDENSITYCLimit), 0.05);
    same(47, "DefaultToleranceDDENSITYMLimit", COLOR(getDefaultToleranceDDENSITYMLimit), 0.06);
    same(48, "DefaultToleranceDDENSITYYLimit", COLOR(getDefaultToleranceDDENSITYYLimit), 0.07);
    same(49, "DefaultToleranceDDENSITYKLimit", COLOR(getDefaultToleranceDDENSITYKLimit), 0.08);
    same(50, "DefaultToleranceDDENSITYSPOTLimit", COLOR(getDefaultToleranceDDENSITYSPOTLimit), 0.09);
    // A whole number among the double limits, so it is edited in an integer spin box and must come
    // back as an int.
    same(51, "DefaultToleranceDDENSITYSPOTWL", COLOR(getDefaultToleranceDDENSITYSPOTWL), 560);
    text(52, "BestMatchWhiteBase", COLOR(getBestMatchWhiteBase), "MINUSPAPER");
    text(53, "DensityLchWhiteBase", COLOR(getDensityLchWhiteBase), "MINUSPAPER");
}

void tst_SettingsItemModels::colorColumns()
{
    QFETCH(int, column);
    QFETCH(ColorField, field);
    QFETCH(QVariant, written);
    QFETCH(QVariant, expected);

    ColorSettingsModel settings;
    // Gives the fields known values; the rows are chosen to differ from these.
    settings.setDefaultForRegion(Preferences::Default);
    // The model works on this very object, so settings is declared first and outlives it.
    ColorSettingsItemModel model(nullptr, &settings);
    roundTrip(settings, model, column, field, written, expected);
}

void tst_SettingsItemModels::functionColumns_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<FunctionField>("field");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("expected");

    auto text = [](int column, const char* name, const FunctionField& field, const char* value) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(column).arg(QLatin1String(name))))
            << column << field << QVariant(QString::fromLatin1(value)) << QVariant(QString::fromLatin1(value));
    };
    auto same = [](int column, const char* name, const FunctionField& field, const QVariant& value) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(column).arg(QLatin1String(name))))
            << column << field << value << value;
    };
    // Factors are stored in single precision.
    auto factor = [](int column, const char* name, const FunctionField& field, double value) {
        // A double is written, because the editor is a double spin box, but a float is expected in
        // value and type: 1.7 becomes about 1.70000005. The colour weights differ in this, as
        // their getters return a double.
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(column).arg(QLatin1String(name))))
            << column << field << QVariant(value) << QVariant(float(value));
    };

    // Columns 0, 36 and 37 have no field and therefore no row here;
    // columnsWithoutFieldChangeNothing() writes to them.
    text(1, "BestMatchValue", FUNCTION(getBestMatchValue), "UNCOATED");
    text(2, "PcswiValue", FUNCTION(getPcswiValue), "25");
    factor(3, "BlackYN", FUNCTION(getBlackYN), 1.7);
    factor(4, "CyanYN", FUNCTION(getCyanYN), 1.1);
    factor(5, "MagentaYN", FUNCTION(getMagentaYN), 1.2);
    factor(6, "YellowYN", FUNCTION(getYellowYN), 1.3);
    factor(7, "SpotYN", FUNCTION(getSpotYN), 2.05);
    text(8, "TrappingValue", FUNCTION(getTrappingValue), "BRUNNER");
    same(9, "ToneValueTintPatch2", FUNCTION(getToneValueTintPatch2), false);
    same(10, "ToneValueTintPatch3", FUNCTION(getToneValueTintPatch3), false);
    same(11, "ToneValueTintPatch1Percentage", FUNCTION(getToneValueTintPatch1Percentage), 70);
    same(12, "ToneValueTintPatch2Percentage", FUNCTION(getToneValueTintPatch2Percentage), 40);
    same(13, "ToneValueTintPatch3Percentage", FUNCTION(getToneValueTintPatch3Percentage), 20);
    text(14, "Illum1Metamerism", FUNCTION(getIllum1Metamerism), "D65/10");
    text(15, "Illum2Metamerism", FUNCTION(getIllum2Metamerism), "F7/2");
    text(16, "Illum3Metamerism", FUNCTION(getIllum3Metamerism), "F12/10");
    same(17, "StrengthCalculationMethod", FUNCTION_INT(getStrengthCalculationMethod), 1);
    same(18, "StrengthColorant", FUNCTION_INT(getStrengthColorant), 2);
    text(19, "DensityAllSetting", FUNCTION(getDensityAllSetting), "CMYK+SPOT");
    // Zero can be told from an unchanged field only because the default is not zero, which
    // roundTrip() checks before it writes. The same holds for columns 28, 33 and 34.
    same(20, "ReflectionGraphScale100", FUNCTION(getReflectionGraphScale100), 0);
    same(21, "GrayBalancePercentage1", FUNCTION(getGrayBalancePercentage1), 60);
    same(22, "GrayBalancePercentage2", FUNCTION(getGrayBalancePercentage2), 40);
    same(23, "GrayBalancePercentage3", FUNCTION(getGrayBalancePercentage3), 20);
    same(24, "GrayPatch2", FUNCTION(getGrayPatch2), false);
    same(25, "GrayPatch3", FUNCTION(getGrayPatch3), false);
    factor(26, "DensityBalanceSetting", FUNCTION(getDensityBalanceSetting), 0.03);
    factor(27, "PrintingPlateSettings", FUNCTION(getPrintingPlateSettings), 1.35);
    same(28, "PrintingPlateType", FUNCTION_INT(getPrintingPlateType), 0);
    same(29, "PaperIndex1", FUNCTION_INT(getPaperIndex1), 11);
    same(30, "PaperIndex2", FUNCTION_INT(getPaperIndex2), 2);
    same(31, "PaperIndex3", FUNCTION_INT(getPaperIndex3), 3);
    same(32, "PaperIndex4", FUNCTION_INT(getPaperIndex4), 4);
    same(33, "ColorSpace", FUNCTION_INT(getColorSpace), 0);
    same(34, "Spread", FUNCTION_INT(getSpread), 0);
    same(35, "GrayBalanceQC", FUNCTION_INT(getGrayBalanceQC), 1);
    text(38, "ToneValueCyan", FUNCTION(getToneValueCyan), "YULE-NIELSEN");
    text(39, "ToneValueMagenta", FUNCTION(getToneValueMagenta), "SCTV");
    text(40, "ToneValueYellow", FUNCTION(getToneValueYellow), "YULE-NIELSEN");
    text(41, "ToneValueBlack", FUNCTION(getToneValueBlack), "SCTV");
    text(42, "ToneValueSpot", FUNCTION(getToneValueSpot), "YULE-NIELSEN");
    same(43, "DensityTvSolids", FUNCTION_INT(getDensityTvSolids), 1);
    same(44, "DensityTvTints", FUNCTION_INT(getDensityTvTints), 1);
    same(45, "PrintingPress", FUNCTION_INT(getPrintingPress), 1);
}

void tst_SettingsItemModels::functionColumns()
{
    QFETCH(int, column);
    QFETCH(FunctionField, field);
    QFETCH(QVariant, written);
    QFETCH(QVariant, expected);

    FunctionSettingsModel settings;
    // The same region as in colorColumns(), so the rows of this table too must differ from the
    // Default values.
    settings.setDefaultForRegion(Preferences::Default);
    FunctionSettingsItemModel model(nullptr, &settings);
    roundTrip(settings, model, column, field, written, expected);
}

// The form binds normal and high precision as two exclusive radio buttons;
// every submit writes both, and only the checked one acts.
void tst_SettingsItemModels::precisionRadioButtons()
{
    ColorSettingsModel settings;
    settings.setDefaultForRegion(Preferences::Default);
    ColorSettingsItemModel model(nullptr, &settings);

    QWidget form;
    auto* normal = new QRadioButton(&form);
    auto* high = new QRadioButton(&form);
    // An exclusive group unchecks one button when the other is checked, so a single
    // setChecked(true) below changes both mapped values.
    QButtonGroup group;
    group.addButton(normal);
    group.addButton(high);

    QDataWidgetMapper mapper;
    mapper.setModel(&model);
    mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    mapper.addMapping(normal, 12);
    mapper.addMapping(high, 13);
    // Emitting selected() then loads the widgets through the same call that a direct toFirst()
    // makes. The connection has to exist before the emit.
    connect(&model, &ColorSettingsItemModel::selected, &mapper, &QDataWidgetMapper::toFirst);
    emit model.selected();
    QVERIFY(normal->isChecked());
    QVERIFY(!high->isChecked());

    // The submit now writes false to column 12 and true to column 13. Since a false is ignored,
    // the result does not depend on which of the two is written last.
    high->setChecked(true);
    QVERIFY(mapper.submit());
    QVERIFY(settings.getDensityPrecisionHigh());

    // The way back works through column 12: its true switches high precision off, and the false
    // for column 13 is ignored.
    normal->setChecked(true);
    QVERIFY(mapper.submit());
    QVERIFY(!settings.getDensityPrecisionHigh());

    // This change goes past the model, so toFirst() is called to load the buttons again.
    settings.setDensityPrecisionHigh(true);
    mapper.toFirst();
    QVERIFY(high->isChecked());
    QVERIFY(!normal->isChecked());
}

void tst_SettingsItemModels::precisionColumnsActOnlyOnChosen_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("highBefore");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("highAfter");

    // Each row writes one column alone. True, the number 1 and the text "1" count as chosen.
    QTest::newRow("13 true") << 13 << false << QVariant(true) << true;
    QTest::newRow("13 text 1") << 13 << false << QVariant(QStringLiteral("1")) << true;
    QTest::newRow("13 number 1") << 13 << false << QVariant(1) << true;
    QTest::newRow("13 text 0") << 13 << false << QVariant(QStringLiteral("0")) << false;
    // An unchecked button must not undo the other one's choice, so false leaves high precision on.
    QTest::newRow("13 false keeps on") << 13 << true << QVariant(false) << true;
    // The text "true" does not count as chosen. Reading it as a number gives 0, while
    // QVariant::toBool() would give true, so changing the conversion in the model would show here.
    QTest::newRow("13 text true") << 13 << false << QVariant(QStringLiteral("true")) << false;
    // Column 12 acts in reverse on the same setting: choosing normal turns high precision off.
    QTest::newRow("12 true") << 12 << true << QVariant(true) << false;
    QTest::newRow("12 text 1") << 12 << true << QVariant(QStringLiteral("1")) << false;
    QTest::newRow("12 false keeps off") << 12 << false << QVariant(false) << false;
    QTest::newRow("12 text 0 keeps on") << 12 << true << QVariant(QStringLiteral("0")) << true;
}

void tst_SettingsItemModels::precisionColumnsActOnlyOnChosen()
{
    QFETCH(int, column);
    QFETCH(bool, highBefore);
    QFETCH(QVariant, value);
    QFETCH(bool, highAfter);

    ColorSettingsModel settings;
    settings.setDensityPrecisionHigh(highBefore);
    // Set in every row, also where high precision is on before. In "13 false keeps on" both
    // setters get true, and column 12 must still read false, so it answers with the opposite of
    // high precision.
    settings.setDensityPrecisionNormal(true);
    ColorSettingsItemModel model(nullptr, &settings);
    // The write reports success even in the rows where the value is ignored.
    QVERIFY(model.setData(model.index(0, column), value));
    QCOMPARE(settings.getDensityPrecisionHigh(), highAfter);
    QCOMPARE(model.data(model.index(0, 12)).toBool(), !highAfter);
    QCOMPARE(model.data(model.index(0, 13)).toBool(), highAfter);
}

void tst_SettingsItemModels::sampleStoringTakesAnyNonZeroNumber()
{
    ColorSettingsModel settings;
    ColorSettingsItemModel model(nullptr, &settings);
    // A number other than 1 switches it on too.
    model.setData(model.index(0, 10), 2);
    QVERIFY(settings.getSampleStg());
    // Text is read by its number, so "0" switches off. This step also makes sure that the last
    // check cannot pass on the value left by the first write.
    model.setData(model.index(0, 10), QStringLiteral("0"));
    QVERIFY(!settings.getSampleStg());
    model.setData(model.index(0, 10), true);
    QVERIFY(settings.getSampleStg());
}

void tst_SettingsItemModels::columnsWithoutFieldChangeNothing()
{
    ColorSettingsModel color;
    color.setDefaultForRegion(Preferences::UK);
    // A full copy taken before any write, so the comparison after the loop also notices a value
    // that landed in some other field.
    const ColorSettingsModel colorBefore = color;
    ColorSettingsItemModel colorModel(nullptr, &color);
    // 0, 35 and 36 are gaps among the used columns; 54 and 60 lie beyond the last one, 53.
    for (int column : {0, 35, 36, 54, 60}) {
        // The write is accepted although nothing is stored, and reading the column gives an
        // invalid QVariant, not an empty text or zero.
        QVERIFY(colorModel.setData(colorModel.index(0, column), QStringLiteral("7")));
        QVERIFY(!colorModel.data(colorModel.index(0, column)).isValid());
    }
    QCOMPARE(color, colorBefore);

    FunctionSettingsModel functions;
    functions.setDefaultForRegion(Preferences::UK);
    const FunctionSettingsModel functionsBefore = functions;
    FunctionSettingsItemModel functionModel(nullptr, &functions);
    // Here the gaps are 0, 36 and 37, and the last used column is 45.
    for (int column : {0, 36, 37, 46, 60}) {
        QVERIFY(functionModel.setData(functionModel.index(0, column), QStringLiteral("7")));
        QVERIFY(!functionModel.data(functionModel.index(0, column)).isValid());
    }
    QCOMPARE(functions, functionsBefore);

    // Without settings the models answer like columns without a field.
    ColorSettingsItemModel detached(nullptr, nullptr);
    // Column 1 has a field when settings are there, so the null pointer alone decides: the write
    // is accepted and dropped, and the read is invalid.
    QVERIFY(detached.setData(detached.index(0, 1), QStringLiteral("M1")));
    QVERIFY(!detached.data(detached.index(0, 1)).isValid());
}

void tst_SettingsItemModels::roleIsNotConsulted()
{
    ColorSettingsModel color;
    color.setDefaultForRegion(Preferences::Europe);
    ColorSettingsItemModel colorModel(nullptr, &color);
    FunctionSettingsModel functions;
    functions.setDefaultForRegion(Preferences::Europe);
    FunctionSettingsItemModel functionModel(nullptr, &functions);
    // Even the tooltip role gets the field's value, so a view that asked these models for tooltips
    // would receive the setting itself.
    for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole)}) {
        QCOMPARE(colorModel.data(colorModel.index(0, 3), role), QVariant(QStringLiteral("M3")));
        // The expected value is a float, as the factors are returned in single precision.
        QCOMPARE(functionModel.data(functionModel.index(0, 27), role), QVariant(1.15f));
    }
    // One row stands for the whole settings object, so toFirst() is all the navigation a mapper
    // needs.
    QCOMPARE(colorModel.rowCount(), 1);
    QCOMPARE(colorModel.flags(colorModel.index(0, 5)),
             Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
}

void tst_SettingsItemModels::whiteBaseColumnsAnnounceChanges()
{
    ColorSettingsModel settings;
    ColorSettingsItemModel model(nullptr, &settings);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QList<int> announced;
    // Runs two columns past the last field, 53, so a signal from a column without a field would be
    // noticed too.
    for (int column = 0; column <= 55; ++column) {
        // Cleared before each write, so the count below belongs to this column alone.
        changed.clear();
        // The text "1" is written to all columns alike, whatever type their fields have.
        model.setData(model.index(0, column), QStringLiteral("1"));
        if (!changed.isEmpty()) {
            QCOMPARE(changed.size(), 1);
            // The first signal argument is the top left index, which must be the column just
            // written and not a wider range.
            QCOMPARE(changed.first().at(0).value<QModelIndex>(), model.index(0, column));
            announced << column;
        }
    }
    // Column 37, the substrate compensation, announces its change like the white base columns from
    // 26 on, while column 11, WhiteBase, does not. The list is exact: a column that starts or
    // stops announcing has to be changed here too.
    QCOMPARE(announced, QList<int>({26, 27, 28, 29, 30, 31, 32, 33, 34, 37, 52, 53}));

    FunctionSettingsModel functions;
    FunctionSettingsItemModel functionModel(nullptr, &functions);
    QSignalSpy functionChanged(&functionModel, &QAbstractItemModel::dataChanged);
    // The spy is not cleared in this loop, because a single signal from any of these columns is
    // enough to fail the check.
    for (int column = 0; column <= 45; ++column)
        functionModel.setData(functionModel.index(0, column), QStringLiteral("1"));
    QVERIFY(functionChanged.isEmpty());
}

// Widgets need a QApplication, so this test uses the full main macro and not the guiless one.
QTEST_MAIN(tst_SettingsItemModels)
#include "tst_SettingsItemModels.moc"
