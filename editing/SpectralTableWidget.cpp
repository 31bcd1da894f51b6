/*
 * Keeps a spectrum as text in table cells and converts between those texts, numbers and the
 * clipboard. reflectanceItem maps an index to its cell; texts reads through it and feeds both
 * values and copying, while showValues, paste and clear write through it. Text that changes in a
 * cell also resizes its column and then the widget. buildCells has to run before a paste or a
 * clear-all, because these use the cell pointers without a null check. Menu actions and keys end
 * in the same slots.
 */
#include "SpectralTableWidget.h"

#include "EditingLog.h"
#include "Prompt.h"
#include "SpectralCellDelegate.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>

#include <cmath>

SpectralTableWidget::SpectralTableWidget(QWidget* parent)
    : QTableWidget(parent)
    , m_menu(new QMenu(this))
{
    struct Entry {
        const char* text;
        const char* tip;
        void (SpectralTableWidget::*slot)();
    };
    // QT_TR_NOOP only marks the literals for translation; the lookup happens with tr() in the loop
    // below, so a new entry needs both.
    const Entry entries[] = {
        {QT_TR_NOOP("Copy"), QT_TR_NOOP("Copy Reflectance Data"), &SpectralTableWidget::copyItems},
        {QT_TR_NOOP("Paste"), QT_TR_NOOP("Paste Reflectance Data"), &SpectralTableWidget::pasteItems},
        {QT_TR_NOOP("Clear"), QT_TR_NOOP("Clear this cell"), &SpectralTableWidget::clearItem},
        {QT_TR_NOOP("Clear All"), QT_TR_NOOP("Clear all cells"), &SpectralTableWidget::clearAllItems},
    };
    for (const Entry& entry : entries) {
        auto* action = new QAction(tr(entry.text), this);
        action->setStatusTip(tr(entry.tip));
        connect(action, &QAction::triggered, this, entry.slot);
        m_menu->addAction(action);
    }
    // setItemDelegate does not take ownership, so the delegate gets the table as its parent.
    setItemDelegate(new SpectralCellDelegate(this));
    // A column grows with what is typed or pasted into it.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* changed) {
        resizeColumnToContents(changed->column());
        fitWidth();
    });
}

void SpectralTableWidget::fitWidth()
{
    // Every cell visible, 700 nm included: at least as wide as headers and columns.
    int needed = verticalHeader()->sizeHint().width() + 2 * frameWidth() + 2;
    for (int c = 0; c < columnCount(); ++c)
        needed += columnWidth(c);
    // A needed width of 700 gives the range 700 to 800; 900 raises both limits to 900, which fixes
    // the width; 500 leaves 600 to 800.
    setMinimumWidth(qMax(600, needed));
    setMaximumWidth(qMax(800, needed));
}

void SpectralTableWidget::buildCells()
{
    setRowCount(3);
    setColumnCount(11);
    setAlternatingRowColors(true);
    setCornerButtonEnabled(false);
    setFrameShape(QFrame::NoFrame);
    // Paste and clear work on the current cell, which exists without a selection.
    setSelectionMode(QAbstractItemView::NoSelection);
    // The heights set here stay, but fitWidth at the end replaces both widths.
    setMinimumSize(600, 150);
    setMaximumSize(800, 300);
    setStyleSheet(QStringLiteral(
        "QTableWidget::item:selected {background: rgba(0,0,0,100);}"
        "QTableWidget::item:hover { background: rgba(0,0,0,0);  }"
        "QTableWidget{ background-color: rgba(0,0,0,0); alternate-background-color: rgba(255, 255, 255, 40);"
        "border: none;color:lightgray;}"
        "QTableView QTableCornerButton::section {background-color: transparent;border: none;}"));
    const QString headerStyle = QStringLiteral(
        "QTableView QHeaderView { color: lightgray; background-color: rgba(0,0,0, 0); }"
        "QTableView QHeaderView:section {  background-color: rgba(0,0,0, 0); color: lightgray; }");
    horizontalHeader()->setStyleSheet(headerStyle);
    verticalHeader()->setStyleSheet(headerStyle);
    setVerticalHeaderLabels({QStringLiteral("400nm-490nm"), QStringLiteral("500nm-590nm"),
                             QStringLiteral("600nm-700nm")});
    // A column label is the offset in nm from the start of the row's range: row 2, column 10 is
    // 600 + 100 = 700 nm.
    QStringList columns;
    for (int c = 0; c <= 10; ++c)
        columns << QString::number(10 * c);
    setHorizontalHeaderLabels(columns);
    for (int i = 0; i < NumValues; ++i)
        setItem(rowOf(i), columnOf(i), new QTableWidgetItem(zeroText()));
    // Column 10 of rows 0 and 1 would stand for 500 and 600 nm, which column 0 of the next row
    // already holds. Without flags these cells can be neither edited nor taken as the start of a
    // paste.
    for (int row = 0; row < 2; ++row) {
        auto* inert = new QTableWidgetItem;
        inert->setFlags(Qt::NoItemFlags);
        inert->setData(Qt::BackgroundRole, QColor(0, 0, 0, 0));
        setItem(row, 10, inert);
    }
    // Sizes are taken from the contents, so this follows the creation of the cells.
    resizeColumnsToContents();
    resizeRowsToContents();
    fitWidth();
}

QTableWidgetItem* SpectralTableWidget::reflectanceItem(int index) const
{
    // Index 17 gives row 1, column 7 (570 nm). The result is also null for a valid index while the
    // table has no cell there.
    if (index < 0 || index >= NumValues)
        return nullptr;
    return item(rowOf(index), columnOf(index));
}

QStringList SpectralTableWidget::texts() const
{
    QStringList result;
    for (int i = 0; i < NumValues; ++i) {
        const QTableWidgetItem* cell = reflectanceItem(i);
        // A missing cell adds an empty string, so the list has 31 entries and position i stays
        // reflectance i.
        result << (cell ? cell->text() : QString());
    }
    return result;
}

QVector<double> SpectralTableWidget::values() const
{
    QVector<double> result;
    result.reserve(NumValues);
    for (const QString& text : texts()) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        result << (ok && std::isfinite(value) && value > 0.0 ? value : 0.0);
    }
    return result;
}

void SpectralTableWidget::showValues(const QVector<double>& values)
{
    // The cell text becomes the stored value: 0.45678912 is shown as "0.456789", and values() then
    // returns the rounded number.
    for (int i = 0; i < NumValues && i < values.size(); ++i) {
        if (QTableWidgetItem* cell = reflectanceItem(i))
            cell->setText(QString::number(values.at(i), 'g', 6));
    }
}

void SpectralTableWidget::keyPressEvent(QKeyEvent* event)
{
    // Copy and paste are caught before the base class sees them, since its own copy takes just the
    // current cell.
    if (event->matches(QKeySequence::Paste)) {
        pasteItems();
    } else if (event->matches(QKeySequence::Copy)) {
        copyItems();
    } else if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        clearItem();
    } else if (event->key() == Qt::Key_Menu) {
        // The menu key opens the menu at the current cell.
        const QPoint at = currentItem() ? visualItemRect(currentItem()).center() : QPoint(0, 0);
        // visualItemRect gives viewport coordinates, so the viewport does the mapping to the
        // screen. Without a current cell the menu opens at the viewport's top left corner.
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
        contextMenuEvent(&menuEvent);
    } else {
        QTableWidget::keyPressEvent(event);
    }
}

void SpectralTableWidget::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->move(event->globalPos());
    // show() returns at once, so the event built on the stack in keyPressEvent need not outlive
    // the call; a chosen action runs its slot later.
    m_menu->show();
}

void SpectralTableWidget::copyItems()
{
    // The texts go out as they stand, without parsing, whichever cell is current.
    QApplication::clipboard()->setText(texts().join(QLatin1Char('\t')));
}

void SpectralTableWidget::pasteItems()
{
    // Without trimming, white space at either end would make split return an empty entry, which
    // the number check refuses.
    const QString text = QApplication::clipboard()->text().trimmed();
    // Runs of white space (blanks, tabs, CR LF) separate the values. The
    // clipboard may hold anything, a password too: only the count is logged.
    const QStringList entries =
        text.isEmpty() ? QStringList() : text.split(QRegularExpression(QStringLiteral("\\s+")));
    qCDebug(lcEditing) << "pasting" << entries.size() << "reflectance entries";
    if (entries.isEmpty())
        return;

    // Entries and their count are checked before the first cell is written, so a refused paste
    // leaves the table unchanged. Negative numbers pass here, but values() reads them as 0.
    for (const QString& entry : entries) {
        bool ok = false;
        const double value = entry.toDouble(&ok);
        if (!ok || !std::isfinite(value)) {
            const QString shown = entry.size() > 20 ? entry.left(20) + QStringLiteral("...") : entry;
            Prompt::critical(this, tr("Invalid Copy Operation"),
                             tr("\"%1\" is not a number: nothing was pasted.").arg(shown));
            return;
        }
    }
    const QTableWidgetItem* current = currentItem();
    // Row 1, column 4 starts at 14 and leaves room for 17 entries; the 700 nm cell gives 2 * 10 +
    // 10 = 30 and takes one. A disabled current cell counts as none: row 0, column 10 would
    // otherwise give 10, the index of 500 nm.
    const int start = current && (current->flags() & Qt::ItemIsEnabled) ? current->row() * 10 + current->column() : 0;
    if (entries.size() > NumValues - start) {
        Prompt::critical(this, tr("Invalid Copy Operation"), tr("Not enough cells to hold all Reflectance Elements"));
        return;
    }
    // setText bypasses the item delegate, so the check above is what keeps non-numbers out. The
    // entries keep their clipboard spelling.
    for (int k = 0; k < entries.size(); ++k)
        reflectanceItem(start + k)->setText(entries.at(k));
}

void SpectralTableWidget::clearItem()
{
    QTableWidgetItem* current = currentItem();
    // The inert cells are not editable and so stay empty.
    if (current && (current->flags() & Qt::ItemIsEditable))
        current->setText(zeroText());
}

void SpectralTableWidget::clearAllItems()
{
    // Goes by reflectance index, which never reaches the two inert cells.
    for (int i = 0; i < NumValues; ++i)
        reflectanceItem(i)->setText(zeroText());
}
