#pragma once

#include "ScreenCanvas.h"

namespace OmbrelSim {

class InstrumentState;

// Draws what the instrument's touch screen shows from its state: a status
// line (battery, current profile, menu page), then a page of the current
// profile's tool menu (a main-screen page or the quick menu, its slots in
// their cells, ScreenState), the page of an open tool, or
// the name of another screen of "Menu Go". The test switches of ScreenState
// replace it by a test pattern or add an animation.
class ScreenPainter
{
public:
    static ScreenCanvas paint(const InstrumentState& state);

private:
    static void paintStatus(ScreenCanvas& canvas, const InstrumentState& state);
    static void paintMenu(ScreenCanvas& canvas, const InstrumentState& state);
    static void paintTool(ScreenCanvas& canvas, const InstrumentState& state);
    static void paintTestPattern(ScreenCanvas& canvas);
};

} // namespace OmbrelSim
