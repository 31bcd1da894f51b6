#pragma once

// Namespace-aware reading on top of pugixml, which itself knows no namespaces:
// each element resolves its prefix through the xmlns declarations in scope, so
// any prefix or the default namespace reads the same. A document read with a
// stream is parsed by expat, whose events build the pugixml tree.

#include "LmxDateTime.h"
#include "XmlInput.h"
#include "XmlNodeOffsets.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace cxf3 {

// Limits for outside input.
// The largest document read: bounds the memory of a load (the text, its
// parse and the elements made from it).
constexpr std::size_t MaxDocumentBytes = std::size_t(1) << 30;
constexpr const char* TooLargeReason = "the document is larger than 1 GiB";
constexpr std::size_t MaxSpectrumValues = 1000;

// Why a document was refused, and where: 1-based line and column, the column
// counted in bytes of the UTF-8 text (in characters when a wide text is
// refused for a value that is no Unicode character).
struct LoadError {
    lmx::elmx_error code = lmx::ELMX_OK;
    std::string reason;
    std::size_t line = 0;
    std::size_t column = 0;
};

// The first failure met while reading; later ones are ignored, except that a
// fault of the text itself (not well-formed, entities defined) takes the place
// of a failure met while reading parts of the document during its parse.
class ReadContext {
public:
    void fail(lmx::elmx_error code, std::string reason, pugi::xml_node at);
    void fail(lmx::elmx_error code, std::string reason, std::ptrdiff_t offset);
    void failText(lmx::elmx_error code, std::string reason, std::ptrdiff_t offset);
    // Where the elements of the tree being read start, for the place of a failure.
    void setOffsets(const XmlNodeOffsets* offsets) { m_offsets = offsets; }
    bool failed() const { return m_code != lmx::ELMX_OK; }
    lmx::elmx_error code() const { return m_code; }
    const std::string& reason() const { return m_reason; }
    std::ptrdiff_t offset() const { return m_offset; }

private:
    lmx::elmx_error m_code = lmx::ELMX_OK;
    std::string m_reason;
    std::ptrdiff_t m_offset = -1;
    const XmlNodeOffsets* m_offsets = nullptr;
};

// One element with its namespace scope. Lives on the stack while its children
// are read; a child refers to its parent for the declarations in scope.
// Resolving a prefix looks only at the elements that declare namespaces (most
// documents declare them on the root alone), and an element that declares
// none and shares its parent's prefix takes the parent's URI: reading stays
// linear in the size of the document whatever its depth.
class XmlElement {
public:
    XmlElement(pugi::xml_node node, const XmlElement* parent);

    pugi::xml_node node() const { return m_node; }
    const XmlElement* parent() const { return m_parent; }
    std::string_view localName() const { return m_local; }
    std::string_view namespaceUri() const { return m_uri; }
    bool is(std::string_view uri, std::string_view local) const { return m_local == local && m_uri == uri; }

    // The URI bound to a prefix ("" for the default namespace) here; empty when unbound.
    std::string_view resolve(std::string_view prefix) const;
    // An attribute without prefix; nullptr when absent.
    const char* attribute(std::string_view name) const;
    // The element's text (its first text or CDATA child).
    const char* text() const { return m_node.child_value(); }

    template <class F>
    void forEachChild(F&& f) const
    {
        for (pugi::xml_node child = m_node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element) {
                const XmlElement element(child, this);
                f(element);
            }
    }

    // The number of child elements named `local` in namespace `uri`, so that
    // a list can take them all in one allocation instead of growing (and
    // moving its elements) step by step.
    std::size_t countChildren(std::string_view uri, std::string_view local) const
    {
        std::size_t count = 0;
        forEachChild([&](const XmlElement& child) { count += child.is(uri, local) ? 1 : 0; });
        return count;
    }

    // The element as self-contained XML text: the namespace declarations in
    // scope that it does not make itself are added to its root.
    std::string xmlText() const;

private:
    pugi::xml_node m_node;
    const XmlElement* m_parent;
    // The nearest ancestor that declares namespaces; nullptr when none does.
    const XmlElement* m_scope = nullptr;
    bool m_declares = false;
    std::string_view m_prefix;
    std::string_view m_local;
    std::string_view m_uri;
};

// Reads the child elements of chosen elements one at a time while the
// document is parsed: each child's subtree is built, read and dropped before
// the next one begins, so that a long list is never held as a tree whole.
class XmlChildStream {
public:
    virtual ~XmlChildStream() = default;
    // Whether the children of `element` are streamed; asked when its start tag
    // has been read (its ancestors are open, its content not yet read).
    virtual bool streams(const XmlElement& element) = 0;
    // One child of a streamed element, its subtree complete; `child.parent()`
    // is that element. The child is no part of the tree afterwards.
    virtual void read(const XmlElement& child) = 0;
};

// A UTF-8 document: the caller's text, moved in, or an input read piece by
// piece while it is parsed.
class XmlSource {
public:
    // Checks size and encoding, then parses; a document type that defines
    // entities is refused. On failure the context holds the reason. With a
    // stream, the text is parsed by expat and the children the stream chooses
    // are handed to it during the parse and left out of the tree; without,
    // the whole tree is parsed by pugixml in place.
    bool parse(std::string&& text, ReadContext& context, XmlChildStream* stream = nullptr);
    // The same for an input, with a stream: each piece is checked as UTF-8 and
    // handed to expat as it is read, so the text is never held whole. A fault
    // of the encoding anywhere in the input is the reason of a refusal, as
    // when the whole text is checked before it is parsed. The input must stay
    // until error() has been asked.
    bool parse(XmlInput& input, ReadContext& context, XmlChildStream& stream);
    XmlElement root() const { return XmlElement(m_document.document_element(), nullptr); }
    // Line and column of a buffer offset, for a failure.
    LoadError error(const ReadContext& context) const;

private:
    // Empties the tree; false, with the reason, for a text over the cap.
    bool start(std::uint64_t size, ReadContext& context);
    bool parseInPlace(ReadContext& context);
    // Line and column of an offset of the input's text, read again from its start.
    void placeInInput(std::size_t offset, LoadError& error) const;

    std::string m_buffer;
    std::unique_ptr<XmlInput> m_ownInput;
    XmlInput* m_input = nullptr;
    // Bytes of a byte order mark at the start of the input, no part of the text.
    std::size_t m_inputSkipped = 0;
    pugi::xml_document m_document;
    XmlNodeOffsets m_offsets;
};

// Value readers: false when the text does not fit (the caller decides whether
// that is a failure).
std::wstring readText(const char* text);
bool readDouble(const char* text, double& value);

// Parses a whole document whose root must be `local` in namespace `uri` and
// hands the root to `read(root, context)`. ELMX_OK, or the refusal in `error`.
template <class Read>
lmx::elmx_error parseDocument(std::string&& text, std::string_view uri, std::string_view local, LoadError& error,
                              Read read)
{
    ReadContext context;
    XmlSource source;
    if (source.parse(std::move(text), context)) {
        const XmlElement root = source.root();
        if (root.is(uri, local))
            read(root, context);
        else
            context.fail(lmx::ELMX_UNEXPECTED_ELEMENT,
                         "the root element is not " + std::string(local) + " in the namespace " + std::string(uri),
                         root.node());
    }
    if (context.failed()) {
        error = source.error(context);
        return error.code;
    }
    error = LoadError();
    return lmx::ELMX_OK;
}

// An optional number attribute: set when present, a failure when not a number.
template <class Set>
void numberAttribute(const XmlElement& e, const char* name, ReadContext& context, Set set)
{
    const char* text = e.attribute(name);
    double value = 0.0;
    if (!text)
        return;
    if (readDouble(text, value))
        set(value);
    else
        context.fail(lmx::ELMX_VALUE_BAD_FORMAT, std::string("not a number: ") + name, e.node());
}

} // namespace cxf3
