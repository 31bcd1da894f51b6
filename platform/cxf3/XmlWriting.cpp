/*
 * Builds elements and attributes in a pugixml tree and writes finished documents to a string or a
 * file. Text passes through toXmlUtf8 on its way into the tree, numbers through formatNumber. For
 * a file, the caller's callback is handed a buffering writer over a temporary file, which takes
 * the target's name once writing, flushing, syncing and closing have succeeded; otherwise it is
 * removed.
 */
#include "XmlWriting.h"

#include "XmlReading.h"
#include "XmlText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace cxf3 {

pugi::xml_node addElement(pugi::xml_node parent, const char* qualifiedName)
{
    return parent.append_child(qualifiedName);
}

void addText(pugi::xml_node parent, const char* qualifiedName, const std::wstring& text)
{
    // A NUL becomes U+FFFD like other controls, so c_str() cannot cut the text short.
    const std::string utf8 = toXmlUtf8(text);
    parent.append_child(qualifiedName).append_child(pugi::node_pcdata).set_value(utf8.c_str());
}

void addNumber(pugi::xml_node parent, const char* qualifiedName, double value)
{
    parent.append_child(qualifiedName).append_child(pugi::node_pcdata).set_value(formatNumber(value).c_str());
}

void setAttribute(pugi::xml_node element, const char* name, const std::wstring& text)
{
    element.append_attribute(name).set_value(toXmlUtf8(text).c_str());
}

void setAttribute(pugi::xml_node element, const char* name, const std::string& utf8)
{
    // The detour through code points replaces invalid bytes and characters XML cannot carry.
    element.append_attribute(name).set_value(toXmlUtf8(fromUtf8(utf8)).c_str());
}

void writeNumberAttribute(pugi::xml_node e, const char* name, bool present, double value)
{
    if (present)
        e.append_attribute(name).set_value(formatNumber(value).c_str());
}

namespace {

void save(const pugi::xml_document& document, pugi::xml_writer& writer)
{
    writer.write(XmlDeclaration, std::strlen(XmlDeclaration));
    writer.write("\n", 1);
    document.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
}

} // namespace

std::string serialize(const pugi::xml_document& document)
{
    std::string text;
    StringWriter writer(text);
    save(document, writer);
    return text;
}

namespace {

bool writeAll(int fd, const char* data, std::size_t left)
{
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write() may take less than asked: with 100 bytes left and 60 taken, the loop goes on 60
        // bytes further with 40 left.
        data += n;
        left -= std::size_t(n);
    }
    return true;
}

// pugixml's output to a file descriptor through a buffer of its own; the first
// failed write is kept and ends the writing, as does text beyond the size a
// load accepts.
class FileWriter : public pugi::xml_writer {
public:
    explicit FileWriter(int fd) : m_fd(fd) { m_buffer.reserve(kCapacity); }
    void write(const void* data, std::size_t size) override
    {
        m_written += size;
        if (m_written > MaxDocumentBytes)
            m_tooLarge = true;
        if (!m_ok || m_tooLarge)
            return;
        // Flushing before the append keeps the pieces in order and the buffer within 65536 bytes:
        // with 65000 held and 1000 arriving, the 65000 are written first.
        if (m_buffer.size() + size > kCapacity)
            flush();
        // The buffer is empty here after the flush above, so an oversized piece can go straight to
        // the file without overtaking earlier text. m_ok is tested again because that flush may
        // have failed.
        if (size > kCapacity)
            keep(m_ok && writeAll(m_fd, static_cast<const char*>(data), size));
        else
            m_buffer.append(static_cast<const char*>(data), size);
    }
    bool flush()
    {
        keep(m_ok && !m_tooLarge && writeAll(m_fd, m_buffer.data(), m_buffer.size()));
        m_buffer.clear();
        return m_ok && !m_tooLarge;
    }
    bool tooLarge() const { return m_tooLarge; }
    // The system's error number of the first failed write; 0 when none failed.
    int error() const { return m_error; }

private:
    static constexpr std::size_t kCapacity = 1 << 16;
    int m_fd;
    std::string m_buffer;
    std::size_t m_written = 0;
    bool m_ok = true;
    bool m_tooLarge = false;
    int m_error = 0;

    void keep(bool ok)
    {
        // Once the size limit has stopped the output no write is tried, so errno would not belong
        // to this failure.
        if (m_ok && !ok && !m_tooLarge)
            m_error = errno;
        m_ok = ok;
    }
};

} // namespace

SaveOutcome saveFileReplacing(const std::string& path, const std::function<bool(pugi::xml_writer&)>& write,
                              int* error)
{
    int failure = 0;
    const auto failed = [&](int number) {
        if (error)
            *error = number;
        return SaveOutcome::Failed;
    };
    if (path.empty() || path.back() == '/')
        return failed(EISDIR);
    // A fresh name beside the target, created exclusively with the mode a new
    // file would get.
    std::random_device random;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", unsigned(random()));
        temporary = path + suffix;
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            return failed(errno);
    }
    if (fd < 0)
        return failed(EEXIST);
    FileWriter writer(fd);
    const bool made = write(writer);
    // A callback that returns false fails the save even when its output was written; if no write
    // failed, the error number stays 0.
    bool ok = writer.flush() && made;
    if (!ok && !failure)
        failure = writer.error();
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        failure = errno;
    }
    // Closing comes first in the condition so that the descriptor is released after an earlier
    // failure too; its own error counts only if the steps before it succeeded.
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok)
        ::unlink(temporary.c_str());
    if (ok)
        return SaveOutcome::Saved;
    if (writer.tooLarge())
        return SaveOutcome::TooLarge;
    return failed(failure);
}

} // namespace cxf3
