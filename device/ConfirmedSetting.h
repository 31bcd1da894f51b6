#pragma once

#include "ReplyReader.h"

#include <QString>

// A step that sets one of the measuring head's settings ("Param Set
// ProcessMask lowgain", "Param Set MaxScanRotPerPacket 1", "PARAM SET
// LAMPCHARACTERIZATION 3"). The instrument's "SUCCESS" alone does not show
// that it took the setting: a confirmation of another moment, or one given
// for a command it did not carry out, reads the same, and every measurement
// after it would be taken under another setting. So a confirmed setting is
// read back with its own read ("Param Get <name>", on the channel it was
// sent on) twice, since one read of another moment reads as a value of the
// setting too, and the step is done only when both reads show the value
// sent: a word in any letter case, a number by its value. A step whose
// setting the instrument has no read for ("Scan Set Gain", "Param Default")
// rests on the confirmation alone (ConfirmedCommand).
class ConfirmedSetting
{
public:
    enum class Result {
        // Confirmed, and read back holding the value sent (or confirmed, for a
        // setting without a read).
        Done,
        // No confirmation: refused, lost, garbled (ConfirmedCommand).
        Unconfirmed,
        // Confirmed, but both reads back showed another value.
        NotShown,
        // Confirmed, but a read-back gave no value (refused, lost,
        // unreadable, not of the setting's form) or the two reads disagree:
        // not known to be taken.
        Unread,
    };

    static Result set(const QString& command, ReplyReader::Channel channel, long wait);

    // The read of the setting `command` sets ("Param Get <name>", in the
    // command's spelling); empty when the instrument has none.
    static QString readOf(const QString& command);
};
