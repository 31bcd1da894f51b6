/*
 * Hands out the held text piece by piece from m_at on; once it is used up, read returns 0.
 */
#include "XmlInput.h"

#include <algorithm>
#include <cstring>

namespace cxf3 {

std::ptrdiff_t StringXmlInput::read(char* buffer, std::size_t capacity)
{
    const std::size_t count = std::min(capacity, m_text.size() - m_at);
    std::memcpy(buffer, m_text.data() + m_at, count);
    m_at += count;
    return std::ptrdiff_t(count);
}

} // namespace cxf3
