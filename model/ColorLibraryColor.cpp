/*
 * Keeps one colour's texts, recipes, tolerances and colour data, the data as raw pointers in a map
 * sorted by measurement condition and colour space. The map does not delete what it points to, so
 * code that drops or overwrites an entry deletes the object itself, and copying a colour clones
 * each object. Stored pointers are never null, which lets the loops over the data use them
 * unchecked. Swatch and L*a*b* requests are passed on to ColorDisplay.
 */
#include "ColorLibraryColor.h"

#include "ColorData.h"
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDisplay.h"

#include <cmath>

namespace Ombrel {

namespace {

// The conditions HasDataType() searches, and BestDataType() through it. Data stored under any
// other filter value is found by HasDataTypeForFilter() but not by those two.
const EFilter measurementConditions[] = {FilterM0, FilterM1, FilterM2, FilterM3};

} // namespace

ColorLibraryColor::ColorLibraryColor() = default;

ColorLibraryColor::ColorLibraryColor(const ColorLibraryColor& other)
{
    *this = other;
}

ColorLibraryColor& ColorLibraryColor::operator=(const ColorLibraryColor& other)
{
    // Without this test, clear() would delete the very data that is about to be cloned.
    if (this == &other)
        return *this;

    clear();
    m_name = other.m_name;
    m_guid = other.m_guid;
    m_cloudPaletteId = other.m_cloudPaletteId;
    m_cloudColor = other.m_cloudColor;
    m_recipes = other.m_recipes;
    m_tolerances = other.m_tolerances;
    // clear() left the map empty: the pairs go in at once, in their order.
    m_colorData.reserve(other.m_colorData.size());
    other.forEachColorData([this](EFilter filter, EColorSpace space, const ColorData* data) {
        m_colorData.insert({filter, space}, data->clone());
    });
    return *this;
}

ColorLibraryColor::~ColorLibraryColor()
{
    // Destroying the map frees only the pointers, so the objects have to be deleted first.
    clearColorData();
}

ColorLibraryColor* ColorLibraryColor::clone() const
{
    // Always builds a ColorLibraryColor, so a derived class must override this to keep its own
    // type.
    return new ColorLibraryColor(*this);
}

void ColorLibraryColor::clear()
{
    m_name = QLatin1String("");
    m_guid = QLatin1String("");
    m_cloudPaletteId = QLatin1String("");
    m_cloudColor = false;
    clearColorData();
    m_recipes.clear();
    m_tolerances.clear();
}

const ColorLibraryColor::ColorData* ColorLibraryColor::colorData(EFilter filter, EColorSpace space) const
{
    return m_colorData.value({filter, space}, nullptr);
}

ColorLibraryColor::ColorData* ColorLibraryColor::colorData(EFilter filter, EColorSpace space)
{
    return m_colorData.value({filter, space}, nullptr);
}

QList<EFilter> ColorLibraryColor::filters() const
{
    QList<EFilter> present;
    for (auto d = m_colorData.cbegin(); d != m_colorData.cend(); ++d) {
        // The map sorts by condition first, so equal conditions are neighbours and comparing with
        // the last one found is enough. Two sets under M0 and one under M1 give M0, M1.
        if (present.isEmpty() || present.last() != d.key().filter)
            present.append(d.key().filter);
    }
    return present;
}

void ColorLibraryColor::setColorData(const ColorData& data, EFilter filter, EColorSpace space)
{
    // Clone first: `data` may be the object stored under this very pair.
    setColorData(std::unique_ptr<ColorData>(data.clone()), filter, space);
}

void ColorLibraryColor::setColorData(std::unique_ptr<ColorData> data, EFilter filter, EColorSpace space)
{
    // Tested before the map is touched: operator[] would otherwise create an entry with no object
    // behind it.
    if (!data)
        return;
    // For a new pair the slot has to start as null, because the delete below runs in either case;
    // deleting null does nothing.
    ColorData*& slot = m_colorData[{filter, space}];
    delete slot;
    slot = data.release();
}

bool ColorLibraryColor::setColorSpecification(const QSharedPointer<ColorSpecification>& spec,
                                              EFilter filter, EColorSpace space)
{
    ColorData* data = colorData(filter, space);
    if (!data)
        return false;
    data->setSpecification(spec);
    return true;
}

void ColorLibraryColor::clearColorData()
{
    // Deleting and emptying belong together: pointers left in the map would be deleted again by
    // the next clear or by the destructor.
    qDeleteAll(m_colorData);
    m_colorData.clear();
}

void ColorLibraryColor::clearColorData(EColorSpace space)
{
    for (auto d = m_colorData.begin(); d != m_colorData.end();) {
        if (d.key().space == space) {
            delete d.value();
            // erase() returns the entry after the removed one, so the loop advances only in the
            // other branch; stepping here too would skip an entry.
            d = m_colorData.erase(d);
        } else {
            ++d;
        }
    }
}

void ColorLibraryColor::clearColorData(EColorSpace space, EFilter filter)
{
    const auto d = m_colorData.find({filter, space});
    if (d == m_colorData.end())
        return;
    // The object goes before its entry, since `d` can no longer be used once erase() has run.
    delete d.value();
    m_colorData.erase(d);
}

bool ColorLibraryColor::HasDataTypeForFilter(EColorSpace space, EFilter filter) const
{
    return m_colorData.contains({filter, space});
}

bool ColorLibraryColor::HasDataType(EColorSpace space) const
{
    for (EFilter filter : measurementConditions) {
        if (HasDataTypeForFilter(space, filter))
            return true;
    }
    return false;
}

// The order of `preferred` outweighs the condition: its first colour space held only under M3 wins
// over its second held under M0.
EColorSpace ColorLibraryColor::BestDataType(const QList<EColorSpace>& preferred) const
{
    for (EColorSpace space : preferred) {
        if (HasDataType(space))
            return space;
    }
    return ColorSpaceUnknown;
}

ColorSpecificationCollection ColorLibraryColor::ColorSpecifications() const
{
    ColorSpecificationCollection collection;
    forEachColorData([&collection](EFilter, EColorSpace, const ColorData* data) {
        if (data->specification())
            collection.AddSpecification(data->specification());
    });
    return collection;
}

bool ColorLibraryColor::DidGetRGBColor(QColor& out) const
{
    return ColorDisplay::DidGetRGBColor(*this, out);
}

quint32 ColorLibraryColor::RGBValue() const
{
    return ColorDisplay::RGBValue(*this);
}

bool ColorLibraryColor::holdsNonFiniteValue() const
{
    // forEachColorData() cannot stop early, so the result gathers in this flag. Once true it stays
    // true, and the || skips further tests: amounts 0.5, NaN, 2.0 set it at the second.
    bool nonFinite = false;
    forEachColorData([&](EFilter, EColorSpace, const ColorData* data) {
        // The kind has to be checked before each static_cast, which does no check of its own.
        if (data->kind() == ColorData::KindDoubles) {
            for (const double value : static_cast<const ColorDataDoubles*>(data)->values())
                nonFinite = nonFinite || !std::isfinite(value);
        } else if (data->kind() == ColorData::KindDensity) {
            nonFinite = nonFinite || !std::isfinite(static_cast<const ColorDataDensity*>(data)->densityValue());
        }
    });
    for (const Tolerance& tolerance : m_tolerances) {
        for (int i = 0; i < Tolerance::ValueCount; ++i)
            nonFinite = nonFinite || !std::isfinite(tolerance.GetValue(i));
        for (int i = 0; i < Tolerance::CoefficientCount; ++i)
            nonFinite = nonFinite || !std::isfinite(tolerance.GetCoefficient(i));
    }
    for (const Recipe& recipe : m_recipes)
        for (const double amount : recipe)
            nonFinite = nonFinite || !std::isfinite(amount);
    return nonFinite;
}

bool ColorLibraryColor::DidGetLabValue(QVector<double>& lab) const
{
    return ColorDisplay::DidGetLabValue(*this, lab);
}

void ColorLibraryColor::addTolerance(const Tolerance& tolerance)
{
    m_tolerances.append(tolerance);
}

void ColorLibraryColor::addTolerances(const QVector<Tolerance>& tolerances)
{
    m_tolerances.reserve(m_tolerances.size() + tolerances.size());
    for (const Tolerance& tolerance : tolerances)
        m_tolerances.append(tolerance);
}

void ColorLibraryColor::removeTolerance(const Tolerance& tolerance)
{
    const int i = m_tolerances.indexOf(tolerance);
    // indexOf() gives -1 when no tolerance is equal, and removeAt() needs a valid index.
    if (i >= 0)
        m_tolerances.removeAt(i);
}

} // namespace Ombrel
