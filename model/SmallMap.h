#pragma once

#include <QList>
#include <QVarLengthArray>

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <utility>

namespace Ombrel {

// A map for a handful of entries: kept sorted by key in one array whose first
// `Prealloc` entries live inside the map itself, so a map that stays that
// small costs no heap block. It reads like QMap (iteration in ascending key
// order, iterators with key() and value(), range-for over the values), but
// inserting or erasing moves the entries after it: iterators and references
// are only valid until the map next changes. Past `Prealloc` the entries move
// to one heap block that doubles when full (or is sized with reserve()).
template <class Key, class T, int Prealloc>
class SmallMap
{
    using Entry = std::pair<Key, T>;
    using Entries = QVarLengthArray<Entry, Prealloc>;

public:
    template <class EntryPtr, class Ref>
    class Iterator
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::remove_reference_t<Ref>*;
        using reference = Ref;

        Iterator() = default;
        explicit Iterator(EntryPtr entry) : m_entry(entry) {}
        // A const iterator from an iterator.
        template <class P, class R>
        Iterator(const Iterator<P, R>& other) : m_entry(other.entry()) {}

        const Key& key() const { return m_entry->first; }
        Ref value() const { return m_entry->second; }
        Ref operator*() const { return m_entry->second; }
        pointer operator->() const { return &m_entry->second; }
        Iterator& operator++() { ++m_entry; return *this; }
        Iterator operator++(int) { Iterator was = *this; ++m_entry; return was; }
        Iterator& operator--() { --m_entry; return *this; }
        Iterator operator--(int) { Iterator was = *this; --m_entry; return was; }
        template <class P, class R>
        bool operator==(const Iterator<P, R>& other) const { return m_entry == other.entry(); }
        template <class P, class R>
        bool operator!=(const Iterator<P, R>& other) const { return m_entry != other.entry(); }

        EntryPtr entry() const { return m_entry; }

    private:
        EntryPtr m_entry = nullptr;
    };

    using iterator = Iterator<Entry*, T&>;
    using const_iterator = Iterator<const Entry*, const T&>;

    iterator begin() { return iterator(m_entries.data()); }
    iterator end() { return iterator(m_entries.data() + m_entries.size()); }
    const_iterator begin() const { return cbegin(); }
    const_iterator end() const { return cend(); }
    const_iterator cbegin() const { return const_iterator(m_entries.constData()); }
    const_iterator cend() const { return const_iterator(m_entries.constData() + m_entries.size()); }
    const_iterator constBegin() const { return cbegin(); }
    const_iterator constEnd() const { return cend(); }

    bool isEmpty() const { return m_entries.isEmpty(); }
    int size() const { return m_entries.size(); }
    bool contains(const Key& key) const { return constFind(key) != cend(); }

    // The value of the lowest key; the map must not be empty.
    T& first() { return m_entries.first().second; }
    const T& first() const { return m_entries.first().second; }

    iterator find(const Key& key)
    {
        Entry* at = lowerBound(key);
        return iterator(at != m_entries.data() + m_entries.size() && at->first == key ? at : end().entry());
    }
    const_iterator find(const Key& key) const { return constFind(key); }
    const_iterator constFind(const Key& key) const { return const_iterator(const_cast<SmallMap*>(this)->find(key).entry()); }

    // The value under `key`, else `fallback`.
    T value(const Key& key, const T& fallback = T()) const
    {
        const const_iterator at = constFind(key);
        return at == cend() ? fallback : at.value();
    }

    // The value under `key`, inserted as T() when there is none.
    T& operator[](const Key& key) { return slot(key).value(); }
    // Stores `value` under `key`, replacing what was there.
    iterator insert(const Key& key, const T& value)
    {
        const iterator at = slot(key);
        at.value() = value;
        return at;
    }

    // Removes the entry and answers the one after it.
    iterator erase(iterator at)
    {
        const int i = int(at.entry() - m_entries.data());
        m_entries.remove(i);
        return iterator(m_entries.data() + i);
    }
    void clear() { m_entries.clear(); }
    // Room for `count` entries; never shrinks.
    void reserve(int count) { m_entries.reserve(count); }

    // The keys, ascending.
    QList<Key> keys() const
    {
        QList<Key> list;
        list.reserve(m_entries.size());
        for (const Entry& entry : m_entries)
            list.append(entry.first);
        return list;
    }

private:
    Entry* lowerBound(const Key& key)
    {
        return std::lower_bound(m_entries.data(), m_entries.data() + m_entries.size(), key,
                                [](const Entry& entry, const Key& k) { return entry.first < k; });
    }

    // The entry of `key`, made with T() where there was none.
    iterator slot(const Key& key)
    {
        Entry* at = lowerBound(key);
        if (at != m_entries.data() + m_entries.size() && at->first == key)
            return iterator(at);
        const int i = int(at - m_entries.data());
        // QVarLengthArray grows by one entry at a time: a new heap block and
        // a move of every entry per insertion. Doubling keeps that rare.
        if (m_entries.size() == m_entries.capacity())
            m_entries.reserve(2 * m_entries.capacity());
        m_entries.resize(m_entries.size() + 1);
        Entry* entries = m_entries.data();
        std::move_backward(entries + i, entries + m_entries.size() - 1, entries + m_entries.size());
        entries[i].first = key;
        if (i + 1 < m_entries.size())
            entries[i].second = T();
        return iterator(entries + i);
    }

    Entries m_entries;
};

} // namespace Ombrel
