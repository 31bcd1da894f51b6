#include "ExpatTreeBuilder.h"

#include <expat.h>

#include <algorithm>
#include <memory>
#include <new>

namespace cxf3 {

namespace {

bool whiteSpaceOnly(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

void ExpatTreeBuilder::ParserFree::operator()(XML_ParserStruct* parser) const
{
    XML_ParserFree(parser);
}

ExpatTreeBuilder::ExpatTreeBuilder(pugi::xml_document& document, XmlNodeOffsets& offsets, XmlChildStream* stream,
                                   ReadContext& context)
    : m_document(document), m_offsets(offsets), m_stream(stream), m_context(&context)
{
    // The text has been checked to be UTF-8: an encoding its declaration
    // names is not taken.
    m_parserOwner.reset(XML_ParserCreate("UTF-8"));
    if (!m_parserOwner)
        throw std::bad_alloc();
    XML_Parser p = m_parserOwner.get();
    m_parser = p;
    XML_SetUserData(p, this);
    XML_SetElementHandler(p, &ExpatTreeBuilder::startElement, &ExpatTreeBuilder::endElement);
    XML_SetCharacterDataHandler(p, &ExpatTreeBuilder::characters);
    XML_SetCdataSectionHandler(p, &ExpatTreeBuilder::startCdata, &ExpatTreeBuilder::endCdata);
    XML_SetCommentHandler(p, &ExpatTreeBuilder::comment);
    XML_SetProcessingInstructionHandler(p, &ExpatTreeBuilder::processingInstruction);
    XML_SetStartDoctypeDeclHandler(p, &ExpatTreeBuilder::startDoctype);
    XML_SetEntityDeclHandler(p, &ExpatTreeBuilder::entityDeclaration);
}

ExpatTreeBuilder::~ExpatTreeBuilder() = default;

bool ExpatTreeBuilder::parse(const char* piece, std::size_t length, bool last)
{
    // Expat copies what it is given into a buffer of its own, which then holds
    // one piece of the text, never the whole.
    const bool parsed = XML_Parse(m_parser, piece, int(length), last ? XML_TRUE : XML_FALSE) == XML_STATUS_OK;
    if (m_exception)
        std::rethrow_exception(m_exception);
    if (parsed)
        return true;
    const XML_Error code = XML_GetErrorCode(m_parser);
    // An abort is ours: the reason is in the context already.
    if (code != XML_ERROR_ABORTED)
        m_context->failText(lmx::ELMX_BAD_XML, std::string("not well-formed XML: ") + XML_ErrorString(code),
                            std::ptrdiff_t(XML_GetCurrentByteIndex(m_parser)));
    return false;
}

template <class F>
void ExpatTreeBuilder::guarded(F&& f)
{
    if (m_exception)
        return;
    try {
        f();
    } catch (...) {
        m_exception = std::current_exception();
        XML_StopParser(m_parser, XML_FALSE);
    }
}

void ExpatTreeBuilder::startElement(void* data, const char* name, const char** attributes)
{
    auto* self = static_cast<ExpatTreeBuilder*>(data);
    self->guarded([&] { self->start(name, attributes); });
}

void ExpatTreeBuilder::endElement(void* data, const char*)
{
    auto* self = static_cast<ExpatTreeBuilder*>(data);
    self->guarded([&] { self->end(); });
}

void ExpatTreeBuilder::characters(void* data, const char* text, int length)
{
    auto* self = static_cast<ExpatTreeBuilder*>(data);
    self->guarded([&] { self->m_text.append(text, std::size_t(length)); });
}

void ExpatTreeBuilder::startCdata(void* data)
{
    auto* self = static_cast<ExpatTreeBuilder*>(data);
    self->guarded([&] {
        self->flushText();
        self->m_inCdata = true;
    });
}

void ExpatTreeBuilder::endCdata(void* data)
{
    auto* self = static_cast<ExpatTreeBuilder*>(data);
    self->guarded([&] {
        if (!self->m_open.empty()) {
            pugi::xml_node cdata = self->m_open.back().node.append_child(pugi::node_cdata);
            if (!cdata || !cdata.set_value(self->m_text.data(), self->m_text.size()))
                throw std::bad_alloc();
        }
        self->m_text.clear();
        self->m_inCdata = false;
    });
}

// Comments and processing instructions are not kept, but like pugixml's
// parser they end the text before them.
void ExpatTreeBuilder::comment(void* data, const char*)
{
    auto* self = static_cast<ExpatTreeBuilder*>(data);
    self->guarded([&] { self->flushText(); });
}

void ExpatTreeBuilder::processingInstruction(void* data, const char*, const char*)
{
    auto* self = static_cast<ExpatTreeBuilder*>(data);
    self->guarded([&] { self->flushText(); });
}

void ExpatTreeBuilder::startDoctype(void* data, const char*, const char*, const char*, int)
{
    auto* self = static_cast<ExpatTreeBuilder*>(data);
    self->m_doctypeOffset = std::ptrdiff_t(XML_GetCurrentByteIndex(self->m_parser)) + 1;
}

// Entities are refused whole: their expansion can make a small text a very
// large document.
void ExpatTreeBuilder::entityDeclaration(void* data, const char*, int, const char*, int, const char*, const char*,
                                         const char*, const char*)
{
    auto* self = static_cast<ExpatTreeBuilder*>(data);
    self->m_context->failText(lmx::ELMX_ENTITY_DEFINITION, "the document type defines entities",
                              self->m_doctypeOffset);
    XML_StopParser(self->m_parser, XML_FALSE);
}

void ExpatTreeBuilder::start(const char* name, const char** attributes)
{
    flushText();
    pugi::xml_node parent = m_open.empty() ? pugi::xml_node(m_document) : m_open.back().node;
    pugi::xml_node node = parent.append_child(pugi::node_element);
    if (!node || !node.set_name(name))
        throw std::bad_alloc();
    // Attributes the document type gives a default are no part of the text.
    const int specified = XML_GetSpecifiedAttributeCount(m_parser);
    for (int i = 0; i + 1 < specified && attributes[i]; i += 2) {
        pugi::xml_attribute attribute = node.append_attribute(attributes[i]);
        if (!attribute || !attribute.set_value(attributes[i + 1]))
            throw std::bad_alloc();
    }
    // Offset of the name, as pugixml gives it for a node parsed in place.
    m_offsets.record(node, std::ptrdiff_t(XML_GetCurrentByteIndex(m_parser)) + 1);

    if (m_streamDepth > 0) {
        ++m_streamDepth;
        m_open.push_back({node, false});
        return;
    }
    if (!m_open.empty() && m_open.back().streams) {
        m_streamDepth = 1;
        m_streamOffsetsMark = m_offsets.size() - 1;
        m_open.push_back({node, false});
        return;
    }
    const XmlElement* parentElement = m_elements.empty() ? nullptr : &m_elements.back();
    m_elements.emplace_back(node, parentElement);
    m_open.push_back({node, m_stream && m_stream->streams(m_elements.back())});
}

void ExpatTreeBuilder::end()
{
    flushText();
    const pugi::xml_node node = m_open.back().node;
    m_open.pop_back();
    if (m_streamDepth == 0) {
        m_elements.pop_back();
        return;
    }
    if (--m_streamDepth > 0)
        return;
    // A streamed child is complete: read it, then drop its subtree.
    {
        const XmlElement child(node, &m_elements.back());
        m_stream->read(child);
    }
    m_open.back().node.remove_child(node);
    m_offsets.truncate(m_streamOffsetsMark);
}

void ExpatTreeBuilder::flushText()
{
    if (m_text.empty())
        return;
    // Text that is white space alone (between elements) is not kept.
    if (!m_open.empty() && !whiteSpaceOnly(m_text)) {
        pugi::xml_node text = m_open.back().node.append_child(pugi::node_pcdata);
        if (!text || !text.set_value(m_text.data(), m_text.size()))
            throw std::bad_alloc();
    }
    m_text.clear();
}

} // namespace cxf3
