#include "XmlReading.h"

#include "ExpatTreeBuilder.h"
#include "XmlText.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

namespace cxf3 {

namespace {

constexpr std::string_view XmlNamespace = "http://www.w3.org/XML/1998/namespace";

std::string_view prefixOf(std::string_view qualifiedName)
{
    const std::size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? std::string_view() : qualifiedName.substr(0, colon);
}

std::string_view localOf(std::string_view qualifiedName)
{
    const std::size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

// The prefix an xmlns attribute declares ("" for the default namespace), or
// false when the attribute is no declaration.
bool declaredPrefix(std::string_view attributeName, std::string_view& prefix)
{
    if (attributeName == "xmlns") {
        prefix = std::string_view();
        return true;
    }
    if (attributeName.size() > 6 && attributeName.substr(0, 6) == "xmlns:") {
        prefix = attributeName.substr(6);
        return true;
    }
    return false;
}

} // namespace

void ReadContext::fail(lmx::elmx_error code, std::string reason, pugi::xml_node at)
{
    // A tree parsed in place knows its offsets; one built from events records them.
    fail(code, std::move(reason), !at ? -1 : m_offsets ? m_offsets->offsetOf(at) : at.offset_debug());
}

void ReadContext::fail(lmx::elmx_error code, std::string reason, std::ptrdiff_t offset)
{
    if (failed())
        return;
    m_code = code;
    m_reason = std::move(reason);
    m_offset = offset;
}

void ReadContext::failText(lmx::elmx_error code, std::string reason, std::ptrdiff_t offset)
{
    m_code = lmx::ELMX_OK;
    fail(code, std::move(reason), offset);
}

XmlElement::XmlElement(pugi::xml_node node, const XmlElement* parent) : m_node(node), m_parent(parent)
{
    const std::string_view name = node.name();
    m_prefix = prefixOf(name);
    m_local = localOf(name);
    for (pugi::xml_attribute a = m_node.first_attribute(); a && !m_declares; a = a.next_attribute()) {
        std::string_view declared;
        m_declares = declaredPrefix(a.name(), declared);
    }
    if (parent)
        m_scope = parent->m_declares ? parent : parent->m_scope;
    m_uri = !m_declares && parent && parent->m_prefix == m_prefix ? parent->m_uri : resolve(m_prefix);
}

std::string_view XmlElement::resolve(std::string_view prefix) const
{
    if (prefix == "xml")
        return XmlNamespace;
    for (const XmlElement* e = m_declares ? this : m_scope; e; e = e->m_scope)
        for (pugi::xml_attribute a = e->m_node.first_attribute(); a; a = a.next_attribute()) {
            std::string_view declared;
            if (declaredPrefix(a.name(), declared) && declared == prefix)
                return a.value();
        }
    return std::string_view();
}

const char* XmlElement::attribute(std::string_view name) const
{
    for (pugi::xml_attribute a = m_node.first_attribute(); a; a = a.next_attribute())
        if (name == a.name())
            return a.value();
    return nullptr;
}

std::string XmlElement::xmlText() const
{
    // The prefixes the subtree uses ("" for unprefixed elements).
    std::vector<std::string_view> used;
    const auto use = [&](std::string_view prefix) {
        if (prefix != "xml" && std::find(used.begin(), used.end(), prefix) == used.end())
            used.push_back(prefix);
    };
    // Depth first through the subtree, without recursion.
    for (pugi::xml_node node = m_node; node;) {
        if (node.type() == pugi::node_element) {
            use(prefixOf(node.name()));
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
                std::string_view declared;
                const std::string_view prefix = prefixOf(a.name());
                if (!declaredPrefix(a.name(), declared) && !prefix.empty())
                    use(prefix);
            }
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != m_node && !node.next_sibling())
            node = node.parent();
        node = node == m_node ? pugi::xml_node() : node.next_sibling();
    }

    pugi::xml_document copy;
    pugi::xml_node root = copy.append_copy(m_node);
    // Declarations from the ancestors for the prefixes used, innermost first,
    // unless the element itself binds the prefix.
    std::vector<std::string_view> bound;
    for (pugi::xml_attribute a = m_node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view prefix;
        if (declaredPrefix(a.name(), prefix))
            bound.push_back(prefix);
    }
    for (const XmlElement* e = m_scope; e; e = e->m_scope)
        for (pugi::xml_attribute a = e->m_node.first_attribute(); a; a = a.next_attribute()) {
            std::string_view prefix;
            if (!declaredPrefix(a.name(), prefix) || std::find(bound.begin(), bound.end(), prefix) != bound.end()
                || std::find(used.begin(), used.end(), prefix) == used.end())
                continue;
            bound.push_back(prefix);
            root.append_attribute(a.name()).set_value(a.value());
        }
    std::ostringstream out;
    copy.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

bool XmlSource::parse(std::string&& text, ReadContext& context, XmlChildStream* stream)
{
    m_buffer = std::move(text);
    m_document.reset();
    m_offsets.clear();
    context.setOffsets(nullptr);
    if (m_buffer.size() > MaxDocumentBytes) {
        context.fail(lmx::ELMX_DOCUMENT_TOO_LARGE, TooLargeReason, std::ptrdiff_t(0));
        return false;
    }
    // A UTF-8 byte order mark is no part of the text.
    if (m_buffer.size() >= 3 && m_buffer.compare(0, 3, "\xEF\xBB\xBF") == 0)
        m_buffer.erase(0, 3);
    std::size_t badOffset = 0;
    if (!isValidUtf8(m_buffer, badOffset)) {
        context.fail(lmx::ELMX_BAD_ENCODING, "the text is not valid UTF-8", std::ptrdiff_t(badOffset));
        return false;
    }
    if (m_buffer.empty()) {
        context.fail(lmx::ELMX_BAD_XML, "the document is empty", std::ptrdiff_t(0));
        return false;
    }
    if (stream) {
        // Streaming needs a parser's events: expat's build the tree.
        context.setOffsets(&m_offsets);
        if (!ExpatTreeBuilder(m_document, m_offsets, stream).build(m_buffer, context))
            return false;
    } else if (!parseInPlace(context)) {
        return false;
    }
    if (!m_document.document_element()) {
        context.fail(lmx::ELMX_BAD_XML, "the document has no root element", std::ptrdiff_t(0));
        return false;
    }
    return true;
}

// A whole tree is made fastest, and smallest, by pugixml in place: names and
// texts stay in the buffer, an element's text is kept in the element itself.
bool XmlSource::parseInPlace(ReadContext& context)
{
    const unsigned options = pugi::parse_default | pugi::parse_doctype | pugi::parse_embed_pcdata;
    const pugi::xml_parse_result result =
        m_document.load_buffer_inplace(m_buffer.data(), m_buffer.size(), options, pugi::encoding_utf8);
    if (!result) {
        context.fail(lmx::ELMX_BAD_XML, std::string("not well-formed XML: ") + result.description(), result.offset);
        return false;
    }
    for (pugi::xml_node node = m_document.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_doctype && std::strstr(node.value(), "<!ENTITY")) {
            context.fail(lmx::ELMX_ENTITY_DEFINITION, "the document type defines entities", node);
            return false;
        }
    return true;
}

LoadError XmlSource::error(const ReadContext& context) const
{
    LoadError error;
    error.code = context.code();
    error.reason = context.reason();
    if (context.offset() < 0)
        return error;
    const std::size_t offset = std::min<std::size_t>(std::size_t(context.offset()), m_buffer.size());
    error.line = 1 + std::size_t(std::count(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(offset), '\n'));
    const std::size_t lineStart = offset == 0 ? std::string::npos : m_buffer.rfind('\n', offset - 1);
    error.column = lineStart == std::string::npos ? offset + 1 : offset - lineStart;
    return error;
}

std::wstring readText(const char* text)
{
    return text ? fromUtf8(text) : std::wstring();
}

bool readDouble(const char* text, double& value)
{
    return text && parseNumber(text, value);
}

} // namespace cxf3
