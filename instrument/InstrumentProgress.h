#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QVector>

class InstrumentSource;
class QProgressDialog;

// The figure of long work on the instrument (a library, template or user
// profile read, the read of an old item before an overwrite, a copy, the
// put-back after a cancel or a failure), shown in the main window's shared
// progress dialog through the source's signals: progressReset,
// setProgressDialogLabelText, progressChanged and progressCancelOffered.
//
// Work opens a Step for its run. The outermost step resets the dialog, names
// its work in the label and closes the dialog when it ends. A step opened
// inside another takes the share of the enclosing figure that the enclosing
// step gave it (share()), or the rest of it, and names its own part of the
// work; so the figure rises over the whole work and reaches 100 only when the
// outermost step says it is done. A step that cannot be stopped offers no
// Cancel while it runs, nor does anything opened inside it; a step that names
// what it holds (a put-back) keeps its label over the steps inside it, and a
// step without a label keeps the enclosing step's. Work that finds its items
// as it goes (a user profile and its tools) plans them on its step and counts
// them done: the figure keeps its value and spreads what is left over the
// larger rest, and items alone never finish a step.
//
// Each advance processes events, so the window repaints and a Cancel arrives
// between two items. The dialog is on screen once the work has run for the
// dialog's minimum duration, or at once for work that is known to be long,
// also when something inside the work closed it (a database operation), and
// after the operator's Cancel again for a step that cannot be stopped (the
// put-back). Until the window-modal dialog is on screen (it then blocks the
// window) user input waits, so that no click starts other work on the
// instrument inside this one.
class InstrumentProgress
{
public:
    enum StepFlag {
        Stoppable = 0x1,        // Cancel is offered while the step runs
        NamesWhatItHolds = 0x2, // steps inside keep this step's label
        ShownAtOnce = 0x4,      // the dialog shows from the step's start
        // The work stops by itself before its next item: a Cancel leaves the
        // instrument alone (no job runs there to abort).
        ItemByItem = 0x8,
    };

    class Step
    {
    public:
        Step(InstrumentProgress& progress, const QString& label, int flags);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        InstrumentProgress& m_progress;
    };

    InstrumentProgress(InstrumentSource& source, QProgressDialog* dialog);

    // The innermost step's work is done to `fraction` (0..1) or to `done` of
    // `total` items: the figure rises (never back), and events are
    // processed. Nothing without a step.
    void advance(double fraction);
    void advance(int done, int total) { advance(total > 0 ? double(done) / total : 1.0); }
    // The innermost step goes on as other work: named `label`, and one that
    // can be stopped or not (never more than the step around it allows).
    void restep(const QString& label, bool stoppable);
    void setStoppable(bool stoppable) { restep(m_frames.isEmpty() ? QString() : m_frames.last().label, stoppable); }
    // `units` items more in the innermost step's work: its figure keeps its
    // value and spreads what is left over the larger rest.
    void plan(int units);
    // `units` items of the innermost step's work done: the figure rises, never
    // to the step's end (advance() says that), and events are processed.
    void done(int units = 1);
    // The next step opened inside the innermost one takes the figure from
    // where that one stands to `until` (a fraction of its own part).
    void share(double until);
    // Whether the operator cancelled since the outermost step began.
    bool cancelled() const { return m_cancelled; }
    // Whether a Cancel may stop the work now: no step runs, or the innermost
    // one may be stopped.
    bool stoppable() const { return m_frames.isEmpty() || m_frames.last().stoppable; }
    // Whether the step running is to stop before its next item: cancelled,
    // and one that can be stopped (the put-back after a cancel runs to its end).
    bool stopsHere() const { return running() && m_cancelled && m_frames.last().stoppable; }
    // Whether the work running stops by itself at its next item (ItemByItem).
    bool itemByItem() const { return running() && m_frames.last().itemByItem; }
    // Whether a step runs.
    bool running() const { return !m_frames.isEmpty(); }
    // The operator's Cancel (InstrumentSource::cancel).
    void cancel() { m_cancelled = true; }

private:
    struct Frame
    {
        double from = 0.0; // the part of the whole figure, 0..1
        double to = 1.0;
        double at = 0.0;   // where it stands
        QString label;
        bool stoppable = true;
        bool keepsLabel = false;
        bool shownAtOnce = false;
        bool itemByItem = false;
        // Items (plan(), done()): `base` (0..1 of the whole) once `baseDone`
        // were done, and the rest of the way to `to` over those up to `planned`.
        int planned = 0;
        int done = 0;
        int baseDone = 0;
        double base = 0.0;
    };

    void open(const QString& label, int flags);
    void close();
    // Shows where the innermost step stands and lets events through.
    void show();
    // Brings the dialog up when it is due and not on screen, with the label
    // and the figure; whether it did.
    bool bringUp();
    void processEvents();

    InstrumentSource& m_source;
    QProgressDialog* m_dialog;
    QVector<Frame> m_frames;
    // The share the next inner step takes, as an end within the innermost frame (negative: the rest).
    double m_nextUntil = -1.0;
    int m_shown = -1;
    bool m_cancelled = false;
    // Since the outermost step began.
    QElapsedTimer m_running;
};
