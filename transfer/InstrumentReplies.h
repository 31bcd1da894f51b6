#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <QVariant>

// Reading the instrument's replies, one set of rules for the list models and
// the whole-library readers alike: the parts of a reply line, numbers (no
// value that is not finite passes), L*a*b* triples, names and GUIDs (checked
// with ReplyText), and the display colour of an L*a*b* value.
namespace InstrumentReplies {

// Room for a spectrum's 31 parts and one more without allocating.
using Parts = QVarLengthArray<QStringView, 32>;

// The reply split at every single blank, views into it (no part is copied); a
// trailing blank adds no part, an empty reply is one empty part.
Parts parts(QStringView reply);
// A part as a number. An empty part is 0; a part that is no number is 0 too,
// unless `strict`. A value that is not finite ("nan", "inf") never passes.
// Plain decimals ("-12.5") are read straight from their characters.
bool number(QStringView part, bool strict, double* value);
// A whole decimal number within min..max.
bool integer(QStringView text, int min, int max, int* value);
// A count reply: the number it holds when that is a decimal integer within
// 0..capacity, else 0.
int count(const QString& reply, int capacity);
// The first three parts of the reply (L*, a*, b* or L*, C*, h), each a finite
// number; false when there are fewer or one is not.
bool triple(QStringView reply, double values[3]);
// A name reply with its escapes decoded; false when the name is longer than
// ReplyText::MaxNameLength or holds a control character.
bool name(const QString& reply, QString* name);
// A GUID reply as it stands when it is empty (no GUID), a UUID, or another
// identifier that passes the name check; one with control characters or over
// ReplyText::MaxNameLength characters is replaced by a new UUID.
QString guid(const QString& reply);
// The packed display colour (red in the lowest byte) of L*, a*, b* under an
// illuminant/observer index, as an unsigned 32-bit number; an invalid QVariant
// when the colour-science library gives no colour for it.
QVariant labColor(double L, double a, double b, int illumObs);

} // namespace InstrumentReplies
