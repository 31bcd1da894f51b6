/*
 * Sizes and draws a tool grid whose height follows its content. Adding or removing a tile leads
 * through the base class to _adjustSize, which takes the row count from the highest occupied
 * position and the height from the rows. Margin and spacing come from the parent's height, because
 * taking them from the box's own would let its growth change the values that growth is computed
 * from.
 */
#include "ToolBoxWidget.h"


#include <QDragMoveEvent>
#include <QMimeData>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

ToolBoxWidget::ToolBoxWidget(QWidget* parent)
    : ToolContainerWidget(parent)
{
}

void ToolBoxWidget::Initialize(unsigned short columns, unsigned short rows, NewToolDataSource* newToolDataSource,
                               CopyToolValidator* validator)
{
    // m_rows changes as the box grows, so the starting count is kept apart as the lower bound for
    // _adjustSize.
    m_initialRows = rows;
    ToolContainerWidget::Initialize(columns, rows, newToolDataSource, validator, true, true);
    _adjustSize();
}

int ToolBoxWidget::parentHeight() const
{
    return parentWidget() ? parentWidget()->height() : height();
}

int ToolBoxWidget::_Margin() const
{
    return parentHeight() / 40;
}

int ToolBoxWidget::_Spacing() const
{
    return parentHeight() / 80;
}

void ToolBoxWidget::_adjustSize()
{
    // The map is sorted by position, so its last key is the highest; an empty box counts like one
    // with a tile at 0.
    const int highest = m_toolWidgets.isEmpty() ? 0 : m_toolWidgets.lastKey();
    const int rows = ToolGridGeometry::toolBoxRows(highest, m_columns, m_initialRows);
    // Read before m_rows changes, or gridGeometry would pair the new row count with the old
    // height.
    const int cellHeight = _ToolWidgetSize().height();
    const int height = ToolGridGeometry::toolBoxHeight(rows, cellHeight, _Spacing(), _Margin());
    // Set before the resize below, whose resizeEvent places just the tiles at positions under
    // columns times rows.
    m_rows = rows;
    setMinimumHeight(height);
    setGeometry(x(), y(), width(), height);
}

int ToolBoxWidget::watermarkPixelSize(qreal textWidth, qreal roomWidth)
{
    if (textWidth <= roomWidth || roomWidth <= 0)
        return 0;
    // Text 600 wide in a room of 300 has the ratio 2, so 60 becomes 30 pixels.
    return int(WatermarkPointSize / (textWidth / roomWidth));
}

QFont ToolBoxWidget::watermarkFont() const
{
    // Arial where it is installed, the program's own font elsewhere.
    QFont watermark = font();
    if (QFontDatabase().families().contains(QStringLiteral("Arial")))
        watermark.setFamily(QStringLiteral("Arial"));
    watermark.setPointSize(WatermarkPointSize);
    const QRectF room(8, 8, width() - 16, height() - 16);
    const int pixels = watermarkPixelSize(QFontMetricsF(watermark).horizontalAdvance(tr("Tool Box")), room.width());
    if (pixels > 0)
        watermark.setPixelSize(pixels);
    return watermark;
}

void ToolBoxWidget::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QFrame::paintEvent opens its own; one widget
        // takes one active painter at a time.
        QPainter painter(this);
        painter.fillRect(QRect(3, 3, width() - 6, height() - 6), QBrush(Qt::darkGray, Qt::CrossPattern));
        painter.setFont(watermarkFont());
        painter.setPen(QColor(50, 50, 50, 80));
        painter.drawText(QRect(8, 8, width() - 16, height() - 16), Qt::AlignCenter, tr("Tool Box"));
        painter.setPen(Qt::white);
        _drawHighlightedRect(painter);
        _drawPlusSign(painter);
    }
    QFrame::paintEvent(event);
}

void ToolBoxWidget::resizeEvent(QResizeEvent* event)
{
    ToolContainerWidget::resizeEvent(event);
}

void ToolBoxWidget::dragMoveEvent(QDragMoveEvent* event)
{
    // Whatever square is under the pointer, the decision of the entry holds
    // until the drop (which refuses a taken square); nothing is highlighted.
    const QMimeData* data = event->mimeData();
    if (data && data->hasFormat(QLatin1String(ToolDragFormat)))
        internalDragEnterEvent(event);
    else
        externalDragEnterEvent(event);
}

void ToolBoxWidget::dropEvent(QDropEvent* event)
{
    ToolContainerWidget::dropEvent(event);
    if (event->isAccepted())
        _adjustSize();
}

QString ToolBoxWidget::plusSignToolTip() const
{
    return tr("Add a tool to the tool box");
}
