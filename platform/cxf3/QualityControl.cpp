/*
 * Reads and writes the qc:QualityControl resource along the same two paths as
 * et::OmbrelTolerancing: unmarshal clears the object and fills it through read, marshal builds a
 * pugixml tree and serializes it. Only the CIELab part has read and write overloads of its own;
 * sets, tolerance sets and custom ranges are handled in nested lambdas when reading and in nested
 * loops when writing.
 */
#include "QualityControl.h"

#include "CieLabTolerancesXml.h"
#include "XmlWriting.h"

namespace qc {

namespace {

using cxf3::ReadContext;
using cxf3::XmlElement;

// The et resource uses local names such as QCSet and ToleranceSet too; asking for the namespace
// keeps its elements from being taken for these.
bool is(const XmlElement& e, std::string_view local)
{
    return e.is(QualityControlNamespace, local);
}

// The first lambda serves the ranges such as DeltaL, which have a single Limit here, the second
// the colour differences such as DeltaE, which add a Coefficient.
void read(c_CIELabTolerances& tolerances, const XmlElement& element, ReadContext& context)
{
    cxf3::readCIELabTolerances(
        tolerances, element, QualityControlNamespace,
        [&](const XmlElement& e, c_RangeToleranceType& r) {
            cxf3::numberAttribute(e, "Limit", context, [&](double v) { r.set_Limit(v); });
        },
        [&](const XmlElement& e, c_SingleDEToleranceType& d) {
            cxf3::numberAttribute(e, "Coefficient", context, [&](double v) { d.set_Coefficient(v); });
            cxf3::numberAttribute(e, "Limit", context, [&](double v) { d.set_Limit(v); });
        });
}

void read(c_QualityControl& resource, const XmlElement& root, ReadContext& context)
{
    root.forEachChild([&](const XmlElement& setElement) {
        if (!is(setElement, "QCSet"))
            return;
        // This reference, like tolerance further in, points at an appended entry and is used only
        // until its callback returns, before the next append to the same list. Code that keeps it
        // longer would depend on how the list stores its entries.
        c_QCSet& set = resource.append_QCSet();
        if (const char* name = setElement.attribute("Name"))
            set.set_Name(cxf3::readText(name));
        setElement.forEachChild([&](const XmlElement& toleranceElement) {
            if (!is(toleranceElement, "ToleranceSet"))
                return;
            c_ToleranceSet& tolerance = set.append_ToleranceSet();
            if (const char* name = toleranceElement.attribute("Name"))
                tolerance.set_Name(cxf3::readText(name));
            toleranceElement.forEachChild([&](const XmlElement& e) {
                if (is(e, "CIELabTolerances"))
                    read(tolerance.get_CIELabTolerances(), e, context);
                else if (is(e, "CustomTolerances"))
                    e.forEachChild([&](const XmlElement& c) {
                        if (!is(c, "CustomRange"))
                            return;
                        // The getter is called for each CustomRange and not for the enclosing
                        // element, so a CustomTolerances element without a CustomRange leaves the
                        // tolerance set as it was.
                        c_CustomRangeToleranceType& custom = tolerance.get_CustomTolerances().append_CustomRange();
                        if (const char* name = c.attribute("Name"))
                            custom.set_Name(cxf3::readText(name));
                        cxf3::numberAttribute(c, "Value", context, [&](double v) { custom.set_Value(v); });
                    });
            });
        });
    });
}

using cxf3::writeNumberAttribute;

void write(const c_CIELabTolerances& tolerances, pugi::xml_node e)
{
    cxf3::writeCIELabTolerances(
        tolerances, e, "qc",
        [](pugi::xml_node c, const c_RangeToleranceType& r) {
            writeNumberAttribute(c, "Limit", r.isset_Limit(), r.get_Limit());
        },
        [](pugi::xml_node c, const c_SingleDEToleranceType& d) {
            writeNumberAttribute(c, "Coefficient", d.isset_Coefficient(), d.get_Coefficient());
            writeNumberAttribute(c, "Limit", d.isset_Limit(), d.get_Limit());
        });
}

} // namespace

// The object is constructed whatever the outcome; with a null error the caller does not get the
// result code.
c_QualityControl::c_QualityControl(const std::string& xml, lmx::elmx_error* error, lmx::s_debug_error*)
{
    const lmx::elmx_error result = unmarshal(xml);
    if (error)
        *error = result;
}

lmx::elmx_error c_QualityControl::unmarshal(const std::string& xml)
{
    // Parsing appends to the list, so sets of an earlier call have to go first or both documents
    // would end up merged.
    clear_QCSet();
    const lmx::elmx_error result = cxf3::parseDocument(
        std::string(xml), QualityControlNamespace, "QualityControl", m_loadError,
        [&](const XmlElement& root, ReadContext& context) { read(*this, root, context); });
    // Sets appended before the failure are removed, so a caller finds either the whole document or
    // no sets.
    if (result != lmx::ELMX_OK)
        clear_QCSet();
    return result;
}

lmx::elmx_error c_QualityControl::marshal(std::string* xml) const
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("qc:QualityControl");
    // Binds the prefix used in the names below; without it the output would not be
    // namespace-well-formed.
    root.append_attribute("xmlns:qc").set_value(QualityControlNamespace);
    for (const c_QCSet& set : list_QCSet()) {
        pugi::xml_node s = root.append_child("qc:QCSet");
        if (set.isset_Name())
            cxf3::setAttribute(s, "Name", set.get_Name());
        for (const c_ToleranceSet& tolerance : set.list_ToleranceSet()) {
            pugi::xml_node t = s.append_child("qc:ToleranceSet");
            if (tolerance.isset_Name())
                cxf3::setAttribute(t, "Name", tolerance.get_Name());
            // Tested before append_child runs, as the call itself would already put an empty
            // element into the output.
            if (tolerance.isset_CIELabTolerances())
                write(tolerance.get_CIELabTolerances(), t.append_child("qc:CIELabTolerances"));
            if (tolerance.isset_CustomTolerances()) {
                pugi::xml_node c = t.append_child("qc:CustomTolerances");
                for (const c_CustomRangeToleranceType& custom : tolerance.get_CustomTolerances().list_CustomRange()) {
                    pugi::xml_node r = c.append_child("qc:CustomRange");
                    if (custom.isset_Name())
                        cxf3::setAttribute(r, "Name", custom.get_Name());
                    writeNumberAttribute(r, "Value", custom.isset_Value(), custom.get_Value());
                }
            }
        }
    }
    // A null xml is accepted: nothing is serialized and ELMX_OK is returned.
    if (xml)
        *xml = cxf3::serialize(document);
    return lmx::ELMX_OK;
}

} // namespace qc
