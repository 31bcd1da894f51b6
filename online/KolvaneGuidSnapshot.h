#pragma once

#include "GuidFlatTable.h"

#include <QHash>
#include <QString>

namespace Ombrel {
class ColorLibraryColor;
}

// The GUID index of the cached cloud libraries at one moment: GUID, ignoring
// case -> the winning colour. Filled once by whoever builds it (the first
// colour added for a GUID wins), then published and never changed again, so
// any number of threads may look up in it at once.
//
// Keys are case-folded once, when added. Identifiers in a GUID's text form
// (see GuidBits) are kept as their 128 bits in a flat table: a look-up reads
// the query's 32 hex digits once and probes that table. Any other identifier
// is kept as folded text: a look-up folds an ASCII query of up to 64
// characters into a buffer on the stack, eight characters at a time, and
// looks that text up without making a string of it; any other query goes
// through the full case folding.
class KolvaneGuidSnapshot
{
public:
    void reserve(int count);
    // Adds `color` under its GUID unless a colour of that GUID is there
    // already; colours with an empty GUID are left out (they match nothing).
    void add(Ombrel::ColorLibraryColor* color);

    // The colour of `guid` ignoring case; null when none (or `guid` is empty).
    Ombrel::ColorLibraryColor* find(const QString& guid) const;

    int size() const { return _ByGuidBits.size() + _ByGuid.size(); }

    // A key of the index: folded text. Stored keys own it; a query key only
    // points at a folded buffer of the look-up.
    struct Key
    {
        const QChar* text = nullptr;
        int length = 0;
        QString owner;
    };

private:
    // Looks up folded text: in the flat table when it is a GUID, else by text.
    Ombrel::ColorLibraryColor* findFolded(const QChar* text, int length) const;

    GuidFlatTable _ByGuidBits;
    // Identifiers that are not in a GUID's text form.
    QHash<Key, Ombrel::ColorLibraryColor*> _ByGuid;
};

bool operator==(const KolvaneGuidSnapshot::Key& a, const KolvaneGuidSnapshot::Key& b);
uint qHash(const KolvaneGuidSnapshot::Key& key, uint seed);
