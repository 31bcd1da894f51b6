#include "XmlWriting.h"

#include "XmlText.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace cxf3 {

pugi::xml_node addElement(pugi::xml_node parent, const char* qualifiedName)
{
    return parent.append_child(qualifiedName);
}

void addText(pugi::xml_node parent, const char* qualifiedName, const std::wstring& text)
{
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
    element.append_attribute(name).set_value(toXmlUtf8(fromUtf8(utf8)).c_str());
}

void writeNumberAttribute(pugi::xml_node e, const char* name, bool present, double value)
{
    if (present)
        e.append_attribute(name).set_value(formatNumber(value).c_str());
}

std::string serialize(const pugi::xml_document& document)
{
    std::ostringstream out;
    out << XmlDeclaration << '\n';
    document.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

namespace {

bool writeAll(int fd, const std::string& content)
{
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= std::size_t(n);
    }
    return true;
}

} // namespace

bool writeFileReplacing(const std::string& path, const std::string& content)
{
    if (path.empty() || path.back() == '/')
        return false;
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
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

} // namespace cxf3
