#include "ColorSpecificationCollection.h"

namespace Ombrel {

ColorSpecificationCollection::~ColorSpecificationCollection() = default;

QSharedPointer<ColorSpecification> ColorSpecificationCollection::AddSpecification(
    QSharedPointer<ColorSpecification> spec)
{
    if (!spec)
        return DefaultColorSpecification(FilterM0);

    // A library holds a handful of distinct specifications: a plain walk is the
    // fastest lookup, and it stays right even if a reader fills a stored one.
    for (const QSharedPointer<ColorSpecification>& stored : qAsConst(m_specifications)) {
        if (stored == spec || *stored == *spec)
            return stored;
    }
    m_specifications.append(spec);
    return spec;
}

bool ColorSpecificationCollection::contains(const ColorSpecification* spec) const
{
    for (const QSharedPointer<ColorSpecification>& stored : m_specifications) {
        if (stored.data() == spec)
            return true;
    }
    return false;
}

void ColorSpecificationCollection::clear()
{
    m_specifications.clear();
}

} // namespace Ombrel
