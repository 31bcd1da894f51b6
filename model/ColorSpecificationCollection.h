#pragma once

#include "ColorSpecification.h"

#include <QSharedPointer>
#include <QVector>

namespace Ombrel {

// The colour specifications of a library, each distinct one held once: equal
// specifications of different colours become one shared object. Order is the
// order of insertion (the CxF3 writer numbers them in that order).
//
// Copies share the specification objects, not copy them.
class ColorSpecificationCollection
{
public:
    ColorSpecificationCollection() = default;
    ColorSpecificationCollection(const ColorSpecificationCollection&) = default;
    ColorSpecificationCollection& operator=(const ColorSpecificationCollection&) = default;
    virtual ~ColorSpecificationCollection();

    // The instance to use from now on in place of `spec`: a stored one equal to
    // it, or `spec` itself, which is then appended. A null `spec` gives a new
    // default specification for M0 that is not stored.
    QSharedPointer<ColorSpecification> AddSpecification(QSharedPointer<ColorSpecification> spec);

    const QVector<QSharedPointer<ColorSpecification>>& specifications() const { return m_specifications; }
    int size() const { return m_specifications.size(); }
    bool isEmpty() const { return m_specifications.isEmpty(); }
    const QSharedPointer<ColorSpecification>& at(int i) const { return m_specifications.at(i); }
    bool contains(const ColorSpecification* spec) const;
    void clear();

private:
    QVector<QSharedPointer<ColorSpecification>> m_specifications;
};

} // namespace Ombrel
