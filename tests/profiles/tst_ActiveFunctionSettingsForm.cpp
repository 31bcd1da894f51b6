/*
 * Each test builds a form, gives it a tool type with SetToolType and checks the grid, the
 * CheckBoxes() map and the count labels that result. The box key ties these together:
 * ActiveFunctionsModel::Index packs a function and a patch type into one int, and key % 10 gives
 * the column of a patch tool. One test compares the keys with a set worked out from the tool
 * type's mask table, the others tick boxes and watch the count text and the enabled states. The
 * form is local to each test, so no ticks carry over from one data row to the next.
 */
#include "ActiveFunctionSettingsForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QtTest>

// The active-function grid: its rows, columns and header per tool type, and
// the limit of ten ticked boxes per column.
class tst_ActiveFunctionSettingsForm : public QObject
{
    Q_OBJECT

private slots:
    void gridOfToolType_data();
    void gridOfToolType();
    void tenPerColumn_data();
    void tenPerColumn();
    void storedCountAboveTen();

private:
    // The cast is unchecked: the form's own layout has to be a QGridLayout.
    static QGridLayout* grid(ActiveFunctionSettingsForm& form) { return static_cast<QGridLayout*>(form.layout()); }
    // The boxes of one grid column, in index order.
    static QList<QCheckBox*> column(ActiveFunctionSettingsForm& form, int slot);
};

// Picks the boxes by the last digit of their key: 0 for a tool without patch types, 1 for Solid, 2
// for Tint. The loop takes its two bounds from separate CheckBoxes() calls, so the accessor has to
// hand out the same container both times.
QList<QCheckBox*> tst_ActiveFunctionSettingsForm::column(ActiveFunctionSettingsForm& form, int slot)
{
    QList<QCheckBox*> boxes;
    for (auto box = form.CheckBoxes().cbegin(); box != form.CheckBoxes().cend(); ++box) {
        if (box.key() % 10 == slot)
            boxes << box.value();
    }
    return boxes;
}

void tst_ActiveFunctionSettingsForm::gridOfToolType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("header");
    QTest::addColumn<int>("labels");

    QTest::newRow("Basic") << int(Tool::E_Basic) << false << 1;
    QTest::newRow("Compare") << int(Tool::E_Compare) << false << 1;
    QTest::newRow("Search") << int(Tool::E_Search) << false << 1;
    // Types with a header have five count labels, one per patch type column; the others have a
    // single one.
    QTest::newRow("Jobs") << int(Tool::E_Jobs) << true << 5;
    QTest::newRow("G7") << int(Tool::E_G7) << true << 5;
    QTest::newRow("PSO") << int(Tool::E_PSO) << true << 5;
    QTest::newRow("Auto Patch") << int(Tool::E_AutoPatch) << true << 5;
    QTest::newRow("quick Density/TV") << int(Tool::E_QuickDensityTV) << false << 1;
    QTest::newRow("quick CIEL*a*b*") << int(Tool::E_QuickCIELab) << false << 1;
}

void tst_ActiveFunctionSettingsForm::gridOfToolType()
{
    QFETCH(int, type);
    QFETCH(bool, header);
    QFETCH(int, labels);

    const auto toolType = Tool::EToolType(type);
    ActiveFunctionSettingsForm form;
    form.SetToolType(toolType);

    // The boxes are exactly the (function, patch type) pairs the type's table allows.
    const Tool::ActiveFunctionMaskTable& table = Tool::ActiveFunctionsTableForType(toolType);
    QSet<int> expected;
    const bool patchTool = Tool::IsPatchTool(toolType);
    // The quick tools are neither patch tools nor single ones, so their expected set stays empty
    // and the form must have no boxes.
    const bool single = toolType == Tool::E_Basic || toolType == Tool::E_Compare || toolType == Tool::E_Search;
    const Tool::EPatchType patchTypes[] = {Tool::E_Solid, Tool::E_Tint, Tool::E_Overprint, Tool::E_GrayBalance, Tool::E_Paper};
    for (auto entry = table.cbegin(); entry != table.cend(); ++entry) {
        if (patchTool) {
            for (Tool::EPatchType patchType : patchTypes) {
                // The patch type values serve as mask bits. An entry with the Solid and Tint bits
                // set gives two keys and so two boxes in one row.
                if (entry.value() & quint64(patchType))
                    expected.insert(ActiveFunctionsModel::Index(entry.key(), patchType));
            }
        } else if (single && (entry.value() & quint64(type))) {
            // Here the tool type's own value is the bit tested in the entry, and the function gets
            // one box without a patch type.
            expected.insert(ActiveFunctionsModel::Index(entry.key(), Tool::E_NoPatchType));
        }
    }
    const QList<int> keys = form.CheckBoxes().keys();
    QCOMPARE(QSet<int>(keys.begin(), keys.end()), expected);
    QCOMPARE(form.countLabels().size(), labels);
    if (single)
        QVERIFY(!expected.isEmpty());

    // Each box sits in the column of its patch type, in the row of its function's name.
    for (auto box = form.CheckBoxes().cbegin(); box != form.CheckBoxes().cend(); ++box) {
        int row, col, rowSpan, colSpan;
        grid(form)->getItemPosition(grid(form)->indexOf(box.value()), &row, &col, &rowSpan, &colSpan);
        // Column 0 holds the function names, so a tool without patch types has its boxes in column
        // 1, although their keys end in 0.
        QCOMPARE(col, patchTool ? box.key() % 10 : 1);
        Tool::EActiveFunctions function;
        Tool::EPatchType patchType;
        ActiveFunctionsModel::GetToolTypeWithIndex(box.key(), function, patchType);
        auto* name = qobject_cast<QLabel*>(grid(form)->itemAtPosition(row, 0)->widget());
        QVERIFY(name);
        QCOMPARE(name->text(), Tool::_ActiveFunctionNamesMap.value(function));
    }

    auto* first = grid(form)->itemAtPosition(0, 1) ? qobject_cast<QLabel*>(grid(form)->itemAtPosition(0, 1)->widget()) : nullptr;
    if (header) {
        QVERIFY(first);
        QCOMPARE(first->text(), QStringLiteral("Solid"));
        QCOMPARE(qobject_cast<QLabel*>(grid(form)->itemAtPosition(0, 4)->widget())->text(), QStringLiteral("Gray Balance"));
        QCOMPARE(qobject_cast<QLabel*>(grid(form)->itemAtPosition(0, 5)->widget())->text(), QStringLiteral("Paper"));
    } else if (expected.isEmpty()) {
        // A quick tool: no rows, its one count label in row 0.
        QVERIFY(first);
        QCOMPARE(first, form.countLabels().first());
    }
    for (QLabel* label : form.countLabels())
        QCOMPARE(label->text(), QStringLiteral("0 / 10"));
}

void tst_ActiveFunctionSettingsForm::tenPerColumn_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("slot");
    QTest::newRow("Basic") << int(Tool::E_Basic) << 0;
    QTest::newRow("Jobs, Solid") << int(Tool::E_Jobs) << 1;
    QTest::newRow("Jobs, Tint") << int(Tool::E_Jobs) << 2;
}

void tst_ActiveFunctionSettingsForm::tenPerColumn()
{
    QFETCH(int, type);
    QFETCH(int, slot);
    ActiveFunctionSettingsForm form;
    form.SetToolType(Tool::EToolType(type));
    const QList<QCheckBox*> boxes = column(form, slot);
    // With ten boxes or fewer there would be nothing left to disable, and at(i) below could run
    // past the end.
    QVERIFY(boxes.size() > 10);
    // Slots 1 and up map to labels 0 and up; slot 0 has the only label. Slot 2 (Tint) reads label
    // 1, slots 0 and 1 both read label 0.
    QLabel* count = form.countLabels().at(qMax(slot - 1, 0));

    for (int i = 0; i < 10; ++i)
        boxes.at(i)->setChecked(true);
    // At the limit just the unticked boxes are disabled. The ten ticked ones stay enabled, so the
    // user can still untick one.
    QCOMPARE(count->text(), QStringLiteral("10 / 10\nmax reached"));
    for (int i = 0; i < boxes.size(); ++i)
        QCOMPARE(boxes.at(i)->isEnabled(), i < 10);
    // Other columns are not touched.
    for (auto box = form.CheckBoxes().cbegin(); box != form.CheckBoxes().cend(); ++box) {
        if (box.key() % 10 != slot)
            QVERIFY(box.value()->isEnabled());
    }

    // One box fewer brings the count to 9, and the whole column must be enabled again.
    boxes.at(3)->setChecked(false);
    QCOMPARE(count->text(), QStringLiteral("9 / 10"));
    for (QCheckBox* box : boxes)
        QVERIFY(box->isEnabled());
}

void tst_ActiveFunctionSettingsForm::storedCountAboveTen()
{
    ActiveFunctionSettingsForm form;
    form.SetToolType(Tool::E_Basic);
    const QList<QCheckBox*> boxes = column(form, 0);
    QVERIFY(boxes.size() > 12);
    // setChecked() also works on a disabled box, so the eleventh and twelfth ticks get past the
    // limit, as a stored profile with too many functions would.
    for (int i = 0; i < 12; ++i)
        boxes.at(i)->setChecked(true);
    QCOMPARE(form.countLabels().first()->text(), QStringLiteral("12 / 10"));
    // All twelve ticked boxes stay enabled so that the surplus can be unticked; the rest are
    // blocked.
    for (int i = 0; i < boxes.size(); ++i)
        QCOMPARE(boxes.at(i)->isEnabled(), i < 12);
}

QTEST_MAIN(tst_ActiveFunctionSettingsForm)
#include "tst_ActiveFunctionSettingsForm.moc"
