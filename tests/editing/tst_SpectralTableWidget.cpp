// The reflectance table of the spectral page: its cells, copy, paste (white
// space runs, refusals, the current cell), keyboard, the numbers-only editor,
// loading stored spectra of any length, and what the page returns.

#include "ColorDataDoubles.h"
#include "LogCapture.h"
#include "ManualEntryWidget.h"
#include "Prompt.h"
#include "ScriptedPromptAnswerer.h"
#include "SpectralPageWidget.h"
#include "SpectralTableView.h"
#include "SpectralTableWidget.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QValidator>
#include <QtTest>

using namespace Ombrel;

namespace {

QStringList repeated(const QString& text, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << text;
    return out;
}

// n values 0.01, 0.02, ... as texts.
QStringList numbers(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QString::number(i / 100.0);
    return out;
}

// Runs from 0.1 in steps of 0.01, so spectrum(31) ends at 0.4 and a longer spectrum begins with
// the same values as a shorter one.
QVector<double> spectrum(int count)
{
    QVector<double> values;
    for (int i = 0; i < count; ++i)
        values << 0.1 + i / 100.0;
    return values;
}

} // namespace

// Each test row gets a new page from init(), reaches one condition's table through table() and
// drives it with key events, direct cell texts or a stored colour. Cells are addressed by spectral
// index 0 to 30, which stands for 400 to 700 nm in steps of 10. The clipboard and the prompt
// answerer are global, so the tests set them before sending a paste key.
class tst_SpectralTableWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout();
    void copyOfAFreshTable();
    void paste_data();
    void paste();
    void pastedTextIsNeverLogged();
    void keyboard();
    void cellsTakeOnlyNumbers();
    void storedSpectra_data();
    void storedSpectra();
    void result_data();
    void result();

private:
    // The pointer belongs to the page and is good only until cleanup() deletes it.
    SpectralTableWidget* table(EFilter filter = FilterM0) const { return m_page->condition(filter)->table; }
    SpectralPageWidget* m_page = nullptr;
};

void tst_SpectralTableWidget::init()
{
    m_page = new SpectralPageWidget;
    m_page->Initialize({FilterM0, FilterM1, FilterM2, FilterM3});
}

// Runs after each row, failed ones included. The answerers are locals of the test functions and
// are gone by now, so the global pointer to them has to be reset here.
void tst_SpectralTableWidget::cleanup()
{
    delete m_page;
    m_page = nullptr;
    Prompt::setAnswerer(nullptr);
}

// 31 values sit in 3 rows of 11 columns. Index i below 30 is at row i / 10, column i % 10; index
// 30 (700 nm) does not start a fourth row but takes the extra column of the last one, at (2, 10).
void tst_SpectralTableWidget::layout()
{
    SpectralTableWidget* t = table();
    QCOMPARE(t->rowCount(), 3);
    QCOMPARE(t->columnCount(), 11);
    QCOMPARE(t->texts(), repeated(QStringLiteral("0.00000"), 31));
    QCOMPARE(t->verticalHeaderItem(0)->text(), QStringLiteral("400nm-490nm"));
    QCOMPARE(t->verticalHeaderItem(2)->text(), QStringLiteral("600nm-700nm"));
    QCOMPARE(t->horizontalHeaderItem(10)->text(), QStringLiteral("100"));
    QCOMPARE(t->reflectanceItem(30), t->item(2, 10));
    QCOMPARE(t->reflectanceItem(29), t->item(2, 9));
    // The first two rows have ten values, so their eleventh cell stands for no wavelength: it
    // can't be selected or edited and its background is fully transparent.
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(t->item(row, 10)->flags(), Qt::ItemFlags(Qt::NoItemFlags));
        QCOMPARE(t->item(row, 10)->background().color().alpha(), 0);
    }
    QVERIFY(t->item(2, 10)->flags() & Qt::ItemIsEditable);
    // The table shows while its condition is checked.
    m_page->show();
    // The page is shown first because a child of a hidden window is never visible, and this check
    // would then prove nothing.
    QVERIFY(!t->isVisible());
    m_page->checkBox(FilterM0)->setChecked(true);
    QVERIFY(t->isVisible());
    // The positions matter: keyboard() triggers Clear All as action 3.
    QCOMPARE(t->contextMenu()->actions().size(), 4);
    QCOMPARE(t->contextMenu()->actions().at(1)->text(), QStringLiteral("Paste"));
}

void tst_SpectralTableWidget::copyOfAFreshTable()
{
    // Nothing is selected and no cell is current, yet copy delivers the whole table as one
    // tab-separated line.
    QTest::keySequence(table(), QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), repeated(QStringLiteral("0.00000"), 31).join('\t'));
}

// Where landed is longer than the pasted text, its last "0.00000" shows that the cell after the
// pasted ones was left alone.
void tst_SpectralTableWidget::paste_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("current");   // cell index; -1 none
    QTest::addColumn<int>("firstIndex");
    QTest::addColumn<QStringList>("landed");   // empty: refused, table unchanged
    QTest::newRow("31 from 400 nm") << numbers(31).join('\t') << 0 << 0 << numbers(31);
    // Starting at index 1, 31 values would need index 31, one past the end. The whole paste is
    // refused instead of being cut off.
    QTest::newRow("31 from 410 nm") << numbers(31).join('\t') << 1 << 0 << QStringList();
    // 29 + 2 = 31 just fits and fills the last cell; the next row's 29 + 3 = 32 does not.
    QTest::newRow("2 from 690 nm") << "0.5\t0.6" << 29 << 29 << QStringList{"0.5", "0.6"};
    QTest::newRow("3 from 690 nm") << "0.5\t0.6\t0.7" << 29 << 0 << QStringList();
    // A run of blanks is one separator. Splitting at each blank would give an empty entry between
    // the two numbers.
    QTest::newRow("two blanks") << "0.1  0.2" << 0 << 0 << QStringList{"0.1", "0.2", "0.00000"};
    QTest::newRow("CR LF") << "0.1\r\n0.2\r\n" << 3 << 3 << QStringList{"0.1", "0.2", "0.00000"};
    QTest::newRow("not a number") << "0.1 x" << 0 << 0 << QStringList();
    QTest::newRow("not finite") << "0.1 inf nan" << 0 << 0 << QStringList();
    QTest::newRow("no current cell") << "0.3 0.4" << -1 << 0 << QStringList{"0.3", "0.4"};
    QTest::newRow("700 nm current") << "0.9" << 30 << 30 << QStringList{"0.9"};
}

void tst_SpectralTableWidget::paste()
{
    QFETCH(QString, clipboard);
    QFETCH(int, current);
    QFETCH(int, firstIndex);
    QFETCH(QStringList, landed);
    SpectralTableWidget* t = table(FilterM1);
    // Marks the last cell with a value that differs from a fresh table, so a refused paste that
    // cleared the table would be noticed.
    t->reflectanceItem(30)->setText(QStringLiteral("0.77"));
    const QStringList before = t->texts();
    if (current >= 0)
        t->setCurrentItem(t->reflectanceItem(current));
    QApplication::clipboard()->setText(clipboard);
    ScriptedPromptAnswerer answers({"Ok"});
    Prompt::setAnswerer(&answers);
    QTest::keySequence(t, QKeySequence::Paste);
    // A refusal means one prompt and no partial result: with "0.1 x" even the valid 0.1 must not
    // land.
    if (landed.isEmpty()) {
        QCOMPARE(t->texts(), before);
        QCOMPARE(answers.prompts().size(), 1);
        QVERIFY(answers.prompts().first().startsWith(QLatin1String("Invalid Copy Operation")));
        if (clipboard.endsWith('x'))
            QVERIFY(answers.prompts().first().contains(QLatin1String("\"x\"")));
        return;
    }
    QCOMPARE(answers.prompts().size(), 0);
    // Starts from the old texts and replaces just the landed cells, so a paste that touches a cell
    // elsewhere fails too.
    QStringList expected = before;
    for (int k = 0; k < landed.size(); ++k)
        expected[firstIndex + k] = landed.at(k);
    QCOMPARE(t->texts(), expected);
}

// Covers both ways through paste: the first text is accepted, the second is refused.
void tst_SpectralTableWidget::pastedTextIsNeverLogged()
{
    LogCapture::Scope log;
    SpectralTableWidget* t = table();
    t->setCurrentItem(t->reflectanceItem(0));
    ScriptedPromptAnswerer answers({"Ok"});
    Prompt::setAnswerer(&answers);
    QApplication::clipboard()->setText(QStringLiteral("0.4242 0.5151"));
    QTest::keySequence(t, QKeySequence::Paste);
    QApplication::clipboard()->setText(QStringLiteral("hunter2secret"));
    QTest::keySequence(t, QKeySequence::Paste);
    // Shows that the paste took place; without it, the search for missing log text could pass
    // because nothing happened.
    QCOMPARE(t->reflectanceItem(1)->text(), QStringLiteral("0.5151"));
    QVERIFY2(log.text().contains(QLatin1String("pasting 2 reflectance entries")), qPrintable(log.text()));
    for (const char* secret : {"0.4242", "0.5151", "hunter2"})
        QVERIFY2(!log.text().contains(QLatin1String(secret)), qPrintable(log.text()));
}

void tst_SpectralTableWidget::keyboard()
{
    SpectralTableWidget* t = table();
    m_page->show();
    m_page->checkBox(FilterM0)->setChecked(true);
    t->setFocus();
    // Index 12 is row 1, column 2, so the Down key below leads to row 2, column 2, which is index
    // 22.
    t->setCurrentItem(t->reflectanceItem(12));
    // Typing edits the current cell; Enter commits.
    QTest::keyClick(t, Qt::Key_0);
    // The key that opens the editor also becomes its first character, so ".25" completes "0.25".
    auto* editor = t->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, ".25");
    QTest::keyClick(editor, Qt::Key_Return);
    // The commit after Enter can arrive through the event loop, so the check waits for it.
    QTRY_COMPARE(t->reflectanceItem(12)->text(), QStringLiteral("0.25"));
    // Arrows move; Delete clears.
    QTest::keyClick(t, Qt::Key_Down);
    QCOMPARE(t->currentItem(), t->reflectanceItem(22));
    t->reflectanceItem(22)->setText(QStringLiteral("0.5"));
    QTest::keyClick(t, Qt::Key_Delete);
    QCOMPARE(t->reflectanceItem(22)->text(), QStringLiteral("0.00000"));
    // The menu key opens the context menu.
    QTest::keyClick(t, Qt::Key_Menu);
    QVERIFY(t->contextMenu()->isVisible());
    t->contextMenu()->hide();
    // Clear All from the menu.
    t->contextMenu()->actions().at(3)->trigger();
    // Cell 12 still held 0.25, so this also shows that Clear All reaches beyond the current cell.
    QCOMPARE(t->texts(), repeated(QStringLiteral("0.00000"), 31));
}

void tst_SpectralTableWidget::cellsTakeOnlyNumbers()
{
    SpectralTableWidget* t = table();
    QStyleOptionViewItem option;
    const QModelIndex index = t->model()->index(0, 0);
    // The editor is a child of the viewport, but no view manages it here, so the test owns it and
    // deletes it before the page goes.
    std::unique_ptr<QWidget> editor(t->itemDelegate()->createEditor(t->viewport(), option, index));
    auto* edit = qobject_cast<QLineEdit*>(editor.get());
    QVERIFY(edit && edit->validator());
    // Invalid is stricter than Intermediate: the line edit refuses such input while it is being
    // typed. The comma is refused as a decimal sign.
    const struct {
        const char* text;
        QValidator::State state;
    } cases[] = {{"0.123457", QValidator::Acceptable}, {"-0.5", QValidator::Acceptable},
                 {"1e-3", QValidator::Acceptable},     {"abc", QValidator::Invalid},
                 {"0.1 0.2", QValidator::Invalid},     {"0,5", QValidator::Invalid}};
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        int pos = 0;
        QVERIFY2(edit->validator()->validate(text, pos) == c.state, c.text);
    }
}

void tst_SpectralTableWidget::storedSpectra_data()
{
    QTest::addColumn<QVector<double>>("stored");
    QTest::addColumn<QStringList>("shown");
    QStringList full;
    for (double v : spectrum(31))
        full << QString::number(v, 'g', 6);
    QTest::newRow("31 values") << spectrum(31) << full;
    // Cells beyond the stored values keep the fresh text; in the next row the 32nd value is
    // dropped.
    QTest::newRow("29 values") << spectrum(29) << full.mid(0, 29) + repeated("0.00000", 2);
    QTest::newRow("32 values") << spectrum(32) << full;
    // A stored zero shows as "0", while a cell without a stored value shows "0.00000".
    QTest::newRow("six digits") << QVector<double>{0.123456789, 0.0345} + QVector<double>(29, 0.0)
                                << QStringList{"0.123457", "0.0345"} + repeated("0", 29);
    QTest::newRow("none") << QVector<double>{} << repeated("0.00000", 31);
}

void tst_SpectralTableWidget::storedSpectra()
{
    QFETCH(QVector<double>, stored);
    QFETCH(QStringList, shown);
    ColorLibraryColor color;
    ColorLibraryColor::ColorDataDoubles data(stored);
    color.setColorData(data, FilterM2, ColorSpaceSpectral);
    m_page->SetColorData(&color);
    QCOMPARE(table(FilterM2)->texts(), shown);
    // Every condition with data is checked, spectral or not.
    QVERIFY(m_page->checkBox(FilterM2)->isChecked());
    QVERIFY(!m_page->checkBox(FilterM1)->isChecked());
}

void tst_SpectralTableWidget::result_data()
{
    QTest::addColumn<QStringList>("cells");   // index=text
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QVector<double>>("values");   // empty: nothing returned
    QVector<double> one(31, 0.0);
    one[3] = 0.25;
    one[30] = 1.5;
    // Cells that are negative, not numeric, empty or infinite come back as 0.0, and 1.5 is kept
    // although it is above 1.
    QTest::newRow("positive values") << QStringList{"3=0.25", "7=-0.4", "12=abc", "20=", "25=inf", "30=1.5"} << true
                                     << one;
    QTest::newRow("nothing positive") << QStringList{"3=0", "7=-0.4", "12=abc"} << true << QVector<double>();
    QTest::newRow("unchecked") << QStringList{"3=0.25"} << false << QVector<double>();
}

void tst_SpectralTableWidget::result()
{
    QFETCH(QStringList, cells);
    QFETCH(bool, checked);
    QFETCH(QVector<double>, values);
    // Setting the text directly bypasses the editor's validator, which is how "abc" gets into a
    // cell.
    for (const QString& cell : cells)
        table(FilterM3)->reflectanceItem(cell.section('=', 0, 0).toInt())->setText(cell.section('=', 1));
    m_page->checkBox(FilterM3)->setChecked(checked);
    m_page->checkBox(FilterM0)->setChecked(true);   // all zero: nothing
    ManualEntryDialog::ColorDataResult typed;
    m_page->GetColorData(typed);
    if (values.isEmpty()) {
        QVERIFY(typed.empty());
        return;
    }
    // M0 is checked as well, so a size of 1 shows that its all-zero table was left out.
    QCOMPARE(int(typed.size()), 1);
    const auto* data =
        dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(typed[FilterM3][ColorSpaceSpectral].get());
    QVERIFY(data);
    QCOMPARE(data->values(), values);
    QCOMPARE(*data->specification(), *DefaultColorSpecification(FilterM3));
}

QTEST_MAIN(tst_SpectralTableWidget)
#include "tst_SpectralTableWidget.moc"
