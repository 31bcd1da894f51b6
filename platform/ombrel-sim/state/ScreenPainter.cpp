/*
 * Draws the instrument's display from the simulated state onto a fresh canvas. The screen name
 * held in the system state chooses between the tool menu, the open tool and a plain caption; the
 * status bar and the animation marks are then laid over it. Later drawing covers earlier drawing,
 * so the order of the calls matters. Tools come from the current profile, and having no profile or
 * an empty slot is an ordinary case with its own look.
 */
#include "ScreenPainter.h"

#include "BitmapFont.h"
#include "DeviceState.h"
#include "InstrumentState.h"
#include "ProfileState.h"
#include "ScreenState.h"
#include "SystemState.h"

namespace OmbrelSim {

namespace {

const quint16 Background = ScreenCanvas::rgb(16, 24, 40);
const quint16 StatusBar = ScreenCanvas::rgb(0, 70, 130);
const quint16 Tile = ScreenCanvas::rgb(40, 96, 160);
const quint16 EmptyTile = ScreenCanvas::rgb(40, 44, 52);
const quint16 Accent = ScreenCanvas::rgb(255, 140, 0);
const quint16 Text = ScreenCanvas::rgb(255, 255, 255);
const quint16 DimText = ScreenCanvas::rgb(150, 160, 176);

// The largest scale (2 or 1) at which the text fits the width; longer texts
// are cut at scale 1.
QString fitted(const QString& text, int width, int* scale)
{
    *scale = BitmapFont::textWidth(text, 2) <= width ? 2 : 1;
    // Whole cells only: a character that would fit in part is dropped. The caller must draw with
    // the scale handed back, since the cut assumes it.
    const int fits = width / BitmapFont::CellWidth;
    return text.size() <= fits ? text : text.left(fits);
}

// Null stands for three cases alike: no profile, a slot not listed, and a slot of type NONE. The
// pointer leads into the profile's own map, so use it before the tools change.
const ProfileState::ToolSlot* toolAt(const ProfileState::Profile* profile, int slot)
{
    if (!profile)
        return nullptr;
    const auto it = profile->tools.constFind(slot);
    return it == profile->tools.cend() || it->type == QLatin1String("NONE") ? nullptr : &it.value();
}

} // namespace

ScreenCanvas ScreenPainter::paint(const InstrumentState& state)
{
    ScreenCanvas canvas;
    const ScreenState& screen = state.part<ScreenState>();
    // The pattern takes the whole display, so it returns before the status bar and the animation
    // marks.
    if (screen.testPattern) {
        paintTestPattern(canvas);
        return canvas;
    }
    canvas.fill(Background);
    const QString& shown = state.part<SystemState>().screen;
    if (shown == QLatin1String("HOME"))
        paintMenu(canvas, state);
    else if (shown == ScreenState::ToolScreen)
        paintTool(canvas, state);
    else
        canvas.centredText(0, 110, ScreenCanvas::Width, shown, Text, 2);
    paintStatus(canvas, state);

    if (screen.animation) {
        // A bar that moves a step each frame, and the frame number.
        const int x = (screen.frame * 8) % ScreenCanvas::Width;
        canvas.fillRect(x, ScreenCanvas::Height - 6, 24, 6, Accent);
        canvas.text(ScreenCanvas::Width - 60, ScreenCanvas::Height - 16, QString::number(screen.frame), Accent);
    }
    return canvas;
}

void ScreenPainter::paintStatus(ScreenCanvas& canvas, const InstrumentState& state)
{
    canvas.fillRect(0, 0, ScreenCanvas::Width, ScreenState::StatusHeight, StatusBar);
    const DeviceState& device = state.part<DeviceState>();
    canvas.text(4, 6, QStringLiteral("%1V %2").arg(device.batteryReading, 0, 'f', 1).arg(device.batteryState), Text);
    // Taken by non-const reference because current() is not a const member; nothing is written
    // here.
    ProfileState& profiles = state.part<ProfileState>();
    const ProfileState::Profile* profile = profiles.current();
    const QString name = profile ? profile->name : QStringLiteral("NO PROFILE");
    // Right-aligned: the start is the canvas width less the text's width and a margin of 4.
    canvas.text(ScreenCanvas::Width - 4 - BitmapFont::textWidth(name, 1), 6, name, Text);
    if (state.part<SystemState>().screen == QLatin1String("HOME")) {
        const ScreenState& screen = state.part<ScreenState>();
        // Pages count from 0 in the state and from 1 on the display, so menuPage 0 shows as 1.
        canvas.centredText(0, 6, ScreenCanvas::Width,
                           QStringLiteral("%1/%2").arg(screen.menuPage + 1).arg(ScreenState::pageCount()), DimText);
    }
}

void ScreenPainter::paintMenu(ScreenCanvas& canvas, const InstrumentState& state)
{
    const ScreenState::MenuPage page = ScreenState::page(state.part<ScreenState>().menuPage);
    const ProfileState::Profile* profile = state.part<ProfileState>().current();
    for (int cell = 0; cell < page.slotCount; ++cell) {
        // Shrinking the cell by 3 on each side leaves a gap of 6 between the tiles of adjoining
        // cells.
        const QRect r = ScreenState::cellRect(cell).adjusted(3, 3, -3, -3);
        // Slots run on from the page's first one: with firstSlot 7, cell 2 shows slot 9. Without a
        // current profile the page still appears, with its tiles all empty.
        const int slot = page.firstSlot + cell;
        const ProfileState::ToolSlot* tool = toolAt(profile, slot);
        canvas.fillRect(r.x(), r.y(), r.width(), r.height(), tool ? Tile : EmptyTile);
        canvas.frameRect(r.x(), r.y(), r.width(), r.height(), tool ? Text : DimText);
        canvas.text(r.x() + 4, r.y() + 4, QString::number(slot), tool ? Accent : DimText);
        if (!tool)
            continue;
        int scale = 1;
        const QString label = fitted(tool->label, r.width() - 8, &scale);
        // Centred by the glyph height at the chosen scale, then moved down by 4, away from the
        // slot number in the corner.
        canvas.centredText(r.x(), r.y() + (r.height() - BitmapFont::GlyphHeight * scale) / 2 + 4, r.width(), label,
                           Text, scale);
    }
}

void ScreenPainter::paintTool(ScreenCanvas& canvas, const InstrumentState& state)
{
    const ScreenState& screen = state.part<ScreenState>();
    const ProfileState::ToolSlot* tool = toolAt(state.part<ProfileState>().current(), screen.openTool);
    const int top = ScreenState::StatusHeight;
    canvas.fillRect(0, top, ScreenCanvas::Width, 30, Tile);
    int scale = 1;
    const QString title = fitted(tool ? tool->label : QStringLiteral("NO TOOL"), ScreenCanvas::Width - 16, &scale);
    canvas.centredText(0, top + 8, ScreenCanvas::Width, title, Text, scale);
    // Without a tool only the title band is drawn, with neither the ready line nor the key hints.
    if (!tool)
        return;
    int y = top + 42;
    canvas.text(10, y, QStringLiteral("TOOL %1  %2").arg(screen.openTool).arg(tool->type), Accent);
    // The map is sorted by key, so GRAYBALANCE comes before NA and PAPER. The limit is tested
    // before y moves on, so a line may start as low as 203.
    for (auto it = tool->functions.cbegin(); it != tool->functions.cend() && y < 190; ++it) {
        y += 14;
        canvas.text(10, y, it.key() + QStringLiteral(": ") + it.value().join(QLatin1Char(' ')), Text);
    }
    // Drawn after the list on purpose: the band covers whatever function text reaches into rows
    // 192 to 217.
    canvas.fillRect(10, 192, ScreenCanvas::Width - 20, 26, EmptyTile);
    canvas.centredText(10, 201, ScreenCanvas::Width - 20, QStringLiteral("READY TO MEASURE"), Text);
    canvas.centredText(0, 226, ScreenCanvas::Width, QStringLiteral("< >  TOOLS    UP/DOWN  MENU"), DimText);
}

void ScreenPainter::paintTestPattern(ScreenCanvas& canvas)
{
    // The four quarters fill the display completely only while width and height are even, as the
    // halves are whole numbers.
    const int w = ScreenCanvas::Width / 2;
    const int h = ScreenCanvas::Height / 2;
    canvas.fillRect(0, 0, w, h, ScreenCanvas::rgb(255, 0, 0));
    canvas.fillRect(w, 0, w, h, ScreenCanvas::rgb(0, 255, 0));
    canvas.fillRect(0, h, w, h, ScreenCanvas::rgb(0, 0, 255));
    canvas.fillRect(w, h, w, h, ScreenCanvas::rgb(255, 255, 255));
}

} // namespace OmbrelSim
