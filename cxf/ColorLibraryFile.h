#pragma once

#include "ColorLibraryImportExport.h"
#include "ColorSpecification.h"
#include "CxfDocumentCopy.h"
#include "DesignTemplateValues.h"
#include "MeasurementEnums.h"

#include "CoreElements.h"
#include "LmxDateTime.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class CalibrationStandardChoiceDialog;
class QStandardItemModel;
class Spectrum;
class Tolerance;
class CxfProcessor;

namespace et {
class CIELabTolerances;
class CustomTolerances;
class DensityTolerances;
class OmbrelTolerancing;
class QCSet;
class ToleranceSet;
} // namespace et

namespace Ombrel {

class ColorLibrary;
class ColorLibraryColor;
class ColorSpecificationCollection;
class KolvaneColorLibrary;

// The measurement condition of a CxF3 device-filter text, compared whole and
// case-sensitively: "Filter_None" M0, "Filter_UVD65" M1, "Filter_UVExcluded"
// M2, "M3" M3; any other text none.
EFilter FilterFromCxF3FilterName(const QString& name);

// A colour library as a CxF3 file: the file side of copying colour libraries,
// and the reader of the cloud palettes cached as enciphered CxF3 files.
// One object serves one call (built on the stack by its user).
//
// Colour values refer to their colour specification by an identifier kept in
// `_colorSpecificationIDs`: on writing "CS<condition><illuminant><observer>"
// (with "-2", "-3", ... for further specifications that share those three), on
// reading whatever the file uses, mapped to the library's stored specification.
//
// Reading takes a copy of the loaded document out of the holder (its lock is
// held only while loading); converting, asking the user and progress happen on
// that copy. Derived file kinds reuse the reading loop through the virtual
// hooks below (`_CreateColor`, `_GetDesignTemplateValues`, `_DidGetColor`,
// `_getTolerances`, `_AcceptableObjectTypes`).
class ColorLibraryFile : public QObject, public ColorLibraryImportExport
{
    Q_OBJECT
    Q_INTERFACES(Ombrel::ColorLibraryImportExport)

public:
    using ObjectPtr = std::shared_ptr<const CxF3ObjectWrapper>;
    using SpecificationPtr = std::shared_ptr<const CxF3ColorSpecificationWrapper>;
    using QualityControlSets = std::vector<std::shared_ptr<const CxF3QualityControlWrapper>>;
    using TolerancingSets = std::vector<std::shared_ptr<const CxF3OmbrelTolerancingWrapper>>;
    // Looks up the palette id stored for a cloud library's name; false when
    // there is none.
    using PaletteIdLookup = std::function<bool(QString& paletteId, const QString& name)>;

    // `path`: the file to read or write; for a cloud library the library's name
    // or palette id. `askCalibrationStandard`: reading may ask the user for the
    // calibration standard of spectra whose specification states none. The
    // parent is not used: the object lives on its user's stack.
    explicit ColorLibraryFile(const QString& path, bool askCalibrationStandard = false, QObject* parent = nullptr);
    ~ColorLibraryFile() override;

    // The one dialog that asks for a calibration standard (set by the main
    // window; not owned). Without one, nothing is asked.
    static void setCalibrationStandardChoiceDialog(CalibrationStandardChoiceDialog* dialog);
    // The same, made by `provider` the first time a file asks.
    static void setCalibrationStandardChoiceDialogProvider(std::function<CalibrationStandardChoiceDialog*()> provider);
    static CalibrationStandardChoiceDialog* calibrationStandardChoiceDialog();
    // The name -> palette-id lookup of cloud libraries (the local database
    // installs it); an empty one finds nothing.
    static void setPaletteIdLookup(const PaletteIdLookup& lookup);
    // The palette id of a cloud library's name through that lookup.
    static bool _LookUpPaletteId(const QString& name, QString& paletteId);

public slots:
    // Reads the file at the constructor's path into `library`; `name` is not
    // used. False, with a message through sgError where there is one to give,
    // when the file cannot be read, is no colour library, or a colour of it
    // cannot be converted.
    virtual bool DidGetColorLibrary(ColorLibrary& library, const QString& name) override;
    // Writes `library` to the constructor's path; `description` is not changed
    // (only its file name is written). True when the file was written.
    virtual bool DidSetColorLibrary(ColorLibrary& library, QString& description) override;
    // Reads the cached palette of the cloud library of that name (looked up
    // through the palette-id lookup).
    virtual bool DidGetKolvaneColorLibraryWithName(KolvaneColorLibrary& library, const QString& name);
    // Reads the cached palette of that id; an id that cannot name a file opens none.
    virtual bool DidGetKolvaneColorLibraryWithGUID(KolvaneColorLibrary& library, const QString& paletteId);
    // Reads the one colour at `position` (from 1: its place among the palette's
    // objects, as the preview's rows give it, DetailRowRoles) of the cached
    // palette of the cloud library of that name. False when the palette holds
    // no colour there or it cannot be read.
    bool DidGetKolvaneColorAt(ColorLibraryColor& color, const QString& name, int position);

signals:
    void progressChanged(int percent);
    void sgError(QString sText);
    void progressReset();

public:
    // --- the reading loop's hooks ---------------------------------------------
    // A new empty colour of the kind this file holds (owned by the caller).
    virtual ColorLibraryColor* _CreateColor();
    // The design-template values of the loaded document; empty for a colour library.
    virtual DesignTemplateValues _GetDesignTemplateValues();
    // Converts the document loaded last (`_document`) into `library`: date,
    // read-only flag, specifications, name, then one colour per accepted
    // object (only the objects whose Id is in `objectIds`, when given). With
    // `_releaseObjectsAsRead`, each object is let go once it is looked at and
    // the document's object list is empty afterwards.
    virtual bool _DidParseColorLibraryFile(ColorLibrary& library, QList<QString>* objectIds);
    // Converts one object into `color`. False when the colour cannot be
    // read (`error` says why, or is empty when the user cancelled); true with
    // `error` "Invalid Geometry" for a cloud colour to be dropped.
    virtual bool _DidGetColor(ColorLibraryColor* color, ObjectPtr object,
                              const ColorSpecificationCollection& specifications,
                              const QualityControlSets& qcSets, const TolerancingSets& tolerancingSets,
                              DesignTemplateValues& designTemplate, QString& error, bool cloud);
    // The tolerances the document holds for the object `objectId`, added to `color`.
    virtual void _getTolerances(ColorLibraryColor& color, const ColorSpecificationCollection& specifications,
                                QString objectId, const TolerancingSets& sets);
    virtual void _getTolerances(ColorLibraryColor& color, const ColorSpecificationCollection& specifications,
                                QString objectId, const QualityControlSets& sets);
    // The object types (CxF3ObjectWrapper numbers) this file reads.
    virtual QList<int> _AcceptableObjectTypes();

    // --- tolerances ---------------------------------------------------------------
    // Writes the tolerances of `color` (object "R<index>") as one tolerancing set
    // at `position` of `resource`, one tolerance set per run of tolerances that
    // share a colour specification; a tolerance that would fill a member its set
    // already holds starts a further set for the same specification. The
    // specifications the tolerances need are added to `library`. `position` is
    // left as it is: the caller advances it when the resource grew to it.
    // Library colours write density status and white base with their custom and
    // density tolerances; job-template patches name density channels after
    // their inks or spectral wavelength and leave those two to the configuration.
    void _processTolerances(ColorLibrary& library, const ColorLibraryColor& color, et::OmbrelTolerancing& resource,
                            int& position, int index);
    // Closes one tolerance set (its specification reference already set): stores
    // it in `qcSet` at `setCounter` when it holds anything, and `qcSet` in the
    // resource at `position`.
    void _assignTolerances(et::CIELabTolerances& lab, et::ToleranceSet& set, et::CustomTolerances& custom,
                           et::DensityTolerances& density, et::QCSet& qcSet, et::OmbrelTolerancing& resource,
                           QString colorName, int index, int& setCounter, int& position);
    // Puts `resource` into the document as its named "et:OmbrelTolerancing"
    // custom resource (nothing when it holds no set); false when it cannot be
    // serialised. Called with the holder's lock held.
    static bool _storeTolerancing(CxfProcessor& processor, const et::OmbrelTolerancing& resource);

    // The measurement condition of a file specification for its tolerances:
    // M3 when polarised, else by its device-filter text.
    static EFilter _toleranceFilter(const ColorSpecification& specification);
    // The kind named by a tolerance key: the text after its last "_".
    static int _toleranceKindOfKey(const QString& key);
    // A tolerance of `kind` from a custom answer: value 1, and value 2 for
    // G7Gray; a spectral-density answer carries its wavelength as value 2.
    static Tolerance _customTolerance(int kind, const Tolerance& answer);
    // The CIELab tolerances of one answer, each a fresh tolerance of its key's
    // kind with values 1-4 (and the coefficients when asked), under the
    // illuminant/observer and condition of `specification`.
    static QList<Tolerance> _cieLabTolerances(const QMap<QString, Tolerance>& answer,
                                              const ColorSpecification& specification, bool withCoefficients);

    // For every set and every identifier of each of the colour's
    // specifications: adds the set's CIELab tolerances for `objectId` to
    // `color`, then calls `visit(set, reference, illumObs, filter)` for the rest.
    template <class Sets, class Visit>
    void _forEachToleranceReference(ColorLibraryColor& color, const ColorSpecificationCollection& specifications,
                                    const QString& objectId, const Sets& sets, bool withCoefficients, Visit visit);
    // A specification of the library with its identifiers in the file, for
    // the tolerances: gathered once per file, not once per colour.
    struct ToleranceReference
    {
        QSharedPointer<ColorSpecification> specification;
        QString illumObs;
        EFilter filter;
        QStringList ids;
    };
    std::vector<ToleranceReference> _toleranceReferences;
    bool _toleranceReferencesMade = false;

    // --- reading helpers --------------------------------------------------------
    // Builds the library's specifications from the document's and fills the
    // identifier map. Outside the cloud case a geometry other than 0/45 or 45/0
    // refuses the document.
    bool _DidGetColorSpecs(ColorSpecificationCollection& collection, const std::vector<SpecificationPtr>& specifications,
                           bool cloud);
    // True for a single-angle geometry of 45/0 or 0/45.
    static bool _IsGeometryOK(const SpecificationPtr& specification);
    // The measurement condition of a CxF3 specification: M3 when polarised,
    // else by the device filter; 4 without device or known filter.
    static EFilter _getFilter(const SpecificationPtr& specification);
    // Brings a spectrum (36 values, 380..730 nm) to the instrument's standard
    // VOKZ from the standard `specification` states, asking the user where it
    // states none and asking is allowed. `measuredEnds`: the file's spectrum
    // reaches 380 and 730 nm, so that a standard can be predicted from its ends.
    // False when the user cancelled (`error` empty) or the spectrum could not
    // be converted (`error` says so).
    bool _TransformReflectanceDataToInstrument(Spectrum& spectrum, const QString& colorName,
                                               const ColorSpecification& specification, QString& error,
                                               bool measuredEnds = true);

    // Loads `path` into `_document` through the holder; false when it does not load.
    bool _LoadDocument(const QString& path, bool enciphered);
    const CxfDocumentCopy& _loadedDocument() const { return _document; }

public:
    // Appends one object for `color` at `index` ("R<index>") to `objects`.
    // Only values of the expected kind and length are written; each refers to
    // its specification by the identifier registered for it.
    void _processColorExportObject(cc::ObjectCollection& objects, lmx::c_datetime date,
                                   const ColorLibraryColor& color, int index);

    // --- colour-specification identifiers -------------------------------------
    // Empties the map and registers every specification, in order.
    void _PrepareIDsForColorSpecifications(const QVector<QSharedPointer<ColorSpecification>>& specifications);
    // Registers one specification unless this very instance is registered already.
    void _PrepareIDForSingleColorSpecification(QSharedPointer<ColorSpecification> specification);
    // Registers every specification that data of `colors` uses and that has no
    // identifier yet (one the collection does not hold), so that every value
    // written names a specification that is written too. Returns them in order.
    QVector<QSharedPointer<ColorSpecification>>
    _PrepareIDsForUnlistedSpecifications(const QList<ColorLibraryColor*>& colors);
    // The identifier of this instance (the first in key order); empty when unregistered.
    QString _getIDForColorSpecification(QSharedPointer<ColorSpecification> specification) const;
    // Every identifier of this instance, in key order (a file may give equal
    // specifications several ids).
    QStringList _getIDsForColorSpecification(QSharedPointer<ColorSpecification> specification) const;
    // The CxF3 device-filter text of a measurement condition: "Filter_None"
    // for M0 and M3, "Filter_UVD65", "Filter_UVExcluded"; empty otherwise.
    static QString _getFilter(EFilter filter);

    // --- preview of a cached cloud library -------------------------------------
    // One row per listed object of the cached palette of the cloud library
    // `name`: type, name, the data quality under M0..M3 for `filter` (4: every
    // condition) and a swatch "r-g-b". A new model owned by the caller; null
    // when the library has no palette id, or, with sgError, when its file does
    // not load.
    QStandardItemModel* ItemModelForKolvaneColorLibraryWithName(QString name, EFilter filter);
    // Fills the empty `model` from a loaded document (outside the holder's lock).
    void _PopulateItemModelForColorLibraryWithName(QStandardItemModel& model, const CxfDocumentCopy& document,
                                                   EFilter filter);
    // "SPECTRAL" for a reflectance spectrum, "LAB" for a CIELab value (by the
    // alternative the document library reports), empty otherwise.
    static QString _DataQualityString(int valueKind);

    // The date written for a library date: the date itself, or the time of
    // writing when it is not valid.
    static lmx::c_datetime _exportDate(const QDateTime& date);

protected:
    QString _filePath;
    bool _askCalibrationStandard = false;
    QMap<QString, QSharedPointer<ColorSpecification>> _colorSpecificationIDs;
    static std::function<CalibrationStandardChoiceDialog*()> _CalibrationStandardChoiceDialog;
    // The document loaded last, with the file specifications by identifier
    // (their wavelength ranges) and the identifiers whose geometry is usable.
    CxfDocumentCopy _document;
    QMap<QString, SpecificationPtr> _fileSpecifications;
    QSet<QString> _goodGeometryIDs;
    // Set with `error` naming the colour when the colour being read is refused
    // alone (a value that is not finite, an unusable wavelength increment):
    // the file's other colours are still read.
    bool _colorRefused = false;
    // Set by the readers that need nothing of the document's objects once each
    // is converted: a large file is then never held whole beside the library
    // it becomes.
    bool _releaseObjectsAsRead = false;
    // The index of the only object the reading loop converts; -1 for all.
    int _onlyObjectAt = -1;

    // Fills one CxF3 colour specification from `spec` under `id`.
    void _fillColorSpecification(cc::ColorSpecification& target, const ColorSpecification& spec,
                                 const QString& id) const;

private:
    // The stored specification of a value's identifier; `geometryOk` cleared in
    // the cloud case when its geometry is not usable.
    QSharedPointer<ColorSpecification> lookUp(const QString& id, bool cloud, bool& geometryOk) const;
    // Reads one reflectance spectrum into `color`; false when the colour fails.
    bool readSpectrum(ColorLibraryColor& color, const cc::ReflectanceSpectrum& spectrum, bool cloud,
                      bool& geometryOk, QString& error);
    // Appends one colour value for the data of (filter, space); false, with
    // nothing appended, when the data are missing, of another kind or short.
    bool _appendColorValue(cc::ColorValues& values, const ColorLibraryColor& color, EFilter filter,
                           EColorSpace space, const lmx::c_datetime& date) const;
};

} // namespace Ombrel
