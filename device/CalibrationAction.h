#pragma once

class QPlainTextEdit;
class QWidget;

// Calibrates the instrument from the device page: asks the operator to open
// the instrument, checks that its head is in the measuring position
// (HeadPosition; asking again until it is, or the operator cancels), then
// runs the driver's automatic calibration step and reports the outcome in the
// output box. An instrument that does not report its position ends the
// action with that word in the output box, without a calibration.
class CalibrationAction
{
public:
    static void run(QWidget* parent, QPlainTextEdit* output);
};
