#include "FreeNames.h"

namespace Ombrel {

namespace {

QString numberTail(qint64 n, FreeNames::Numbering numbering)
{
    return numbering == FreeNames::Numbering::Parenthesised ? QStringLiteral(" (%1)").arg(n)
                                                            : QStringLiteral("-%1").arg(n);
}

// `name` shortened so that `room` units are left for what follows it within
// `maxLength`; a character outside the basic plane is kept whole or not at all.
// A cut that ends at blanks leaves them out: the suffix brings its own.
QString keptPart(const QString& name, int room, int maxLength)
{
    int kept = qMax(0, maxLength - room);
    if (kept >= name.size())
        return name;
    if (kept > 0 && name.at(kept - 1).isHighSurrogate())
        --kept;
    while (kept > 0 && name.at(kept - 1).isSpace())
        --kept;
    return name.left(kept);
}

} // namespace

FreeNames::FreeNames(int maxLength, Numbering numbering)
    : m_numbering(numbering)
    , m_maxLength(maxLength)
{
}

FreeNames::FreeNames(const QSet<QString>& taken, int maxLength, Numbering numbering)
    : m_taken(taken)
    , m_numbering(numbering)
    , m_maxLength(maxLength)
{
}

QString FreeNames::takeFreeName(const QString& name)
{
    // The numbers of one width (2 to 9, 10 to 99, ...) leave the same room
    // for the name: its part kept for that width and the number make each
    // candidate.
    qint64 n = 2;
    qint64 last = 9;
    for (int width = 1;; ++width, last = last * 10 + 9) {
        const QString kept = keptPart(name, numberTail(n, m_numbering).size(), m_maxLength);
        // Every number below the kept one gave a taken name for this part,
        // whichever name it was handed out for, and taken names stay taken.
        qint64& next = m_next[qMakePair(kept, width)];
        for (n = qMax(n, next); n <= last; ++n) {
            const QString free = kept + numberTail(n, m_numbering);
            if (!m_taken.contains(free)) {
                m_taken.insert(free);
                next = n + 1;
                return free;
            }
        }
        next = n;
    }
}

QString FreeNames::candidate(const QString& name, const QString& suffix, int n, Numbering numbering, int maxLength)
{
    QString tail = suffix;
    if (n >= 2)
        tail += numberTail(n, numbering);
    return keptPart(name, tail.size(), maxLength) + tail;
}

QString FreeNames::firstFree(const QString& name, const QString& suffix, int first, Numbering numbering,
                             const std::function<bool(const QString&)>& taken, int maxLength)
{
    for (int n = first;; ++n) {
        const QString free = candidate(name, suffix, n, numbering, maxLength);
        if (!taken(free))
            return free;
    }
}

} // namespace Ombrel
