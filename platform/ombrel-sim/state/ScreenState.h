#pragma once

#include "StatePart.h"

#include <QRect>

namespace OmbrelSim {

// What the instrument's touch screen shows beside the screen of "Menu Go"
// (SystemState::screen): the page of the tool menu, the tool whose page is
// open, and two test switches. The tool menu lays the current profile's tool
// slots out MenuColumns × MenuRows to a page, slot 1 top left, under a status
// line. Saved as "screen": the switches only.
class ScreenState : public StatePart
{
public:
    static constexpr int StatusHeight = 20;
    static constexpr int MenuColumns = 3;
    static constexpr int MenuRows = 3;
    static constexpr int SlotsPerPage = MenuColumns * MenuRows;
    // The screen of "Menu Go"/SystemState::screen while a tool's page is open.
    static const QString ToolScreen;

    QString key() const override { return QStringLiteral("screen"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;
    void disconnected() override;

    // Test switches: a pattern of four differently coloured quarters in place
    // of the screen, and an animation that changes every frame.
    bool testPattern = false;
    bool animation = false;

    // Not saved.
    int menuPage = 0;
    int openTool = 0; // the slot whose page is open
    int frame = 0;    // frames sent so far

    static int pageCount();
    // Where a cell of a menu page lies on the upright screen (cell 0 top left).
    static QRect cellRect(int cell);
    // The slot drawn at (x, y) on a menu page, 0 outside the cells.
    int slotAt(int x, int y) const;
};

} // namespace OmbrelSim
