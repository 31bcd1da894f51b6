#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QStyledItemDelegate>
#include <QVector>

// Paints the detail table of a library page: the library kind in column 0,
// the data kind of each measurement condition in columns 2 to 5, the colour
// swatch in column 6 and, for job templates, the tolerance mark (7) and the
// patch type (8). Only the display role of a cell is read.
class GeneralLibrariesDetailDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GeneralLibrariesDetailDelegate(QObject* parent = nullptr);

    // The icon of column 0 for an ordinary library of the page's kind.
    void setLibraryIcon(const QString& path);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The name column is as wide as its name needs (at least its usual width).
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The width a cell's own content needs as the view's style draws it,
    // without the name column's usual width.
    int contentWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // A name without a tool tip of its model's shows itself whole as tool tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The swatch of a column-6 value: "r-g-b" in decimal, or an integer
    // holding red in its lowest byte, then green, then blue. Invalid (nothing
    // to draw) when the text does not split into three parts or all three
    // components are 0.
    static QColor swatchColor(const QVariant& value);

    // The icon a cell of columns 0, 2-5 or 8 draws; null when it draws none.
    const QPixmap* iconFor(int column, const QVariant& value) const;

private:
    QPixmap m_spectral, m_lab, m_rgb;
    QPixmap m_cloud, m_cloudBw;
    QPixmap m_library;
    QVector<QPixmap> m_patchTypes;   // Paper, Solids, Tints, Overprints, GrayBal
    QSize m_iconCell;
    QSize m_nameCell;
};
