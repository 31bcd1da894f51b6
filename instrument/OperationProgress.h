#pragma once

#include <QObject>
#include <QString>

class DataSourceInterface;
class QProgressDialog;

// The shared progress dialog over one long operation on the instrument that
// goes item by item (a user profile read whole, written, put back): its label
// names the step running, and its figure rises over the whole work counted
// so far, from 0 when the operation begins, and reaches 100 only when the
// operation is finished. Each item done processes the window's events, so
// that the dialog is painted at once, the window repaints, its timers run
// and a Cancel is seen.
//
// A step that can be stopped shows Cancel, and a cancel() while it runs asks
// the operation to stop at its next item (cancelled()); a step that cannot be
// stopped shows no Cancel button while it runs, and neither Escape nor the
// dialog's close button stops it. Nothing here sends anything to the
// instrument: the operation has no job there to abort.
//
// The figure, the label and the closing go out through the source's progress
// signals (the main window connects them to its dialog). The dialog itself,
// when given, is shown at once and shown again whenever something hid it
// while the operation runs (the dialog's own Cancel does), and its Cancel
// button is hidden and shown; it is not owned.
class OperationProgress : public QObject
{
public:
    // The dialog may be one not yet made: it is first used when an operation begins.
    OperationProgress(DataSourceInterface& source, QProgressDialog* dialog);

    // One operation runs from begin() to end(); one begun within a running
    // one is part of it, and only the outermost end() closes the dialog
    // (reset), its Cancel button shown again for whatever comes next.
    void begin();
    void end();
    bool running() const { return m_depth > 0; }

    // begin() and end() around a scope, whichever way it is left.
    class Scope
    {
    public:
        explicit Scope(OperationProgress& progress)
            : m_progress(progress)
        {
            m_progress.begin();
        }
        ~Scope() { m_progress.end(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        OperationProgress& m_progress;
    };

    // The step now running: the label names it; `cancellable` whether
    // Cancel (and Escape) may stop it.
    void step(const QString& label, bool cancellable);
    // The same step, from here on one that cannot be stopped (or can).
    void setCancellable(bool cancellable) { step(m_label, cancellable); }
    // `units` items more in the whole work: the figure keeps its value and
    // spreads what is left over the larger rest.
    void plan(int units);
    // `units` items of the work done: the figure rises (never to 100 before
    // finished()), and events are processed. Nothing while no operation runs.
    void done(int units = 1);
    // The whole work is done: the figure shows 100.
    void finished();

    // The operator's cancel, taken only while a step that can be stopped runs.
    void cancel();
    // Whether the operator cancelled the operation running.
    bool cancelled() const { return running() && m_cancelled; }
    // Whether the step running is to stop before its next item: cancelled,
    // and one that can be stopped (a step that cannot, the putting back
    // after a cancel among them, runs to its end).
    bool stopsHere() const { return cancelled() && m_cancellable; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The dialog shown, with the step's label and the figure.
    void showDialog();
    // The dialog's Cancel button and Escape as the step allows.
    void offerCancel(bool offered);
    void emitFigure(int figure);

    DataSourceInterface& m_source;
    QProgressDialog* m_dialog;
    int m_depth = 0;
    QString m_label;
    bool m_cancellable = true;
    bool m_cancelled = false;
    // The figure: `m_base` percent once `m_baseDone` items were done, and
    // the rest of the way to 100 over the items from there to `m_planned`.
    int m_planned = 0;
    int m_done = 0;
    int m_baseDone = 0;
    double m_base = 0.0;
    int m_shown = 0;
};
