#pragma once

#include "NameLimit.h"

#include <QString>

// Checks of the texts the instrument answers with. Replies are outside input:
// a name is taken only when the instrument could have stored it, and a GUID
// only when it is one.
namespace ReplyText {

// The longest name, in UTF-16 units, the instrument keeps.
constexpr int MaxNameLength = Ombrel::MaxNameLength;

// A name (its escapes decoded) of at most `maxLength` units without any
// control character or half of a surrogate pair.
bool isAcceptableName(const QString& name, int maxLength = MaxNameLength);
// Whether every backslash of a name as the instrument sends it starts a
// whole escape ("\u" and four hex digits). The instrument escapes every
// backslash of a name: one that starts no escape is a character changed on
// the way, and the text is no name.
bool hasOnlyWholeEscapes(const QString& escaped);
// A UUID in its usual text form, with or without braces.
bool isUuid(const QString& text);
// The instrument's word for a command it carried out ("SUCCESS", blanks
// around it allowed). Any other text, an empty reply or a garbled one, does
// not say the command took effect.
bool isSuccess(const QString& reply);

} // namespace ReplyText
