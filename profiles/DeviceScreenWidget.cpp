/*
 * Adapts the tool container to one screen: its least height grows with the number of rows, the
 * plus sign takes the first free position, and a tenth of the height is the bottom margin.
 */
#include "DeviceScreenWidget.h"

DeviceScreenWidget::DeviceScreenWidget(QWidget* parent)
    : ToolContainerWidget(parent)
{
}

void DeviceScreenWidget::Initialize(unsigned short columns, unsigned short rows,
                                    NewToolDataSource* newToolDataSource, CopyToolValidator* validator,
                                    bool showPlusSign, bool renderDots)
{
    ToolContainerWidget::Initialize(columns, rows, newToolDataSource, validator, showPlusSign, renderDots);
    // For example, 4 rows need at least 200 pixels.
    setMinimumHeight(rows * MinimumRowHeight);
}

bool DeviceScreenWidget::_DidGetPositionForPlusSign(int& position)
{
    return DidGetFirstFreePosition(position);
}

int DeviceScreenWidget::_BottomMargin() const
{
    return height() / 10;
}

QString DeviceScreenWidget::plusSignToolTip() const
{
    return tr("Add a tool to this screen");
}
