#pragma once

#include <QFrame>
#include <QPainterPath>
#include <QPointer>

class QHBoxLayout;
class QPushButton;

// The panel that shows the chosen list page: a translucent rounded call-out
// whose tab reaches left under the button column to the button that chose it.
class ContextFrame : public QFrame
{
    Q_OBJECT

public:
    explicit ContextFrame(QWidget* parent = nullptr);

    // Stores the button; with a button, rebuilds the outline for the frame's
    // size (a null button keeps the last outline).
    void setButton(QPushButton* button);
    QPushButton* button() const { return m_button; }
    const QPainterPath& outline() const { return m_outline; }

    // Replaces the frame's layout by a new horizontal one that starts with the
    // 235-pixel band under the button column; the page goes after it.
    QHBoxLayout* NewLayout();

    // The call-out of a frame of `size` for a button whose top-left corner
    // is `buttonTopLeft` (frame coordinates) and whose height is `buttonHeight`.
    static QPainterPath calloutPath(const QSize& size, const QPoint& buttonTopLeft, int buttonHeight);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* m_button = nullptr;
    QPainterPath m_outline;
};
