/*
 * Builds a critical message box with a single OK button, and raises and activates it after the
 * base class has handled each show event.
 */
#include "SecondStartBox.h"

#include <QShowEvent>

SecondStartBox::SecondStartBox(QWidget* parent)
    : QMessageBox(QMessageBox::Critical, QString(), tr("Can't start more than one instance of the application."),
                  QMessageBox::Ok, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setDefaultButton(QMessageBox::Ok);
}

void SecondStartBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);
    raise();
    activateWindow();
}
