#pragma once

#include "StatePart.h"

#include <QList>
#include <QRect>

namespace OmbrelSim {

// What the instrument's touch screen shows beside the screen of "Menu Go"
// (SystemState::screen): the page of the tool menu, the tool whose page is
// open, and two test switches. The tool menu shows the current profile's
// menus a page each, MenuColumns × MenuRows cells under a status line, the
// first slot of a page top left: the first main-screen page, the second, then
// the quick menu (ProfileState's slots). Saved as "screen": the switches only.
class ScreenState : public StatePart
{
public:
    static constexpr int StatusHeight = 20;
    static constexpr int MenuColumns = 3;
    static constexpr int MenuRows = 2;
    static constexpr int CellsPerPage = MenuColumns * MenuRows;
    // The screen of "Menu Go"/SystemState::screen while a tool's page is open.
    static const QString ToolScreen;

    QString key() const override { return QStringLiteral("screen"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;
    void disconnected() override;
    QJsonValue session() const override;

    // Test switches: a pattern of four differently coloured quarters in place
    // of the screen, and an animation that changes every frame.
    bool testPattern = false;
    bool animation = false;

    // A page of the tool menu: its first slot and how many follow in order.
    struct MenuPage
    {
        int firstSlot;
        int slotCount;
    };

    // Not saved.
    int menuPage = 0;
    int openTool = 0; // the slot whose page is open
    int frame = 0;    // frames sent so far

    static int pageCount();
    static MenuPage page(int index);
    // The page that shows a slot, -1 for a slot on none.
    static int pageOf(int slot);
    // The slots of every page, page by page: the order in which a sideways
    // swipe on a tool's page goes from tool to tool.
    static QList<int> menuOrder();
    // Where a cell of a menu page lies on the upright screen (cell 0 top left).
    static QRect cellRect(int cell);
    // The slot drawn at (x, y) on the current menu page, 0 outside its cells.
    int slotAt(int x, int y) const;
};

} // namespace OmbrelSim
