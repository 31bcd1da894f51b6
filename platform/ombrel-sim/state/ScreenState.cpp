/*
 * Keeps the touch screen's menu page, open tool and frame count, and converts between menu slots,
 * pages and pixel cells. One table of slot runs feeds the page lookups, the swipe order and the
 * hit test, so the order of pages is set in a single place. The test switches go through save()
 * and load(); the other fields appear in session() and return to zero on a disconnect.
 */
#include "ScreenState.h"

#include <QJsonArray>

#include "ProfileState.h"
#include "ScreenCanvas.h"

#include <QJsonObject>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(ScreenState)

namespace {

const QString TestPattern = QStringLiteral("testPattern");
const QString Animation = QStringLiteral("animation");

} // namespace

const QString ScreenState::ToolScreen = QStringLiteral("TOOL");

void ScreenState::reset()
{
    testPattern = false;
    animation = false;
    disconnected();
}

void ScreenState::disconnected()
{
    menuPage = 0;
    openTool = 0;
    frame = 0;
}

QJsonValue ScreenState::session() const
{
    return QJsonObject{
        {QStringLiteral("menuPage"), menuPage}, {QStringLiteral("openTool"), openTool}, {QStringLiteral("frame"), frame}};
}

QJsonValue ScreenState::save() const
{
    return QJsonObject{{TestPattern, testPattern}, {Animation, animation}};
}

bool ScreenState::load(const QJsonValue& value, QString* error)
{
    // A value that is no object leaves both switches as they were, but within an object a missing
    // or non-boolean entry turns its switch off.
    if (!value.isObject()) {
        *error = QStringLiteral("not an object");
        return false;
    }
    const QJsonObject json = value.toObject();
    testPattern = json.value(TestPattern).toBool(false);
    animation = json.value(Animation).toBool(false);
    return true;
}

namespace {

const ScreenState::MenuPage MenuPages[] = {
    {ProfileState::FirstMainScreenSlot, ProfileState::MainScreenPageSlots},
    {ProfileState::FirstMainScreenSlot + ProfileState::MainScreenPageSlots, ProfileState::MainScreenPageSlots},
    {ProfileState::FirstQuickToolSlot, ProfileState::QuickToolCount},
};

static_assert(ProfileState::MainScreenPageSlots <= ScreenState::CellsPerPage
                  && ProfileState::QuickToolCount <= ScreenState::CellsPerPage,
              "a menu page shows every slot of its menu");

} // namespace

int ScreenState::pageCount()
{
    return int(sizeof MenuPages / sizeof MenuPages[0]);
}

ScreenState::MenuPage ScreenState::page(int index)
{
    // An index out of range is clamped to the nearest page, so -1 gives the first page and 3 the
    // last.
    return MenuPages[qBound(0, index, pageCount() - 1)];
}

int ScreenState::pageOf(int slot)
{
    for (int index = 0; index < pageCount(); ++index) {
        if (slot >= MenuPages[index].firstSlot && slot < MenuPages[index].firstSlot + MenuPages[index].slotCount)
            return index;
    }
    return -1;
}

QList<int> ScreenState::menuOrder()
{
    QList<int> order;
    for (const MenuPage& menu : MenuPages) {
        for (int slot = menu.firstSlot; slot < menu.firstSlot + menu.slotCount; ++slot)
            order << slot;
    }
    return order;
}

QRect ScreenState::cellRect(int cell)
{
    // Whole-number division: pixels left over at the right or bottom edge belong to no cell. Cell
    // 4 is in column 1 of row 1, one width in and one height below the status line.
    const int width = ScreenCanvas::Width / MenuColumns;
    const int height = (ScreenCanvas::Height - StatusHeight) / MenuRows;
    return QRect((cell % MenuColumns) * width, StatusHeight + (cell / MenuColumns) * height, width, height);
}

int ScreenState::slotAt(int x, int y) const
{
    const MenuPage shown = page(menuPage);
    for (int cell = 0; cell < shown.slotCount; ++cell) {
        if (cellRect(cell).contains(x, y))
            return shown.firstSlot + cell;
    }
    return 0;
}

} // namespace OmbrelSim
