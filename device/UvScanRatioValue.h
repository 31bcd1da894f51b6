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
        // The instrument confirmed it, or holds the value when read back.
        Done,
        // The instrument refused it, and read back holds another value.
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

    // Writes `value` to `parameter` ("Param Set"); unconfirmed, the ratio is
    // read back (read()) to tell what the instrument holds.
    static WriteBack writeBack(const QString& parameter, int value);
};
