#pragma once

#include <QString>

namespace OmbrelSim {

// Names travel on the command line in escaped form: every UTF-16 unit outside
// 33..126, and the backslash and ";", is written as "\u" and four hexadecimal
// digits, so that a name holds no blank, no ";" and no backslash of its own.
class NameCodec
{
public:
    static QString encode(const QString& name);
    // Only a complete "\u" with four hexadecimal digits (either case) is an
    // escape; anything else is kept as it is.
    static QString decode(const QString& escaped);
    // A name the instrument keeps: at most 255 UTF-16 units and no control
    // character. Longer names or control characters are refused as invalid.
    static bool isAcceptable(const QString& name);
    static constexpr int MaxNameLength = 255;
};

} // namespace OmbrelSim
