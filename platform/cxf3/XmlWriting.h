#pragma once

// Building and storing the XML the library writes: UTF-8, XML-safe text,
// shortest round-trip numbers, files replaced only once complete.

#include <pugixml.hpp>

#include <functional>
#include <string>

namespace cxf3 {

// The declaration every written document begins with (38 characters).
constexpr const char* XmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

pugi::xml_node addElement(pugi::xml_node parent, const char* qualifiedName);
void addText(pugi::xml_node parent, const char* qualifiedName, const std::wstring& text);
void addNumber(pugi::xml_node parent, const char* qualifiedName, double value);
void setAttribute(pugi::xml_node element, const char* name, const std::wstring& text);
void setAttribute(pugi::xml_node element, const char* name, const std::string& utf8);
// An optional number attribute, written when present.
void writeNumberAttribute(pugi::xml_node element, const char* name, bool present, double value);

// pugixml's output appended straight to a string.
class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : m_out(out) {}
    void write(const void* data, std::size_t size) override { m_out.append(static_cast<const char*>(data), size); }

private:
    std::string& m_out;
};

// The document as text, beginning with XmlDeclaration and a line break.
std::string serialize(const pugi::xml_document& document);

enum class SaveOutcome { Saved, Failed, TooLarge };

// Writes what `write` gives (false: nothing may be kept) to a new file in the
// target's folder and renames it over the target; on any failure the target is
// untouched and no file is left. The text goes to the file as it is made: no
// copy of the whole document in memory. Text beyond MaxDocumentBytes, which a
// load would refuse, ends the writing with TooLarge. On Failed, `error` (when
// given) receives the system's error number of the step that failed (0 when
// the writing itself gave up).
SaveOutcome saveFileReplacing(const std::string& path, const std::function<bool(pugi::xml_writer&)>& write,
                              int* error = nullptr);

} // namespace cxf3
