#pragma once

#include <QObject>

class QProgressDialog;

// Keeps the main window's shared progress dialog steady from one operation to
// the next: one width for every label (wide enough for the program's longest
// step, so the dialog does not narrow or widen with its text and Cancel stays
// where the pointer is; only a longer text, a translation, widens it), and no
// label left from the operation before: each time the dialog is hidden its
// label is cleared, and the next operation shows its own. Owned by the dialog.
class ProgressDialogKeeper : public QObject
{
public:
    // Wide enough for the longest step of a characterisation with its sequence.
    static constexpr int Width = 860;

    explicit ProgressDialogKeeper(QProgressDialog& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QProgressDialog& m_dialog;
};
