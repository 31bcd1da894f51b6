#pragma once

class QPlainTextEdit;
class QWidget;

// Deletes every sample stored on the instrument after the operator confirms;
// the output box is cleared first and says so only when the instrument did.
class SampleDeletionAction
{
public:
    // Whether the command was sent (the operator confirmed).
    static bool run(QWidget* parent, QPlainTextEdit* output);
};
