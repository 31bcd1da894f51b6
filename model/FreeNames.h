#pragma once

#include <QSet>
#include <QString>

namespace Ombrel {

// Hands out names that a set of taken names does not hold, by the one rule the
// program renames repeated names with: "<name> (2)", "<name> (3)", ..., the
// first one free. A name handed out is taken from then on.
class FreeNames
{
public:
    FreeNames() = default;
    explicit FreeNames(const QSet<QString>& taken);

    void take(const QString& name) { m_taken.insert(name); }
    bool isTaken(const QString& name) const { return m_taken.contains(name); }

    // The first "<name> (n)", n from 2, not taken; taken from now on.
    QString takeFreeName(const QString& name);

private:
    QSet<QString> m_taken;
};

} // namespace Ombrel
