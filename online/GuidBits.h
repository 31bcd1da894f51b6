#pragma once

#include <QChar>
#include <QtGlobal>

// A GUID in its usual text forms, "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" or
// the same in braces, read once into its 128 bits. The two forms stay apart
// (a braced text and a bare one are different identifiers), and hex digits
// are read without regard to case, so two texts that differ only in the case
// of their hex digits give equal bits.
struct GuidBits
{
    quint64 high = 0;
    quint64 low = 0;
    bool braced = false;

    // Reads `length` UTF-16 units at `text`; false for anything that is not
    // one of the two forms (then the bits are not set).
    static bool parse(const QChar* text, int length, GuidBits& out);

    bool operator==(const GuidBits& other) const
    {
        return high == other.high && low == other.low && braced == other.braced;
    }
};
