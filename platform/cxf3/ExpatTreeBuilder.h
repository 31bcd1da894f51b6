#pragma once

#include "XmlReading.h"

#include <pugixml.hpp>

#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <vector>

struct XML_ParserStruct;

namespace cxf3 {

// Builds the pugixml tree of a UTF-8 document from expat's events, as
// pugixml's own parser would with its default options and the text of an
// element kept in the element: elements with their attributes, text that is
// not white space alone, CDATA sections; no declaration, document type,
// comments or processing instructions. Each element's offset is recorded.
// The children of the elements a stream chooses are built one at a time,
// handed to the stream and dropped. The text comes in pieces, as it is read.
class ExpatTreeBuilder {
public:
    ExpatTreeBuilder(pugi::xml_document& document, XmlNodeOffsets& offsets, XmlChildStream* stream,
                     ReadContext& context);
    ~ExpatTreeBuilder();

    // Parses the next piece of the text (`last`: the final one, which may be
    // empty). False, with the fault in the context, once the text is not
    // well-formed XML or its document type defines entities.
    bool parse(const char* piece, std::size_t length, bool last);

private:
    struct ParserFree {
        void operator()(XML_ParserStruct* parser) const;
    };

    struct Open {
        pugi::xml_node node;
        bool streams = false;
    };

    static void startElement(void* data, const char* name, const char** attributes);
    static void endElement(void* data, const char* name);
    static void characters(void* data, const char* text, int length);
    static void startCdata(void* data);
    static void endCdata(void* data);
    static void comment(void* data, const char* text);
    static void processingInstruction(void* data, const char* target, const char* text);
    static void startDoctype(void* data, const char* name, const char* systemId, const char* publicId, int internalSubset);
    static void entityDeclaration(void* data, const char* name, int parameter, const char* value, int valueLength,
                                  const char* base, const char* systemId, const char* publicId, const char* notation);

    void start(const char* name, const char** attributes);
    void end();
    // Makes the text gathered since the last markup a text node of the open element.
    void flushText();
    // Stops the parse for an exception thrown by our part of a handler.
    template <class F>
    void guarded(F&& f);

    pugi::xml_document& m_document;
    XmlNodeOffsets& m_offsets;
    XmlChildStream* m_stream;
    std::unique_ptr<XML_ParserStruct, ParserFree> m_parserOwner;
    XML_ParserStruct* m_parser = nullptr;
    ReadContext* m_context = nullptr;
    std::vector<Open> m_open;
    // The elements of the kept tree that are open (stable addresses: children
    // refer to their parents).
    std::deque<XmlElement> m_elements;
    // Depth inside the streamed child being built (0: none is).
    std::size_t m_streamDepth = 0;
    std::size_t m_streamOffsetsMark = 0;
    std::string m_text;
    bool m_inCdata = false;
    std::ptrdiff_t m_doctypeOffset = -1;
    std::exception_ptr m_exception;
};

} // namespace cxf3
