#pragma once

#include <QTableWidget>
#include <QVector>

class QMenu;

// The 31 reflectances of one spectrum, 400 nm to 700 nm in 10 nm steps, in 3
// rows by 11 columns: index i below 30 in row i / 10, column i mod 10; 700 nm
// in row 2, column 10; the two cells above it are inert. Cells take only
// numbers. Copy puts the 31 texts on the clipboard separated by tabs; paste
// takes numbers separated by any white space into the cells from the current
// one on (from 400 nm without one). Delete clears the current cell; the menu
// key opens the context menu at it.
class SpectralTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr int NumValues = 31;

    explicit SpectralTableWidget(QWidget* parent = nullptr);

    // The headers, the 31 cells "0.00000" and the two inert cells, in the
    // table's look (transparent, light grey text, alternating rows).
    void buildCells();

    // The cell of reflectance index 0..30.
    QTableWidgetItem* reflectanceItem(int index) const;
    static int rowOf(int index) { return index < 30 ? index / 10 : 2; }
    static int columnOf(int index) { return index < 30 ? index % 10 : 10; }

    // The texts of the 31 cells, in order.
    QStringList texts() const;
    // The reflectances: a text that is not a number, zero and negative
    // numbers give 0.
    QVector<double> values() const;
    // Shows the first 31 of `values` (up to 6 significant digits); cells
    // beyond the data keep their text.
    void showValues(const QVector<double>& values);

    QMenu* contextMenu() const { return m_menu; }
    // Widens the table so that every column shows (never below 600 pixels).
    void fitWidth();

    // A new cell's text.
    static QString zeroText() { return QStringLiteral("0.00000"); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    void copyItems();
    void pasteItems();
    void clearItem();
    void clearAllItems();

private:
    QMenu* m_menu = nullptr;
};
