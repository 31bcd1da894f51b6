/*
 * Converts between UTF-8 and wide strings and between text and values, and checks text for valid
 * UTF-8 and for characters XML does not allow. Decoding goes through decodeUtf8() and encoding
 * through appendUtf8(), so the callers differ mainly in how they treat bad input: some refuse it
 * and give its position, others put U+FFFD in its place. The parse functions return false for text
 * that does not fit and set the value only on success. Nothing here keeps state between calls.
 */
#include "XmlText.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <type_traits>
#include <limits>

namespace cxf3 {

namespace {

// Picks the length by range and does not check c, so callers must pass scalar values only. U+20AC
// takes three bytes: E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool isScalarValue(char32_t c)
{
    // D800 to DFFF are surrogates, halves of UTF-16 pairs and no characters by themselves.
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

bool isXmlChar(char32_t c)
{
    if (c < 0x20)
        return c == 0x9 || c == 0xA || c == 0xD;
    return isScalarValue(c) && c != 0xFFFE && c != 0xFFFF;
}

// Decodes one UTF-8 sequence at `i`; returns its length, 0 when invalid.
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& c)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    std::size_t length;
    // The smallest value that needs this length; a smaller one in a longer form is invalid. C0 80
    // decodes to 0, below 0x80, and is refused.
    char32_t minimum;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, c = b0 & 0x07;
    } else {
        // A continuation byte without its lead, or a byte from F8 up.
        return 0;
    }
    // Tested before the following bytes are read, since the text may end within the sequence.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    if (c < minimum || !isScalarValue(c))
        return 0;
    return length;
}

} // namespace

void appendNumber(std::string& out, double value)
{
    if (std::isnan(value)) {
        out += "NaN";
    } else if (std::isinf(value)) {
        out += value < 0 ? "-INF" : "INF";
    } else {
        // to_chars writes the shortest form that reads back as the same double, whatever the
        // locale. It adds no terminating null, hence the append up to result.ptr.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, result.ptr);
    }
}

std::string formatNumber(double value)
{
    std::string text;
    appendNumber(text, value);
    return text;
}

std::string_view trimmed(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

bool parseNumber(std::string_view text, double& value)
{
    text = trimmed(text);
    if (text == "NaN") {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (text == "INF" || text == "+INF" || text == "-INF") {
        value = text.front() == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    // from_chars takes no leading plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // from_chars would take "inf" and "nan" and hexadecimal-free forms only;
    // refuse the spellings that xs:double does not have.
    if (text.empty() || !(text.front() == '-' || text.front() == '.' || (text.front() >= '0' && text.front() <= '9')))
        return false;
    double parsed = 0.0;
    // The quick way first. False from it does not mean a bad number: an exponent, as in "1e-3", or
    // a 16th digit goes on to from_chars.
    if (parsePlainDecimal(text, value))
        return true;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
    // The whole text must be used, so "1.5x" is refused; so is a number out of range, such as
    // "1e999".
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

bool parsePlainDecimal(std::string_view text, double& value)
{
    // Both the digits, as an integer below 10^15, and the power of ten are
    // exact doubles, so one division rounds correctly (Clinger's fast path).
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int maxDigits = 15;
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    // For "-12.34" the digits become 1234 and fraction 2, so the magnitude is 1234 / 100 = 12.34,
    // negated at the end.
    std::uint64_t digits = 0;
    int count = 0;
    int fraction = 0;
    const char* const integerStart = p;
    for (; p != end && *p >= '0' && *p <= '9'; ++p, ++count)
        digits = digits * 10 + std::uint64_t(*p - '0');
    if (p == integerStart)
        return false;
    if (p != end && *p == '.') {
        const char* const fractionStart = ++p;
        for (; p != end && *p >= '0' && *p <= '9'; ++p, ++count)
            digits = digits * 10 + std::uint64_t(*p - '0');
        fraction = int(p - fractionStart);
        if (fraction == 0)
            return false;
    }
    // A long run of digits may have wrapped the unsigned sum, and its count refuses it here. The
    // same test keeps fraction, which is never above count, within the table. Leading zeros count
    // as digits too.
    if (p != end || count > maxDigits)
        return false;
    const double magnitude = double(digits) / powersOfTen[fraction];
    // Negated as a double, so "-0" keeps its sign.
    value = negative ? -magnitude : magnitude;
    return true;
}

bool parseInteger(std::string_view text, long long minimum, long long maximum, long long& value)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Both bounds are themselves allowed. A number too large for long long is refused through ec,
    // whatever the bounds.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || parsed < minimum
        || parsed > maximum)
        return false;
    value = parsed;
    return true;
}

bool parseBoolean(std::string_view text, bool& value)
{
    text = trimmed(text);
    // The spellings are matched exactly, so "True" is refused.
    if (text == "true" || text == "1")
        value = true;
    else if (text == "false" || text == "0")
        value = false;
    else
        return false;
    return true;
}

std::wstring fromUtf8(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        const std::size_t length = decodeUtf8(text, i, c);
        // Goes on by one byte, so each bad byte gets its own replacement: E2 82 at the end of the
        // text gives two.
        if (length == 0) {
            out += wchar_t(0xFFFD);
            ++i;
        } else {
            out += wchar_t(c);
            i += length;
        }
    }
    return out;
}

std::string toXmlUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        const char32_t c = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(w));
        // Never refuses a text: a character XML does not allow, such as U+0000, becomes U+FFFD.
        appendUtf8(out, isXmlChar(c) ? c : char32_t(0xFFFD));
    }
    return out;
}

bool toUtf8Checked(const std::wstring& text, std::string& out, std::size_t& badIndex)
{
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i]));
        // Control characters pass, as they are scalar values. On a refusal `out` holds the text
        // before badIndex, which counts wide characters, not bytes.
        if (!isScalarValue(c)) {
            badIndex = i;
            return false;
        }
        appendUtf8(out, c);
    }
    return true;
}

bool isXmlText(std::string_view utf8)
{
    // Looks at bytes without decoding and expects valid UTF-8, in which EF can only be a lead
    // byte.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD)
            return false;
        // U+FFFE and U+FFFF: EF BF BE, EF BF BF.
        if (c == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xBF
            && (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0xBE)
            return false;
    }
    return true;
}

bool isValidUtf8(std::string_view text, std::size_t& badOffset)
{
    for (std::size_t i = 0; i < text.size();) {
        // ASCII runs dominate CxF3 files: skip them without decoding, eight
        // bytes at a time.
        std::uint64_t block;
        if (i + sizeof block <= text.size()) {
            // Copied, as the position may not be aligned for a 64-bit read. The mask picks the top
            // bit of each byte, which is clear in ASCII.
            std::memcpy(&block, text.data() + i, sizeof block);
            if ((block & 0x8080808080808080ull) == 0) {
                i += sizeof block;
                continue;
            }
        }
        // ASCII in a block that also holds other bytes, or among the last seven bytes of the text.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t c;
        const std::size_t length = decodeUtf8(text, i, c);
        if (length == 0) {
            // The start of the bad sequence, not the byte within it that broke it.
            badOffset = i;
            return false;
        }
        i += length;
    }
    return true;
}

std::size_t completeUtf8Length(std::string_view piece)
{
    // A sequence is at most four bytes: its lead byte is among the last three
    // when the end cuts it short.
    for (std::size_t back = 1; back <= 3 && back <= piece.size(); ++back) {
        const unsigned char b = static_cast<unsigned char>(piece[piece.size() - back]);
        if ((b & 0xC0) == 0x80)
            continue;
        // Compares the length the lead byte announces with the bytes present: in "a" E2 82, E2
        // wants 3 and has 2, so only the "a" is complete. With AC added, nothing is held back.
        const std::size_t length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
        return length > back ? piece.size() - back : piece.size();
    }
    // An empty piece, or continuation bytes only at the end: nothing is held back, and
    // isValidUtf8() decides on them.
    return piece.size();
}

} // namespace cxf3
