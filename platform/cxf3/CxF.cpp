/*
 * Turns XML text into the CxF object model and back. While the input is parsed, ObjectStream
 * passes each finished object to CoreReader, which fills the document or calls the caller's taker;
 * the rest of the tree is read after the parse. Failures are recorded in one shared ReadContext,
 * and load looks at it at the end and empties the document on failure. Core elements are matched
 * by namespace and local name, so the input may use other prefixes. CoreWriter prints object by
 * object, to a string or a file, and can fail after part of the text is out.
 */
#include "CxF.h"

#include "XmlText.h"
#include "XmlWriting.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>

namespace cc {

namespace {

using cxf3::ReadContext;
using cxf3::XmlElement;

// --- reading -------------------------------------------------------------------

class CoreReader {
public:
    // Keeps the address of `take`, not a copy, so the taker must outlive the reader. With a null
    // pointer or an empty taker the objects go into the document instead.
    explicit CoreReader(ReadContext& context, const CxF::ObjectTaker* take = nullptr)
        : m_context(context), m_take(take)
    {
    }

    // Works on what the streaming left in the tree. Children with another name or namespace are
    // skipped without an error, and the order of the children does not matter.
    void read(CxF& document, const XmlElement& root)
    {
        root.forEachChild([&](const XmlElement& e) {
            if (is(e, "FileInformation"))
                read(document.get_FileInformation(), e);
            else if (is(e, "Resources"))
                read(document.get_Resources(), e);
            else if (is(e, "CustomResources"))
                read(document.get_CustomResources(), e);
        });
    }

    // Whether `e` is an object collection of the document's resources: its
    // objects are read one at a time while the document is parsed, so that
    // the tree of one object is held at a time, not the whole document's.
    bool isObjectCollection(const XmlElement& e)
    {
        // The element counts only at the third level, CxF, Resources, ObjectCollection, with CxF
        // at the root; an ObjectCollection elsewhere, say inside CustomResources, stays in the
        // tree. The pointers have to be tested before the names, because `is` is given
        // `*resources` and `*root`.
        const XmlElement* resources = e.parent();
        const XmlElement* root = resources ? resources->parent() : nullptr;
        return root && !root->parent() && is(e, "ObjectCollection") && is(*resources, "Resources")
            && is(*root, "CxF");
    }

    void readObject(ObjectCollection& collection, const XmlElement& e)
    {
        // After a failure the remaining objects are skipped, so a taker is not called again once
        // an error is recorded.
        if (!m_context.failed() && is(e, "Object")) {
            if (m_take && *m_take) {
                // With a taker the object is built aside and handed over only if it was read
                // whole; the collection stays as it was. Objects handed over earlier are not taken
                // back when the load fails later, so a caller has to wait for the result of load
                // before relying on them.
                Object object;
                read(object, e);
                if (!m_context.failed())
                    (*m_take)(std::move(object));
            } else {
                read(collection.append_Object(), e);
            }
        }
        // The object's tree is dropped after this; a namespace text it
        // declared itself goes with it.
        m_coreUri = CoreNamespace;
    }

private:
    // The element's local name is `local` and its namespace the core's. The
    // namespace text an element has is, nearly always, the very text of its
    // parent's, so the one seen last is compared by address first.
    bool is(const XmlElement& e, std::string_view local)
    {
        // The local name goes first, so an element with another name never costs a namespace
        // comparison.
        if (e.localName() != local)
            return false;
        const std::string_view uri = e.namespaceUri();
        // The same start and the same length mean the same text, so no characters are compared.
        // This holds only while the remembered text is alive, which is why readObject points it
        // back at the constant when an object's tree is about to go.
        if (uri.data() == m_coreUri.data() && uri.size() == m_coreUri.size())
            return true;
        if (uri != CoreNamespace)
            return false;
        // Equal text at a new address is remembered, so that the elements sharing it pass the
        // address test from now on. A foreign namespace is not remembered and is compared by its
        // characters each time.
        m_coreUri = uri;
        return true;
    }

    static std::wstring trimmedText(const XmlElement& e)
    {
        // Used for short terms such as Illuminant or Status, whose outer white space carries no
        // meaning; free text such as Description goes through readText instead.
        const std::string_view text = cxf3::trimmed(e.text());
        return cxf3::fromUtf8(text);
    }

    template <class Set>
    void text(const XmlElement& e, const char* attribute, Set set)
    {
        // A missing attribute leaves the member untouched, while one that is present but empty
        // still calls `set`. The two cases therefore stay distinct for the isset tests of the
        // writer.
        if (const char* value = e.attribute(attribute))
            set(cxf3::readText(value));
    }

    // Returns true with the value in `out`. On false the error is recorded together with its node,
    // and `out` must not be read; numberText keeps to this by calling `set` only on true, which is
    // why its variable needs no initial value.
    bool number(const XmlElement& e, const char* value, double& out)
    {
        if (cxf3::readDouble(value, out))
            return true;
        m_context.fail(lmx::ELMX_VALUE_BAD_FORMAT, std::string("not a number in ") + e.node().name(), e.node());
        return false;
    }

    template <class Set>
    void numberText(const XmlElement& e, Set set)
    {
        double value;
        if (number(e, e.text(), value))
            set(value);
    }

    template <class Set>
    void numberAttribute(const XmlElement& e, const char* attribute, long long minimum, long long maximum, Set set)
    {
        // A missing attribute is allowed and changes nothing, but one that is present must parse
        // and lie within the bounds. Callers pass the limits of the member's type, so that their
        // cast cannot cut the value: with 0 to 65535 a StartWL of 400 is set, and 65536 fails the
        // load.
        const char* text = e.attribute(attribute);
        if (!text)
            return;
        long long value;
        if (cxf3::parseInteger(text, minimum, maximum, value))
            set(value);
        else
            m_context.fail(lmx::ELMX_VALUE_BAD_FORMAT, std::string("bad ") + attribute + " of " + e.node().name(),
                           e.node());
    }

    template <class Set>
    void date(const XmlElement& e, Set set)
    {
        lmx::c_datetime value;
        // The text is passed on untrimmed, and a result other than ELMX_OK fails the whole load,
        // not just this element.
        if (value.from_string(e.text()) == lmx::ELMX_OK)
            set(value);
        else
            m_context.fail(lmx::ELMX_VALUE_BAD_FORMAT, std::string("bad date in ") + e.node().name(), e.node());
    }

    void read(FileInformation& info, const XmlElement& element)
    {
        // When a single-valued element such as Creator occurs twice, the later one replaces the
        // earlier, whereas Tag elements add up.
        element.forEachChild([&](const XmlElement& e) {
            if (is(e, "Creator"))
                info.set_Creator(cxf3::readText(e.text()));
            else if (is(e, "CreationDate"))
                date(e, [&](const lmx::c_datetime& v) { info.set_CreationDate(v); });
            else if (is(e, "Description"))
                info.set_Description(cxf3::readText(e.text()));
            else if (is(e, "Tag"))
                read(info.append_Tag(), e);
        });
    }

    void read(Tag& tag, const XmlElement& e)
    {
        text(e, "Name", [&](std::wstring&& v) { tag.set_Name(std::move(v)); });
        text(e, "Value", [&](std::wstring&& v) { tag.set_Value(std::move(v)); });
    }

    void read(Resources& resources, const XmlElement& element)
    {
        // The collections are fetched, not appended, so a second element of the same name adds its
        // entries to those of the first.
        element.forEachChild([&](const XmlElement& e) {
            if (is(e, "ObjectCollection"))
                read(resources.get_ObjectCollection(), e);
            else if (is(e, "ColorSpecificationCollection"))
                read(resources.get_ColorSpecificationCollection(), e);
        });
    }

    void read(ObjectCollection& collection, const XmlElement& element)
    {
        // A collection read while the document was parsed has no children left.
        element.forEachChild([&](const XmlElement& e) { readObject(collection, e); });
    }

    void read(Object& object, const XmlElement& element)
    {
        text(element, "ObjectType", [&](std::wstring&& v) { object.set_ObjectType(std::move(v)); });
        text(element, "Name", [&](std::wstring&& v) { object.set_Name(std::move(v)); });
        text(element, "Id", [&](std::wstring&& v) { object.set_Id(std::move(v)); });
        text(element, "GUID", [&](std::wstring&& v) { object.set_GUID(std::move(v)); });
        // The value containers are fetched and so belong to the object once, while each
        // TagCollection element appends a collection of its own.
        element.forEachChild([&](const XmlElement& e) {
            if (is(e, "CreationDate"))
                date(e, [&](const lmx::c_datetime& v) { object.set_CreationDate(v); });
            else if (is(e, "ColorValues"))
                read(object.get_ColorValues(), e);
            else if (is(e, "DeviceColorValues"))
                read(object.get_DeviceColorValues(), e);
            else if (is(e, "ColorDifferenceValues"))
                read(object.get_ColorDifferenceValues(), e);
            else if (is(e, "PhysicalAttributes"))
                read(object.get_PhysicalAttributes(), e);
            else if (is(e, "TagCollection"))
                read(object.append_TagCollection(), e);
        });
    }

    // Shared by the value types that carry both attributes. It needs nothing of `Value` but the
    // two setters, so another value type can use it by offering them.
    template <class Value>
    void readReference(Value& value, const XmlElement& e)
    {
        text(e, "ColorSpecification", [&](std::wstring&& v) { value.set_ColorSpecification(std::move(v)); });
        text(e, "Name", [&](std::wstring&& v) { value.set_Name(std::move(v)); });
    }

    void read(ColorValues& values, const XmlElement& element)
    {
        // Each known child becomes one entry in document order, except that CustomColorSpace
        // children directly after one another share an entry. Two CustomColorSpace, a ColorCIELab
        // and another CustomColorSpace give three entries: two spaces, the Lab value, one space.
        bool lastWasCustom = false;
        element.forEachChild([&](const XmlElement& e) {
            const bool custom = is(e, "CustomColorSpace");
            if (is(e, "ReflectanceSpectrum"))
                read(values.append_inner_ColorValues().select_ReflectanceSpectrum(), e);
            else if (is(e, "ColorSRGB"))
                read(values.append_inner_ColorValues().select_ColorSRGB(), e);
            else if (is(e, "ColorCIELab"))
                read(values.append_inner_ColorValues().select_ColorCIELab(), e);
            else if (is(e, "ColorCIELCh"))
                read(values.append_inner_ColorValues().select_ColorCIELCh(), e);
            else if (is(e, "ColorDensity"))
                read(values.append_inner_ColorValues().select_ColorDensity(), e);
            else if (custom)
                read((lastWasCustom ? values.back_inner_ColorValues() : values.append_inner_ColorValues())
                         .append_CustomColorSpace(),
                     e);
            // Set for each child, known or not, so that an element between two custom spaces ends
            // the run. Since the flag is true only right after a custom space was stored,
            // back_inner_ColorValues is not called on an empty list.
            lastWasCustom = custom;
        });
    }

    void read(ReflectanceSpectrum& spectrum, const XmlElement& e)
    {
        readReference(spectrum, e);
        numberAttribute(e, "StartWL", 0, std::numeric_limits<unsigned short>::max(),
                        [&](long long v) { spectrum.set_StartWL(static_cast<unsigned short>(v)); });
        // Values straight from the parsed buffer, no copy of the text, into
        // one buffer kept for every spectrum of the document.
        std::vector<double>& values = m_spectrumValues;
        // Clearing keeps the capacity, so a following spectrum of the same length or shorter needs
        // no allocation here.
        values.clear();
        const char* p = e.text();
        const char* end = p + std::char_traits<char>::length(p);
        while (true) {
            // Splits at the four XML white space characters, and a run of them counts as one
            // separator. With a leading space, 0.12, a space, 0.25 and a line feed, the first pass
            // takes 0.12, the second 0.25, and the third skips the line feed, meets the end and
            // stops with two values. An empty text gives an empty list, which is still set.
            while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
                ++p;
            if (p == end)
                break;
            const char* tokenEnd = p;
            while (tokenEnd < end && !(*tokenEnd == ' ' || *tokenEnd == '\t' || *tokenEnd == '\n' || *tokenEnd == '\r'))
                ++tokenEnd;
            // Tested before the token is parsed, so a spectrum of exactly the limit passes and the
            // first token beyond it fails, whatever it holds. This also bounds how far the kept
            // buffer can grow.
            if (values.size() == cxf3::MaxSpectrumValues) {
                m_context.fail(lmx::ELMX_OCCURRENCE_ERROR, "a spectrum holds more than 1000 values", e.node());
                return;
            }
            double value = 0.0;
            // The token is a view into the element's text with no terminator of its own, so its
            // length has to go along with it. One bad token rejects the whole spectrum.
            if (!cxf3::parseNumber(std::string_view(p, std::size_t(tokenEnd - p)), value)) {
                m_context.fail(lmx::ELMX_VALUE_BAD_FORMAT, "not a number in a spectrum", e.node());
                return;
            }
            values.push_back(value);
            p = tokenEnd;
        }
        // Reached only when all tokens were read. After an early return the spectrum has no
        // values, and the recorded failure makes load empty the document.
        spectrum.set_Values(values);
    }

    // The channels are stored as read, with no check of their range.
    void read(ColorSRGB& color, const XmlElement& element)
    {
        readReference(color, element);
        element.forEachChild([&](const XmlElement& e) {
            if (is(e, "R"))
                numberText(e, [&](double v) { color.set_R(v); });
            else if (is(e, "G"))
                numberText(e, [&](double v) { color.set_G(v); });
            else if (is(e, "B"))
                numberText(e, [&](double v) { color.set_B(v); });
        });
    }

    // Each component is optional: a missing one stays unset, and the writer then leaves its
    // element out. ColorCIELCh below follows the same rule.
    void read(ColorCIELab& color, const XmlElement& element)
    {
        readReference(color, element);
        element.forEachChild([&](const XmlElement& e) {
            if (is(e, "L"))
                numberText(e, [&](double v) { color.set_L(v); });
            else if (is(e, "A"))
                numberText(e, [&](double v) { color.set_A(v); });
            else if (is(e, "B"))
                numberText(e, [&](double v) { color.set_B(v); });
        });
    }

    void read(ColorCIELCh& color, const XmlElement& element)
    {
        readReference(color, element);
        element.forEachChild([&](const XmlElement& e) {
            if (is(e, "L"))
                numberText(e, [&](double v) { color.set_L(v); });
            else if (is(e, "C"))
                numberText(e, [&](double v) { color.set_C(v); });
            else if (is(e, "H"))
                numberText(e, [&](double v) { color.set_H(v); });
        });
    }

    // Filter and Status are kept as text and not checked against a list of terms, so an unknown
    // term loads and can be written again.
    void read(ColorDensity& density, const XmlElement& element)
    {
        readReference(density, element);
        element.forEachChild([&](const XmlElement& e) {
            if (is(e, "Filter"))
                density.set_Filter(trimmedText(e));
            else if (is(e, "Status"))
                density.set_Status(trimmedText(e));
            else if (is(e, "Density"))
                numberText(e, [&](double v) { density.set_Density(v); });
            else if (is(e, "WhiteBase"))
                numberText(e, [&](double v) { density.set_WhiteBase(v); });
        });
    }

    void read(CustomColorSpace& space, const XmlElement& element)
    {
        readReference(space, element);
        element.forEachChild([&](const XmlElement& e) {
            if (!is(e, "CustomDataType"))
                return;
            // The entry is appended before its number is parsed. A bad number leaves an entry
            // without a value, which goes away when load empties the document for the recorded
            // failure.
            CustomDataType& data = space.append_CustomDataType();
            text(e, "Name", [&](std::wstring&& v) { data.set_Name(std::move(v)); });
            numberText(e, [&](double v) { data.set_Value(v); });
        });
    }

    void read(DeviceColorValues& values, const XmlElement& element)
    {
        // Groups as ColorValues does: ColorRecipe elements in a row share one entry, and another
        // element between them starts a new one. The writer flattens the entries again, so the
        // grouping does not show in the output.
        bool lastWasRecipe = false;
        element.forEachChild([&](const XmlElement& e) {
            const bool recipe = is(e, "ColorRecipe");
            if (recipe)
                read((lastWasRecipe ? values.back_inner_DeviceColorValues() : values.append_inner_DeviceColorValues())
                         .append_ColorRecipe(),
                     e);
            lastWasRecipe = recipe;
        });
    }

    void read(ColorRecipe& recipe, const XmlElement& element)
    {
        readReference(recipe, element);
        element.forEachChild([&](const XmlElement& e) {
            if (!is(e, "Colorant"))
                return;
            // Colorants keep the order of their elements and are not merged, so two with the same
            // name remain two entries.
            Colorant& colorant = recipe.append_Colorant();
            text(e, "Name", [&](std::wstring&& v) { colorant.set_Name(std::move(v)); });
            numberText(e, [&](double v) { colorant.set_Value(v); });
        });
    }

    void read(ColorDifferenceValues& values, const XmlElement& element)
    {
        element.forEachChild([&](const XmlElement& e) {
            if (!is(e, "DeltaCIELab"))
                return;
            // The reference is used only within this call, so it does not matter whether a later
            // append moves the elements. An element without dL, dA or dB still leaves an entry,
            // with those members unset.
            DeltaCIELab& delta = values.append_DeltaCIELab();
            readReference(delta, e);
            e.forEachChild([&](const XmlElement& c) {
                if (is(c, "dL"))
                    numberText(c, [&](double v) { delta.set_dL(v); });
                else if (is(c, "dA"))
                    numberText(c, [&](double v) { delta.set_dA(v); });
                else if (is(c, "dB"))
                    numberText(c, [&](double v) { delta.set_dB(v); });
            });
        });
    }

    void read(PhysicalAttributes& attributes, const XmlElement& element)
    {
        element.forEachChild([&](const XmlElement& e) {
            if (!is(e, "CustomAttributeString"))
                return;
            CustomAttributeString& attribute = attributes.append_CustomAttributeString();
            // Both parts come from attributes; text inside the element is ignored.
            text(e, "Name", [&](std::wstring&& v) { attribute.set_Name(std::move(v)); });
            text(e, "Value", [&](std::wstring&& v) { attribute.set_Value(std::move(v)); });
        });
    }

    void read(TagCollection& tags, const XmlElement& element)
    {
        text(element, "Name", [&](std::wstring&& v) { tags.set_Name(std::move(v)); });
        element.forEachChild([&](const XmlElement& e) {
            if (is(e, "Tag"))
                read(tags.append_Tag(), e);
        });
    }

    void read(ColorSpecificationCollection& collection, const XmlElement& element)
    {
        // The present size is added because an earlier collection element may have filled the list
        // already: with 3 specifications held and 5 to come, room for 8 is reserved. The count
        // uses the same namespace and name as the loop below.
        collection.reserve_ColorSpecification(collection.size_ColorSpecification()
                                              + element.countChildren(CoreNamespace, "ColorSpecification"));
        element.forEachChild([&](const XmlElement& e) {
            if (is(e, "ColorSpecification"))
                read(collection.append_ColorSpecification(), e);
        });
    }

    void read(ColorSpecification& spec, const XmlElement& element)
    {
        text(element, "Id", [&](std::wstring&& v) { spec.set_Id(std::move(v)); });
        element.forEachChild([&](const XmlElement& e) {
            if (is(e, "TristimulusSpec"))
                read(spec.get_TristimulusSpec(), e);
            else if (is(e, "MeasurementSpec"))
                read(spec.get_MeasurementSpec(), e);
        });
    }

    void read(TristimulusSpec& spec, const XmlElement& element)
    {
        // Illuminant and Observer sit in holder types of their own, hence the access in two steps,
        // while Method is a direct member.
        element.forEachChild([&](const XmlElement& e) {
            if (is(e, "Illuminant"))
                spec.get_anon_Illuminant().set_Illuminant(trimmedText(e));
            else if (is(e, "Observer"))
                spec.get_Observer().set_Observer(trimmedText(e));
            else if (is(e, "Method"))
                spec.set_Method(trimmedText(e));
        });
    }

    void read(MeasurementSpec& spec, const XmlElement& element)
    {
        element.forEachChild([&](const XmlElement& e) {
            if (is(e, "MeasurementType"))
                spec.set_MeasurementType(trimmedText(e));
            else if (is(e, "GeometryChoice"))
                e.forEachChild([&](const XmlElement& g) {
                    // The geometry member is touched only when a SingleAngle is found, so a
                    // GeometryChoice element holding something else leaves no trace in the spec.
                    if (is(g, "SingleAngle"))
                        read(spec.get_GeometryChoice().get_SingleAngle(), g);
                });
            else if (is(e, "WavelengthRange"))
                read(spec.get_WavelengthRange(), e);
            else if (is(e, "CalibrationStandard"))
                spec.set_CalibrationStandard(cxf3::readText(e.text()));
            else if (is(e, "Aperture"))
                spec.set_Aperture(cxf3::readText(e.text()));
            else if (is(e, "Device"))
                read(spec.get_Device(), e);
        });
    }

    void read(SingleAngle& angle, const XmlElement& element)
    {
        element.forEachChild([&](const XmlElement& e) {
            if (is(e, "SingleAngleConfiguration"))
                angle.set_SingleAngleConfiguration(trimmedText(e));
            else if (is(e, "IlluminationAngle"))
                numberText(e, [&](double v) { angle.set_IlluminationAngle(v); });
            else if (is(e, "MeasurementAngle"))
                numberText(e, [&](double v) { angle.set_MeasurementAngle(v); });
        });
    }

    void read(WavelengthRange& range, const XmlElement& e)
    {
        numberAttribute(e, "StartWL", 0, std::numeric_limits<unsigned short>::max(),
                        [&](long long v) { range.set_StartWL(static_cast<unsigned short>(v)); });
        // Unlike StartWL, the increment may be negative: it is accepted from -32768 to 32767, the
        // range of short.
        numberAttribute(e, "Increment", std::numeric_limits<short>::min(), std::numeric_limits<short>::max(),
                        [&](long long v) { range.set_Increment(static_cast<short>(v)); });
    }

    void read(Device& device, const XmlElement& element)
    {
        element.forEachChild([&](const XmlElement& e) {
            if (is(e, "Model"))
                device.set_Model(cxf3::readText(e.text()));
            else if (is(e, "SerialNumber"))
                device.set_SerialNumber(cxf3::readText(e.text()));
            else if (is(e, "DeviceFilter"))
                device.get_DeviceFilter().set_DeviceFilterType(trimmedText(e));
            else if (is(e, "DevicePolarization")) {
                bool value = false;
                // Text that is no boolean fails the load instead of leaving the member unset, so
                // that a bad value cannot pass for a missing one.
                if (cxf3::parseBoolean(e.text(), value))
                    device.set_DevicePolarization(value);
                else
                    m_context.fail(lmx::ELMX_VALUE_BAD_FORMAT, "bad DevicePolarization", e.node());
            }
        });
    }

    void read(CustomResources& resources, const XmlElement& element)
    {
        element.forEachChild([&](const XmlElement& e) {
            // There is no namespace test here: each child is kept, in document order. Name is the
            // qualified name with its prefix, and Content the XML text of the element. When the
            // entry is written, Content decides, and Name and Namespace count only if Content is
            // blank.
            inner_CustomResources& entry = resources.append_inner_CustomResources();
            entry.set_Namespace(std::string(e.namespaceUri()));
            entry.set_Name(e.node().name());
            entry.set_Content(e.xmlText());
        });
    }

    ReadContext& m_context;
    const CxF::ObjectTaker* m_take;
    // A view without ownership: it refers to the constant or to namespace text held by the tree
    // being read.
    std::string_view m_coreUri = CoreNamespace;
    // Scratch space for one spectrum at a time; what it holds between two calls has no meaning.
    std::vector<double> m_spectrumValues;
};

// Hands each object of the document's object collections to the reader as
// soon as its end tag is parsed.
class ObjectStream : public cxf3::XmlChildStream {
public:
    // Holds references only, so the document and the reader must live until the parse is over. It
    // shares its reader with the pass after the parse, and with it the failure state.
    ObjectStream(CxF& document, CoreReader& reader) : m_document(document), m_reader(reader) {}

    bool streams(const XmlElement& element) override { return m_reader.isObjectCollection(element); }
    void read(const XmlElement& child) override
    {
        // The collection is looked up for each object, with or without a taker; when there is one,
        // readObject leaves the collection unchanged.
        m_reader.readObject(m_document.get_Resources().get_ObjectCollection(), child);
    }

private:
    CxF& m_document;
    CoreReader& m_reader;
};

// --- writing -------------------------------------------------------------------

class CoreWriter {
public:
    // Writes the whole document, declaration included, as pugixml prints it
    // with an indent of two spaces, without building it as one tree: each
    // object is built alone and printed at its depth, so the output is the
    // same text while memory holds one object's tree at a time. False when a
    // custom resource's content is not well-formed XML.
    bool stream(const CxF& document, pugi::xml_writer& out)
    {
        // The declaration is written by hand for both branches, so the tree branch has to save
        // with format_no_declaration, or it would appear twice.
        out.write(cxf3::XmlDeclaration, std::strlen(cxf3::XmlDeclaration));
        out.write("\n", 1);
        // An empty object list takes the tree branch. The streaming branch can therefore count on
        // at least one object and write separate start and end tags, where an empty collection
        // would need a self-closing one.
        const bool objects = document.isset_Resources() && document.get_Resources().isset_ObjectCollection()
            && document.get_Resources().get_ObjectCollection().size_Object() > 0;
        if (!objects) {
            // Nothing large: the document as one tree.
            pugi::xml_document whole;
            pugi::xml_node root = whole.append_child("cc:CxF");
            root.append_attribute("xmlns:cc").set_value(CoreNamespace);
            // A false from here comes before the tree is saved but after the declaration has gone
            // out, so even this branch can leave a fragment in `out`.
            if (!write(document, root))
                return false;
            whole.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
            return true;
        }
        const auto text = [&](const char* t) { out.write(t, std::strlen(t)); };
        // The root tag is printed by hand and must match what pugixml prints for the tree branch.
        // The namespace goes out unescaped, which gives the same text only while it holds no
        // ampersand, angle bracket or quote.
        text("<cc:CxF xmlns:cc=\"");
        text(CoreNamespace);
        text("\">\n");
        // Scratch document for one part after another. As print empties it, each addElement meets
        // an empty document, and the first child is the element just built.
        pugi::xml_document part;
        if (document.isset_FileInformation()) {
            write(document.get_FileInformation(), cxf3::addElement(part, "cc:FileInformation"));
            print(part, out, 1);
        }
        const Resources& resources = document.get_Resources();
        // The order of FileInformation, Resources and CustomResources has to stay that of the
        // tree-building `write`, or the two branches would lay out the same data differently. The
        // indents typed here fit the depths given to print: with two spaces a level, the
        // collection stands at four spaces and an object, at depth 3, at six.
        text("  <cc:Resources>\n    <cc:ObjectCollection>\n");
        for (const Object& object : resources.get_ObjectCollection().list_Object()) {
            write(object, cxf3::addElement(part, "cc:Object"));
            print(part, out, 3);
        }
        text("    </cc:ObjectCollection>\n");
        if (resources.isset_ColorSpecificationCollection()) {
            pugi::xml_node collection = cxf3::addElement(part, "cc:ColorSpecificationCollection");
            for (const ColorSpecification& spec : resources.get_ColorSpecificationCollection().list_ColorSpecification())
                write(spec, cxf3::addElement(collection, "cc:ColorSpecification"));
            print(part, out, 2);
        }
        text("  </cc:Resources>\n");
        if (document.isset_CustomResources()) {
            // Each foreign element printed from its own parse, not copied into a tree first.
            bool any = false;
            // The start tag waits for the first element, because a section without elements has to
            // come out as one self-closing tag, as pugixml prints it. If an entry fails after
            // another was printed, the output ends inside the section and the caller has to
            // discard it.
            const bool written = forEachCustomElement(document.get_CustomResources(), [&](pugi::xml_node element) {
                if (!any)
                    text("  <cc:CustomResources>\n");
                any = true;
                element.print(out, "  ", pugi::format_indent, pugi::encoding_utf8, 2);
            });
            if (!written)
                return false;
            text(any ? "  </cc:CustomResources>\n" : "  <cc:CustomResources />\n");
        }
        text("</cc:CxF>\n");
        return true;
    }

private:
    // Prints the part's one element at `depth` and empties the part for the next.
    static void print(pugi::xml_document& part, pugi::xml_writer& out, unsigned depth)
    {
        // Only the first child is printed, so a second top-level element in the part would be lost
        // with the reset.
        part.first_child().print(out, "  ", pugi::format_indent, pugi::encoding_utf8, depth);
        part.reset();
    }

    // Only the custom resources can fail, so theirs is the one result passed on; the other parts
    // have nothing to report.
    bool write(const CxF& document, pugi::xml_node root)
    {
        if (document.isset_FileInformation())
            write(document.get_FileInformation(), cxf3::addElement(root, "cc:FileInformation"));
        if (document.isset_Resources())
            write(document.get_Resources(), cxf3::addElement(root, "cc:Resources"));
        if (document.isset_CustomResources())
            return write(document.get_CustomResources(), cxf3::addElement(root, "cc:CustomResources"));
        return true;
    }

    // Callers evaluate the getter for `value` before `present` is tested, so the getters used here
    // have to be callable on an unset member. The same goes for `number` below.
    static void attribute(pugi::xml_node e, const char* name, bool present, const std::wstring& value)
    {
        if (present)
            cxf3::setAttribute(e, name, value);
    }

    static void date(pugi::xml_node parent, const char* name, const lmx::c_datetime& value)
    {
        // The form given by as_string has to be one that from_string accepts, or the reader would
        // reject the written document.
        parent.append_child(name).append_child(pugi::node_pcdata).set_value(value.as_string().c_str());
    }

    void write(const FileInformation& info, pugi::xml_node e)
    {
        if (info.isset_Creator())
            cxf3::addText(e, "cc:Creator", info.get_Creator());
        if (info.isset_CreationDate())
            date(e, "cc:CreationDate", info.get_CreationDate());
        if (info.isset_Description())
            cxf3::addText(e, "cc:Description", info.get_Description());
        for (const Tag& tag : info.list_Tag())
            write(tag, cxf3::addElement(e, "cc:Tag"));
    }

    void write(const Tag& tag, pugi::xml_node e)
    {
        attribute(e, "Name", tag.isset_Name(), tag.get_Name());
        attribute(e, "Value", tag.isset_Value(), tag.get_Value());
    }

    void write(const Resources& resources, pugi::xml_node e)
    {
        if (resources.isset_ObjectCollection()) {
            pugi::xml_node collection = cxf3::addElement(e, "cc:ObjectCollection");
            for (const Object& object : resources.get_ObjectCollection().list_Object())
                write(object, cxf3::addElement(collection, "cc:Object"));
        }
        if (resources.isset_ColorSpecificationCollection()) {
            pugi::xml_node collection = cxf3::addElement(e, "cc:ColorSpecificationCollection");
            for (const ColorSpecification& spec : resources.get_ColorSpecificationCollection().list_ColorSpecification())
                write(spec, cxf3::addElement(collection, "cc:ColorSpecification"));
        }
    }

    void write(const Object& object, pugi::xml_node e)
    {
        // Unset attributes are left out altogether. The order of these calls and of the children
        // below is the order in the output; the reader does not depend on it.
        attribute(e, "ObjectType", object.isset_ObjectType(), object.get_ObjectType());
        attribute(e, "Name", object.isset_Name(), object.get_Name());
        attribute(e, "Id", object.isset_Id(), object.get_Id());
        attribute(e, "GUID", object.isset_GUID(), object.get_GUID());
        if (object.isset_CreationDate())
            date(e, "cc:CreationDate", object.get_CreationDate());
        if (object.isset_ColorValues())
            write(object.get_ColorValues(), cxf3::addElement(e, "cc:ColorValues"));
        if (object.isset_DeviceColorValues())
            write(object.get_DeviceColorValues(), cxf3::addElement(e, "cc:DeviceColorValues"));
        if (object.isset_ColorDifferenceValues())
            write(object.get_ColorDifferenceValues(), cxf3::addElement(e, "cc:ColorDifferenceValues"));
        if (object.isset_PhysicalAttributes())
            write(object.get_PhysicalAttributes(), cxf3::addElement(e, "cc:PhysicalAttributes"));
        for (const TagCollection& tags : object.list_TagCollection())
            write(tags, cxf3::addElement(e, "cc:TagCollection"));
    }

    // Counterpart of readReference: both have to name the same two attributes, or a reference
    // would be lost between writing and reading.
    template <class Value>
    void reference(const Value& value, pugi::xml_node e)
    {
        attribute(e, "ColorSpecification", value.isset_ColorSpecification(), value.get_ColorSpecification());
        attribute(e, "Name", value.isset_Name(), value.get_Name());
    }

    // An unset number gives no element instead of a zero, so that reading the output finds it
    // unset again.
    static void number(pugi::xml_node e, const char* name, bool present, double value)
    {
        if (present)
            cxf3::addNumber(e, name, value);
    }

    void write(const ColorValues& values, pugi::xml_node e)
    {
        // Entries are written in list order, and getchosen tells which alternative an entry holds.
        // A new alternative needs a case here as well as a branch in the reader.
        for (const inner_ColorValues& entry : values.list_inner_ColorValues()) {
            switch (entry.getchosen()) {
            case inner_ColorValues::k_ReflectanceSpectrum: {
                const ReflectanceSpectrum& spectrum = entry.get_ReflectanceSpectrum();
                pugi::xml_node s = cxf3::addElement(e, "cc:ReflectanceSpectrum");
                reference(spectrum, s);
                if (spectrum.isset_StartWL())
                    s.append_attribute("StartWL").set_value(unsigned(spectrum.get_StartWL()));
                // One buffer for every spectrum of the document.
                m_numbers.clear();
                // The space goes in before each value but the first, so three values are joined by
                // two spaces with none at the ends. The reader splits the text at the same spaces.
                // An empty list leaves an element with empty text.
                for (double value : spectrum.get_Values()) {
                    if (!m_numbers.empty())
                        m_numbers += ' ';
                    cxf3::appendNumber(m_numbers, value);
                }
                s.append_child(pugi::node_pcdata).set_value(m_numbers.c_str());
                break;
            }
            case inner_ColorValues::k_ColorCIELab: {
                const ColorCIELab& lab = entry.get_ColorCIELab();
                pugi::xml_node c = cxf3::addElement(e, "cc:ColorCIELab");
                reference(lab, c);
                number(c, "cc:L", lab.isset_L(), lab.get_L());
                number(c, "cc:A", lab.isset_A(), lab.get_A());
                number(c, "cc:B", lab.isset_B(), lab.get_B());
                break;
            }
            case inner_ColorValues::k_ColorCIELCh: {
                const ColorCIELCh& lch = entry.get_ColorCIELCh();
                pugi::xml_node c = cxf3::addElement(e, "cc:ColorCIELCh");
                reference(lch, c);
                number(c, "cc:L", lch.isset_L(), lch.get_L());
                number(c, "cc:C", lch.isset_C(), lch.get_C());
                number(c, "cc:H", lch.isset_H(), lch.get_H());
                break;
            }
            case inner_ColorValues::k_ColorDensity: {
                const ColorDensity& density = entry.get_ColorDensity();
                pugi::xml_node c = cxf3::addElement(e, "cc:ColorDensity");
                reference(density, c);
                if (density.isset_Filter())
                    cxf3::addText(c, "cc:Filter", density.get_Filter());
                if (density.isset_Status())
                    cxf3::addText(c, "cc:Status", density.get_Status());
                number(c, "cc:Density", density.isset_Density(), density.get_Density());
                number(c, "cc:WhiteBase", density.isset_WhiteBase(), density.get_WhiteBase());
                break;
            }
            case inner_ColorValues::k_CustomColorSpace:
                // One entry may hold several spaces; each becomes an element, side by side, and
                // the reader gathers neighbours into one entry. Two such entries in a row would
                // therefore be read back as a single one.
                for (std::size_t i = 0; i < entry.size_CustomColorSpace(); ++i) {
                    const CustomColorSpace& space = entry.get_CustomColorSpace(i);
                    pugi::xml_node c = cxf3::addElement(e, "cc:CustomColorSpace");
                    reference(space, c);
                    for (const CustomDataType& data : space.list_CustomDataType()) {
                        pugi::xml_node d = cxf3::addElement(c, "cc:CustomDataType");
                        attribute(d, "Name", data.isset_Name(), data.get_Name());
                        // Written without an isset test, unlike the numbers above: numberText
                        // fails on an element whose text is no number, so a value goes out in each
                        // case. Colorant values are treated the same way.
                        d.append_child(pugi::node_pcdata).set_value(cxf3::formatNumber(data.get_Value()).c_str());
                    }
                }
                break;
            case inner_ColorValues::k_ColorSRGB: // read only: sRGB is derived data and not written
            case inner_ColorValues::k_none:
                break;
            }
        }
    }

    void write(const DeviceColorValues& values, pugi::xml_node e)
    {
        for (const inner_DeviceColorValues& entry : values.list_inner_DeviceColorValues())
            for (const ColorRecipe& recipe : entry.list_ColorRecipe()) {
                pugi::xml_node r = cxf3::addElement(e, "cc:ColorRecipe");
                reference(recipe, r);
                for (const Colorant& colorant : recipe.list_Colorant()) {
                    pugi::xml_node c = cxf3::addElement(r, "cc:Colorant");
                    attribute(c, "Name", colorant.isset_Name(), colorant.get_Name());
                    c.append_child(pugi::node_pcdata).set_value(cxf3::formatNumber(colorant.get_Value()).c_str());
                }
            }
    }

    void write(const ColorDifferenceValues& values, pugi::xml_node e)
    {
        for (const DeltaCIELab& delta : values.list_DeltaCIELab()) {
            pugi::xml_node d = cxf3::addElement(e, "cc:DeltaCIELab");
            reference(delta, d);
            number(d, "cc:dL", delta.isset_dL(), delta.get_dL());
            number(d, "cc:dA", delta.isset_dA(), delta.get_dA());
            number(d, "cc:dB", delta.isset_dB(), delta.get_dB());
        }
    }

    void write(const PhysicalAttributes& attributes, pugi::xml_node e)
    {
        for (const CustomAttributeString& a : attributes.list_CustomAttributeString()) {
            pugi::xml_node c = cxf3::addElement(e, "cc:CustomAttributeString");
            attribute(c, "Name", a.isset_Name(), a.get_Name());
            attribute(c, "Value", a.isset_Value(), a.get_Value());
        }
    }

    void write(const TagCollection& tags, pugi::xml_node e)
    {
        attribute(e, "Name", tags.isset_Name(), tags.get_Name());
        for (const Tag& tag : tags.list_Tag())
            write(tag, cxf3::addElement(e, "cc:Tag"));
    }

    void write(const ColorSpecification& spec, pugi::xml_node e)
    {
        attribute(e, "Id", spec.isset_Id(), spec.get_Id());
        if (spec.isset_TristimulusSpec()) {
            const TristimulusSpec& tristimulus = spec.get_TristimulusSpec();
            pugi::xml_node t = cxf3::addElement(e, "cc:TristimulusSpec");
            // Only the values inside the holders are tested, so a TristimulusSpec that is set but
            // has no values is written as an empty element.
            if (tristimulus.get_anon_Illuminant().isset_Illuminant())
                cxf3::addText(t, "cc:Illuminant", tristimulus.get_anon_Illuminant().get_Illuminant());
            if (tristimulus.get_Observer().isset_Observer())
                cxf3::addText(t, "cc:Observer", tristimulus.get_Observer().get_Observer());
            if (tristimulus.isset_Method())
                cxf3::addText(t, "cc:Method", tristimulus.get_Method());
        }
        if (spec.isset_MeasurementSpec())
            write(spec.get_MeasurementSpec(), cxf3::addElement(e, "cc:MeasurementSpec"));
    }

    void write(const MeasurementSpec& spec, pugi::xml_node e)
    {
        if (spec.isset_MeasurementType())
            cxf3::addText(e, "cc:MeasurementType", spec.get_MeasurementType());
        if (spec.isset_GeometryChoice()) {
            pugi::xml_node g = cxf3::addElement(e, "cc:GeometryChoice");
            // A GeometryChoice that is set without a SingleAngle is written as an empty element,
            // which the reader passes over.
            if (spec.get_GeometryChoice().isset_SingleAngle()) {
                const SingleAngle& angle = spec.get_GeometryChoice().get_SingleAngle();
                pugi::xml_node s = cxf3::addElement(g, "cc:SingleAngle");
                if (angle.isset_SingleAngleConfiguration())
                    cxf3::addText(s, "cc:SingleAngleConfiguration", angle.get_SingleAngleConfiguration());
                number(s, "cc:IlluminationAngle", angle.isset_IlluminationAngle(), angle.get_IlluminationAngle());
                number(s, "cc:MeasurementAngle", angle.isset_MeasurementAngle(), angle.get_MeasurementAngle());
            }
        }
        if (spec.isset_WavelengthRange()) {
            const WavelengthRange& range = spec.get_WavelengthRange();
            pugi::xml_node w = cxf3::addElement(e, "cc:WavelengthRange");
            if (range.isset_StartWL())
                w.append_attribute("StartWL").set_value(unsigned(range.get_StartWL()));
            if (range.isset_Increment())
                w.append_attribute("Increment").set_value(int(range.get_Increment()));
        }
        if (spec.isset_CalibrationStandard())
            cxf3::addText(e, "cc:CalibrationStandard", spec.get_CalibrationStandard());
        if (spec.isset_Aperture())
            cxf3::addText(e, "cc:Aperture", spec.get_Aperture());
        if (spec.isset_Device()) {
            const Device& device = spec.get_Device();
            pugi::xml_node d = cxf3::addElement(e, "cc:Device");
            if (device.isset_Model())
                cxf3::addText(d, "cc:Model", device.get_Model());
            if (device.isset_SerialNumber())
                cxf3::addText(d, "cc:SerialNumber", device.get_SerialNumber());
            // Both levels are tested, so a filter without a type gives no element at all.
            if (device.isset_DeviceFilter() && device.get_DeviceFilter().isset_DeviceFilterType())
                cxf3::addText(d, "cc:DeviceFilter", device.get_DeviceFilter().get_DeviceFilterType());
            if (device.isset_DevicePolarization())
                d.append_child("cc:DevicePolarization")
                    .append_child(pugi::node_pcdata)
                    .set_value(device.get_DevicePolarization() ? "true" : "false");
        }
    }

    // An element name we can write as it stands: no white space, no markup,
    // not starting like a number, at most one colon and not at either end.
    static bool isWritableName(const std::string& name)
    {
        // For example Foo and x:Foo pass, while an empty name, 1Foo, :Foo, Foo: and a:b:c are
        // refused. The test for an empty name has to come first, since front and back need at
        // least one character.
        if (name.empty() || (name.front() >= '0' && name.front() <= '9') || name.front() == '-'
            || name.front() == '.' || name.front() == ':' || name.back() == ':'
            || name.find_first_of(" \t\r\n<>&\"'=/?!;,()[]{}") != std::string::npos
            || std::count(name.begin(), name.end(), ':') > 1)
            return false;
        std::size_t bad = 0;
        // The encoding is checked before the characters. The position stored in `bad` is not
        // needed here, only the yes or no.
        return cxf3::isValidUtf8(name, bad) && cxf3::isXmlText(name);
    }

    // True when every name and value in the parsed fragment is text XML 1.0
    // can carry (character references may have put controls there).
    static bool isXmlFragment(pugi::xml_node root)
    {
        // Walks the tree depth first in a loop instead of by recursion, so that deeply nested
        // content does not use up the stack. The root itself is not tested, only what lies below
        // it.
        for (pugi::xml_node node = root.first_child(); node;) {
            if (!cxf3::isXmlText(node.name()) || !cxf3::isXmlText(node.value()))
                return false;
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
                if (!cxf3::isXmlText(a.name()) || !cxf3::isXmlText(a.value()))
                    return false;
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            // Climbs from a finished node to the nearest one with a sibling left, but stops at the
            // root. With a holding b, followed by c, the walk visits a and b, climbs to a, goes on
            // to c, then climbs to the root, where `node` becomes null and the loop ends.
            while (node && node != root && !node.next_sibling())
                node = node.parent();
            node = node == root ? pugi::xml_node() : node.next_sibling();
        }
        return true;
    }

    bool write(const CustomResources& resources, pugi::xml_node e)
    {
        // The copy is needed because the element belongs to a document local to
        // forEachCustomElement, which is gone after the entry is done.
        return forEachCustomElement(resources, [&](pugi::xml_node element) { e.append_copy(element); });
    }

    // Hands each element (or comment) the custom resources write to `emit`,
    // in order; false, part way, when an entry cannot be written.
    template <class Emit>
    static bool forEachCustomElement(const CustomResources& resources, Emit emit)
    {
        for (const inner_CustomResources& entry : resources.list_inner_CustomResources()) {
            const std::string& content = entry.get_Content();
            // With blank content just the name and namespace are left to go by, so an empty
            // element is made from them. An entry without a name as well is skipped and does not
            // count as a failure, while a name that cannot be written does.
            if (content.find_first_not_of(" \t\r\n") == std::string::npos) {
                if (entry.get_Name().empty())
                    continue;
                if (!isWritableName(entry.get_Name()))
                    return false;
                pugi::xml_document made;
                pugi::xml_node element = made.append_child(entry.get_Name().c_str());
                if (!entry.get_Namespace().empty()) {
                    const std::string& name = entry.get_Name();
                    const std::size_t colon = name.find(':');
                    // The declaration has to bind the prefix the name uses: x:Foo gets xmlns:x,
                    // and Foo without a prefix gets the default xmlns. Without it the prefix would
                    // be unbound in the output.
                    const std::string declaration =
                        colon == std::string::npos ? "xmlns" : "xmlns:" + name.substr(0, colon);
                    cxf3::setAttribute(element, declaration.c_str(), entry.get_Namespace());
                }
                emit(element);
                continue;
            }
            // The content goes in only as parsed XML: text that is not
            // well-formed, holds no element or carries characters XML cannot
            // hold fails the write.
            pugi::xml_document fragment;
            std::size_t bad = 0;
            // The order of the tests matters: the bytes are checked before they are parsed, and
            // the characters after it, because a character reference turns into its character only
            // in the parsed tree.
            if (!cxf3::isValidUtf8(content, bad)
                || !fragment.load_buffer(content.data(), content.size(), pugi::parse_default, pugi::encoding_utf8)
                || !fragment.document_element() || !isXmlFragment(fragment))
                return false;
            // The content may hold several elements at its top level, and each is passed on by
            // itself. The entry's Name and Namespace play no part here. The nodes are valid only
            // during `emit`, as `fragment` ends with the entry.
            for (pugi::xml_node child = fragment.first_child(); child; child = child.next_sibling())
                if (child.type() == pugi::node_element || child.type() == pugi::node_comment)
                    emit(child);
        }
        return true;
    }

    // Text of the spectrum being written, kept as a member so that its capacity is reused.
    std::string m_numbers;
};

} // namespace

// Puts the load error back to its default along with the content, so an error has to be stored
// after this call, as the load functions do.
void CxF::reset()
{
    *this = CxF();
}

int CxF::loadString(const std::wstring& text)
{
    std::string utf8;
    std::size_t badIndex = 0;
    // Each wide character takes at least one byte in UTF-8, so more characters than the byte limit
    // can be refused before the conversion. A shorter text may still exceed the limit in bytes: as
    // many é as the limit allows pass here but need twice that in UTF-8.
    if (text.size() > cxf3::MaxDocumentBytes) {
        reset();
        m_loadError = {lmx::ELMX_DOCUMENT_TOO_LARGE, cxf3::TooLargeReason, 0, 0};
        return m_loadError.code;
    }
    if (!cxf3::toUtf8Checked(text, utf8, badIndex)) {
        reset();
        m_loadError = {lmx::ELMX_BAD_ENCODING, "the text holds a character that is no Unicode character", 0, 0};
        // The line and column of the bad character, counted in characters.
        m_loadError.line = 1;
        m_loadError.column = 1;
        for (std::size_t i = 0; i < badIndex; ++i) {
            if (text[i] == L'\n')
                ++m_loadError.line, m_loadError.column = 1;
            else
                ++m_loadError.column;
        }
        return m_loadError.code;
    }
    return loadString(std::move(utf8));
}

int CxF::loadString(std::string&& utf8)
{
    // The empty taker makes the reader keep the objects in this document.
    return loadString(std::move(utf8), ObjectTaker());
}

int CxF::loadString(std::string&& utf8, const ObjectTaker& take)
{
    cxf3::StringXmlInput input(std::move(utf8));
    return load(input, take);
}

int CxF::load(cxf3::XmlInput& input, const ObjectTaker& take)
{
    // The former content is gone from here on, even if the load then fails.
    reset();
    ReadContext context;
    cxf3::XmlSource source;
    // The reader and the stream refer to the context and to text held by the source, so they are
    // declared after both and destroyed before them.
    CoreReader reader(context, &take);
    ObjectStream objects(*this, reader);
    // The taker is called during this parse, before FileInformation, the colour specifications and
    // the custom resources are read into the document, so it must not look for them there.
    if (source.parse(input, context, objects)) {
        const XmlElement root = source.root();
        // Objects are streamed only under a CxF root in the core namespace, so a foreign root gets
        // here without an object having been read or handed out.
        if (!root.is(CoreNamespace, "CxF"))
            context.fail(lmx::ELMX_UNEXPECTED_ELEMENT,
                         std::string("the root element is not CxF in the namespace ") + CoreNamespace, root.node());
        else
            reader.read(*this, root);
    }
    // The outcome rests on the context alone: it gathers the failures of the streamed objects and
    // of the later read, and a parse that returns false has to have marked it too. The error is
    // built while the source still holds the tree the context's nodes belong to.
    if (context.failed()) {
        reset();
        m_loadError = source.error(context);
        return m_loadError.code;
    }
    m_loadError = cxf3::LoadError();
    return 0;
}

std::string CxF::writeString() const
{
    std::string text;
    cxf3::StringWriter out(text);
    // On failure the part already written is dropped. A successful result holds at least the
    // declaration and a line feed, so an empty string means failure.
    if (!CoreWriter().stream(*this, out))
        return std::string();
    return text;
}

int CxF::writeFile(const std::wstring& path, bool* tooLarge, int* error) const
{
    std::string utf8Path;
    std::size_t badIndex = 0;
    // Both results are set before the conversion, so that they are defined on the early return
    // too. Either pointer may be null.
    if (tooLarge)
        *tooLarge = false;
    if (error)
        *error = 0;
    if (!cxf3::toUtf8Checked(path, utf8Path, badIndex)) {
        // A path that cannot be converted is reported as EILSEQ, and no file is touched.
        if (error)
            *error = EILSEQ;
        return 0;
    }
    return writeFile(utf8Path, tooLarge, error);
}

int CxF::writeFile(const std::string& path, bool* tooLarge, int* error) const
{
    int failure = 0;
    // The writer's false return for custom resources that cannot be written goes back through the
    // callback, so the save learns that what it received is incomplete.
    const cxf3::SaveOutcome outcome = cxf3::saveFileReplacing(
        path, [this](pugi::xml_writer& out) { return CoreWriter().stream(*this, out); }, &failure);
    // The results separate the outcomes: Saved returns 1 with no flag and error 0, TooLarge
    // returns 0 with the flag set and error 0, and Failed returns 0 with the code from `failure`.
    // A caller who gets 0 should therefore look at the flag before the error code.
    if (tooLarge)
        *tooLarge = outcome == cxf3::SaveOutcome::TooLarge;
    if (error)
        *error = outcome == cxf3::SaveOutcome::Failed ? failure : 0;
    return outcome == cxf3::SaveOutcome::Saved ? 1 : 0;
}

} // namespace cc
