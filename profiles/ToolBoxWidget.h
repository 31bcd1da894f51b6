#pragma once

#include "ToolContainerWidget.h"

// The tool box: 6 columns of tools that grow downward so that the row below
// the row of its last tool stays free, never fewer rows than it started with.
// It sits in a scroll area, whose viewport's height sets its margin and
// spacing, so its cells keep their height while rows come and go. It draws a
// cross-hatched ground with the watermark "Tool Box" and no page dots.
class ToolBoxWidget : public ToolContainerWidget
{
    Q_OBJECT

public:
    static constexpr int WatermarkPointSize = 60;

    explicit ToolBoxWidget(QWidget* parent = nullptr);

    void Initialize(unsigned short columns, unsigned short rows, NewToolDataSource* newToolDataSource,
                    CopyToolValidator* validator);
    using ToolContainerWidget::Initialize;

    void _adjustSize() override;
    int _Margin() const override;
    int _Spacing() const override;
    QString plusSignToolTip() const override;

    unsigned short initialRows() const { return m_initialRows; }

    // The pixel size of the watermark when its text, `textWidth` wide at
    // WatermarkPointSize points, is wider than `roomWidth`; 0 when it fits.
    static int watermarkPixelSize(qreal textWidth, qreal roomWidth);
    // The watermark's font as it is drawn in a box of `width` pixels.
    QFont watermarkFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int parentHeight() const;

    unsigned short m_initialRows = 0;
};
