#pragma once

#include "ReplyReader.h"

#include <QString>

#include <optional>

// The position of the instrument's head as the instrument reports it: the one
// reading of "meas get READPOSITION", for the device page's calibration and
// the characterisation procedures alike. A reply counts only when it reads as
// a position (ReplyReader); a refused query, a garbled answer and an
// instrument that is gone give no position, and the caller ends with
// unansweredText() instead of asking the operator again.
class HeadPosition
{
public:
    // The calibration position: the instrument fully open, the head up.
    static constexpr qint64 Calibration = 0;

    // The position the instrument reports, or nothing. The device page's
    // calibration asks in an unenciphered binary frame with a long wait
    // (ReplyReader::Channel::Binary), the procedures as plain text.
    static std::optional<qint64> read(ReplyReader::Channel channel = ReplyReader::Channel::Plain);

    // What the operator reads when the instrument did not report its position.
    static QString unansweredText();
};
