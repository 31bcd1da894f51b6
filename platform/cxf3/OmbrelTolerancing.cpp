/*
 * Converts between the et:OmbrelTolerancing XML and its tree of resource objects. Reading goes top
 * down: unmarshal clears the object and hands parseDocument a callback, from which the read
 * overloads descend through sets and tolerance sets to single ranges, filling the objects as they
 * go. Writing mirrors this with write overloads that add pugixml nodes and skip values that are
 * not set. Element and attribute names are spelled out on both sides, so a change to one side has
 * to be made on the other as well.
 */
#include "OmbrelTolerancing.h"

#include "CieLabTolerancesXml.h"
#include "XmlWriting.h"

namespace et {

namespace {

using cxf3::ReadContext;
using cxf3::XmlElement;

// Matches on the namespace as well as the local name, so the readers pass over a same-named
// element of another namespace.
bool is(const XmlElement& e, std::string_view local)
{
    return e.is(OmbrelTolerancingNamespace, local);
}

// Calls set only when the attribute is there, so a missing attribute leaves the field as it was.
template <class Set>
void text(const XmlElement& e, const char* name, Set set)
{
    if (const char* value = e.attribute(name))
        set(cxf3::readText(value));
}

void read(CustomRangeToleranceType& range, const XmlElement& e, ReadContext& context)
{
    text(e, "Name", [&](const std::wstring& v) { range.set_Name(v); });
    cxf3::numberAttribute(e, "Value1", context, [&](double v) { range.set_Value1(v); });
    cxf3::numberAttribute(e, "Value2", context, [&](double v) { range.set_Value2(v); });
}

// The walk over the child elements is left to the helper shared with the qc resource. The two
// lambdas supply what differs here: a range has two limits, a colour difference one limit and
// three weights.
void read(CIELabTolerances& tolerances, const XmlElement& element, ReadContext& context)
{
    cxf3::readCIELabTolerances(
        tolerances, element, OmbrelTolerancingNamespace,
        [&](const XmlElement& e, RangeToleranceType& r) {
            cxf3::numberAttribute(e, "Limit1", context, [&](double v) { r.set_Limit1(v); });
            cxf3::numberAttribute(e, "Limit2", context, [&](double v) { r.set_Limit2(v); });
        },
        [&](const XmlElement& e, DEToleranceType& d) {
            cxf3::numberAttribute(e, "Limit", context, [&](double v) { d.set_Limit(v); });
            cxf3::numberAttribute(e, "Weight1", context, [&](double v) { d.set_Weight1(v); });
            cxf3::numberAttribute(e, "Weight2", context, [&](double v) { d.set_Weight2(v); });
            cxf3::numberAttribute(e, "Weight3", context, [&](double v) { d.set_Weight3(v); });
        });
}

// Children are told apart by name, not by position, so the three groups may come in any order; an
// element with another name is skipped without an error.
void read(ToleranceSet& set, const XmlElement& element, ReadContext& context)
{
    text(element, "ColorSpecification", [&](const std::wstring& v) { set.set_ColorSpecification(v); });
    text(element, "Name", [&](const std::wstring& v) { set.set_Name(v); });
    element.forEachChild([&](const XmlElement& e) {
        if (is(e, "CIELabTolerances")) {
            read(set.get_CIELabTolerances(), e, context);
        } else if (is(e, "CustomTolerances")) {
            CustomTolerances& custom = set.get_CustomTolerances();
            e.forEachChild([&](const XmlElement& c) {
                if (is(c, "CustomRange"))
                    read(custom.append_CustomRange(), c, context);
            });
        } else if (is(e, "DensityTolerances")) {
            DensityTolerances& densities = set.get_DensityTolerances();
            e.forEachChild([&](const XmlElement& d) {
                if (!is(d, "DensityTolerance"))
                    return;
                // This reference stays in use while the channels are read. They are appended to
                // the density's own list, so the list that holds the density does not grow
                // meanwhile.
                DensityTolerance& density = densities.append_DensityTolerance();
                text(d, "ColorType", [&](const std::wstring& v) { density.set_ColorType(v); });
                text(d, "Name", [&](const std::wstring& v) { density.set_Name(v); });
                d.forEachChild([&](const XmlElement& c) {
                    if (is(c, "Channel"))
                        read(density.append_Channel(), c, context);
                });
            });
        }
    });
}

void read(OmbrelTolerancing& resource, const XmlElement& root, ReadContext& context)
{
    text(root, "Name", [&](const std::wstring& v) { resource.set_Name(v); });
    root.forEachChild([&](const XmlElement& setElement) {
        if (!is(setElement, "QCSet"))
            return;
        // Appended before anything of the element is read, so a QCSet without attributes or
        // children still yields an entry.
        QCSet& set = resource.append_QCSet();
        text(setElement, "Name", [&](const std::wstring& v) { set.set_Name(v); });
        text(setElement, "ColorName", [&](const std::wstring& v) { set.set_ColorName(v); });
        setElement.forEachChild([&](const XmlElement& e) {
            if (is(e, "ToleranceSet"))
                read(set.append_ToleranceSet(), e, context);
        });
    });
}

// The arguments are evaluated before present is tested, so callers run the getter for unset fields
// too; its result is then ignored.
void writeText(pugi::xml_node e, const char* name, bool present, const std::wstring& value)
{
    if (present)
        cxf3::setAttribute(e, name, value);
}

using cxf3::writeNumberAttribute;

void write(const CustomRangeToleranceType& range, pugi::xml_node e)
{
    writeText(e, "Name", range.isset_Name(), range.get_Name());
    writeNumberAttribute(e, "Value1", range.isset_Value1(), range.get_Value1());
    writeNumberAttribute(e, "Value2", range.isset_Value2(), range.get_Value2());
}

// The prefix "et" has to stay the one that marshal declares on the root element. The lambdas
// capture nothing, as the node to write to is passed in.
void write(const CIELabTolerances& tolerances, pugi::xml_node e)
{
    cxf3::writeCIELabTolerances(
        tolerances, e, "et",
        [](pugi::xml_node c, const RangeToleranceType& r) {
            writeNumberAttribute(c, "Limit1", r.isset_Limit1(), r.get_Limit1());
            writeNumberAttribute(c, "Limit2", r.isset_Limit2(), r.get_Limit2());
        },
        [](pugi::xml_node c, const DEToleranceType& d) {
            writeNumberAttribute(c, "Limit", d.isset_Limit(), d.get_Limit());
            writeNumberAttribute(c, "Weight1", d.isset_Weight1(), d.get_Weight1());
            writeNumberAttribute(c, "Weight2", d.isset_Weight2(), d.get_Weight2());
            writeNumberAttribute(c, "Weight3", d.isset_Weight3(), d.get_Weight3());
        });
}

// A group that is not set gives no element at all, while one that is set but has an empty list
// still gives its empty element.
void write(const ToleranceSet& set, pugi::xml_node e)
{
    writeText(e, "ColorSpecification", set.isset_ColorSpecification(), set.get_ColorSpecification());
    writeText(e, "Name", set.isset_Name(), set.get_Name());
    if (set.isset_CIELabTolerances())
        write(set.get_CIELabTolerances(), e.append_child("et:CIELabTolerances"));
    if (set.isset_CustomTolerances()) {
        pugi::xml_node c = e.append_child("et:CustomTolerances");
        for (const CustomRangeToleranceType& range : set.get_CustomTolerances().list_CustomRange())
            write(range, c.append_child("et:CustomRange"));
    }
    if (set.isset_DensityTolerances()) {
        pugi::xml_node d = e.append_child("et:DensityTolerances");
        for (const DensityTolerance& density : set.get_DensityTolerances().list_DensityTolerance()) {
            pugi::xml_node t = d.append_child("et:DensityTolerance");
            writeText(t, "ColorType", density.isset_ColorType(), density.get_ColorType());
            writeText(t, "Name", density.isset_Name(), density.get_Name());
            for (const CustomRangeToleranceType& channel : density.list_Channel())
                write(channel, t.append_child("et:Channel"));
        }
    }
}

} // namespace

// A null error drops the result code. The debug argument is unnamed and nothing is written to it.
OmbrelTolerancing::OmbrelTolerancing(const std::string& xml, lmx::elmx_error* error, lmx::s_debug_error*)
{
    const lmx::elmx_error result = unmarshal(xml);
    if (error)
        *error = result;
}

lmx::elmx_error OmbrelTolerancing::unmarshal(const std::string& xml)
{
    // Needed because read only appends sets and only sets names that are present: otherwise a
    // second call would add its sets to those of the first, and a Name missing from the new text
    // would keep the old value.
    unset_Name();
    clear_QCSet();
    const lmx::elmx_error result = cxf3::parseDocument(
        std::string(xml), OmbrelTolerancingNamespace, "OmbrelTolerancing", m_loadError,
        [&](const XmlElement& root, ReadContext& context) { read(*this, root, context); });
    // The failure may come after read has filled part of the object, so that part is dropped.
    // m_loadError stays as parseDocument left it.
    if (result != lmx::ELMX_OK) {
        unset_Name();
        clear_QCSet();
    }
    return result;
}

lmx::elmx_error OmbrelTolerancing::marshal(std::string* xml) const
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("et:OmbrelTolerancing");
    // To pugixml the "et:" in the element names is plain text. This declaration binds it to the
    // namespace that is() asks for when the output is read back.
    root.append_attribute("xmlns:et").set_value(OmbrelTolerancingNamespace);
    writeText(root, "Name", isset_Name(), get_Name());
    for (const QCSet& set : list_QCSet()) {
        pugi::xml_node s = root.append_child("et:QCSet");
        writeText(s, "Name", set.isset_Name(), set.get_Name());
        writeText(s, "ColorName", set.isset_ColorName(), set.get_ColorName());
        for (const ToleranceSet& tolerance : set.list_ToleranceSet())
            write(tolerance, s.append_child("et:ToleranceSet"));
    }
    // With a null xml the tree is built but not serialized, and the result is still ELMX_OK.
    if (xml)
        *xml = cxf3::serialize(document);
    return lmx::ELMX_OK;
}

} // namespace et
