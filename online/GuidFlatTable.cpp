/*
 * Fills and grows the open-addressing table that find() reads. Growth comes before probing, so
 * that a free slot ends each search.
 */
#include "GuidFlatTable.h"

namespace {

// The smallest power of two that keeps `count` entries at most half the slots.
std::size_t capacityFor(std::size_t count)
{
    // Eight entries fit in 16 slots; nine need 18, so the result is 32.
    std::size_t capacity = 16;
    while (capacity < 2 * count)
        capacity *= 2;
    return capacity;
}

} // namespace

void GuidFlatTable::reserve(int count)
{
    if (count > 0 && capacityFor(std::size_t(count)) > m_slots.size())
        rehash(capacityFor(std::size_t(count)));
}

void GuidFlatTable::rehash(std::size_t capacity)
{
    std::vector<Slot> old(capacity);
    old.swap(m_slots);
    for (const Slot& slot : old) {
        if (!slot.color)
            continue;
        // home() depends on the array size, so each entry needs a new position. Stored GUIDs are
        // distinct, so no comparison is needed.
        std::size_t i = home(slot.bits);
        while (m_slots[i].color)
            i = (i + 1) & (m_slots.size() - 1);
        m_slots[i] = slot;
    }
}

bool GuidFlatTable::insert(const GuidBits& bits, Ombrel::ColorLibraryColor* color)
{
    if (!color)
        return false;
    if (2 * std::size_t(m_count + 1) > m_slots.size())
        rehash(capacityFor(std::size_t(m_count + 1)));
    std::size_t i = home(bits);
    while (m_slots[i].color) {
        if (m_slots[i].bits == bits)
            return false;
        i = (i + 1) & (m_slots.size() - 1);
    }
    m_slots[i].bits = bits;
    m_slots[i].color = color;
    ++m_count;
    return true;
}
