#include "ColorLibrary.h"

#include "ColorData.h"
#include "ColorLibraryColor.h"

namespace Ombrel {

ColorLibrary::ColorLibrary() = default;

ColorLibrary::~ColorLibrary()
{
    qDeleteAll(m_colors);
}

ColorLibrary& ColorLibrary::operator=(const ColorLibrary& other)
{
    if (this == &other)
        return *this;

    m_name = other.m_name;
    m_version = other.m_version;
    m_versionDate = other.m_versionDate;

    SpecificationCopies copies;
    m_colors.reserve(m_colors.size() + other.m_colors.size());
    m_members.reserve(m_colors.size() + other.m_colors.size());
    for (const ColorLibraryColor* source : other.m_colors) {
        ColorLibraryColor* copy = source->clone();
        copy->forEachColorData([&](EFilter filter, EColorSpace, ColorLibraryColor::ColorData* data) {
            data->setSpecification(adoptSpecification(data->specification(), filter, copies));
        });
        m_colors.append(copy);
        m_members.insert(copy);
    }
    return *this;
}

bool ColorLibrary::AddColor(ColorLibraryColor* color)
{
    if (!color || m_members.contains(color))
        return false;

    color->forEachColorData([this](EFilter filter, EColorSpace, ColorLibraryColor::ColorData* data) {
        if (!data->specification()) {
            data->setSpecification(specificationForMissing(filter));
            return;
        }
        // The first colour brought for a measurement condition gives the
        // library its specification for it; later colours keep their own.
        if (!storedSpecificationFor(filter))
            data->setSpecification(m_specifications.AddSpecification(data->specification()));
    });
    m_colors.append(color);
    m_members.insert(color);
    return true;
}

void ColorLibrary::SetColors(const QList<ColorLibraryColor*>& colors, bool deleteOld)
{
    // `colors` may be this library's own list: work on copies of both.
    const QList<ColorLibraryColor*> incoming = colors;
    const QList<ColorLibraryColor*> old = m_colors;
    m_colors.clear();
    m_members.clear();
    m_colors.reserve(incoming.size());
    m_members.reserve(incoming.size());

    // AddColor keeps each colour once: the membership set makes that linear,
    // not quadratic, in the number of colours.
    for (ColorLibraryColor* color : incoming)
        ColorLibrary::AddColor(color);
    if (deleteOld) {
        for (ColorLibraryColor* color : old) {
            if (!m_members.contains(color))
                delete color;
        }
    }
}

ColorLibraryColor* ColorLibrary::TakeColor(ColorLibraryColor* color)
{
    if (!m_members.remove(color))
        return nullptr;
    // Colours are mostly taken from the end (the last one added).
    const int i = m_colors.lastIndexOf(color);
    return m_colors.takeAt(i);
}

bool ColorLibrary::RemoveColor(ColorLibraryColor* color)
{
    ColorLibraryColor* taken = TakeColor(color);
    delete taken;
    return taken != nullptr;
}

void ColorLibrary::RebuildColorSpecifications()
{
    m_specifications.clear();
    for (ColorLibraryColor* color : qAsConst(m_colors)) {
        color->forEachColorData([this](EFilter filter, EColorSpace, ColorLibraryColor::ColorData* data) {
            // withFilter gives a changed copy where the condition differs: the
            // old specification may be held by another library.
            const QSharedPointer<ColorSpecification> spec =
                ColorSpecification::withFilter(data->specification(), filter);
            data->setSpecification(m_specifications.AddSpecification(spec));
        });
    }
}

QSharedPointer<ColorSpecification> ColorLibrary::adoptSpecification(
    const QSharedPointer<ColorSpecification>& spec, EFilter filter, SpecificationCopies& copies)
{
    if (!spec)
        return specificationForMissing(filter);
    auto it = copies.constFind(spec.data());
    if (it == copies.cend())
        it = copies.insert(spec.data(), m_specifications.AddSpecification(spec->copy()));
    return it.value();
}

QSharedPointer<ColorSpecification> ColorLibrary::specificationForMissing(EFilter filter)
{
    if (QSharedPointer<ColorSpecification> stored = storedSpecificationFor(filter))
        return stored;
    return m_specifications.AddSpecification(DefaultColorSpecification(filter));
}

QSharedPointer<ColorSpecification> ColorLibrary::storedSpecificationFor(EFilter filter) const
{
    for (const QSharedPointer<ColorSpecification>& stored : m_specifications.specifications()) {
        if (stored->filter() == filter)
            return stored;
    }
    return {};
}

} // namespace Ombrel
