#include "FreeNames.h"

namespace Ombrel {

FreeNames::FreeNames(Numbering numbering, int maxLength)
    : m_numbering(numbering)
    , m_maxLength(maxLength)
{
}

FreeNames::FreeNames(const QSet<QString>& taken, Numbering numbering, int maxLength)
    : m_taken(taken)
    , m_numbering(numbering)
    , m_maxLength(maxLength)
{
}

QString FreeNames::takeFreeName(const QString& name)
{
    // Every number below the kept one gave a taken name, and taken names stay taken.
    int& next = m_next[name];
    for (int n = qMax(next, 2);; ++n) {
        const QString free = candidate(name, QString(), n, m_numbering, m_maxLength);
        if (!m_taken.contains(free)) {
            m_taken.insert(free);
            next = n + 1;
            return free;
        }
    }
}

QString FreeNames::candidate(const QString& name, const QString& suffix, int n, Numbering numbering, int maxLength)
{
    QString tail = suffix;
    if (n >= 2)
        tail += numbering == Numbering::Parenthesised ? QStringLiteral(" (%1)").arg(n) : QStringLiteral("-%1").arg(n);
    int kept = qMax(0, maxLength - tail.size());
    if (kept >= name.size())
        return name + tail;
    // A character outside the basic plane is kept whole or not at all.
    if (kept > 0 && name.at(kept - 1).isHighSurrogate())
        --kept;
    return name.left(kept) + tail;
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
