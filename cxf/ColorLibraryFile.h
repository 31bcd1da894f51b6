#pragma once

#include "ColorLibraryImportExport.h"
#include "ColorSpecification.h"
#include "MeasurementEnums.h"

#include "CoreElements.h"
#include "CxfDocumentCopy.h"
#include "LmxDateTime.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QStandardItemModel;

namespace Ombrel {

class ColorLibrary;
class ColorLibraryColor;

// A colour library as a CxF3 file: the file side of copying colour libraries.
// One object serves one call (built on the stack by its user).
//
// Writing builds the whole document under the holder's lock. Colour values
// refer to their colour specification by an identifier "CS<condition><illuminant>
// <observer>" (with "-2", "-3", ... for further specifications that share those
// three), kept in `_colorSpecificationIDs` for the document being written.
class ColorLibraryFile : public QObject, public ColorLibraryImportExport
{
    Q_OBJECT
    Q_INTERFACES(Ombrel::ColorLibraryImportExport)

public:
    // `path`: the file to read or write. `askCalibrationStandard`: reading may
    // ask the user for the calibration standard of spectra whose specification
    // states none. The parent is not used: the object lives on its user's stack.
    explicit ColorLibraryFile(const QString& path, bool askCalibrationStandard = false, QObject* parent = nullptr);
    ~ColorLibraryFile() override;

public slots:
    // Reading is not yet available here: always false, with a message.
    virtual bool DidGetColorLibrary(ColorLibrary& library, const QString& name) override;
    // Writes `library` to the constructor's path; `description` is not changed
    // (only its file name is written). True when the file was written.
    virtual bool DidSetColorLibrary(ColorLibrary& library, QString& description) override;

signals:
    void progressChanged(int percent);
    void sgError(QString sText);
    void progressReset();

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
    // The CxF3 device-filter text of a measurement condition: "Filter_None"
    // for M0 and M3, "Filter_UVD65", "Filter_UVExcluded"; empty otherwise.
    static QString _getFilter(EFilter filter);

    // --- preview of a cached cloud library -------------------------------------
    // The palette id of a cloud library's name (the local database's list);
    // false when there is none. Installed by whoever owns that list.
    using PaletteIdLookup = std::function<bool(const QString& name, QString* paletteId)>;
    static void setPaletteIdLookup(PaletteIdLookup lookup);

    // One row per listed object of the cached palette of the cloud library
    // `name`: type, name, the data quality under M0..M3 for `filter` (4: every
    // condition) and a swatch "r-g-b". A new model owned by the caller; null
    // when the library has no palette id, or, with sgError, when its file does
    // not load.
    QStandardItemModel* ItemModelForKolvaneColorLibraryWithName(QString name, EFilter filter);
    // Fills the empty `model` from a loaded document, outside the holder's lock.
    void _PopulateItemModelForColorLibraryWithName(QStandardItemModel& model, const CxfDocumentCopy& document,
                                                   EFilter filter);
    // "SPECTRAL" for a reflectance spectrum, "LAB" for a CIELab value (by the
    // alternative the document library reports), empty otherwise.
    static QString _DataQualityString(int valueKind);
    // A specification whose single-angle geometry is stated and 0° or 45° both ways.
    static bool _IsGeometryOK(const std::shared_ptr<const CxF3ColorSpecificationWrapper>& specification);
    // The measurement condition of a specification: M3 when polarised, else by
    // the device's filter type, 4 without one.
    static EFilter _getFilter(const std::shared_ptr<const CxF3ColorSpecificationWrapper>& specification);

    // The date written for a library date: the date itself, or the time of
    // writing when it is not valid.
    static lmx::c_datetime _exportDate(const QDateTime& date);

protected:
    QString _filePath;
    bool _askCalibrationStandard = false;
    QMap<QString, QSharedPointer<ColorSpecification>> _colorSpecificationIDs;

    // Fills one CxF3 colour specification from `spec` under `id`.
    void _fillColorSpecification(cc::ColorSpecification& target, const ColorSpecification& spec,
                                 const QString& id) const;

private:
    // Appends one colour value for the data of (filter, space); false, with
    // nothing appended, when the data are missing, of another kind or short.
    bool _appendColorValue(cc::ColorValues& values, const ColorLibraryColor& color, EFilter filter,
                           EColorSpace space, const lmx::c_datetime& date) const;
};

} // namespace Ombrel
