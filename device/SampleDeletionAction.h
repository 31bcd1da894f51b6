#pragma once

class QPlainTextEdit;
class QWidget;

// Deletes every sample stored on the instrument after the operator confirms;
// the output box is cleared first and says that they were deleted only when
// the instrument confirmed it, otherwise that they may not have been.
class SampleDeletionAction
{
public:
    // Whether the command was sent (the operator confirmed).
    static bool run(QWidget* parent, QPlainTextEdit* output);
};
