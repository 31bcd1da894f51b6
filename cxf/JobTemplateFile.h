#pragma once

#include "ColorLibraryFile.h"
#include "CxfDocumentCopy.h"
#include "DesignTemplateValues.h"
#include "JobTemplateConfig.h"
#include "JobTemplateImportExport.h"
#include "Patch.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

class CxF3ObjectWrapper;

namespace et {
class OmbrelTolerancing;
}

namespace Ombrel {

class JobTemplate;
class JobTemplateColor;

// A job template as a CxF3 file. The file information carries the kind of
// document and the configuration as ten tags read by position; every patch is
// one object with a "Patch Settings" tag collection. A document whose first tag
// is "DesignTemplate" is a quality-control design template: its tag text gives
// the tint steps, overprints and grey balances of the job (DesignTemplateValues),
// and the patches are built from it instead of from their tags.
//
// One object serves one call (built on the stack by its user).
class JobTemplateFile : public ColorLibraryFile, public JobTemplateImportExport
{
    Q_OBJECT
    Q_INTERFACES(Ombrel::JobTemplateImportExport)

public:
    explicit JobTemplateFile(const QString& path, bool askCalibrationStandard = false, QObject* parent = nullptr);
    ~JobTemplateFile() override;

public slots:
    // Reads the document at the constructor's path into `jobTemplate`, which
    // should be freshly constructed. `name` is not used.
    virtual bool DidGetJobTemplate(JobTemplate& jobTemplate, const QString& name) override;
    // Writes `jobTemplate` to the constructor's path; `description` becomes the
    // file information's description. True when the file was written.
    virtual bool DidSetJobTemplate(JobTemplate& jobTemplate, QString& description) override;
    // Links patches read from the instrument, keyed by their position there,
    // into `library`: each tint goes under the solid its ink one names, every
    // other patch to the top level. Takes ownership of every value of `colors`.
    // Both reads give the later solids of a repeated name, and the later tints
    // of a repeated name under one solid, a name of their own first
    // (RepeatedSolidNames) and say so once through sgNotice.
    virtual void PostProcessColorMap(ColorLibrary& library, const QMap<int, ColorLibraryColor*>& colors);

signals:
    // Something the operator is told about a template read, not an error.
    void sgNotice(QString text);

public:
    // --- design templates ---------------------------------------------------------

    // The values of the document's design-template text (the value of a first
    // file-information tag named "DesignTemplate"); ink numbers name objects by
    // their Id "R<number>". A document without that tag gives empty values; a
    // design template without an id gives `designId` == InvalidDesignTemplate.
    static DesignTemplateValues ParseDesignTemplate(const cc::FileInformation& information,
                                                    const std::vector<std::shared_ptr<const CxF3ObjectWrapper>>& objects);
    // The entry of the text whose key is exactly `key`: its key and the value
    // after its first "=" up to the item's end. Both out-parameters keep what
    // they held when there is none; with several, the last one counts.
    static void _findDesignTemplateKeyValue(const QString& key, const QString& text, QString& foundKey, QString& value);
    static const QString InvalidDesignTemplate;

    // --- patches ------------------------------------------------------------------

    // The patch description from the object's "Patch Settings" tags; false,
    // with the patch unchanged, when its first tag collection is not that one.
    bool _readPatches(JobTemplateColor* patch, std::shared_ptr<const CxF3ObjectWrapper> object);
    // The patch description, and a solid's tint children, from design-template
    // values. `occurrence`: how many patches of its kind and name the file held
    // before it. An overprint or grey balance takes the entry at that position
    // among the numbered keys naming it, in key order ("OP1".."OP9",
    // "GB1".."GB9"); the first one when there are not that many.
    bool _readPatches(JobTemplateColor* patch, std::shared_ptr<const CxF3ObjectWrapper> object,
                      DesignTemplateValues& values, int occurrence = 0);
    bool _setPatch(JobTemplateColor* patch, Patch::EPatchType type, EColorType colorType, QString inkOne,
                   QString inkTwo, QString inkThree, int nominal, int real, double targetDotArea,
                   int spectralWavelength, bool manualOverride);
    // A new, empty patch named `name`, appended to `parent`'s children.
    JobTemplateColor* _newTintColor(QString name, EColorType colorType, JobTemplateColor& parent);

    // The configuration tags at positions 3 to 9 into `config`, as far as they
    // stand at their positions.
    static void ReadConfigurationTags(const CxfDocumentCopy& document, JobTemplateConfig& config);

    const DesignTemplateValues& designTemplateValues() const { return _designTemplateValues; }

    // The parse of the loaded document: the configuration from the tags (or
    // the design-template values), then the patches. `name` is not used; with
    // `ids`, only the objects whose Id is listed are read.
    virtual bool _DidParseJobTemplateFile(JobTemplate& jobTemplate, const QString& name, QList<QString>* ids);
    // --- the reading loop's hooks -------------------------------------------------
    // A new, empty JobTemplateColor.
    ColorLibraryColor* _CreateColor() override;
    // The values of the loaded document's design template, kept in this object.
    DesignTemplateValues _GetDesignTemplateValues() override;
    // One object into one patch: the colour, then its description from the
    // design template or from its "Patch Settings" tags.
    bool _DidGetColor(ColorLibraryColor* color, ObjectPtr object, const ColorSpecificationCollection& specifications,
                      const QualityControlSets& qcSets, const TolerancingSets& tolerancingSets,
                      DesignTemplateValues& designTemplate, QString& error, bool cloud) override;
    using ColorLibraryFile::_getTolerances;
    // The tolerances a design template gives the patch of object `objectId`
    // (and the dot tolerance its child patches); a patch without colour
    // specification takes the configuration's illuminant/observer and condition.
    virtual void _getTolerances(ColorLibraryColor& color, const ColorSpecificationCollection& specifications,
                                QString objectId, DesignTemplateValues values);
    // The tolerances the tolerancing resource holds for the patch of object
    // `objectId`: each under its tolerance set's specification; custom and
    // density ones with the configuration's density condition, status and white base.
    void _getTolerances(JobTemplateColor& patch, const ColorSpecificationCollection& specifications,
                        QString objectId, const TolerancingSets& sets);
    // Substrate, Standard and Kolvane objects: 1, 2, 6.
    QList<int> _AcceptableObjectTypes() override;

protected:
    // Adds the patch's tolerances to the tolerancing resource as QC set
    // `qcSetIndex` (see ColorLibraryFile::_processTolerances).
    virtual void _processTolerances(JobTemplate& jobTemplate, const JobTemplateColor& patch,
                                    et::OmbrelTolerancing& resource, int& qcSetIndex, int objectNumber);

private:
    // Writes the object of `patch` and of every patch below it, depth first,
    // numbering them from `objectNumber` on; returns the next free number.
    int writePatchObjects(cc::ObjectCollection& objects, const lmx::c_datetime& date, JobTemplate& jobTemplate,
                          const JobTemplateColor& patch, et::OmbrelTolerancing& resource, int& qcSetCounter,
                          int objectNumber);
    // Renames the later solids of a repeated name and the later tints of a
    // repeated name under one solid (RepeatedSolidNames) and tells the
    // operator once when it did.
    void _makePatchNamesUnique(const QList<JobTemplateColor*>& patches);
    // How many overprints (grey balances) of the patch's name this parse read
    // before `object`, which is then counted too; 0 for any other kind of object.
    int _nextDesignOccurrence(const JobTemplateColor& patch, const CxF3ObjectWrapper& object);

    DesignTemplateValues _designTemplateValues;
    // Overprints and grey balances read so far in this parse, by colour type
    // and name.
    QMap<QPair<int, QString>, int> _designPatchesRead;
    JobTemplate* _jobTemplate = nullptr;
};

} // namespace Ombrel
