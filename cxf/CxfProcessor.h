#pragma once

#include "CxF.h"
#include "CxfDocumentCopy.h"
#include "CxfProcessorLock.h"

#include <QMutex>

class QFile;
#include <QString>

#include <optional>
#include <string>

// The process-wide holder of the one CxF3 document through which every CxF3
// file is read and written: colour-library files, job-template files, cloud
// palette cache files and the previews built from them.
//
// Locking rule. The holder's own operations take no lock; `cxf_mutex` (not
// recursive) serialises its users, who are the GUI thread and the cloud cache
// worker:
// - A reader calls LoadCopy(), which locks, resets, loads, copies the file
//   information and three lists out, hands the object list over (the holder
//   keeps no reference to the objects), and unlocks. Converting the copy and
//   asking the user happen afterwards, outside the lock: nothing that can wait
//   for the user or spin an event loop ever runs under `cxf_mutex`.
// - A writer locks `cxf_mutex` itself (QMutexLocker), then Reset(), the
//   assign_* operations, WriteFile(), and unlocks on every path.
// - Where the cloud cache's own lock is held too, it is taken first; code
//   holding `cxf_mutex` never calls into the cloud cache, nor LoadCopy().
class CxfProcessor
{
public:
    static CxfProcessor* Instance();

    // The lock the cloud-library cache and tests see as CxfProcessorLock.
    QMutex& cxf_mutex = CxfProcessorLock::mutex();

    // The reader's one call (takes `cxf_mutex`; the caller must not hold it).
    // Loads the file and returns a copy of what it holds; `loaded` false with
    // `error` set when it does not load, the holder's lists then unchanged.
    // The objects are handed to the copy: the holder's object list is empty
    // afterwards, so that each object goes once the reader lets it go.
    CxfDocumentCopy LoadCopy(const QString& path, bool enciphered);

    // --- operations for callers that hold `cxf_mutex` -------------------------

    // Empties the document; the lists keep the last successful load.
    void Reset();
    // Reads the file and rebuilds the lists from it; the document's parts move
    // into the lists, so the document is empty afterwards. Plain files are
    // UTF-8; enciphered ones (cloud palette cache files) are read through
    // SimpleCryptDevice under the deployment's palette-cache key. False, with
    // the lists unchanged and LoadFailure() telling why, when the file cannot be
    // opened, is larger than the document library accepts, does not decipher or
    // is no CxF3 document.
    bool Load(const QString& path, bool enciphered);
    QString LoadFailure() const { return m_failure; }
    // The copy a reader takes after a successful Load().
    CxfDocumentCopy Copy() const;

    // Writes the document; non-zero when written (the target is replaced only
    // once the new file is complete). A document larger than a load accepts
    // is not written, `tooLarge` then true. Any other failure gives `failure`
    // (when given) the reason in words ("the file name is too long", "the
    // folder … does not exist", the system's text).
    int WriteFile(const std::wstring& path, bool* tooLarge = nullptr, QString* failure = nullptr) const;

    // Writers' parts: each replaces the document's part with a copy of the
    // argument (creating it and what holds it) and returns the document's own
    // part, which the caller then fills in place.
    cc::FileInformation& assign_FileInformation(const cc::FileInformation& information);
    cc::Resources& assign_Resources(const cc::Resources& resources);
    cc::CustomResources& assign_CustomResources(const cc::CustomResources& resources);
    cc::ColorSpecificationCollection& assign_ColorSpecificationCollection(const cc::ColorSpecificationCollection& collection);
    // The specification at `index` of the document's collection, which first
    // grows with default specifications up to it.
    cc::ColorSpecification& assign_ColorSpecification(const cc::ColorSpecification& specification, int index);

    const cc::CxF& Document() const { return m_document; }

    // Lists of the last successful load.
    const cc::FileInformation& FileInformation() const { return m_copy.fileInformation; }
    const CxfDocumentCopy& Loaded() const { return m_copy; }
    QString LoadWarning() const { return m_copy.warning; }

    // The content of the document's custom resource with this namespace URI
    // and local name (any prefix), the first such one; none when absent.
    std::optional<std::string> get_CustomResource(const char* namespaceUri, const char* localName) const;

private:
    CxfProcessor() = default;

    // The steps of a successful load, building the lists anew from the document.
    // `objects`: the wrappers made while the document was read.
    void LoadData(std::vector<std::shared_ptr<const CxF3ObjectWrapper>>&& objects);
    void LoadObjects(std::vector<std::shared_ptr<const CxF3ObjectWrapper>>&& objects);
    void LoadColorSpecfications();
    void LoadQCSets();
    void LoadOmbrelTolerancing();
    // Reads one tolerance resource into its list of wrappers; a resource that
    // does not parse leaves the list empty and adds to the load's warning.
    template <class Resource, class Wrapper>
    void loadResource(const char* namespaceUri, const char* localName, const char* unreadable,
                      std::vector<std::shared_ptr<const Wrapper>>& sets);
    // Opens the file, refusing one larger than a load accepts.
    bool openFile(QFile& file);
    // The deciphered text of an open cache file.
    bool decipher(QFile& file, std::string& bytes);

    cc::CxF m_document;
    CxfDocumentCopy m_copy;  // what LoadData built: always `loaded`, never an `error`
    QString m_failure;
};
