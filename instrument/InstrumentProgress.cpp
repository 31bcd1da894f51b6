#include "InstrumentProgress.h"

#include "InstrumentSource.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>
#include <cmath>

InstrumentProgress::Step::Step(InstrumentProgress& progress, const QString& label, int flags)
    : m_progress(progress)
{
    m_progress.open(label, flags);
}

InstrumentProgress::Step::~Step()
{
    m_progress.close();
}

InstrumentProgress::InstrumentProgress(InstrumentSource& source, QProgressDialog* dialog)
    : m_source(source)
    , m_dialog(dialog)
{
}

void InstrumentProgress::open(const QString& label, int flags)
{
    Frame frame;
    const bool outermost = m_frames.isEmpty();
    if (outermost) {
        m_cancelled = false;
        m_shown = -1;
        m_running.start();
        emit m_source.progressReset();
    } else {
        const Frame& outer = m_frames.last();
        frame.from = outer.at;
        frame.to = m_nextUntil < 0.0 ? outer.to
                                     : std::max(frame.from, outer.from + m_nextUntil * (outer.to - outer.from));
        frame.stoppable = outer.stoppable;
        frame.keepsLabel = outer.keepsLabel;
        frame.shownAtOnce = outer.shownAtOnce;
        frame.itemByItem = outer.itemByItem;
        if (outer.keepsLabel)
            frame.label = outer.label;
    }
    m_nextUntil = -1.0;
    frame.at = frame.from;
    frame.stoppable = frame.stoppable && (flags & Stoppable);
    // A step without a label of its own keeps the enclosing one's.
    if (!frame.keepsLabel && !label.isEmpty())
        frame.label = label;
    else if (!outermost && frame.label.isEmpty())
        frame.label = m_frames.last().label;
    frame.keepsLabel = frame.keepsLabel || (flags & NamesWhatItHolds);
    frame.shownAtOnce = frame.shownAtOnce || (flags & ShownAtOnce);
    frame.itemByItem = frame.itemByItem || (flags & ItemByItem);
    m_frames.append(frame);
    emit m_source.setProgressDialogLabelText(frame.label);
    emit m_source.progressCancelOffered(frame.stoppable);
    if (outermost) {
        // The dialog counts its minimum duration from its first figure; work
        // shown at once has it on screen with that figure.
        m_shown = 0;
        if (!bringUp())
            emit m_source.progressChanged(0);
    }
    show();
}

void InstrumentProgress::restep(const QString& label, bool stoppable)
{
    if (m_frames.isEmpty())
        return;
    Frame& frame = m_frames.last();
    frame.label = label;
    frame.stoppable = stoppable && (m_frames.size() == 1 || m_frames.at(m_frames.size() - 2).stoppable);
    emit m_source.setProgressDialogLabelText(frame.label);
    emit m_source.progressCancelOffered(frame.stoppable);
    show();
}

void InstrumentProgress::plan(int units)
{
    if (m_frames.isEmpty() || units <= 0)
        return;
    // From here the rest of the way spans the larger rest of the work.
    Frame& frame = m_frames.last();
    frame.base = frame.at;
    frame.baseDone = frame.done;
    frame.planned = std::max(frame.planned, frame.done) + units;
}

void InstrumentProgress::done(int units)
{
    if (m_frames.isEmpty())
        return;
    Frame& frame = m_frames.last();
    frame.done += units;
    const int rest = frame.planned - frame.baseDone;
    if (rest > 0) {
        const double at = frame.base + (frame.to - frame.base) * (frame.done - frame.baseDone) / rest;
        // Only advance() ends the step: more items may be found before then.
        frame.at = std::max(frame.at, std::min(at, std::nextafter(frame.to, 0.0)));
    }
    show();
}

void InstrumentProgress::close()
{
    const Frame frame = m_frames.takeLast();
    m_nextUntil = -1.0;
    if (m_frames.isEmpty()) {
        // The dialog is gone when the work ends; the next work offers Cancel as it wants.
        emit m_source.progressReset();
        emit m_source.progressCancelOffered(true);
        return;
    }
    // The enclosing step goes on from where this one got to: a step that
    // stopped early (cancelled, failed) leaves the rest of its share to
    // what follows (the put-back).
    Frame& outer = m_frames.last();
    outer.at = std::max(outer.at, frame.at);
    emit m_source.setProgressDialogLabelText(outer.label);
    emit m_source.progressCancelOffered(outer.stoppable);
}

void InstrumentProgress::advance(double fraction)
{
    if (m_frames.isEmpty())
        return;
    Frame& frame = m_frames.last();
    fraction = std::clamp(fraction, 0.0, 1.0);
    frame.at = std::max(frame.at, frame.from + fraction * (frame.to - frame.from));
    show();
}

void InstrumentProgress::share(double until)
{
    m_nextUntil = std::clamp(until, 0.0, 1.0);
}

void InstrumentProgress::show()
{
    const Frame& frame = m_frames.last();
    // Only the outermost step, done, shows the whole figure.
    const bool whole = m_frames.size() == 1 && frame.at >= 1.0;
    const int percent = whole ? 100 : std::min(99, int(frame.at * 100.0));
    bringUp();
    if (percent > m_shown) {
        m_shown = percent;
        // The label again: the dialog loses it whenever it is hidden (a
        // database operation inside the work closes it).
        emit m_source.setProgressDialogLabelText(frame.label);
        emit m_source.progressChanged(percent);
    }
    processEvents();
}

bool InstrumentProgress::bringUp()
{
    const Frame& frame = m_frames.last();
    // Once whole, the dialog has closed itself for good; after a Cancel it
    // stays away while the step that was cancelled stops.
    if (!m_dialog || m_shown >= 100 || m_dialog->isVisible() || (m_cancelled && frame.stoppable)
        || (!frame.shownAtOnce && m_running.elapsed() < m_dialog->minimumDuration()))
        return false;
    emit m_source.setProgressDialogLabelText(frame.label);
    m_dialog->show();
    emit m_source.progressChanged(m_shown);
    return true;
}

void InstrumentProgress::processEvents()
{
    // Once the window-modal dialog is up it keeps clicks off the window.
    const bool dialogUp = m_dialog && m_dialog->isVisible();
    QCoreApplication::processEvents(dialogUp ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}
