/*
 * Talks to the X server over a connection of its own, separate from Qt's, to read window manager
 * properties from the root window and to inject mouse and key input. The constructor leaves the
 * connection null on failure, and the public calls then return empty, false or 0, or do nothing.
 * Input calls return once the server has processed them, which says nothing about the window
 * manager, so syncWithWindowManager() belongs between a click and a look at stacking() or
 * inputFocus().
 */
#include "WindowManagerProbe.h"

// Qt's headers before Xlib's, whose macros (Bool, None, ...) they would trip on.
#include <QElapsedTimer>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

WindowManagerProbe::WindowManagerProbe()
{
    m_display = XOpenDisplay(nullptr);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    // Without XTest no input could be injected, so the connection is dropped and isOpen() covers
    // both cases.
    if (m_display && !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
}

WindowManagerProbe::~WindowManagerProbe()
{
    if (m_display)
        XCloseDisplay(m_display);
}

bool WindowManagerProbe::isOpen() const
{
    return m_display != nullptr;
}

// Needs an open display, as the macro reads the display structure; callers check first.
quint64 WindowManagerProbe::rootWindow() const
{
    return DefaultRootWindow(m_display);
}

QVector<quint64> WindowManagerProbe::windowList(const char* property) const
{
    QVector<quint64> windows;
    if (!m_display)
        return windows;
    const Atom name = XInternAtom(m_display, property, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so at most 4096 windows are read. A property that is not set
    // comes back with type 0 and leaves the list empty.
    if (XGetWindowProperty(m_display, rootWindow(), name, 0, 4096, False, XA_WINDOW, &type, &format, &count,
                           &after, &data)
            == Success
        && data && type == XA_WINDOW && format == 32) {
        // Format 32 comes as an array of long, whatever the size of long.
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            windows << quint64(ids[i]);
    }
    // Xlib can allocate a buffer even for an empty property, so it is freed whether or not the
    // checks passed.
    if (data)
        XFree(data);
    return windows;
}

bool WindowManagerProbe::hasWindowManager() const
{
    return !windowList("_NET_SUPPORTING_WM_CHECK").isEmpty();
}

QVector<quint64> WindowManagerProbe::stacking() const
{
    return windowList("_NET_CLIENT_LIST_STACKING");
}

bool WindowManagerProbe::syncWithWindowManager(int timeoutMs)
{
    if (!m_display)
        return false;
    // A window manager answers _NET_REQUEST_FRAME_EXTENTS for a window it
    // does not manage yet by setting _NET_FRAME_EXTENTS on it, in the order
    // of the events it takes.
    const Window probe = XCreateSimpleWindow(m_display, rootWindow(), 0, 0, 1, 1, 0, 0, 0);
    const Atom request = XInternAtom(m_display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(m_display, "_NET_FRAME_EXTENTS", False);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = probe;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    // The window manager selects these masks on the root window, which is how the request reaches
    // it.
    XSendEvent(m_display, rootWindow(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(m_display, False);
    bool answered = false;
    QElapsedTimer clock;
    clock.start();
    // A timeout of 0 skips the loop and returns false.
    while (!answered && clock.elapsed() < timeoutMs) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        answered = XGetWindowProperty(m_display, probe, extents, 0, 4, False, AnyPropertyType, &type, &format,
                                      &count, &after, &data)
                       == Success
                   && type != 0;
        if (data)
            XFree(data);
        if (!answered)
            QThread::msleep(10);
    }
    XDestroyWindow(m_display, probe);
    XSync(m_display, False);
    return answered;
}

void WindowManagerProbe::click(const QPoint& global)
{
    if (!m_display)
        return;
    // Button events carry no position, so the pointer moves first; -1 means the screen it is on.
    XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(m_display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, Button1, False, CurrentTime);
    XSync(m_display, False);
}

quint64 WindowManagerProbe::inputFocus() const
{
    if (!m_display)
        return 0;
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(m_display, &focus, &revertTo);
    // PointerRoot is a focus mode, not a window id, so it also gives 0.
    return focus == None || focus == PointerRoot ? 0 : quint64(focus);
}

void WindowManagerProbe::key(const char* keysymName)
{
    if (!m_display)
        return;
    // Only the key itself is pressed, without Shift or other modifiers.
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysymName));
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XSync(m_display, False);
}
