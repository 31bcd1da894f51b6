#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

// Keeps every window and dialog of the program within the available area of
// its screen (the screen less its panels). Installed once on the application,
// it acts each time a window is about to show, before the window system maps
// it:
// - a window larger than the area, less its frame, is made smaller;
// - a window whose content cannot shrink that far gets its content in a
//   scroll area; a dialog keeps the row of its buttons below the scroll area,
//   so that OK and Cancel stay on screen;
// - a window the program has not placed is centred on its parent window or
//   on the area (Qt centres dialogs itself), and any window reaching past the
//   area is moved into it;
// - a window is made wide enough for its whole title, as far as the area
//   allows.
// A window on screen that the program makes larger (a dialog whose layout
// grows when more of it is shown) is fitted again once the change is done,
// in the same way: its content scrolls and it moves back into the area.
// Menus, tooltips and the standard boxes and dialogs of Qt, which size
// themselves, are left alone but for their place and their title's width.
class ScreenFitter : public QObject
{
    Q_OBJECT

public:
    // Installs the one fitter on the application; a second call does nothing.
    static void install();

    // When a window is fitted: as it is about to show (it may be centred),
    // or once it is on screen (it is only moved as far as it must).
    enum Moment { Showing, Shown };

    // Fits `window` (a top-level widget) to the area of its screen now.
    static void fit(QWidget* window, Moment moment = Shown);

    // The rectangle the inside of `window` may take on its screen: the
    // screen's available geometry less the window's frame.
    static QRect clientArea(const QWidget* window);

    // The width `window` needs to show its whole title: the title in the
    // title bar's font, in the bold face window systems draw it in and at
    // least at the size they commonly draw it at (11 points), with room for
    // the title bar's buttons.
    static int titleWidth(const QWidget* window);

    // A page whose controls are placed by hand has no size of its own to
    // offer: it takes the size that holds all of them, so that a scroll area
    // around it, or the window's fitting, never cuts off the last control.
    static void holdHandPlacedControls(QWidget* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScreenFitter(QObject* parent);

    // The window's frame: its own once the window system has told it, else
    // that of another window on screen, else a usual title bar and border.
    static QMargins frameOf(const QWidget* window);
    // The smallest size the window's content allows.
    static QSize smallestSize(const QWidget* window);
    // Moves the window's content into a scroll area; false when the window
    // has no content it can move (or has been given its scroll area already).
    static bool scrollContent(QWidget* window);
    static void place(QWidget* window, const QRect& area, const QMargins& frame, Moment moment);
    // Fits the window again once the events now waiting are handled (once,
    // however often it is asked before then).
    static void refitSoon(QWidget* window);
};
