/*
 * Merges tolerances one at a time by linear scan, handing back the instance that ends up stored.
 */
#include "ToleranceCollection.h"

QSharedPointer<Tolerance> ToleranceCollection::AddTolerance(QSharedPointer<Tolerance> tolerance)
{
    if (!tolerance)
        return tolerance;
    for (const QSharedPointer<Tolerance>& stored : qAsConst(m_tolerances)) {
        // The pointer test also finds an instance holding a NaN, which does not even equal itself.
        if (stored == tolerance || *stored == *tolerance)
            return stored;
    }
    m_tolerances.append(tolerance);
    return tolerance;
}

void ToleranceCollection::AddTolerances(const ToleranceCollection& other)
{
    const QList<QSharedPointer<Tolerance>> snapshot = other.m_tolerances;
    for (const QSharedPointer<Tolerance>& tolerance : snapshot)
        AddTolerance(tolerance);
}
