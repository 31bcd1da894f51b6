#pragma once

#include <QGridLayout>

// The layout of the main-screen editor: the two main-screen pages side by
// side (row 0, columns 0 and 1), each one and a half times as wide as high,
// and the tool box's scroll area (row 1) below them in a tall area or beside
// them in a wide one.
class MainScreenLayout : public QGridLayout
{
    Q_OBJECT

public:
    // Where the three items go in a contents rectangle.
    struct Placement
    {
        QRect firstScreen;
        QRect secondScreen;
        QRect toolBox;
    };

    explicit MainScreenLayout(QWidget* parent = nullptr);

    void setGeometry(const QRect& rect) override;

    // The placement in `contents` with `spacing`. Below the screens the tool
    // box starts under the height the first screen actually takes: its
    // minimum height may make it taller than proposed.
    static Placement place(const QRect& contents, int spacing, int firstScreenMinimumHeight = 0);
};
