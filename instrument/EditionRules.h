#pragma once

#include <QString>

// The rules that read the instrument's edition from its replies, in one place.
class EditionRules
{
public:
    // The model reply as a person reads it: where the reply holds "Dorrin"
    // (that letter case), every "Dorrin" in any letter case is shown as "Velmar".
    static QString shownModelName(const QString& modelReply);
};
