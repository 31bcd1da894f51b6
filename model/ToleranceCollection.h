#pragma once

#include "Tolerance.h"

#include <QList>
#include <QSharedPointer>

// Shared tolerances without duplicates: no two stored tolerances are equal.
class ToleranceCollection
{
public:
    // The stored instance that stands for `tolerance`: an equal one already
    // stored, or `tolerance` itself, which is then appended. A null pointer is
    // not stored and gives null.
    QSharedPointer<Tolerance> AddTolerance(QSharedPointer<Tolerance> tolerance);
    // AddTolerance for every element of `other`, in order (`other` may be this).
    void AddTolerances(const ToleranceCollection& other);

    const QList<QSharedPointer<Tolerance>>& tolerances() const { return m_tolerances; }
    int size() const { return m_tolerances.size(); }
    bool isEmpty() const { return m_tolerances.isEmpty(); }

private:
    QList<QSharedPointer<Tolerance>> m_tolerances;
};
