#pragma once

#include <QString>

#include <optional>

// A UV scan ratio's value on the instrument where the program writes it back
// later: the value read before a characterisation's search, noted to go
// back (UvScanRatioJournal), and the write that puts it back. A single reply
// cannot decide either: a read cut short ("12345" as "12") reads as a ratio
// too, and a write whose reply is lost may have been carried out.
class UvScanRatioValue
{
public:
    // What a write-back came to.
    enum class WriteBack {
        // The instrument holds the value when read back.
        Done,
        // The instrument refused or confirmed it, and read back holds another value.
        NotDone,
        // Neither could be told: the instrument may or may not hold it.
        Unconfirmed,
    };

    // The ratio `parameter` as the instrument holds it, read twice: as plain
    // text and in the service frame (whose answer names the command it
    // answers). Both reads must give the same ratio value; nothing
    // otherwise. The service key must be in force
    // (Utilities::StartServiceSequence).
    static std::optional<int> read(const QString& parameter);

    // Writes `value` to `parameter` ("Param Set"), then reads the ratio back
    // (read()): done only when the instrument holds the value, confirmed or
    // not (a confirmation alone may be of another moment, or given for a
    // write not carried out).
    static WriteBack writeBack(const QString& parameter, int value);
};
