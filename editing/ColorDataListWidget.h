#pragma once

#include <QListWidget>
#include <QPixmap>
#include <QPoint>

// The list of solid tiles in the job-template editor: each item carries its
// tile as item widget, and a drag shows the dragged item's tile under the
// pointer, held where it was pressed, while the list moves the item.
class ColorDataListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit ColorDataListWidget(QWidget* parent = nullptr);

    // Where the last press fell within the pressed item, in content
    // coordinates of the list (the scroll offsets included).
    QPoint pressOffset() const { return m_pressOffset; }

    // The image and hot spot of a drag of the selected item: its tile drawn
    // on a transparent pixmap, held at the press offset. A null pixmap when
    // no item is selected or the item has no tile.
    QPixmap dragImage() const;
    QPoint dragHotSpot() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    QPoint scrollOffset() const;

    QPoint m_pressOffset;
};
