#pragma once

// Text and number conversions between the library's wide strings (one code
// point per element) and the UTF-8 of the XML, locale-free.

#include <cstddef>
#include <string>
#include <string_view>

namespace cxf3 {

// Shortest text that reads back as the same double ("0.1", "1e-07"); "NaN",
// "INF" and "-INF" for the values xs:double names so.
std::string formatNumber(double value);
// The same text appended to `out`: no string of its own per value.
void appendNumber(std::string& out, double value);
// Reads an xs:double (leading "+" and surrounding white space allowed). False,
// and `value` untouched, for anything else.
bool parseNumber(std::string_view text, double& value);
// Reads the plain decimals measurement files are made of ("-12.3456", "95")
// without from_chars when the result is exact: at most 15 digits, no
// exponent. False, and `value` untouched, for anything else; the caller then
// reads the text the general way. Gives the same double as from_chars.
bool parsePlainDecimal(std::string_view text, double& value);
// Reads a decimal integer within [minimum, maximum].
bool parseInteger(std::string_view text, long long minimum, long long maximum, long long& value);
// Reads xs:boolean ("true", "false", "1", "0").
bool parseBoolean(std::string_view text, bool& value);

std::string_view trimmed(std::string_view text);

// UTF-8 to code points; the text is expected to be valid (checked at load),
// any invalid byte becomes U+FFFD.
std::wstring fromUtf8(std::string_view text);
// Code points to UTF-8 for the XML: characters that XML 1.0 cannot carry
// (controls other than tab, LF and CR, surrogates, U+FFFE/U+FFFF, beyond
// U+10FFFF) become U+FFFD, so that the result is always well-formed.
std::string toXmlUtf8(const std::wstring& text);
// Code points to UTF-8 as they are; false when the text holds a value that is
// not a Unicode scalar value (a surrogate or beyond U+10FFFF), with its index.
bool toUtf8Checked(const std::wstring& text, std::string& out, std::size_t& badIndex);
// True when UTF-8 text holds only characters XML 1.0 can carry (no controls
// other than tab, LF and CR, no U+FFFE or U+FFFF).
bool isXmlText(std::string_view utf8);
// Checks UTF-8; false with the offset of the first invalid sequence.
bool isValidUtf8(std::string_view text, std::size_t& badOffset);
// The length of the part of a piece of UTF-8 text that can be checked on its
// own: all of it but a sequence its end cuts short, which is checked with the
// piece that follows.
std::size_t completeUtf8Length(std::string_view piece);

} // namespace cxf3
