#include "GuidBits.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int BareLength = 36;
// Where the hyphens of the bare form stand.
constexpr int Hyphens[] = {8, 13, 18, 23};

inline bool hyphensAndBraces(const ushort* text, int length, const ushort*& digits)
{
    if (length == BareLength + 2) {
        if (text[0] != '{' || text[length - 1] != '}')
            return false;
        digits = text + 1;
    } else if (length == BareLength) {
        digits = text;
    } else {
        return false;
    }
    for (const int at : Hyphens) {
        if (digits[at] != '-')
            return false;
    }
    return true;
}

#ifdef __SSE2__
// Sixteen ASCII hex digits (bytes) as eight bytes of value, the first digit
// the high nibble of the first byte; false when one is no hex digit.
inline bool hexBytes(__m128i chars, quint64& value)
{
    const __m128i isDigit = _mm_and_si128(_mm_cmpgt_epi8(chars, _mm_set1_epi8('0' - 1)),
                                          _mm_cmplt_epi8(chars, _mm_set1_epi8('9' + 1)));
    const __m128i lower = _mm_or_si128(chars, _mm_set1_epi8(0x20));
    const __m128i isLetter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                           _mm_cmplt_epi8(lower, _mm_set1_epi8('f' + 1)));
    if (_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)) != 0xffff)
        return false;
    const __m128i nibbles = _mm_or_si128(_mm_and_si128(isDigit, _mm_sub_epi8(chars, _mm_set1_epi8('0'))),
                                         _mm_and_si128(isLetter, _mm_sub_epi8(lower, _mm_set1_epi8('a' - 10))));
    // Each 16-bit lane holds two digits, the first in its low byte.
    const __m128i pairs = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(nibbles, 4), _mm_set1_epi16(0xf0)),
                                       _mm_srli_epi16(nibbles, 8));
    const __m128i bytes = _mm_packus_epi16(pairs, pairs);
    quint64 packed;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&packed), bytes);
    value = packed;
    return true;
}

inline __m128i load8(const ushort* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline __m128i load4(const ushort* at)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
}
#else
inline bool hexBytes(const ushort* digits, quint64& value)
{
    quint64 bytes = 0;
    for (int i = 0; i < 16; ++i) {
        const ushort c = digits[i];
        const ushort lower = c | 0x20;
        ushort nibble;
        if (c >= '0' && c <= '9')
            nibble = c - '0';
        else if (lower >= 'a' && lower <= 'f')
            nibble = lower - 'a' + 10;
        else
            return false;
        // Little-endian byte order, as the vector path stores it.
        bytes |= quint64(nibble) << ((i / 2) * 8 + (i % 2 ? 0 : 4));
    }
    value = bytes;
    return true;
}
#endif

} // namespace

bool GuidBits::parse(const QChar* text, int length, GuidBits& out)
{
    const ushort* digits = nullptr;
    if (!hyphensAndBraces(reinterpret_cast<const ushort*>(text), length, digits))
        return false;
#ifdef __SSE2__
    // The 32 digits without their hyphens, in four runs of eight; a unit
    // beyond Latin-1 saturates to 0xff, which is no hex digit.
    const __m128i first = load8(digits);
    const __m128i second = _mm_unpacklo_epi64(load4(digits + 9), load4(digits + 14));
    const __m128i third = _mm_unpacklo_epi64(load4(digits + 19), load4(digits + 24));
    const __m128i fourth = load8(digits + 28);
    GuidBits bits;
    if (!hexBytes(_mm_packus_epi16(first, second), bits.high) || !hexBytes(_mm_packus_epi16(third, fourth), bits.low))
        return false;
#else
    ushort run[32];
    const int starts[] = {0, 9, 14, 19, 24};
    const int lengths[] = {8, 4, 4, 4, 12};
    int n = 0;
    for (int g = 0; g < 5; ++g) {
        for (int i = 0; i < lengths[g]; ++i)
            run[n++] = digits[starts[g] + i];
    }
    GuidBits bits;
    if (!hexBytes(run, bits.high) || !hexBytes(run + 16, bits.low))
        return false;
#endif
    bits.braced = length != BareLength;
    out = bits;
    return true;
}
