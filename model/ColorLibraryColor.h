#pragma once

#include "ColorSpecification.h"
#include "ColorSpecificationCollection.h"
#include "MeasurementEnums.h"
#include "SmallMap.h"
#include "Tolerance.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <memory>

namespace Ombrel {

// One colour standard of a colour library: name and identifiers, recipes,
// tolerances, and colour-data sets, one per measurement condition and colour
// space. The colour owns its colour-data objects (copies of a colour hold clones);
// the data point to colour specifications shared within the library.
//
// The colour-data classes are nested here and defined in ColorData.h,
// ColorDataDoubles.h, ColorDataLabLch.h, ColorDataToneValue.h and ColorDataDensity.h.
class ColorLibraryColor
{
public:
    class ColorData;
    class ColorDataDoubles;    // ColorSpaceSpectral
    class ColorDataLabLch;     // ColorSpaceLab, ColorSpaceLch
    class ColorDataToneValue;  // ColorSpaceToneValue, ColorSpaceToneValueIncrease
    class ColorDataDensity;    // ColorSpaceDensity

    // The pair a colour-data set is stored under; pairs order by measurement
    // condition, then colour space.
    struct ColorDataKey {
        EFilter filter;
        EColorSpace space;

        friend bool operator<(const ColorDataKey& a, const ColorDataKey& b)
        {
            return a.filter != b.filter ? a.filter < b.filter : a.space < b.space;
        }
        friend bool operator==(const ColorDataKey& a, const ColorDataKey& b)
        {
            return a.filter == b.filter && a.space == b.space;
        }
    };
    // One sorted array of (condition, colour space) pairs: most colours of a
    // large library hold one condition with one or two colour spaces (L*a*b*,
    // a spectrum), which lives inside the colour; more takes one heap block
    // for all of them, with no empty slots per condition.
    using ColorDataMap = SmallMap<ColorDataKey, ColorData*, 2>;
    using Recipe = QMap<QString, double>;   // colorant name -> amount
    using Recipes = QMap<EFilter, Recipe>;

    ColorLibraryColor();
    // Deep copy: the copy holds clones of the data, which share the specifications.
    ColorLibraryColor(const ColorLibraryColor& other);
    ColorLibraryColor& operator=(const ColorLibraryColor& other);
    virtual ~ColorLibraryColor();

    // A new colour of the same dynamic type, assigned from this one.
    virtual ColorLibraryColor* clone() const;

    // Empties the texts, clears the cloud flag, deletes every colour-data object
    // and empties recipes and tolerances.
    void clear();

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& guid() const { return m_guid; }
    void setGuid(const QString& guid) { m_guid = guid; }
    const QString& cloudPaletteId() const { return m_cloudPaletteId; }
    void setCloudPaletteId(const QString& id) { m_cloudPaletteId = id; }
    bool isCloudColor() const { return m_cloudColor; }
    void setCloudColor(bool cloudColor) { m_cloudColor = cloudColor; }
    const Recipes& recipes() const { return m_recipes; }
    void setRecipes(const Recipes& recipes) { m_recipes = recipes; }

    // --- colour data --------------------------------------------------------

    // The stored object of the pair, or null. Never inserts an entry.
    const ColorData* colorData(EFilter filter, EColorSpace space) const;
    ColorData* colorData(EFilter filter, EColorSpace space);
    // Stores a clone of `data` under the pair, deleting what was stored there.
    void setColorData(const ColorData& data, EFilter filter, EColorSpace space);
    // Stores `data` itself under the pair, taking ownership, and deletes what
    // was stored there; null stores nothing and leaves the pair as it was.
    void setColorData(std::unique_ptr<ColorData> data, EFilter filter, EColorSpace space);
    // Points the data of the pair at `spec`. False, with nothing changed, when
    // the pair holds no data.
    bool setColorSpecification(const QSharedPointer<ColorSpecification>& spec, EFilter filter,
                               EColorSpace space);
    // Deletes all data / the data of one colour space under every condition /
    // the data of one colour space under one condition. A condition left with
    // no data is removed.
    void clearColorData();
    void clearColorData(EColorSpace space);
    void clearColorData(EColorSpace space, EFilter filter);

    // All data, by measurement condition then colour space, both ascending.
    const ColorDataMap& colorDataMap() const { return m_colorData; }
    // The measurement conditions that hold data, ascending.
    QList<EFilter> filters() const;
    // Calls fn(filter, space, data) for every colour-data object, measurement
    // conditions ascending and colour spaces ascending within each. `fn` may
    // change the objects but not add or remove any.
    template<typename Fn>
    void forEachColorData(Fn fn);
    template<typename Fn>
    void forEachColorData(Fn fn) const;

    bool HasDataTypeForFilter(EColorSpace space, EFilter filter) const;
    // Data of that colour space under any of M0..M3.
    bool HasDataType(EColorSpace space) const;
    bool HasReflectanceData(EFilter filter) const { return HasDataTypeForFilter(ColorSpaceSpectral, filter); }
    bool HasLabData(EFilter filter) const { return HasDataTypeForFilter(ColorSpaceLab, filter); }
    // The first colour space of `preferred` held under any of M0..M3; 0 if none.
    EColorSpace BestDataType(const QList<EColorSpace>& preferred) const;

    // True when a colour value, a tolerance value or coefficient or a recipe
    // amount is NaN or infinite: no such colour is stored.
    bool holdsNonFiniteValue() const;

    // A new collection of the specifications of this colour's data (equal ones
    // once); the colour's own data is not re-pointed.
    ColorSpecificationCollection ColorSpecifications() const;

    // --- display colours ------------------------------------------------------

    // The swatch from the data of the lowest measurement condition that holds
    // colour data: the spectrum, else L*a*b*, else L*C*h (SwatchSource). False,
    // `out` unchanged, when none applies (see ColorDisplay).
    bool DidGetRGBColor(QColor& out) const;
    // The swatch packed as red + 256 green + 65536 blue; 0 when there is none.
    quint32 RGBValue() const;
    // L*a*b* of the same condition as the swatch: stored L*a*b*, else from
    // L*C*h, else from the spectrum. `lab` is resized to three elements first.
    bool DidGetLabValue(QVector<double>& lab) const;

    // --- tolerances ---------------------------------------------------------

    const QList<Tolerance>& tolerances() const { return m_tolerances; }
    QList<Tolerance>& tolerances() { return m_tolerances; }
    void setTolerances(const QList<Tolerance>& tolerances) { m_tolerances = tolerances; }
    void addTolerance(const Tolerance& tolerance);
    void addTolerances(const QVector<Tolerance>& tolerances);
    // Removes the first tolerance equal to `tolerance`, if any.
    void removeTolerance(const Tolerance& tolerance);

private:
    QString m_name;
    QString m_guid;
    QString m_cloudPaletteId;
    bool m_cloudColor = false;
    Recipes m_recipes;
    ColorDataMap m_colorData;
    QList<Tolerance> m_tolerances;
};

template<typename Fn>
void ColorLibraryColor::forEachColorData(Fn fn)
{
    for (auto d = m_colorData.begin(); d != m_colorData.end(); ++d)
        fn(d.key().filter, d.key().space, d.value());
}

template<typename Fn>
void ColorLibraryColor::forEachColorData(Fn fn) const
{
    for (auto d = m_colorData.cbegin(); d != m_colorData.cend(); ++d)
        fn(d.key().filter, d.key().space, static_cast<const ColorData*>(d.value()));
}

} // namespace Ombrel
