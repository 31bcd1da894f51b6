#include "ProgressDialogKeeper.h"

#include <QEvent>
#include <QProgressDialog>

ProgressDialogKeeper::ProgressDialogKeeper(QProgressDialog& dialog)
    : QObject(&dialog)
    , m_dialog(dialog)
{
    // QProgressDialog grows to its label's size hint, and shrinks to it while
    // hidden: a minimum above every label's width keeps it at one width.
    dialog.setMinimumWidth(Width);
    dialog.setLabelText(QString());
    dialog.installEventFilter(this);
}

bool ProgressDialogKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_dialog && event->type() == QEvent::Hide)
        m_dialog.setLabelText(QString());
    return QObject::eventFilter(watched, event);
}
