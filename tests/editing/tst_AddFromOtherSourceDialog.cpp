/*
 * Runs the tolerance picking dialog against a small job template and checks what it lists, how
 * many choices it allows and what it hands back. Each test starts from a fresh template and prompt
 * answerer, then opens the dialog with a count of tolerances that already exist. The helpers must
 * run in the order a user works: open, pick a patch type, show a patch, choose its tolerances,
 * since each step fills the list the next one reads. Limits carry a number that names patch and
 * row, so a result list can be compared as plain integers.
 */
#include "AddFromOtherSourceDialog.h"
#include "ColorDataListWidget.h"
#include "ColorDataViewButton.h"
#include "JobTemplatePatches.h"
#include "ScriptedPromptAnswerer.h"
#include "ToleranceViewButton.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace JobTemplatePatches;

namespace {

// The answerer records a prompt as title, bar and message in one string, so both parts must match
// this text exactly.
const QString LimitBox = QStringLiteral(
    "Tolerance Selection Error | The maximum number of eight Tolerances has already been selected for this Patch");

// A dE tolerance whose limit tells it apart: patch number * 10 + its row.
Tolerance marked(int mark)
{
    Tolerance tolerance;
    tolerance.SetToleranceType(Tolerance::ToleranceDE);
    // The mark goes into value 1, the same slot that marks() reads back.
    tolerance.SetValue(1, mark);
    return tolerance;
}

// Paper (3 tolerances), solids Cyan (4, tints 25 and 50 with 2 each) and
// Magenta (3), an overprint without tolerances, no grey balance.
void fill(Ombrel::JobTemplate& jobTemplate)
{
    // The two tints become children of Cyan, so the top-level patches are Paper 0, Cyan 1, Magenta
    // 2 and Blue 3, the order that counts follows.
    build(jobTemplate, QStringLiteral("P Paper;S Cyan 25 50;S Magenta;O Blue Cyan Magenta"));
    const QList<Ombrel::JobTemplateColor*> patches = jobTemplate.patches();
    const int counts[] = {3, 4, 3, 0};
    // Gives Paper the marks 10 to 12, Cyan 20 to 23 and Magenta 30 to 32; Blue gets none.
    for (int p = 0; p < 4; ++p)
        for (int row = 0; row < counts[p]; ++row)
            patches.at(p)->addTolerance(marked(10 * (p + 1) + row));
    // Tint marks have three digits to stay clear of the others: 100 and 101 for Cyan 25, 110 and
    // 111 for Cyan 50.
    for (int t = 0; t < 2; ++t)
        for (int row = 0; row < 2; ++row)
            patches.at(1)->childPatches().at(t)->addTolerance(marked(100 + 10 * t + row));
}

QList<int> marks(const QList<Tolerance>& tolerances)
{
    QList<int> result;
    for (const Tolerance& tolerance : tolerances)
        result << int(tolerance.GetValue(1));
    return result;
}

} // namespace

// Taking over tolerances of other patches: listing by patch type, choices
// that add up over patches and types within the limit, the order of the
// result, the keyboard; and the solid list's drag image.
class tst_AddFromOtherSourceDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every test function and around each data row, so
    // no choice or recorded prompt carries over.
    void init();
    void cleanup();

    void listsPatchesOfAType_data();
    void listsPatchesOfAType();
    void limitCountsTheExisting();
    void limitRunsOverPatchTypes();
    void choicesSurviveSwitches();
    void resultOrder();
    void keyboardChoosesAsClicks();
    void colorLibraryModeBuildsNothing();
    void solidListDrag();

private:
    void open(int existing);
    void type(const char* button);
    void showPatch(int row);
    void clickTolerance(int row);
    bool okEnabled() const;

    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
    std::unique_ptr<Ombrel::JobTemplate> m_template;
    // Declared after the template and the answerer so that it is destroyed before them, as the
    // dialog is handed a raw pointer to the template.
    std::unique_ptr<AddFromOtherSourceDialog> m_dialog;
    // Both lists belong to the dialog; the pointers hold only from open() until the dialog is
    // reset.
    QListWidget* m_patches = nullptr;
    QListWidget* m_tolerances = nullptr;
};

void tst_AddFromOtherSourceDialog::init()
{
    m_answerer.reset(new ScriptedPromptAnswerer);
    Prompt::setAnswerer(m_answerer.get());
    m_template.reset(new Ombrel::JobTemplate);
    fill(*m_template);
}

void tst_AddFromOtherSourceDialog::cleanup()
{
    // The dialog goes first, while its template and the answerer still exist. The answerer is then
    // unregistered, because the next init() deletes the object.
    m_dialog.reset();
    Prompt::setAnswerer(nullptr);
}

void tst_AddFromOtherSourceDialog::open(int existing)
{
    m_dialog.reset(new AddFromOtherSourceDialog);
    m_dialog->Initialize(Ombrel::ContainerJobTemplate, m_template.get(), existing);
    m_patches = m_dialog->findChild<QListWidget*>(QStringLiteral("patchList"));
    m_tolerances = m_dialog->findChild<QListWidget*>(QStringLiteral("toleranceList"));
    QVERIFY(m_patches && m_tolerances);
}

void tst_AddFromOtherSourceDialog::type(const char* button)
{
    m_dialog->findChild<QToolButton*>(QLatin1String(button))->click();
}

void tst_AddFromOtherSourceDialog::showPatch(int row)
{
    auto* tile = qobject_cast<DeleteableViewButton*>(m_patches->itemWidget(m_patches->item(row)));
    QVERIFY(tile);
    // Emitting the tile's signal stands in for a mouse click, so the dialog need not be on screen.
    emit tile->sgConfigurationTriggered(tile);
}

void tst_AddFromOtherSourceDialog::clickTolerance(int row)
{
    auto* tile = qobject_cast<DeleteableViewButton*>(m_tolerances->itemWidget(m_tolerances->item(row)));
    QVERIFY(tile);
    emit tile->sgConfigurationTriggered(tile);
}

bool tst_AddFromOtherSourceDialog::okEnabled() const
{
    return m_dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->isEnabled();
}

void tst_AddFromOtherSourceDialog::listsPatchesOfAType_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("patches");

    QTest::newRow("paper") << "paperButton" << QStringList{"Paper"};
    QTest::newRow("solids") << "solidsButton" << QStringList{"Cyan", "Magenta"};
    QTest::newRow("tints, solid by solid") << "tintsButton" << QStringList{"Cyan 25", "Cyan 50"};
    QTest::newRow("overprints") << "overprintsButton" << QStringList{"Blue"};
    QTest::newRow("no grey balance") << "grayBalanceButton" << QStringList();
}

void tst_AddFromOtherSourceDialog::listsPatchesOfAType()
{
    QFETCH(QString, button);
    QFETCH(QStringList, patches);

    open(0);
    QVERIFY(!okEnabled());
    type(qPrintable(button));
    QStringList shown;
    for (int row = 0; row < m_patches->count(); ++row)
        shown << static_cast<ColorDataViewButton*>(m_patches->itemWidget(m_patches->item(row)))->color->name();
    QCOMPARE(shown, patches);
    QCOMPARE(m_tolerances->count(), 0);
    auto* hint = m_dialog->findChild<QLabel*>(QStringLiteral("hintLabel"));
    // The dialog is never shown here, so isVisible() would be false either way; isHidden() tells
    // whether the label itself was hidden.
    QVERIFY(hint->isHidden());
    if (!patches.isEmpty()) {
        // Shows the last patch of the type. Blue has no tolerances, so the hint stays hidden
        // there, while Paper with its three brings it up.
        showPatch(patches.size() - 1);
        const int count = m_tolerances->count();
        QCOMPARE(hint->isHidden(), count == 0);
    }
}

void tst_AddFromOtherSourceDialog::limitCountsTheExisting()
{
    // Six existing and two chosen make eight, which is still allowed without a prompt; the third
    // choice makes nine.
    open(6);
    type("paperButton");
    showPatch(0);
    clickTolerance(0);
    clickTolerance(2);
    QVERIFY(okEnabled());
    QVERIFY(m_answerer->prompts().isEmpty());
    clickTolerance(1);
    QCOMPARE(m_answerer->prompts(), QStringList{LimitBox});
    QVERIFY(!okEnabled());
    // Choosing a tolerance that is chosen leaves it chosen.
    QVERIFY(m_tolerances->item(1)->isSelected());
}

void tst_AddFromOtherSourceDialog::limitRunsOverPatchTypes()
{
    open(0);
    type("solidsButton");
    showPatch(0);
    // Four from Cyan, three from Magenta and one from Paper reach eight, so the second from Paper
    // is the one that prompts.
    for (int row = 0; row < 4; ++row)
        clickTolerance(row);
    showPatch(1);
    for (int row = 0; row < 3; ++row)
        clickTolerance(row);
    type("paperButton");
    showPatch(0);
    clickTolerance(0);
    QVERIFY(m_answerer->prompts().isEmpty());
    QVERIFY(okEnabled());
    clickTolerance(1);
    QCOMPARE(m_answerer->prompts(), QStringList{LimitBox});
    QVERIFY(!okEnabled());
}

void tst_AddFromOtherSourceDialog::choicesSurviveSwitches()
{
    open(0);
    type("solidsButton");
    showPatch(0);
    clickTolerance(1);
    clickTolerance(3);
    showPatch(1);
    clickTolerance(0);
    type("tintsButton");
    showPatch(1);
    clickTolerance(1);
    // Coming back refills both lists, so the selection seen below has to be restored from what the
    // dialog remembers.
    type("solidsButton");
    showPatch(0);
    QList<int> selected;
    for (int row = 0; row < m_tolerances->count(); ++row)
        if (m_tolerances->item(row)->isSelected())
            selected << row;
    QCOMPARE(selected, (QList<int>{1, 3}));
    showPatch(1);
    QVERIFY(m_tolerances->item(0)->isSelected());
    QVERIFY(!m_tolerances->item(1)->isSelected());
    // Cyan's rows 1 and 3 come back reversed as 23 and 21, then Magenta's 30, then 111 from row 1
    // of Cyan 50.
    QCOMPARE(marks(m_dialog->GetTolerances()), (QList<int>{23, 21, 30, 111}));
}

void tst_AddFromOtherSourceDialog::resultOrder()
{
    open(0);
    type("solidsButton");
    showPatch(0);
    clickTolerance(0);
    clickTolerance(2);
    type("paperButton");
    showPatch(0);
    clickTolerance(1);
    // Paper was chosen last yet comes first: patch types have a fixed order, whatever the order of
    // choosing.
    QCOMPARE(marks(m_dialog->GetTolerances()), (QList<int>{11, 22, 20}));

    // Taking every choice back through the list leaves OK on and nothing to hand back.
    m_tolerances->item(1)->setSelected(false);
    // Cyan's two choices can be cleared only while its tolerances are the ones listed.
    type("solidsButton");
    showPatch(0);
    m_tolerances->clearSelection();
    QVERIFY(okEnabled());
    QVERIFY(m_dialog->GetTolerances().isEmpty());
}

void tst_AddFromOtherSourceDialog::keyboardChoosesAsClicks()
{
    open(0);
    m_dialog->show();
    // Key presses and focus need an active window, so this test shows the dialog.
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    auto* solids = m_dialog->findChild<QToolButton*>(QStringLiteral("solidsButton"));
    solids->setFocus();
    QTest::keyClick(solids, Qt::Key_Space);
    QCOMPARE(m_patches->count(), 2);
    m_patches->setFocus();
    QTest::keyClick(m_patches, Qt::Key_Down);
    QTest::keyClick(m_patches, Qt::Key_Down);
    QCOMPARE(m_patches->currentRow(), 1);
    // Three rows are Magenta's, Cyan having four: moving the current row is enough to show a
    // patch.
    QCOMPARE(m_tolerances->count(), 3);
    m_tolerances->setFocus();
    QCOMPARE(QApplication::focusWidget(), m_tolerances);
    QVERIFY(m_tolerances->selectedItems().isEmpty());
    QTest::keyClick(m_tolerances, Qt::Key_Down);
    QTest::keyClick(m_tolerances, Qt::Key_Down);
    // Two presses reach row 2, so row 0 was already current on focus, though not selected.
    QCOMPARE(m_tolerances->currentRow(), 2);
    QTest::keyClick(m_tolerances, Qt::Key_Space);
    QVERIFY(okEnabled());
    QCOMPARE(marks(m_dialog->GetTolerances()), QList<int>{32});
    // Space toggles, unlike a click on a tile, which leaves a chosen tolerance chosen.
    QTest::keyClick(m_tolerances, Qt::Key_Space);
    QVERIFY(m_dialog->GetTolerances().isEmpty());
}

void tst_AddFromOtherSourceDialog::colorLibraryModeBuildsNothing()
{
    AddFromOtherSourceDialog dialog;
    // This mode takes no template, and OK is enabled from the start, unlike in job template mode.
    dialog.Initialize(Ombrel::ContainerColorLibrary, 2);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add From Standard"));
    QVERIFY(dialog.findChildren<QToolButton*>().isEmpty());
    QVERIFY(dialog.GetTolerances().isEmpty());
    QVERIFY(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
}

void tst_AddFromOtherSourceDialog::solidListDrag()
{
    ColorDataListWidget list;
    list.resize(160, 200);
    Ombrel::JobTemplateColor* solids[] = {m_template->patches().at(1), m_template->patches().at(2)};
    for (Ombrel::JobTemplateColor* solid : solids) {
        auto* tile = new ColorDataViewButton;
        tile->resize(130, 30);
        tile->InitializeStandard(*solid);
        auto* item = new QListWidgetItem;
        // The row is larger than its 130 by 30 tile, so the size check below can tell a picture of
        // the tile from one of the row.
        item->setSizeHint(QSize(140, 40));
        list.addItem(item);
        list.setItemWidget(item, tile);
    }
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.clearSelection();
    QVERIFY(list.dragImage().isNull());

    const QRect second = list.visualItemRect(list.item(1));
    // The second row does not start at the viewport's origin, so getting (17, 9) back shows that
    // the offset is measured from the row's corner.
    const QPoint press = second.topLeft() + QPoint(17, 9);
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, press);
    QCOMPARE(list.currentRow(), 1);
    QCOMPARE(list.pressOffset(), QPoint(17, 9));
    QCOMPARE(list.dragHotSpot(), QPoint(17, 9));
    const QPixmap image = list.dragImage();
    QCOMPARE(image.size(), list.itemWidget(list.item(1))->size());
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, press);
}

QTEST_MAIN(tst_AddFromOtherSourceDialog)
#include "tst_AddFromOtherSourceDialog.moc"
