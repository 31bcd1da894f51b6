#pragma once

class QPlainTextEdit;
class QWidget;

// Calibrates the instrument from the device page: asks the operator to open
// the instrument, checks that its head is in the measuring position (asking
// again until it is, or the operator cancels), then runs the driver's
// automatic calibration step and reports the outcome in the output box.
class CalibrationAction
{
public:
    // The read-position reply of an instrument that is fully open.
    static const char* const OpenPositionReply;

    static void run(QWidget* parent, QPlainTextEdit* output);

private:
    static bool isOpen();
};
