#pragma once

#include "ToolContainerWidget.h"

// One screen of the instrument: a page of its main screen ("screen1",
// "screen2", with plus sign and page dots) or its quick-tools screen
// ("quickToolsScreen", fixed tools, which takes no drop). The bottom margin
// leaves room for the page dots.
class DeviceScreenWidget : public ToolContainerWidget
{
    Q_OBJECT

public:
    // The least height per row.
    static constexpr int MinimumRowHeight = 50;

    explicit DeviceScreenWidget(QWidget* parent = nullptr);

    void Initialize(unsigned short columns, unsigned short rows, NewToolDataSource* newToolDataSource,
                    CopyToolValidator* validator, bool showPlusSign, bool renderDots) override;
    bool _DidGetPositionForPlusSign(int& position) override;
    QString plusSignToolTip() const override;
    int _BottomMargin() const override;
};
