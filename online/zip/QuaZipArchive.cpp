// The zip archive on QuaZip, in a module of its own that ZipReader loads with
// the first archive: a start of the program never maps the zip library.

#include "ZipArchive.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <QBuffer>

#include <sys/stat.h>

namespace {

class QuaZipArchive : public ZipArchive
{
public:
    explicit QuaZipArchive(const QByteArray& archive)
        : m_data(archive)
        , m_buffer(&m_data)
        , m_zip(&m_buffer)
    {
    }

    bool open() { return m_zip.open(QuaZip::mdUnzip); }

    bool goToFirstEntry() override
    {
        m_file.reset();
        return m_zip.goToFirstFile();
    }

    bool goToNextEntry() override
    {
        m_file.reset();
        return m_zip.goToNextFile();
    }

    bool listDamaged() const override
    {
        const int error = m_zip.getZipError();
        return error != UNZ_OK && error != UNZ_END_OF_LIST_OF_FILE;
    }

    bool currentEntry(Entry& entry) override
    {
        QuaZipFileInfo64 info;
        if (!m_zip.getCurrentFileInfo(&info))
            return false;
        entry.name = info.name;
        entry.unpackedSize = info.uncompressedSize;
        // Unix archivers keep the file's mode in the high half of the external attributes.
        entry.symbolicLink = ((info.externalAttr >> 16) & S_IFMT) == S_IFLNK;
        return true;
    }

    bool openEntry() override
    {
        m_file = std::make_unique<QuaZipFile>(&m_zip);
        return m_file->open(QIODevice::ReadOnly);
    }

    qint64 readEntry(char* data, qint64 size) override { return m_file ? m_file->read(data, size) : -1; }

    bool closeEntry() override
    {
        if (!m_file)
            return false;
        m_file->close();
        const bool whole = m_file->getZipError() == UNZ_OK;
        m_file.reset();
        return whole;
    }

private:
    QByteArray m_data;
    QBuffer m_buffer;
    QuaZip m_zip;
    std::unique_ptr<QuaZipFile> m_file;   // the open entry, before the archive goes
};

} // namespace

extern "C" Q_DECL_EXPORT ZipArchive* OmbrelOpenZipArchive(const QByteArray& archive)
{
    auto zip = std::make_unique<QuaZipArchive>(archive);
    return zip->open() ? zip.release() : nullptr;
}
