#pragma once

class QPlainTextEdit;
class QWidget;

// Restores the instrument's factory settings from the device page after the
// operator confirms. The instrument answers and then restarts, so the outcome
// is judged after the command: an answer, or an instrument that has gone to
// restart, shows the power-on text; no answer from an instrument that is
// still there shows that the restore failed.
class FactoryResetAction
{
public:
    // Whether the command was sent (the operator confirmed).
    static bool run(QWidget* parent, QPlainTextEdit* output);
};
