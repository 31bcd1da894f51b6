/*
 * Feeds an open device to the parser block by block and keeps a read error on record, even after
 * rewind().
 */
#include "CxfFileInput.h"

#include <QIODevice>

std::uint64_t CxfFileInput::size() const
{
    return std::uint64_t(qMax<qint64>(m_file.size(), 0));
}

std::ptrdiff_t CxfFileInput::read(char* buffer, std::size_t capacity)
{
    const qint64 count = m_file.read(buffer, qint64(capacity));
    if (count < 0)
        m_readFailed = true;
    return std::ptrdiff_t(count);
}

bool CxfFileInput::rewind()
{
    return m_file.seek(0);
}
