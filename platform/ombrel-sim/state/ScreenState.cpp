#include "ScreenState.h"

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

QJsonValue ScreenState::save() const
{
    return QJsonObject{{TestPattern, testPattern}, {Animation, animation}};
}

bool ScreenState::load(const QJsonValue& value, QString* error)
{
    if (!value.isObject()) {
        *error = QStringLiteral("not an object");
        return false;
    }
    const QJsonObject json = value.toObject();
    testPattern = json.value(TestPattern).toBool(false);
    animation = json.value(Animation).toBool(false);
    return true;
}

int ScreenState::pageCount()
{
    return (ProfileState::ToolSlotCount + SlotsPerPage - 1) / SlotsPerPage;
}

QRect ScreenState::cellRect(int cell)
{
    const int width = ScreenCanvas::Width / MenuColumns;
    const int height = (ScreenCanvas::Height - StatusHeight) / MenuRows;
    return QRect((cell % MenuColumns) * width, StatusHeight + (cell / MenuColumns) * height, width, height);
}

int ScreenState::slotAt(int x, int y) const
{
    for (int cell = 0; cell < SlotsPerPage; ++cell) {
        if (cellRect(cell).contains(x, y)) {
            const int slot = menuPage * SlotsPerPage + cell + 1;
            return slot <= ProfileState::ToolSlotCount ? slot : 0;
        }
    }
    return 0;
}

} // namespace OmbrelSim
