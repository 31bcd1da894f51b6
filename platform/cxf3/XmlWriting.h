#pragma once

// Building and storing the XML the library writes: UTF-8, XML-safe text,
// shortest round-trip numbers, files replaced only once complete.

#include <pugixml.hpp>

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

// The document as text, beginning with XmlDeclaration and a line break.
std::string serialize(const pugi::xml_document& document);

// Writes the document, the same text as serialize gives, to a new file in the
// target's folder and renames it over the target; on any failure the target is
// untouched and no file is left. The text goes to the file as it is made: no
// copy of the whole document in memory.
bool saveFileReplacing(const std::string& path, const pugi::xml_document& document);

} // namespace cxf3
