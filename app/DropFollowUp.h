#pragma once

#include <functional>

class QObject;

// What a drop sets off, run once the drag that brought the drop has ended.
//
// A drop arrives while the drag that brought it still runs its own event loop
// (the QDrag::exec of the list or tool grid that started it). A copy run
// there, with its wait cursor, progress and boxes, leaves the window deaf to
// the keyboard until a menu is opened. A drop therefore takes from its event
// what the copy needs (the event, its data and its source are gone once the
// drag ends) and hands the copy here; it runs from the main event loop, after
// the drag.
class DropFollowUp
{
public:
    // Runs `work` from the event loop, never within this call, once no drag
    // marked by a Drag runs any more; works run in the order they were posted.
    // Nothing runs when `context` is destroyed first.
    static void post(QObject* context, std::function<void()> work);

    // Whether a drag marked by a Drag runs now.
    static bool dragRunning();

    // Marks a drag of this program for as long as it lives: put around QDrag::exec.
    class Drag
    {
    public:
        Drag();
        ~Drag();
        Drag(const Drag&) = delete;
        Drag& operator=(const Drag&) = delete;
    };
};
