#pragma once

// Test support for the lamp characterisation: records the procedure's
// progress (labels and values) and every command the simulated instrument
// received during a run (the simulator keeps only its most recent commands, so
// the log is collected and cleared at each new progress label), and cancels
// the run at a chosen point.

#include "LampCharacterization.h"
#include "SimulatedInstrument.h"

#include <QObject>
#include <QStringList>
#include <QVector>

#include <functional>

class LampRunRecorder
{
public:
    LampRunRecorder(LampCharacterization& lamp, const OmbrelSimControl& sim)
        : m_sim(sim)
    {
        QObject::connect(&lamp, &LampCharacterization::setProgressDialogLabelText, &lamp, [this](const QString& text) {
            collect();
            labels.append(text);
            values.append(QVector<int>());
            if (m_action && text == m_actionLabel && labels.count(text) == m_actionOccurrence)
                m_action();
        });
        QObject::connect(&lamp, &LampCharacterization::progressChanged, &lamp, [this, &lamp](int value) {
            if (!values.isEmpty())
                values.last().append(value);
            if (!cancelLabel.isEmpty() && labels.last().startsWith(cancelLabel) && value >= cancelValue
                && labels.count(labels.last()) == cancelOccurrence) {
                cancelLabel.clear();
                if (cancelQueued)
                    QMetaObject::invokeMethod(&lamp, "cancel", Qt::QueuedConnection);
                else
                    lamp.cancel();
            }
        });
    }

    // Cancels when the `occurrence`-th label starting with `label` reaches
    // `value`; `queued`: the cancel waits in the event queue, as a click the
    // window system has handed over and nothing has delivered yet.
    void cancelAt(const QString& label, int value, int occurrence = 1, bool queued = false)
    {
        cancelLabel = label;
        cancelValue = value;
        cancelOccurrence = occurrence;
        cancelQueued = queued;
    }

    // Runs `action` when the `occurrence`-th label `label` is shown.
    void atLabel(const QString& label, int occurrence, std::function<void()> action)
    {
        m_actionLabel = label;
        m_actionOccurrence = occurrence;
        m_action = std::move(action);
    }

    // Every command so far.
    const QStringList& all()
    {
        collect();
        return m_commands;
    }
    int count(const QString& start)
    {
        int n = 0;
        for (const QString& line : all()) {
            if (line.startsWith(start))
                ++n;
        }
        return n;
    }
    // The progress values shown under the `occurrence`-th label `label`.
    QVector<int> valuesOf(const QString& label, int occurrence = 1) const
    {
        int seen = 0;
        for (int i = 0; i < labels.size(); ++i) {
            if (labels.at(i) == label && ++seen == occurrence)
                return values.at(i);
        }
        return {};
    }

    QStringList labels;
    QVector<QVector<int>> values;

private:
    void collect()
    {
        m_commands += SimulatedInstrument::commands(m_sim);
        m_sim.ClearCommandLog();
    }

    const OmbrelSimControl& m_sim;
    QStringList m_commands;
    QString cancelLabel;
    int cancelValue = 0;
    int cancelOccurrence = 1;
    bool cancelQueued = false;
    QString m_actionLabel;
    int m_actionOccurrence = 0;
    std::function<void()> m_action;
};
