#pragma once

#include <QObject>

class QProgressDialog;
class QWindow;

// Keeps the main window's shared progress dialog steady from one operation to
// the next: one width for every label (wide enough for the program's longest
// step, so the dialog does not narrow or widen with its text and Cancel stays
// where the pointer is; only a longer text, a translation, widens it), and no
// label left from the operation before: each time the dialog is hidden its
// label is cleared, and the next operation shows its own. The label is plain
// text: the name of what is being copied shows as it is, never as markup.
// Owned by the dialog.
//
// It also gives the keyboard back to the window the dialog belongs to once the
// dialog is gone. A short operation shows the window-modal dialog for a moment
// only; a window system may leave the focus on it when it is hidden, or hand
// the focus to it afterwards (an X11 window manager that maps it after it was
// hidden again), and every key then went to the hidden dialog: the window took
// none until a menu was opened.
//
// It is a dialog of that window for the window system too: a dialog window
// (never a plain one, whatever flags it was given), transient for the window
// it belongs to, so that a window manager keeps it, and every question opened
// over it, above that window when the window is clicked or raised, and hands
// the keyboard to it when the window is activated. As a plain window it went
// under the main window at a click there, with its Cancel and its question.
//
// Only its Cancel button (a click, or Space while it has the focus) and
// Escape cancel: Enter does nothing there. The button is no default button,
// and none becomes one when it takes the focus, so an Enter meant for a
// question that has just closed over the dialog never cancels the operation.
//
// While it is shown it keeps the keyboard from the window it blocks: a click
// on that window may make it the active one (the window manager's choice),
// and every key, Escape included, then went nowhere. The dialog takes the
// keyboard back, unless another modal window (a question) is over it.
class ProgressDialogKeeper : public QObject
{
public:
    // Wide enough for the longest step of a characterisation with its sequence.
    static constexpr int Width = 860;

    explicit ProgressDialogKeeper(QProgressDialog& dialog);

    // Whether the work running may be cancelled: its Cancel button shows,
    // and Escape or the window's close button cancel it; otherwise none of
    // them does anything.
    void offerCancel(bool offered);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the dialog a dialog window of the window it belongs to.
    void tieToOwner();
    // Keeps every button of the dialog from taking Enter.
    void keepEnterOffTheButtons();
    // When the hidden dialog has the focus: the window it belongs to takes it.
    void returnFocus(QWindow* focused);
    // While the dialog is shown and blocks the window it belongs to, and that
    // window took the focus (a click there): the dialog takes it back.
    void keepKeyboard();

    QProgressDialog& m_dialog;
    bool m_cancelOffered = true;
};
