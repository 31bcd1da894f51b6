#pragma once

// The application's own tolerancing custom resource "et:OmbrelTolerancing":
// per colour a tolerancing set (QCSet) of tolerance sets, each with
// colorimetric, custom and density tolerances.

#include "ElementAccessors.h"
#include "LmxDateTime.h"
#include "XmlReading.h"

#include <string>

namespace et {

constexpr const char* OmbrelTolerancingNamespace = "urn:morvex:cxf3:OmbrelTolerancing";

// A range: first and second limit.
class RangeToleranceType {
    CXF3_VALUE(double, Limit1)
    CXF3_VALUE(double, Limit2)
};

// A colour difference: the limit and three weights.
class DEToleranceType {
    CXF3_VALUE(double, Limit)
    CXF3_VALUE(double, Weight1)
    CXF3_VALUE(double, Weight2)
    CXF3_VALUE(double, Weight3)
};

// ΔL, Δa, Δb, ΔC, ΔH ranges and ΔE*ab, ΔE CMC, ΔE94, ΔE00 differences.
class CIELabTolerances {
    CXF3_CHILD(RangeToleranceType, DeltaL)
    CXF3_CHILD(RangeToleranceType, DeltaA)
    CXF3_CHILD(RangeToleranceType, DeltaB)
    CXF3_CHILD(RangeToleranceType, DeltaC)
    CXF3_CHILD(RangeToleranceType, DeltaH)
    CXF3_CHILD(DEToleranceType, DeltaE)
    CXF3_CHILD(DEToleranceType, DeltaECMC)
    CXF3_CHILD(DEToleranceType, DeltaE94)
    CXF3_CHILD(DEToleranceType, DeltaE2000)
};

class CustomRangeToleranceType {
    CXF3_VALUE(std::wstring, Name)
    CXF3_VALUE(double, Value1)
    CXF3_VALUE(double, Value2)
};

class CustomTolerances {
    CXF3_LIST(CustomRangeToleranceType, CustomRange)
};

class DensityTolerance {
    CXF3_VALUE(std::wstring, ColorType)
    CXF3_VALUE(std::wstring, Name)
    CXF3_LIST(CustomRangeToleranceType, Channel)
};

class DensityTolerances {
    CXF3_LIST(DensityTolerance, DensityTolerance)
};

class ToleranceSet {
    CXF3_VALUE(std::wstring, ColorSpecification)
    CXF3_VALUE(std::wstring, Name)
    CXF3_CHILD(CIELabTolerances, CIELabTolerances)
    CXF3_CHILD(CustomTolerances, CustomTolerances)
    CXF3_CHILD(DensityTolerances, DensityTolerances)

public:
    void reset() { *this = ToleranceSet(); }
};

class QCSet {
    // The set's name: the Id of the colour's CxF3 object.
    CXF3_VALUE(std::wstring, Name)
    CXF3_VALUE(std::wstring, ColorName)
    CXF3_LIST(ToleranceSet, ToleranceSet)

public:
    void reset() { *this = QCSet(); }
};

class OmbrelTolerancing {
    CXF3_VALUE(std::wstring, Name)
    CXF3_LIST(QCSet, QCSet)

public:
    OmbrelTolerancing() = default;
    // Builds the resource from its XML text; a refusal leaves it empty and is
    // reported through `error` when given.
    OmbrelTolerancing(const std::string& xml, lmx::elmx_error* error, lmx::s_debug_error* debug = nullptr);

    void reset() { *this = OmbrelTolerancing(); }
    lmx::elmx_error unmarshal(const std::string& xml);
    // UTF-8 XML beginning with exactly <?xml version="1.0" encoding="UTF-8"?>.
    lmx::elmx_error marshal(std::string* xml) const;
    const cxf3::LoadError& loadError() const { return m_loadError; }

private:
    cxf3::LoadError m_loadError;
};

} // namespace et
