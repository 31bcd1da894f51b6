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
};

} // namespace OmbrelSim
