#pragma once

#include <QMessageBox>

// The box of a start that finds the program already running. Nothing of the
// program is on screen yet to carry it, and the running copy's window comes
// to the front at the same moment, so the box stays on top of every window
// and takes the focus when it shows; otherwise it would open behind that
// window and the start would seem to hang.
class SecondStartBox : public QMessageBox
{
    Q_OBJECT

public:
    explicit SecondStartBox(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};
