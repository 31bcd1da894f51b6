#pragma once

// The CxF3 document (ISO 17972-1 core) with its file information, resources
// and custom resources: loading from text, writing to a file.

#include "CoreElements.h"
#include "XmlReading.h"

#include <functional>
#include <string>

namespace cc {

// Namespace of the CxF3 core elements.
constexpr const char* CoreNamespace = "http://colorexchangeformat.com/CxF3-core";

class CxF {
    CXF3_CHILD(FileInformation, FileInformation)
    CXF3_CHILD(Resources, Resources)
    CXF3_CHILD(CustomResources, CustomResources)

public:
    // Back to an empty document.
    void reset();

    // Loads a whole document; 0 when loaded. On refusal the document is empty
    // and loadError() tells why and where. Elements and attributes that are
    // not read are skipped; any prefix, or none, may stand for a namespace.
    int loadString(const std::wstring& text);
    // The same from UTF-8 bytes (a byte order mark is allowed); the text is
    // parsed in place, so pass it with std::move where it is not needed after.
    int loadString(std::string&& utf8);
    int loadString(const std::string& utf8) { return loadString(std::string(utf8)); }
    // The same, except that each object of the object collection is handed to
    // `take` as soon as it is read instead of being kept in the collection, so
    // that a caller who keeps the objects in a form of its own never holds
    // them twice. On refusal, objects already handed over belong to a document
    // that did not load: the caller drops them.
    using ObjectTaker = std::function<void(Object&&)>;
    int loadString(std::string&& utf8, const ObjectTaker& take);
    // The same from an input read piece by piece while it is parsed (a file
    // is never held whole); the input is read again from its start only to
    // place a failure.
    int load(cxf3::XmlInput& input, const ObjectTaker& take);
    const cxf3::LoadError& loadError() const { return m_loadError; }

    // The document as UTF-8 XML text; empty when a custom resource's content
    // is not well-formed.
    std::string writeString() const;
    // Writes the document to a file (path in UTF-8 or as code points); non-zero
    // when written. The text goes to a new file beside the target as it is
    // made, object by object, and replaces the target only once complete: a
    // failure leaves an existing file as it was and no other file behind. A
    // document whose text would pass the size a load accepts is not written
    // (`tooLarge` then true): what is written can always be read back. Any
    // other failure gives `error` (when given) the system's error number of
    // the step that failed, EILSEQ for a path that is no text.
    int writeFile(const std::wstring& path, bool* tooLarge = nullptr, int* error = nullptr) const;
    int writeFile(const std::string& path, bool* tooLarge = nullptr, int* error = nullptr) const;

private:
    cxf3::LoadError m_loadError;
};

} // namespace cc
