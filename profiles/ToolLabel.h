#pragma once

#include "NameLimit.h"

#include <QString>

// The label a tile of the instrument shows: at most MaximumLength UTF-16 units
// and no control character (a tab, a line break or any other). Every way a
// label comes in (a file, a paste, a drop, typing) keeps to it.
class ToolLabel
{
public:
    static constexpr int MaximumLength = Ombrel::MaxToolLabelLength;

    static bool isAcceptable(const QString& label);
    // A label or name as a message shows it: each control character written
    // as its code ("\\u0009" for a tab), so that a refusal can name it.
    static QString shown(const QString& text);
};
