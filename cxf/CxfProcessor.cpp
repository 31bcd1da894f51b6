/*
 * Loads CxF3 files into lists of wrappers and writes the document that callers fill. A load goes
 * through openFile(), then either streams a plain file into the parser or deciphers a cache file
 * into a string first; LoadData() then moves the parsed parts into m_copy. A failed load leaves
 * its reason in m_failure and m_copy as it was. Writers use the same m_document, so they must hold
 * cxf_mutex from Reset() to WriteFile(), or a load in between would empty what they have assigned.
 */
#include "CxfProcessor.h"

#include "CxfFileInput.h"
#include "DeploymentSettings.h"
#include "OmbrelTolerancing.h"
#include "QualityControl.h"
#include "SimpleCryptDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <cerrno>
#include <utility>

namespace {

QString tr(const char* text)
{
    // The context must equal the one in the QT_TRANSLATE_NOOP marks below, whose texts are
    // translated here at run time.
    return QCoreApplication::translate("CxfProcessor", text);
}

// Why a resource was refused, as the document library reports it.
QString reasonOf(const cxf3::LoadError& error)
{
    QString reason = QString::fromStdString(error.reason);
    // Without a positive line number the reason stands alone.
    if (error.line > 0)
        reason = tr("%1 (line %2, column %3)").arg(reason).arg(error.line).arg(error.column);
    return reason;
}

QString tooLarge(const QString& path)
{
    return tr("The file %1 is larger than %2 MB.").arg(path).arg(qint64(cxf3::MaxDocumentBytes) / (1024 * 1024));
}

// Why a file could not be written at `path`, from the system's error number.
QString writeFailure(const QString& path, int error)
{
    switch (error) {
    // Zero means that the write failed without a system error number, so there is no system text
    // to show.
    case 0:
        return tr("the file could not be written");
    case ENAMETOOLONG:
        return tr("the file name is too long");
    // A file about to be created need not exist, so this error is put down to its folder.
    case ENOENT:
        return tr("the folder %1 does not exist").arg(QDir::toNativeSeparators(QFileInfo(path).path()));
    default:
        return qt_error_string(error);
    }
}

// The result points into the argument's characters and is valid only as long as they are.
// "qc:QualityControl" gives "QualityControl"; a name without a colon comes back whole.
std::string_view localNameOf(std::string_view qualifiedName)
{
    const std::size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

} // namespace

CxfProcessor* CxfProcessor::Instance()
{
    // Made once, on first use, also when two threads ask at the same time.
    static CxfProcessor* const instance = new CxfProcessor();
    return instance;
}

CxfDocumentCopy CxfProcessor::LoadCopy(const QString& path, bool enciphered)
{
    // Held until the return, so no other user of the lock can change m_copy between the load and
    // the copy.
    QMutexLocker locker(&cxf_mutex);
    Reset();
    if (!Load(path, enciphered)) {
        // A fresh value and not m_copy, which still holds the last successful load.
        CxfDocumentCopy failed;
        failed.error = m_failure;
        return failed;
    }
    // The objects are handed over, not shared: once the reader has converted
    // one, nothing holds it any more (a large file is then never held whole
    // beside what it becomes).
    std::vector<std::shared_ptr<const CxF3ObjectWrapper>> objects = std::move(m_copy.objects);
    m_copy.objects.clear();
    // Must follow the removal of the objects, or m_copy would go on sharing them with the reader.
    CxfDocumentCopy copy = Copy();
    copy.objects = std::move(objects);
    return copy;
}

void CxfProcessor::Reset()
{
    m_document.reset();
}

bool CxfProcessor::openFile(QFile& file)
{
    if (!file.open(QIODevice::ReadOnly)) {
        m_failure = tr("The file %1 cannot be opened: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    // Tested before any parsing, so an oversized file is refused at once; one of exactly the limit
    // is accepted.
    if (file.size() > qint64(cxf3::MaxDocumentBytes)) {
        m_failure = tooLarge(file.fileName());
        return false;
    }
    return true;
}

bool CxfProcessor::decipher(QFile& file, std::string& bytes)
{
    SimpleCryptDevice device(DeploymentSettings::paletteCacheKey(), &file);
    // One text serves both failures, since a wrong key or damaged bytes can show at opening or
    // only while reading.
    const QString damaged =
        tr("The cached file %1 is damaged or was not written for this installation.").arg(file.fileName());
    if (!device.open(QIODevice::ReadOnly)) {
        m_failure = damaged;
        return false;
    }
    // Deciphered text can be larger than its file: the cap holds for it too.
    char chunk[64 * 1024];
    for (;;) {
        const qint64 count = device.read(chunk, sizeof chunk);
        if (count < 0) {
            m_failure = damaged;
            return false;
        }
        if (count == 0)
            break;
        // Tested before the append, so `bytes` never grows past the limit.
        if (qint64(bytes.size()) + count > qint64(cxf3::MaxDocumentBytes)) {
            m_failure = tooLarge(file.fileName());
            return false;
        }
        bytes.append(chunk, std::size_t(count));
    }
    return true;
}

bool CxfProcessor::Load(const QString& path, bool enciphered)
{
    // Drops whatever a writer or an earlier load left, so that it cannot mix with the new file.
    m_document.reset();
    QFile file(path);
    if (!openFile(file))
        return false;
    // Each object becomes its wrapper as soon as it is read: the objects are
    // never held as elements and as wrappers at once.
    std::vector<std::shared_ptr<const CxF3ObjectWrapper>> objects;
    // Called by the parser for the objects it reads; the list keeps the order of the calls.
    const auto take = [&objects](cc::Object&& object) {
        objects.push_back(std::make_shared<const CxF3ObjectWrapper>(std::move(object)));
    };
    int refused = 0;
    if (enciphered) {
        // Cache files are small: deciphered whole, then parsed.
        std::string bytes;
        if (!decipher(file, bytes))
            return false;
        refused = m_document.loadString(std::move(bytes), take);
    } else {
        // A plain file is parsed as it is read, never held whole.
        CxfFileInput input(file);
        refused = m_document.load(input, take);
        // Asked before the general refusal below, because a read error also makes the parse fail
        // and would otherwise be reported as an invalid document.
        if (refused != 0 && input.readFailed()) {
            m_failure = tr("The file %1 cannot be read: %2").arg(path, file.errorString());
            return false;
        }
    }
    if (refused != 0) {
        m_failure = tr("The file %1 is no valid CxF3 document: %2").arg(path, reasonOf(m_document.loadError()));
        return false;
    }
    // Reached only on success. m_copy is first changed in the LoadData() call that follows, which
    // is why a failed load keeps the old lists.
    m_failure.clear();
    LoadData(std::move(objects));
    return true;
}

CxfDocumentCopy CxfProcessor::Copy() const
{
    // Copies the lists but not the wrappers, which both sides then share through their pointers.
    return m_copy;
}

void CxfProcessor::LoadData(std::vector<std::shared_ptr<const CxF3ObjectWrapper>>&& objects)
{
    // The document's parts move into the copy, so a loaded file is held once:
    // the document is empty afterwards.
    m_copy = CxfDocumentCopy();
    // The fresh m_copy also has no warning, so loadResource cannot append to that of an earlier
    // load.
    m_copy.loaded = true;
    if (m_document.isset_FileInformation())
        m_copy.fileInformation = std::move(m_document.get_FileInformation());
    LoadObjects(std::move(objects));
    LoadColorSpecfications();
    LoadQCSets();
    LoadOmbrelTolerancing();
    // Comes last, because the steps above still take their parts from the document.
    m_document.reset();
}

void CxfProcessor::LoadObjects(std::vector<std::shared_ptr<const CxF3ObjectWrapper>>&& objects)
{
    // The wrappers made during the parse come first; objects still in the document's collection
    // are appended after them.
    m_copy.objects = std::move(objects);
    if (!m_document.isset_Resources() || !m_document.get_Resources().isset_ObjectCollection())
        return;
    cc::ObjectCollection& collection = m_document.get_Resources().get_ObjectCollection();
    const std::size_t count = collection.size_Object();
    m_copy.objects.reserve(m_copy.objects.size() + count);
    for (std::size_t i = 0; i < count; ++i)
        m_copy.objects.push_back(std::make_shared<const CxF3ObjectWrapper>(std::move(collection.get_Object(i))));
    // Only moved-from objects are left in the collection by now.
    collection.clear_Object();
}

void CxfProcessor::LoadColorSpecfications()
{
    // Leaving early keeps the list empty, since LoadData() has just renewed m_copy.
    if (!m_document.isset_Resources() || !m_document.get_Resources().isset_ColorSpecificationCollection())
        return;
    cc::ColorSpecificationCollection& collection = m_document.get_Resources().get_ColorSpecificationCollection();
    const std::size_t count = collection.size_ColorSpecification();
    m_copy.colorSpecifications.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        m_copy.colorSpecifications.push_back(
            std::make_shared<const CxF3ColorSpecificationWrapper>(std::move(collection.get_ColorSpecification(i))));
    collection.clear_ColorSpecification();
}

template <class Resource, class Wrapper>
void CxfProcessor::loadResource(const char* namespaceUri, const char* localName, const char* unreadable,
                                std::vector<std::shared_ptr<const Wrapper>>& sets)
{
    const std::optional<std::string> text = get_CustomResource(namespaceUri, localName);
    // A file without this resource is normal and gives no warning.
    if (!text)
        return;
    lmx::elmx_error error = lmx::ELMX_OK;
    Resource resource(*text, &error);
    if (error != lmx::ELMX_OK) {
        // The file still loads; the reader shows why its tolerances are missing.
        const QString warning = tr(unreadable).arg(reasonOf(resource.loadError()));
        // Both tolerance resources can fail in one load, so a second warning goes on a line of its
        // own.
        m_copy.warning = m_copy.warning.isEmpty() ? warning : m_copy.warning + QLatin1Char('\n') + warning;
        return;
    }
    sets.reserve(resource.size_QCSet());
    for (std::size_t i = 0; i < resource.size_QCSet(); ++i)
        sets.push_back(std::make_shared<const Wrapper>(std::move(resource.get_QCSet(i))));
    // setsNamed() searches by bisection and needs this order. The sort is stable, so sets of one
    // name stay in document order.
    SetsNamed<std::vector<std::shared_ptr<const Wrapper>>>::sort(sets);
}

void CxfProcessor::LoadQCSets()
{
    // The macro only marks the text for translation and passes it on unchanged; loadResource
    // translates it and puts the reason in place of %1.
    loadResource<qc::c_QualityControl>(
        qc::QualityControlNamespace, "QualityControl",
        QT_TRANSLATE_NOOP("CxfProcessor", "The quality-control tolerances of this file could not be read and were left out: %1"),
        m_copy.qcSets);
}

void CxfProcessor::LoadOmbrelTolerancing()
{
    loadResource<et::OmbrelTolerancing>(
        et::OmbrelTolerancingNamespace, "OmbrelTolerancing",
        QT_TRANSLATE_NOOP("CxfProcessor", "The tolerances of this file could not be read and were left out: %1"),
        m_copy.tolerancingSets);
}

std::optional<std::string> CxfProcessor::get_CustomResource(const char* namespaceUri, const char* localName) const
{
    const cc::CustomResources& resources = m_document.get_CustomResources();
    for (const cc::inner_CustomResources& entry : resources.list_inner_CustomResources()) {
        // The namespace and local name identify the resource. The prefix is ignored because a file
        // may choose it freely.
        if (entry.get_Namespace() == namespaceUri && localNameOf(entry.get_Name()) == localName)
            return entry.get_Content();
    }
    return std::nullopt;
}

int CxfProcessor::WriteFile(const std::wstring& path, bool* tooLarge, QString* failure) const
{
    int error = 0;
    const int written = m_document.writeFile(path, tooLarge, &error);
    // `failure` is untouched on success but filled for an oversized document too, so a caller
    // should look at `tooLarge` first.
    if (!written && failure)
        *failure = writeFailure(QString::fromStdWString(path), error);
    return written;
}

cc::FileInformation& CxfProcessor::assign_FileInformation(const cc::FileInformation& information)
{
    // The reference points into m_document, so it must not be used after the next Reset() or load.
    return m_document.assign_FileInformation(information);
}

cc::Resources& CxfProcessor::assign_Resources(const cc::Resources& resources)
{
    return m_document.assign_Resources(resources);
}

cc::CustomResources& CxfProcessor::assign_CustomResources(const cc::CustomResources& resources)
{
    return m_document.assign_CustomResources(resources);
}

cc::ColorSpecificationCollection&
CxfProcessor::assign_ColorSpecificationCollection(const cc::ColorSpecificationCollection& collection)
{
    return m_document.get_Resources().assign_ColorSpecificationCollection(collection);
}

cc::ColorSpecification& CxfProcessor::assign_ColorSpecification(const cc::ColorSpecification& specification, int index)
{
    cc::ColorSpecificationCollection& collection = m_document.get_Resources().get_ColorSpecificationCollection();
    // A negative index counts as 0. Converted directly, -1 would become the largest std::size_t,
    // and the collection grows up to its index.
    return collection.assign_ColorSpecification(std::size_t(qMax(index, 0)), specification);
}
