#include "KolvaneGuidSnapshot.h"

#include "ColorLibraryColor.h"

#include <QStringView>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Queries up to this length are folded on the stack (GUIDs have 36 to 38
// characters); longer ones take the full case folding.
constexpr int StackFoldLength = 64;

inline ushort foldAscii(ushort u)
{
    return ushort(u + (ushort(u - 'A') < 26u ? 'a' - 'A' : 0));
}

#ifdef __SSE2__
// Folds the eight characters at `in` into `out`; returns `seen` with them or-ed in.
inline __m128i foldEight(const ushort* in, ushort* out, __m128i seen)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i upper = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16('A' - 1)),
                                        _mm_cmplt_epi16(v, _mm_set1_epi16('Z' + 1)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_add_epi16(v, _mm_and_si128(upper, _mm_set1_epi16('a' - 'A'))));
    return _mm_or_si128(seen, v);
}
#endif

// Writes `in` with ASCII capitals made small into `out`; false when `in`
// holds anything beyond ASCII (then `out` is not the folding).
bool foldAsciiInto(const ushort* in, int length, ushort* out)
{
#ifdef __SSE2__
    if (length >= 8) {
        __m128i seen = _mm_setzero_si128();
        int i = 0;
        for (; i + 8 <= length; i += 8)
            seen = foldEight(in + i, out + i, seen);
        if (i < length)   // the last eight again, overlapping: folding twice changes nothing
            seen = foldEight(in + length - 8, out + length - 8, seen);
        const __m128i beyond = _mm_and_si128(seen, _mm_set1_epi16(short(0xff80)));
        return _mm_movemask_epi8(_mm_cmpeq_epi16(beyond, _mm_setzero_si128())) == 0xffff;
    }
#endif
    ushort seen = 0;
    for (int i = 0; i < length; ++i) {
        seen |= in[i];
        out[i] = foldAscii(in[i]);
    }
    return seen < 0x80;
}

KolvaneGuidSnapshot::Key ownedKey(QString folded)
{
    KolvaneGuidSnapshot::Key key;
    key.owner = std::move(folded);
    key.text = key.owner.constData();   // shared, never changed: stays valid in copies
    key.length = key.owner.size();
    return key;
}

} // namespace

bool operator==(const KolvaneGuidSnapshot::Key& a, const KolvaneGuidSnapshot::Key& b)
{
    return a.length == b.length && std::memcmp(a.text, b.text, sizeof(QChar) * std::size_t(a.length)) == 0;
}

uint qHash(const KolvaneGuidSnapshot::Key& key, uint seed)
{
    return qHash(QStringView(key.text, key.length), seed);
}

void KolvaneGuidSnapshot::reserve(int count)
{
    // Cloud colours carry GUIDs: the other identifiers take room as they come.
    _ByGuidBits.reserve(count);
}

void KolvaneGuidSnapshot::add(Ombrel::ColorLibraryColor* color)
{
    const QString& guid = color->guid();
    if (guid.isEmpty())
        return;
    QString folded = guid.toCaseFolded();
    GuidBits bits;
    if (GuidBits::parse(folded.constData(), folded.size(), bits)) {
        _ByGuidBits.insert(bits, color);
        return;
    }
    Key key = ownedKey(std::move(folded));
    if (!_ByGuid.contains(key))
        _ByGuid.insert(std::move(key), color);
}

Ombrel::ColorLibraryColor* KolvaneGuidSnapshot::findFolded(const QChar* text, int length) const
{
    GuidBits bits;
    if (GuidBits::parse(text, length, bits))
        return _ByGuidBits.find(bits);
    Key query;
    query.text = text;
    query.length = length;
    return _ByGuid.value(query, nullptr);
}

Ombrel::ColorLibraryColor* KolvaneGuidSnapshot::find(const QString& guid) const
{
    const int length = guid.size();
    if (length == 0)
        return nullptr;
    // Hex digits are read regardless of case, so a GUID needs no folding.
    GuidBits bits;
    if (GuidBits::parse(guid.constData(), length, bits))
        return _ByGuidBits.find(bits);
    if (length <= StackFoldLength) {
        ushort folded[StackFoldLength];
        if (foldAsciiInto(reinterpret_cast<const ushort*>(guid.constData()), length, folded))
            return findFolded(reinterpret_cast<const QChar*>(folded), length);
    }
    const QString folded = guid.toCaseFolded();
    return findFolded(folded.constData(), folded.size());
}
