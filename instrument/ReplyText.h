#pragma once

#include "NameLimit.h"

#include <QString>

// Checks of the texts the instrument answers with. Replies are outside input:
// a name is taken only when the instrument could have stored it, and a GUID
// only when it is one.
namespace ReplyText {

// The longest name, in UTF-16 units, the instrument keeps.
constexpr int MaxNameLength = Ombrel::MaxNameLength;

// A name (its escapes decoded) of at most MaxNameLength units without any
// control character.
bool isAcceptableName(const QString& name);
// A UUID in its usual text form, with or without braces.
bool isUuid(const QString& text);
// The instrument's word for a command it carried out ("SUCCESS", blanks
// around it allowed). Any other text, an empty reply or a garbled one, does
// not say the command took effect.
bool isSuccess(const QString& reply);

} // namespace ReplyText
