#pragma once

class QPlainTextEdit;
class QWidget;

// Restores the instrument's factory settings from the device page after the
// operator confirms. The instrument confirms the command and then restarts:
// only that confirmation shows the power-on text; no answer (an instrument
// gone, a refusal) or one that is no confirmation shows that the restore
// failed.
class FactoryResetAction
{
public:
    // Whether the command was sent (the operator confirmed).
    static bool run(QWidget* parent, QPlainTextEdit* output);
};
