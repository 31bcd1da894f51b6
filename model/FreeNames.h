#pragma once

#include "NameLimit.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

namespace Ombrel {

// Hands out names that a set of taken names does not hold, by the one rule the
// program makes up names with: the name, a fixed suffix where the caller has
// one, then a number - "<name> (2)", "<name> (3)", ... or "<name>-2",
// "<name>-3", ... - the first one free. A name handed out fits the name limit
// (MaxNameLength, unless the caller gives another): the name is shortened to
// make room for the suffix and the number, never the number dropped. A name
// handed out is taken from then on.
//
// Handing out many names of one base costs one look-up each: the next number
// to try for a base is kept, as a taken name is never freed.
class FreeNames
{
public:
    // How the number follows the name.
    enum class Numbering {
        Parenthesised,   // "<name> (2)"
        Hyphenated,      // "<name>-2"
    };

    FreeNames() = default;
    explicit FreeNames(Numbering numbering, int maxLength = MaxNameLength);
    explicit FreeNames(const QSet<QString>& taken, Numbering numbering = Numbering::Parenthesised,
                       int maxLength = MaxNameLength);

    void take(const QString& name) { m_taken.insert(name); }
    bool isTaken(const QString& name) const { return m_taken.contains(name); }

    // The first "<name> (n)" (or "<name>-n"), n from 2, not taken; taken from now on.
    QString takeFreeName(const QString& name);

    // "<name><suffix>" with the number `n` (none when n < 2), `name` shortened
    // so that the whole holds at most `maxLength` UTF-16 units (a character
    // outside the basic plane is never split).
    static QString candidate(const QString& name, const QString& suffix, int n, Numbering numbering,
                             int maxLength = MaxNameLength);
    // The first candidate(name, suffix, n), n = first, first + 1, ..., that
    // `taken` does not report.
    static QString firstFree(const QString& name, const QString& suffix, int first, Numbering numbering,
                             const std::function<bool(const QString&)>& taken, int maxLength = MaxNameLength);

private:
    QSet<QString> m_taken;
    // The next number to try for a name.
    QHash<QString, int> m_next;
    Numbering m_numbering = Numbering::Parenthesised;
    int m_maxLength = MaxNameLength;
};

} // namespace Ombrel
