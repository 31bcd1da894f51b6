#pragma once

#include <QObject>

class QProgressDialog;

// Keeps the main window's shared progress dialog steady from one operation to
// the next: one width for every label (the dialog never narrows or widens
// with its text, so Cancel stays where the pointer is), and no label left
// from the operation before: each time the dialog is hidden its label is
// cleared, and the next operation shows its own. Owned by the dialog.
class ProgressDialogKeeper : public QObject
{
public:
    // Wide enough for the longest step of a characterisation with its sequence.
    static constexpr int Width = 760;

    explicit ProgressDialogKeeper(QProgressDialog& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QProgressDialog& m_dialog;
};
