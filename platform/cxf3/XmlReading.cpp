/*
 * Turns a UTF-8 document into a pugixml tree, either parsed in place from one buffer or built from
 * expat's events piece by piece, and resolves namespace prefixes on that tree. XmlSource::parse
 * empties the old tree, checks size and encoding and reports a refusal through the ReadContext,
 * which keeps one failure as code, reason and byte offset. error() later turns that offset into
 * line and column, from the buffer or by reading the input again, so the source and its input must
 * outlast the parse. XmlElement holds views into the tree and a pointer to its parent, and is
 * valid only while both exist.
 */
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
    // The size test leaves out a bare "xmlns:", which names no prefix; "xmlns:cc" gives "cc".
    if (attributeName.size() > 6 && attributeName.substr(0, 6) == "xmlns:") {
        prefix = attributeName.substr(6);
        return true;
    }
    return false;
}

} // namespace

// A null node gives offset -1, for which error() leaves line and column at 0.
void ReadContext::fail(lmx::elmx_error code, std::string reason, pugi::xml_node at)
{
    // A tree parsed in place knows its offsets; one built from events records them.
    fail(code, std::move(reason), !at ? -1 : m_offsets ? m_offsets->offsetOf(at) : at.offset_debug());
}

// Once a code is set, further calls change nothing, so a reader may go on after a failure without
// hiding its cause.
void ReadContext::fail(lmx::elmx_error code, std::string reason, std::ptrdiff_t offset)
{
    if (failed())
        return;
    m_code = code;
    m_reason = std::move(reason);
    m_offset = offset;
}

// Clearing the code first makes fail() accept the new reason even when a stream's reader has
// already reported one during the parse.
void ReadContext::failText(lmx::elmx_error code, std::string reason, std::ptrdiff_t offset)
{
    m_code = lmx::ELMX_OK;
    fail(code, std::move(reason), offset);
}

// The order of the steps matters: resolve() uses m_declares and m_scope, so both are set before
// the URI is looked up.
XmlElement::XmlElement(pugi::xml_node node, const XmlElement* parent) : m_node(node), m_parent(parent)
{
    const std::string_view name = node.name();
    m_prefix = prefixOf(name);
    m_local = localOf(name);
    for (pugi::xml_attribute a = m_node.first_attribute(); a && !m_declares; a = a.next_attribute()) {
        std::string_view declared;
        m_declares = declaredPrefix(a.name(), declared);
    }
    // Links only to elements that declare something: below a declaring root, an element whose
    // parent declares nothing points straight at the root.
    if (parent)
        m_scope = parent->m_declares ? parent : parent->m_scope;
    // An own declaration could rebind the prefix, so the parent's URI is taken over only when
    // there is none.
    m_uri = !m_declares && parent && parent->m_prefix == m_prefix ? parent->m_uri : resolve(m_prefix);
}

std::string_view XmlElement::resolve(std::string_view prefix) const
{
    if (prefix == "xml")
        return XmlNamespace;
    // Innermost first, so a nearer declaration hides an outer one. An empty default declaration is
    // found as well and ends the search with an empty URI, not the outer default.
    for (const XmlElement* e = m_declares ? this : m_scope; e; e = e->m_scope)
        for (pugi::xml_attribute a = e->m_node.first_attribute(); a; a = a.next_attribute()) {
            std::string_view declared;
            if (declaredPrefix(a.name(), declared) && declared == prefix)
                return a.value();
        }
    return std::string_view();
}

// Compares the whole qualified name, so "p:Name" is not found as "Name". The pointer leads into
// the tree.
const char* XmlElement::attribute(std::string_view name) const
{
    for (pugi::xml_attribute a = m_node.first_attribute(); a; a = a.next_attribute())
        if (name == a.name())
            return a.value();
    return nullptr;
}

// Works in two passes: collects the prefixes the subtree uses, then copies the element into a
// document of its own and adds the ancestor declarations it needs to the copy. The tree being read
// stays unchanged.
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
                // An unprefixed attribute is in no namespace, so unlike an unprefixed element it
                // does not call for the default declaration.
                if (!declaredPrefix(a.name(), declared) && !prefix.empty())
                    use(prefix);
            }
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs from the end of a branch to the nearest node with a further sibling, but not
        // above m_node, whose own siblings are no part of the text.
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
            // Marked at once, so that an outer declaration of the same prefix is passed over: with
            // p bound to A on the parent and to B on the root, only A is added.
            bound.push_back(prefix);
            root.append_attribute(a.name()).set_value(a.value());
        }
    std::ostringstream out;
    copy.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

namespace {

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t ByteOrderMarkLength = 3;

// Fills `buffer` from the input unless it ends first: the count read, -1 when
// the input cannot be read.
std::ptrdiff_t readPiece(XmlInput& input, char* buffer, std::size_t capacity)
{
    // One read() may return fewer bytes than asked before the end, so it is repeated. A count
    // below capacity then means the end of the input, by which parse() recognises the last piece.
    std::size_t count = 0;
    while (count < capacity) {
        const std::ptrdiff_t read = input.read(buffer + count, capacity - count);
        if (read < 0)
            return -1;
        if (read == 0)
            break;
        count += std::size_t(read);
    }
    return std::ptrdiff_t(count);
}

} // namespace

bool XmlSource::start(std::uint64_t size, ReadContext& context)
{
    // Offsets from an earlier parse would refer to a dropped tree. Without them the context asks
    // pugixml for a node's offset; the streaming parse sets them again after this call.
    m_document.reset();
    m_offsets.clear();
    context.setOffsets(nullptr);
    if (size <= MaxDocumentBytes)
        return true;
    context.fail(lmx::ELMX_DOCUMENT_TOO_LARGE, TooLargeReason, std::ptrdiff_t(0));
    return false;
}

bool XmlSource::parse(std::string&& text, ReadContext& context, XmlChildStream* stream)
{
    if (stream) {
        // The source owns this input, since error() may have to rewind and read it after parse()
        // has returned.
        m_ownInput = std::make_unique<StringXmlInput>(std::move(text));
        return parse(*m_ownInput, context, *stream);
    }
    m_buffer = std::move(text);
    m_ownInput.reset();
    // A null input tells error() to count lines in m_buffer.
    m_input = nullptr;
    if (!start(m_buffer.size(), context))
        return false;
    // A UTF-8 byte order mark is no part of the text.
    if (m_buffer.size() >= ByteOrderMarkLength && m_buffer.compare(0, ByteOrderMarkLength, ByteOrderMark) == 0)
        m_buffer.erase(0, ByteOrderMarkLength);
    // Checked before the parse, which works in the buffer itself and changes it.
    std::size_t badOffset = 0;
    if (!isValidUtf8(m_buffer, badOffset)) {
        context.fail(lmx::ELMX_BAD_ENCODING, "the text is not valid UTF-8", std::ptrdiff_t(badOffset));
        return false;
    }
    if (m_buffer.empty()) {
        context.fail(lmx::ELMX_BAD_XML, "the document is empty", std::ptrdiff_t(0));
        return false;
    }
    if (!parseInPlace(context))
        return false;
    if (!m_document.document_element()) {
        context.fail(lmx::ELMX_BAD_XML, "the document has no root element", std::ptrdiff_t(0));
        return false;
    }
    return true;
}

bool XmlSource::parse(XmlInput& input, ReadContext& context, XmlChildStream& stream)
{
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    // Called from the string overload, the input is m_ownInput itself and must survive; otherwise
    // that one is left over from an earlier parse.
    if (m_ownInput.get() != &input)
        m_ownInput.reset();
    m_input = &input;
    m_inputSkipped = 0;
    if (!start(input.size(), context))
        return false;
    context.setOffsets(&m_offsets);
    ExpatTreeBuilder builder(m_document, m_offsets, &stream, context);

    // Each piece goes to expat as it is read. A UTF-8 sequence a piece's end
    // cuts short is kept at the front of the buffer (at most three bytes) and
    // checked with the next piece.
    constexpr std::size_t Piece = std::size_t(1) << 20;
    // Room for the kept bytes in front, so that a full piece still fits behind them.
    constexpr std::size_t Carry = 4;
    const std::unique_ptr<char[]> buffer(new char[Carry + Piece]);
    std::size_t carried = 0;
    std::size_t total = 0;   // bytes of the text read so far
    bool parsing = true;
    bool parsed = false;
    for (bool first = true;; first = false) {
        char* fresh = buffer.get() + carried;
        const std::ptrdiff_t read = readPiece(input, fresh, Piece);
        if (read < 0) {
            context.failText(lmx::ELMX_BAD_XML, "the text cannot be read", std::ptrdiff_t(total));
            return false;
        }
        std::size_t count = std::size_t(read);
        // Taken before a byte order mark is subtracted, which would make a full first piece look
        // like the end. An input of exactly one piece ends with a further, empty one.
        const bool last = count < Piece;
        // A UTF-8 byte order mark is no part of the text.
        if (first && count >= ByteOrderMarkLength && std::memcmp(fresh, ByteOrderMark, ByteOrderMarkLength) == 0) {
            m_inputSkipped = ByteOrderMarkLength;
            count -= ByteOrderMarkLength;
            std::memmove(fresh, fresh + ByteOrderMarkLength, count);
        }
        total += count;
        // The cap again, now on the bytes really delivered; start() could only go by what size()
        // announced.
        if (total > MaxDocumentBytes) {
            context.failText(lmx::ELMX_DOCUMENT_TOO_LARGE, TooLargeReason, std::ptrdiff_t(0));
            return false;
        }
        if (first && last && count == 0) {
            context.fail(lmx::ELMX_BAD_XML, "the document is empty", std::ptrdiff_t(0));
            return false;
        }
        const std::size_t held = carried + count;
        // Nothing follows the last piece, so a sequence cut short there is checked as it stands
        // and refused.
        const std::size_t checked = last ? held : completeUtf8Length(std::string_view(buffer.get(), held));
        std::size_t badOffset = 0;
        // The buffer's first byte is at total - held in the text: with 2 bytes carried from a
        // first piece of 1048576 and 10 new ones, total is 1048586 and held is 12, so the buffer
        // starts at 1048574.
        if (!isValidUtf8(std::string_view(buffer.get(), checked), badOffset)) {
            // Whatever the parse met before, the text itself is refused.
            context.failText(lmx::ELMX_BAD_ENCODING, "the text is not valid UTF-8",
                             std::ptrdiff_t(total - held + badOffset));
            return false;
        }
        // Once the parse has failed, the rest is still read for its encoding.
        if (parsing) {
            // Only the fresh bytes: the carried ones went to the builder with the piece before,
            // and expat itself joins a sequence split between calls.
            parsed = builder.parse(fresh, count, last);
            parsing = parsed && !last;
        }
        if (last)
            break;
        carried = held - checked;
        std::memmove(buffer.get(), buffer.get() + checked, carried);
    }
    if (!parsed)
        return false;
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
    // parse_doctype keeps the document type as a node, which the default options would drop; the
    // entity check below needs it.
    const unsigned options = pugi::parse_default | pugi::parse_doctype | pugi::parse_embed_pcdata;
    const pugi::xml_parse_result result =
        m_document.load_buffer_inplace(m_buffer.data(), m_buffer.size(), options, pugi::encoding_utf8);
    if (!result) {
        context.fail(lmx::ELMX_BAD_XML, std::string("not well-formed XML: ") + result.description(), result.offset);
        return false;
    }
    // A plain search of the document type's text, without parsing it, so an entity definition
    // inside a comment there is refused too.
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
    if (m_input) {
        placeInInput(std::size_t(context.offset()), error);
        return error;
    }
    const std::size_t offset = std::min<std::size_t>(std::size_t(context.offset()), m_buffer.size());
    error.line = 1 + std::size_t(std::count(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(offset), '\n'));
    // The search starts before the offset, so a failure at a line break belongs to the line it
    // ends.
    const std::size_t lineStart = offset == 0 ? std::string::npos : m_buffer.rfind('\n', offset - 1);
    error.column = lineStart == std::string::npos ? offset + 1 : offset - lineStart;
    return error;
}

void XmlSource::placeInInput(std::size_t offset, LoadError& error) const
{
    constexpr std::size_t Piece = std::size_t(64) << 10;
    const std::unique_ptr<char[]> buffer(new char[Piece]);
    // Offsets count from after a byte order mark, so its bytes are skipped again here. If the
    // input cannot go back or be read, line and column stay 0.
    if (!m_input->rewind() || readPiece(*m_input, buffer.get(), m_inputSkipped) != std::ptrdiff_t(m_inputSkipped))
        return;
    // Lines and the last line break before the offset (clamped to the text's end).
    std::size_t lines = 1, at = 0;
    bool broken = false;
    std::size_t lastBreak = 0;
    while (at < offset) {
        // Asks for no byte beyond the offset, so that `at` stops on it, or at the end of a shorter
        // text.
        const std::ptrdiff_t read = readPiece(*m_input, buffer.get(), std::min(Piece, offset - at));
        if (read < 0)
            return;
        if (read == 0)
            break;
        for (std::size_t i = 0; i < std::size_t(read); ++i)
            if (buffer[i] == '\n') {
                ++lines;
                broken = true;
                lastBreak = at + i;
            }
        at += std::size_t(read);
    }
    error.line = lines;
    error.column = broken ? at - lastBreak : at + 1;
}

std::wstring readText(const char* text)
{
    return text ? fromUtf8(text) : std::wstring();
}

// A null text is refused just as a malformed one is, and the value is then left as it was.
bool readDouble(const char* text, double& value)
{
    return text && parseNumber(text, value);
}

} // namespace cxf3
