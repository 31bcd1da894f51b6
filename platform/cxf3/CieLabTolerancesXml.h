#pragma once

// The nine colorimetric tolerance elements that the quality-control and the
// tolerancing resource share (five ranges, four colour differences), read and
// written in one order; each resource brings its own namespace and members.

#include "XmlReading.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace cxf3 {

template <class Tolerances, class Range, class Difference>
void readCIELabTolerances(Tolerances& t, const XmlElement& element, std::string_view uri, Range range,
                          Difference difference)
{
    element.forEachChild([&](const XmlElement& e) {
        if (e.namespaceUri() != uri)
            return;
        const std::string_view name = e.localName();
        if (name == "DeltaL")
            range(e, t.get_DeltaL());
        else if (name == "DeltaA")
            range(e, t.get_DeltaA());
        else if (name == "DeltaB")
            range(e, t.get_DeltaB());
        else if (name == "DeltaC")
            range(e, t.get_DeltaC());
        else if (name == "DeltaH")
            range(e, t.get_DeltaH());
        else if (name == "DeltaE")
            difference(e, t.get_DeltaE());
        else if (name == "DeltaECMC")
            difference(e, t.get_DeltaECMC());
        else if (name == "DeltaE94")
            difference(e, t.get_DeltaE94());
        else if (name == "DeltaE2000")
            difference(e, t.get_DeltaE2000());
    });
}

// `range(node, element)` and `difference(node, element)` write the members of
// one present element into its new node, named `prefix` + ":" + local name.
template <class Tolerances, class Range, class Difference>
void writeCIELabTolerances(const Tolerances& t, pugi::xml_node parent, const std::string& prefix, Range range,
                           Difference difference)
{
    const auto child = [&](const char* local) { return parent.append_child((prefix + ":" + local).c_str()); };
    if (t.isset_DeltaL())
        range(child("DeltaL"), t.get_DeltaL());
    if (t.isset_DeltaA())
        range(child("DeltaA"), t.get_DeltaA());
    if (t.isset_DeltaB())
        range(child("DeltaB"), t.get_DeltaB());
    if (t.isset_DeltaC())
        range(child("DeltaC"), t.get_DeltaC());
    if (t.isset_DeltaH())
        range(child("DeltaH"), t.get_DeltaH());
    if (t.isset_DeltaE())
        difference(child("DeltaE"), t.get_DeltaE());
    if (t.isset_DeltaECMC())
        difference(child("DeltaECMC"), t.get_DeltaECMC());
    if (t.isset_DeltaE94())
        difference(child("DeltaE94"), t.get_DeltaE94());
    if (t.isset_DeltaE2000())
        difference(child("DeltaE2000"), t.get_DeltaE2000());
}

} // namespace cxf3
