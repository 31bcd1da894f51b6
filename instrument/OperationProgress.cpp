#include "OperationProgress.h"

#include "DataSourceInterface.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

namespace {

// The figure before the work is finished.
constexpr int LastFigureBeforeTheEnd = 99;

} // namespace

OperationProgress::OperationProgress(DataSourceInterface& source, QProgressDialog* dialog)
    : m_source(source)
    , m_dialog(dialog)
{
}

void OperationProgress::begin()
{
    if (m_depth++ > 0)
        return;
    m_cancelled = false;
    m_cancellable = true;
    m_planned = m_done = m_baseDone = m_shown = 0;
    m_base = 0.0;
    m_label.clear();
    emit m_source.progressReset();
}

void OperationProgress::end()
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    offerCancel(true);
    // Gone from the screen before whatever the caller shows next.
    emit m_source.progressReset();
}

void OperationProgress::step(const QString& label, bool cancellable)
{
    if (!running())
        return;
    m_label = label;
    m_cancellable = cancellable;
    offerCancel(cancellable);
    emit m_source.setProgressDialogLabelText(label);
    showDialog();
    // Painted at once.
    QCoreApplication::processEvents();
}

void OperationProgress::plan(int units)
{
    if (!running() || units <= 0)
        return;
    // From here the rest of the way spans the larger rest of the work.
    m_base = m_shown;
    m_baseDone = m_done;
    m_planned = std::max(m_planned, m_done) + units;
}

void OperationProgress::done(int units)
{
    if (!running())
        return;
    m_done += units;
    const int rest = m_planned - m_baseDone;
    const double figure = rest > 0 ? m_base + (100.0 - m_base) * (m_done - m_baseDone) / rest : m_base;
    // A step about to stop is not shown again after its Cancel hid the dialog.
    if (!stopsHere())
        showDialog();
    emitFigure(std::min(LastFigureBeforeTheEnd, int(figure)));
    QCoreApplication::processEvents();
}

void OperationProgress::finished()
{
    if (running())
        emitFigure(100);
}

void OperationProgress::cancel()
{
    if (running() && m_cancellable)
        m_cancelled = true;
}

void OperationProgress::emitFigure(int figure)
{
    // Never back: more work found later spreads over what is left.
    m_shown = std::max(m_shown, figure);
    emit m_source.progressChanged(m_shown);
}

void OperationProgress::showDialog()
{
    if (m_dialog && !m_dialog->isVisible() && m_shown < 100) {
        // Hidden by its own Cancel, or by a reset from elsewhere: it shows
        // again with the step's label (a hidden dialog loses its label).
        m_dialog->setLabelText(m_label);
        m_dialog->setValue(m_shown);
        m_dialog->show();
    }
}

void OperationProgress::offerCancel(bool offered)
{
    if (!m_dialog)
        return;
    // The dialog's Cancel button and its Escape (a shortcut of the dialog).
    for (QPushButton* button : m_dialog->findChildren<QPushButton*>())
        button->setVisible(offered);
    for (QShortcut* shortcut : m_dialog->findChildren<QShortcut*>())
        shortcut->setEnabled(offered);
    if (offered)
        m_dialog->removeEventFilter(this);
    else
        m_dialog->installEventFilter(this);
}

bool OperationProgress::eventFilter(QObject* watched, QEvent* event)
{
    // While a step that cannot be stopped runs, neither the dialog's close
    // button nor an Escape that reaches the dialog closes it.
    if (watched == m_dialog && !m_cancellable) {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
    }
    return QObject::eventFilter(watched, event);
}
