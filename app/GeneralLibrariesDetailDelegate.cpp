/*
 * Each cell is drawn by its column number: the constructor loads the pixmaps once, and paint()
 * then turns the display value into an icon through iconFor(), a colour through swatchColor(), or
 * text. Column 1 and the columns past 8 go to the base class. sizeHint() reports the room the
 * drawing needs, while contentWidth() gives the form the bare width when it has to narrow the name
 * column.
 */
#include "GeneralLibrariesDetailDelegate.h"

#include "PlainToolTip.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPen>
#include <QToolTip>

namespace {

QPixmap scaledToHeight(const QString& path, int height)
{
    return QPixmap(path).scaledToHeight(height, Qt::SmoothTransformation);
}

// An icon larger than the cell gets a negative offset and spills over evenly, as nothing is
// clipped or scaled here. A 30 pixel icon in a 50 pixel cell starts 10 pixels in.
void drawCentred(QPainter* painter, const QRect& cell, const QPixmap& icon)
{
    const int x = cell.left() + (cell.width() - icon.width()) / 2;
    const int y = cell.top() + (cell.height() - icon.height()) / 2;
    painter->drawPixmap(x, y, icon);
}

} // namespace

// m_iconCell is computed from m_spectral, so m_spectral must stay declared before it in the class.
GeneralLibrariesDetailDelegate::GeneralLibrariesDetailDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_spectral(QStringLiteral(":/Images/Images/SpectralIcon.png"))
    , m_lab(QStringLiteral(":/Images/Images/LabIcon.png"))
    , m_rgb(QStringLiteral(":/Images/Images/RgbIcon.png"))
    , m_cloud(scaledToHeight(QStringLiteral(":/Images/Images/Kolvane logo-tiny-30px.png"), 15))
    , m_cloudBw(scaledToHeight(QStringLiteral(":/Images/Images/Kolvane logo-BW.png"), 15))
    , m_library(QStringLiteral(":/Images/Images/Color_Libraries_writeable_button.png"))
    , m_iconCell(m_spectral.size() + QSize(10, 10))
    , m_nameCell(200, 30)
{
    // The order is the numbering: iconFor() shows type 1 as the first entry and type 5 as the
    // last.
    for (const char* kind : {"Paper", "Solids", "Tints", "Overprints", "GrayBal"})
        m_patchTypes << scaledToHeight(QStringLiteral(":/Images/Images/PatchTypes/%1.png").arg(QLatin1String(kind)), 32);
}

// No repaint is requested here; GeneralLibrariesForm sets the icon before it hands the delegate to
// the table.
void GeneralLibrariesDetailDelegate::setLibraryIcon(const QString& path)
{
    m_library = QPixmap(path);
}

QColor GeneralLibrariesDetailDelegate::swatchColor(const QVariant& value)
{
    const QString text = value.toString();
    int red = 0, green = 0, blue = 0;
    // "255-128-0" gives red 255, green 128, blue 0; a part that is no number counts as 0.
    if (text.contains(QLatin1Char('-'))) {
        const QStringList parts = text.split(QLatin1Char('-'));
        if (parts.size() == 3) {
            red = parts[0].toInt();
            green = parts[1].toInt();
            blue = parts[2].toInt();
        }
    } else {
        // 33023 is 0x0080FF: red 255, green 128, blue 0. A value that is no number becomes 0 and
        // ends as no colour.
        const qlonglong packed = value.toLongLong();
        red = int(packed & 0xff);
        green = int((packed >> 8) & 0xff);
        blue = int((packed >> 16) & 0xff);
    }
    if (red == 0 && green == 0 && blue == 0)
        return QColor();
    // Only the text form can need the clamp, since the masks above already keep to 0 to 255.
    return QColor(qBound(0, red, 255), qBound(0, green, 255), qBound(0, blue, 255));
}

// The pointer leads into the delegate's own members, so it must not outlive the delegate or be
// deleted.
const QPixmap* GeneralLibrariesDetailDelegate::iconFor(int column, const QVariant& value) const
{
    if (column == 0) {
        switch (value.toInt()) {
        case 1: return &m_library;
        case 2: return &m_cloud;
        case 3: return &m_cloudBw;
        default: return nullptr;
        }
    }
    if (column >= 2 && column <= 5) {
        const QString text = value.toString();
        if (text == QLatin1String("SPECTRAL"))
            return &m_spectral;
        if (text == QLatin1String("LAB") || text == QLatin1String("LCH"))
            return &m_lab;
        if (text == QLatin1String("RGB"))
            return &m_rgb;
        return nullptr;
    }
    if (column == 8) {
        const int type = value.toInt();
        // Type 3 picks index 2; a value that is no number reads as 0 and draws nothing.
        return type >= 1 && type <= m_patchTypes.size() ? &m_patchTypes[type - 1] : nullptr;
    }
    return nullptr;
}

void GeneralLibrariesDetailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    painter->save();
    const int column = index.column();
    const QVariant value = index.data(Qt::DisplayRole);
    if (column == 1) {
        QStyledItemDelegate::paint(painter, option, index);
    } else {
        // The base class paints the selection itself for column 1; cells drawn by hand need it
        // filled in first, beneath their content.
        if (option.state & QStyle::State_Selected) {
            const QPalette::ColorGroup group =
                (option.state & QStyle::State_Enabled)
                    ? ((option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive)
                    : QPalette::Disabled;
            painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        }
        if (column > 8) {
            QStyledItemDelegate::paint(painter, option, index);
        } else if (column == 6) {
            const QColor colour = swatchColor(value);
            if (colour.isValid()) {
                painter->setRenderHint(QPainter::Antialiasing);
                painter->setPen(QPen(QBrush(Qt::white), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
                painter->setBrush(colour);
                painter->drawRoundedRect(option.rect.adjusted(2, 2, -2, -2), 2, 2, Qt::AbsoluteSize);
            }
        } else if (column == 7) {
            const QString text = value.toBool() ? QApplication::translate("QStyledItemDelegate", "Yes")
                                                : QApplication::translate("QStyledItemDelegate", "No");
            QRect area = option.rect;
            // Only the top left corner moves, so the text is centred in a smaller area and sits
            // slightly right of and below the cell's middle.
            area.setTopLeft(area.topLeft() + QPoint(5, 5));
            painter->drawText(area, Qt::AlignCenter, text);
        } else if (const QPixmap* icon = iconFor(column, value)) {
            drawCentred(painter, option.rect, *icon);
        }
    }
    // The view paints further cells with the same painter, so the pen, brush and antialiasing of a
    // swatch must not carry over.
    painter->restore();
}

bool GeneralLibrariesDetailDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                               const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip && index.column() == 1 && !index.data(Qt::ToolTipRole).isValid()) {
        const QString name = index.data(Qt::DisplayRole).toString();
        if (!name.isEmpty()) {
            QToolTip::showText(event->globalPos(), PlainToolTip::of(name), view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

int GeneralLibrariesDetailDelegate::contentWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The qualified call bypasses this class's sizeHint(), whose minimum of 200 would keep the
    // form from shrinking the column to its names.
    return QStyledItemDelegate::sizeHint(option, index).width();
}

QSize GeneralLibrariesDetailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int column = index.column();
    if (column == 0 || column == 6)
        return QSize(50, 30);
    // A name needing 140 pixels still gets 200, one needing 320 gets 320.
    if (column == 1)
        return QSize(qMax(m_nameCell.width(), QStyledItemDelegate::sizeHint(option, index).width()),
                     m_nameCell.height());
    if (column >= 2 && column <= 5)
        return m_iconCell;
    return QStyledItemDelegate::sizeHint(option, index);
}
