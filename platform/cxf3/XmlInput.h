#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cxf3 {

// Where the text of a document comes from, read in pieces so that a large
// file is never held whole while it is parsed.
class XmlInput {
public:
    virtual ~XmlInput() = default;
    // The number of bytes the input holds (checked against the load cap
    // before anything is read).
    virtual std::uint64_t size() const = 0;
    // Up to `capacity` further bytes into `buffer`: their count, 0 at the end,
    // -1 when the input cannot be read.
    virtual std::ptrdiff_t read(char* buffer, std::size_t capacity) = 0;
    // Back to the first byte, to find the line and column of a failure; false
    // when the input cannot go back.
    virtual bool rewind() = 0;
};

// A text held in memory, moved in.
class StringXmlInput : public XmlInput {
public:
    explicit StringXmlInput(std::string&& text) : m_text(std::move(text)) {}

    std::uint64_t size() const override { return m_text.size(); }
    std::ptrdiff_t read(char* buffer, std::size_t capacity) override;
    bool rewind() override
    {
        m_at = 0;
        return true;
    }

private:
    std::string m_text;
    std::size_t m_at = 0;
};

} // namespace cxf3
