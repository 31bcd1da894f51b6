#pragma once

#include "NameLimit.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>

namespace Ombrel {

// Hands out names that a set of taken names does not hold, by the one rule the
// program makes up names with: the name, a fixed suffix where the caller has
// one, then a number - "<name> (2)", "<name> (3)", ... or "<name>-2",
// "<name>-3", ... - the first one free. A name handed out fits the name limit
// of its item's kind (NameLimit.h), which every caller gives: the name is
// shortened to make room for the suffix and the number, never the number
// dropped, and the blanks a shortened name would end with are left out. A
// name handed out is taken from then on.
//
// Handing out many names costs one look-up each, however many of them share
// their beginning: the next number to try is kept for the part of the name a
// number of that width leaves (names that differ only beyond it meet the same
// candidates), as a taken name is never freed.
class FreeNames
{
public:
    // How the number follows the name.
    enum class Numbering {
        Parenthesised,   // "<name> (2)"
        Hyphenated,      // "<name>-2"
    };

    explicit FreeNames(int maxLength, Numbering numbering = Numbering::Parenthesised);
    FreeNames(const QSet<QString>& taken, int maxLength, Numbering numbering = Numbering::Parenthesised);

    void take(const QString& name) { m_taken.insert(name); }
    bool isTaken(const QString& name) const { return m_taken.contains(name); }

    // The first "<name> (n)" (or "<name>-n"), n from 2, not taken; taken from now on.
    QString takeFreeName(const QString& name);

    // "<name><suffix>" with the number `n` (none when n < 2), `name` shortened
    // so that the whole holds at most `maxLength` UTF-16 units (a character
    // outside the basic plane is never split, and the shortened part ends
    // without blanks).
    static QString candidate(const QString& name, const QString& suffix, int n, Numbering numbering, int maxLength);
    // The first candidate(name, suffix, n), n = first, first + 1, ..., that
    // `taken` does not report.
    static QString firstFree(const QString& name, const QString& suffix, int first, Numbering numbering,
                             const std::function<bool(const QString&)>& taken, int maxLength);

private:
    QSet<QString> m_taken;
    // The next number to try, by the part of a name kept before a number of
    // a width (in digits) and that width.
    QHash<QPair<QString, int>, qint64> m_next;
    Numbering m_numbering;
    int m_maxLength;
};

} // namespace Ombrel
