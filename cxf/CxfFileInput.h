#pragma once

#include "XmlInput.h"

class QIODevice;

// An open file as the input of a CxF3 load, read piece by piece while it is
// parsed. Remembers a failed read, so that the reader can tell a file that
// cannot be read from one that is no CxF3 document.
class CxfFileInput : public cxf3::XmlInput
{
public:
    explicit CxfFileInput(QIODevice& file) : m_file(file) {}

    std::uint64_t size() const override;
    std::ptrdiff_t read(char* buffer, std::size_t capacity) override;
    bool rewind() override;

    bool readFailed() const { return m_readFailed; }

private:
    QIODevice& m_file;
    bool m_readFailed = false;
};
