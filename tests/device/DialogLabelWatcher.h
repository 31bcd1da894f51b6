#pragma once

#include <QEvent>
#include <QObject>
#include <QProgressDialog>
#include <QStringList>

// Records the label a progress dialog reads each time it is shown: what the
// operator sees first.
class DialogLabelWatcher : public QObject
{
public:
    explicit DialogLabelWatcher(QProgressDialog& dialog)
        : m_dialog(dialog)
    {
        dialog.installEventFilter(this);
    }

    QStringList labelsAtShow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_dialog && event->type() == QEvent::Show)
            labelsAtShow << m_dialog.labelText();
        return QObject::eventFilter(watched, event);
    }

private:
    QProgressDialog& m_dialog;
};
