#pragma once

#include "GuidBits.h"

#include <vector>

namespace Ombrel {
class ColorLibraryColor;
}

// GUID bits -> colour, in one flat array probed linearly from the slot the
// bits hash to: a look-up reads one or two neighbouring slots and compares
// two words, without walking a chain. Filled once (the first colour of a
// GUID stays), then only read, by any number of threads at once.
class GuidFlatTable
{
public:
    // Room for `count` GUIDs without growing.
    void reserve(int count);
    // Stores `color` under `bits` unless that GUID is there already; false then.
    bool insert(const GuidBits& bits, Ombrel::ColorLibraryColor* color);
    // The colour stored under `bits`; null for none.
    Ombrel::ColorLibraryColor* find(const GuidBits& bits) const
    {
        if (m_slots.empty())
            return nullptr;
        // At most half full: a free slot ends every probe.
        for (std::size_t i = home(bits);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[i];
            if (!slot.color || slot.bits == bits)
                return slot.color;
        }
    }

    int size() const { return m_count; }

private:
    struct Slot
    {
        GuidBits bits;
        Ombrel::ColorLibraryColor* color = nullptr;   // null: the slot is free
    };

    std::size_t home(const GuidBits& bits) const
    {
        // GUIDs of one palette often differ in a few digits only: every bit
        // of both halves is mixed into the slot number.
        quint64 h = (bits.high * 0x9e3779b97f4a7c15ULL) ^ bits.low ^ (bits.braced ? 0x5bd1e995ULL : 0);
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return std::size_t(h) & (m_slots.size() - 1);
    }
    void rehash(std::size_t capacity);

    // A power of two in size, at most half full; empty until the first insert.
    std::vector<Slot> m_slots;
    int m_count = 0;
};
