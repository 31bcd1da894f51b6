#pragma once

// Element classes of the CxF3 core schema ("cc", namespace
// http://colorexchangeformat.com/CxF3-core) that the application reads and
// writes. Accessors follow ElementAccessors.h; XML names are listed in README.md.

#include "Cxf3Enums.h"
#include "ElementAccessors.h"
#include "LmxDateTime.h"

#include <string>
#include <variant>
#include <vector>

namespace cc {

class Tag {
    CXF3_VALUE(std::wstring, Name)
    CXF3_VALUE(std::wstring, Value)
};

class FileInformation {
    CXF3_VALUE(std::wstring, Creator)
    CXF3_VALUE(lmx::c_datetime, CreationDate)
    CXF3_VALUE(std::wstring, Description)
    CXF3_LIST(Tag, Tag)
};

// --- colour values -----------------------------------------------------------

class ReflectanceSpectrum {
    CXF3_VALUE(std::wstring, ColorSpecification)
    CXF3_VALUE(std::wstring, Name)
    CXF3_VALUE(unsigned short, StartWL)
    // The spectral values from StartWL on, in the specification's increment.
    CXF3_VALUE(std::vector<double>, Values)
};

class ColorSRGB {
    CXF3_VALUE(std::wstring, ColorSpecification)
    CXF3_VALUE(std::wstring, Name)
    CXF3_VALUE(double, R)
    CXF3_VALUE(double, G)
    CXF3_VALUE(double, B)
};

class ColorCIELab {
    CXF3_VALUE(std::wstring, ColorSpecification)
    CXF3_VALUE(std::wstring, Name)
    CXF3_VALUE(double, L)
    CXF3_VALUE(double, A)
    CXF3_VALUE(double, B)
};

class ColorCIELCh {
    CXF3_VALUE(std::wstring, ColorSpecification)
    CXF3_VALUE(std::wstring, Name)
    CXF3_VALUE(double, L)
    CXF3_VALUE(double, C)
    CXF3_VALUE(double, H)
};

class ColorDensity {
    CXF3_VALUE(std::wstring, ColorSpecification)
    CXF3_VALUE(std::wstring, Name)
    CXF3_ENUM(EDensityFilter, Filter)
    CXF3_ENUM(EDensityStatus, Status)
    CXF3_VALUE(double, Density)
    // The reference white of the density, as the colour model numbers it.
    CXF3_VALUE(double, WhiteBase)
};

class CustomDataType {
    CXF3_VALUE(std::wstring, Name)
    CXF3_VALUE(double, Value)
};

class CustomColorSpace {
    CXF3_VALUE(std::wstring, ColorSpecification)
    CXF3_VALUE(std::wstring, Name)
    CXF3_LIST(CustomDataType, CustomDataType)
};

// One entry of the colour values: a choice of one kind of value. Custom colour
// spaces that follow each other in the file share one entry.
class inner_ColorValues {
public:
    enum EChoice {
        k_none = -1,
        k_ReflectanceSpectrum = 0,
        k_ColorSRGB = 4,
        k_ColorCIELab = 6,
        k_ColorCIELCh = 7,
        k_ColorDensity = 13,
        k_CustomColorSpace = 26
    };

    EChoice getchosen() const { return m_chosen; }

    // select_X makes X the chosen value (keeping it when already chosen) and
    // returns it; assign_X chooses X and sets it. The const get_X gives an
    // empty value when X is not chosen.
    ReflectanceSpectrum& select_ReflectanceSpectrum() { return choose<ReflectanceSpectrum>(k_ReflectanceSpectrum); }
    const ReflectanceSpectrum& get_ReflectanceSpectrum() const { return chosen<ReflectanceSpectrum>(k_ReflectanceSpectrum); }
    ReflectanceSpectrum& assign_ReflectanceSpectrum(const ReflectanceSpectrum& v) { return choose<ReflectanceSpectrum>(k_ReflectanceSpectrum) = v; }

    ColorSRGB& select_ColorSRGB() { return choose<ColorSRGB>(k_ColorSRGB); }
    const ColorSRGB& get_ColorSRGB() const { return chosen<ColorSRGB>(k_ColorSRGB); }
    ColorSRGB& assign_ColorSRGB(const ColorSRGB& v) { return choose<ColorSRGB>(k_ColorSRGB) = v; }

    ColorCIELab& select_ColorCIELab() { return choose<ColorCIELab>(k_ColorCIELab); }
    const ColorCIELab& get_ColorCIELab() const { return chosen<ColorCIELab>(k_ColorCIELab); }
    ColorCIELab& assign_ColorCIELab(const ColorCIELab& v) { return choose<ColorCIELab>(k_ColorCIELab) = v; }

    ColorCIELCh& select_ColorCIELCh() { return choose<ColorCIELCh>(k_ColorCIELCh); }
    const ColorCIELCh& get_ColorCIELCh() const { return chosen<ColorCIELCh>(k_ColorCIELCh); }
    ColorCIELCh& assign_ColorCIELCh(const ColorCIELCh& v) { return choose<ColorCIELCh>(k_ColorCIELCh) = v; }

    ColorDensity& select_ColorDensity() { return choose<ColorDensity>(k_ColorDensity); }
    const ColorDensity& get_ColorDensity() const { return chosen<ColorDensity>(k_ColorDensity); }
    ColorDensity& assign_ColorDensity(const ColorDensity& v) { return choose<ColorDensity>(k_ColorDensity) = v; }

    // The custom colour spaces of the entry; 0 when another kind is chosen.
    std::size_t size_CustomColorSpace() const { return m_chosen == k_CustomColorSpace ? chosen<CustomList>(k_CustomColorSpace).size() : 0; }
    CustomColorSpace& get_CustomColorSpace(std::size_t index) { return choose<CustomList>(k_CustomColorSpace).get(index); }
    const CustomColorSpace& get_CustomColorSpace(std::size_t index) const
    {
        return m_chosen == k_CustomColorSpace ? chosen<CustomList>(k_CustomColorSpace).get(index) : cxf3::emptyElement<CustomColorSpace>();
    }
    CustomColorSpace& assign_CustomColorSpace(std::size_t index, const CustomColorSpace& v)
    {
        return choose<CustomList>(k_CustomColorSpace).assign(index, v);
    }
    CustomColorSpace& append_CustomColorSpace(const CustomColorSpace& v = CustomColorSpace())
    {
        return choose<CustomList>(k_CustomColorSpace).append(v);
    }

private:
    using CustomList = cxf3::List<CustomColorSpace>;

    // Choosing another kind starts it empty; choosing the kind already
    // chosen keeps its value.
    template <class T>
    T& choose(EChoice choice)
    {
        if (m_chosen != choice) {
            m_value.emplace<cxf3::Child<T>>();
            m_chosen = choice;
        }
        return std::get<cxf3::Child<T>>(m_value).get();
    }
    template <class T>
    const T& chosen(EChoice choice) const
    {
        return m_chosen == choice ? std::get<cxf3::Child<T>>(m_value).get() : cxf3::emptyElement<T>();
    }

    EChoice m_chosen = k_none;
    // Only the chosen value is held, in a block of its own size: an entry of
    // three numbers does not cost the room of four texts.
    std::variant<std::monostate, cxf3::Child<ReflectanceSpectrum>, cxf3::Child<ColorSRGB>, cxf3::Child<ColorCIELab>,
                 cxf3::Child<ColorCIELCh>, cxf3::Child<ColorDensity>, cxf3::Child<CustomList>>
        m_value;
};

class ColorValues {
    CXF3_LIST(inner_ColorValues, inner_ColorValues)
};

// --- colour differences, device values, attributes, tags ----------------------

class DeltaCIELab {
    CXF3_VALUE(std::wstring, ColorSpecification)
    CXF3_VALUE(std::wstring, Name)
    CXF3_VALUE(double, dL)
    CXF3_VALUE(double, dA)
    CXF3_VALUE(double, dB)
};

class ColorDifferenceValues {
    CXF3_LIST(DeltaCIELab, DeltaCIELab)
};

class Colorant {
    CXF3_VALUE(std::wstring, Name)
    // The colorant's amount.
    CXF3_VALUE(double, Value)
};

class ColorRecipe {
    CXF3_VALUE(std::wstring, ColorSpecification)
    CXF3_VALUE(std::wstring, Name)
    CXF3_LIST(Colorant, Colorant)
};

// One entry of the device colour values; recipes that follow each other in the
// file share one entry.
class inner_DeviceColorValues {
    CXF3_LIST(ColorRecipe, ColorRecipe)
};

class DeviceColorValues {
    CXF3_LIST(inner_DeviceColorValues, inner_DeviceColorValues)
};

class CustomAttributeString {
    CXF3_VALUE(std::wstring, Name)
    CXF3_VALUE(std::wstring, Value)
};

class PhysicalAttributes {
    CXF3_LIST(CustomAttributeString, CustomAttributeString)
};

class TagCollection {
    CXF3_VALUE(std::wstring, Name)
    CXF3_LIST(Tag, Tag)
};

class Object {
    CXF3_VALUE(std::wstring, ObjectType)
    CXF3_VALUE(std::wstring, Name)
    CXF3_VALUE(std::wstring, Id)
    CXF3_VALUE(std::wstring, GUID)
    CXF3_VALUE(lmx::c_datetime, CreationDate)
    CXF3_CHILD(ColorValues, ColorValues)
    CXF3_CHILD(DeviceColorValues, DeviceColorValues)
    CXF3_CHILD(ColorDifferenceValues, ColorDifferenceValues)
    CXF3_CHILD(PhysicalAttributes, PhysicalAttributes)
    CXF3_LIST(TagCollection, TagCollection)
};

class ObjectCollection {
    CXF3_LIST(Object, Object)
};

// --- colour specifications ----------------------------------------------------

class anon_Illuminant {
    CXF3_VALUE(std::wstring, Illuminant)
};

class Observer {
    CXF3_VALUE(std::wstring, Observer)
};

class TristimulusSpec {
    CXF3_CHILD(anon_Illuminant, anon_Illuminant)
    CXF3_CHILD(Observer, Observer)
    CXF3_VALUE(std::wstring, Method)
};

class SingleAngle {
    CXF3_VALUE(std::wstring, SingleAngleConfiguration)
    CXF3_VALUE(double, IlluminationAngle)
    CXF3_VALUE(double, MeasurementAngle)
};

class GeometryChoice {
    CXF3_CHILD(SingleAngle, SingleAngle)
};
using GeometryChoiceType = GeometryChoice;

class WavelengthRange {
    CXF3_VALUE(unsigned short, StartWL)
    CXF3_VALUE(short, Increment)
};

class DeviceFilterType {
    CXF3_ENUM(EDeviceFilter, DeviceFilterType)
};

class Device {
    CXF3_VALUE(std::wstring, Model)
    CXF3_VALUE(std::wstring, SerialNumber)
    CXF3_CHILD(DeviceFilterType, DeviceFilter)
    CXF3_VALUE(bool, DevicePolarization)
};

class MeasurementSpec {
    CXF3_ENUM(EMeasurementType, MeasurementType)
    CXF3_CHILD(GeometryChoice, GeometryChoice)
    CXF3_CHILD(WavelengthRange, WavelengthRange)
    CXF3_VALUE(std::wstring, CalibrationStandard)
    CXF3_VALUE(std::wstring, Aperture)
    CXF3_CHILD(Device, Device)
};

class ColorSpecification {
    CXF3_VALUE(std::wstring, Id)
    CXF3_CHILD(TristimulusSpec, TristimulusSpec)
    CXF3_CHILD(MeasurementSpec, MeasurementSpec)
};

class ColorSpecificationCollection {
    CXF3_LIST(ColorSpecification, ColorSpecification)
};

class Resources {
    CXF3_CHILD(ObjectCollection, ObjectCollection)
    CXF3_CHILD(ColorSpecificationCollection, ColorSpecificationCollection)
};

// --- custom resources -----------------------------------------------------------

// One foreign element of the custom resources: its namespace URI, its
// qualified name and its XML as UTF-8 text (self-contained: the namespace
// declarations it uses are on its root). On writing, a non-empty content is
// inserted as it stands and the name is not used; an empty content writes an
// empty element of that name.
class inner_CustomResources {
    CXF3_VALUE(std::string, Namespace)
    CXF3_VALUE(std::string, Name)
    CXF3_VALUE(std::string, Content)
};

class CustomResources {
    CXF3_LIST(inner_CustomResources, inner_CustomResources)
};

} // namespace cc
