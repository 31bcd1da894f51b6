#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <vector>

namespace cxf3 {

// Where each element of a tree built from parser events starts in its text:
// the byte offset of its name, for the place of a failure. Elements are
// recorded in document order; when a part of the tree is dropped, the entries
// made since it began are forgotten with it, so that no entry outlives its
// element.
class XmlNodeOffsets {
public:
    void record(pugi::xml_node node, std::ptrdiff_t offset) { m_entries.push_back({node.internal_object(), offset}); }
    std::size_t size() const { return m_entries.size(); }
    void truncate(std::size_t size)
    {
        if (size < m_entries.size())
            m_entries.resize(size);
    }
    void clear() { m_entries.clear(); }

    // -1 when the node was not recorded. Looked up for a failure only, so a
    // search from the newest entry back is enough.
    std::ptrdiff_t offsetOf(pugi::xml_node node) const
    {
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
            if (it->node == node.internal_object())
                return it->offset;
        return -1;
    }

private:
    struct Entry {
        pugi::xml_node_struct* node;
        std::ptrdiff_t offset;
    };
    std::vector<Entry> m_entries;
};

} // namespace cxf3
