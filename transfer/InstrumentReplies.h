#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Reading the replies of the instrument's library list models: the parts of a
// reply line, numbers within it, and the display colour of an L*a*b* value.
namespace InstrumentReplies {

// The reply split at every single blank, empty parts kept (an empty reply is
// one empty part).
QStringList parts(const QString& reply);
// Part i read as a single-precision number and widened; 0 when it is missing
// or no number.
double floatPart(const QStringList& parts, int i);
// A count reply: the number it holds when that is a decimal integer within
// 0..capacity, else 0.
int count(const QString& reply, int capacity);
// The packed display colour (red in the lowest byte) of L*, a*, b* under an
// illuminant/observer index, as an unsigned 32-bit number; 0 when the
// colour-science library has no colour for it.
QVariant labColor(double L, double a, double b, int illumObs);

} // namespace InstrumentReplies
