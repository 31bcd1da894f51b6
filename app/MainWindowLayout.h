#pragma once

#include <QLayout>
#include <QList>
#include <QPair>
#include <QRect>

class ContextFrame;

// The main window's central layout: five named places at fixed offsets from
// the contents rectangle — the two button columns one below the other, the
// logo at the bottom left and the two context frames over the rest.
class MainWindowLayout : public QLayout
{
    Q_OBJECT

public:
    enum Position {
        LocalGroupPosition = 0,
        DeviceGroupPosition = 1,
        ContextView1Position = 2,
        ContextView2Position = 3,
        LogoPosition = 4,
        UnplacedPosition = 5
    };

    explicit MainWindowLayout(int spacing);
    ~MainWindowLayout() override;

    void addWidget(QWidget* widget, Position position);
    // Registers the frame of position 2 (any other position: the frame of 3).
    void setContextFrame(ContextFrame* frame, Position position);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    // The smallest size at which every shown item gets its own smallest size.
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // Where an item of `position` goes in the contents rectangle; `otherFrameVisible`
    // is whether the other context frame shows (used for positions 2 and 3).
    // An invalid rectangle for a position that is never placed.
    static QRect placement(Position position, const QRect& contents, bool otherFrameVisible);

private:
    QList<QPair<QLayoutItem*, Position>> m_entries;
    ContextFrame* m_frame2 = nullptr;
    ContextFrame* m_frame3 = nullptr;
};
