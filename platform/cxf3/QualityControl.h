#pragma once

// The quality-control custom resource "qc:QualityControl": quality-control
// sets of tolerance sets with CIELab and custom tolerances.

#include "ElementAccessors.h"
#include "LmxDateTime.h"
#include "XmlReading.h"

#include <string>

namespace qc {

constexpr const char* QualityControlNamespace = "urn:morvex:cxf3:QualityControl";

class c_RangeToleranceType {
    CXF3_VALUE(double, Limit)
};

class c_SingleDEToleranceType {
    CXF3_VALUE(double, Coefficient)
    CXF3_VALUE(double, Limit)
};

// Three ranges of the ΔLab kind, two of the ΔLCh kind, four colour differences.
class c_CIELabTolerances {
    CXF3_CHILD(c_RangeToleranceType, DeltaL)
    CXF3_CHILD(c_RangeToleranceType, DeltaA)
    CXF3_CHILD(c_RangeToleranceType, DeltaB)
    CXF3_CHILD(c_RangeToleranceType, DeltaC)
    CXF3_CHILD(c_RangeToleranceType, DeltaH)
    CXF3_CHILD(c_SingleDEToleranceType, DeltaE)
    CXF3_CHILD(c_SingleDEToleranceType, DeltaECMC)
    CXF3_CHILD(c_SingleDEToleranceType, DeltaE94)
    CXF3_CHILD(c_SingleDEToleranceType, DeltaE2000)
};

class c_CustomRangeToleranceType {
    CXF3_VALUE(std::wstring, Name)
    CXF3_VALUE(double, Value)
};

class c_CustomTolerances {
    CXF3_LIST(c_CustomRangeToleranceType, CustomRange)
};

class c_ToleranceSet {
    CXF3_VALUE(std::wstring, Name)
    CXF3_CHILD(c_CIELabTolerances, CIELabTolerances)
    CXF3_CHILD(c_CustomTolerances, CustomTolerances)
};

class c_QCSet {
    CXF3_VALUE(std::wstring, Name)
    CXF3_LIST(c_ToleranceSet, ToleranceSet)
};

class c_QualityControl {
    CXF3_LIST(c_QCSet, QCSet)

public:
    c_QualityControl() = default;
    // Builds the resource from its XML text; a refusal leaves it empty and is
    // reported through `error` when given.
    c_QualityControl(const std::string& xml, lmx::elmx_error* error, lmx::s_debug_error* debug = nullptr);

    lmx::elmx_error unmarshal(const std::string& xml);
    // UTF-8 XML beginning with the 38-character XML declaration.
    lmx::elmx_error marshal(std::string* xml) const;
    const cxf3::LoadError& loadError() const { return m_loadError; }

private:
    cxf3::LoadError m_loadError;
};

} // namespace qc
