#pragma once

#include "GeneralListItem.h"
#include "MeasurementEnums.h"

#include <QString>

#include <memory>

class InstrumentSource;
class QAbstractItemModel;

namespace Ombrel {
class ColorLibrary;
class JobTemplate;
}

// What the instrument source needs from the layers above it to show and read
// the instrument's colour libraries and job templates: the list models of the
// pages and the whole-library reads. The transfer layer implements it; whoever
// builds an InstrumentSource (the main window, a test) sets one. The source
// does not own it.
class InstrumentLibraryProvider
{
public:
    virtual ~InstrumentLibraryProvider() = default;

    // A model of the named library's standards, or null when there is none.
    virtual std::unique_ptr<QAbstractItemModel> makeColorLibraryModel(InstrumentSource& source, const QString& name,
                                                                      GeneralListItem::EListItemType type,
                                                                      Ombrel::EFilter filter) = 0;
    // A model of the named job template's patches, or null when there is none.
    virtual std::unique_ptr<QAbstractItemModel> makeJobTemplateModel(InstrumentSource& source, const QString& name,
                                                                     bool includeTints, Ombrel::EFilter filter) = 0;

    // Reads the whole named library or template from the instrument. On
    // failure the target is left as it was and the source's lastTransferError()
    // says what failed.
    virtual bool readColorLibrary(InstrumentSource& source, Ombrel::ColorLibrary& library, const QString& name) = 0;
    virtual bool readJobTemplate(InstrumentSource& source, Ombrel::JobTemplate& jobTemplate, const QString& name) = 0;
};
