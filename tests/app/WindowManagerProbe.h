#pragma once

#include <QPoint>
#include <QString>
#include <QVector>

struct _XDisplay;

// The test's own connection to the X display the program shows its windows
// on: what the window manager says about them (whether one runs, how it stacks
// the windows it manages) and a person's clicks and keys, sent through the
// X server's test extension so that they reach the window manager first, as
// real ones do.
class WindowManagerProbe
{
public:
    WindowManagerProbe();
    ~WindowManagerProbe();
    WindowManagerProbe(const WindowManagerProbe&) = delete;
    WindowManagerProbe& operator=(const WindowManagerProbe&) = delete;

    // False when there is no X display or it lacks the test extension.
    bool isOpen() const;
    // A window manager has announced itself on the display (_NET_SUPPORTING_WM_CHECK).
    bool hasWindowManager() const;
    // The managed windows from bottom to top (_NET_CLIENT_LIST_STACKING).
    QVector<quint64> stacking() const;
    // The window the X server sends keys to (0: none).
    quint64 inputFocus() const;
    // Returns once the window manager has handled every event sent to it so
    // far (a click included): it answers a request sent after them. False
    // when it did not answer within `timeoutMs`.
    bool syncWithWindowManager(int timeoutMs = 5000);
    // A click of the left button at a point of the screen.
    void click(const QPoint& global);
    // A press and release of the key with this X key-symbol name ("Return", "Escape").
    void key(const char* keysymName);

private:
    quint64 rootWindow() const;
    QVector<quint64> windowList(const char* property) const;

    _XDisplay* m_display = nullptr;
};
