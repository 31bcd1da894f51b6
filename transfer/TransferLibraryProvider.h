#pragma once

#include "InstrumentLibraryProvider.h"

// The instrument source's maker of the library list models and reader of
// whole libraries: the list models of a colour library and a job template
// that stay on the instrument, and the whole-library reads through
// InstrumentLibraryReader.
class TransferLibraryProvider : public InstrumentLibraryProvider
{
public:
    std::unique_ptr<QAbstractItemModel> makeColorLibraryModel(InstrumentSource& source, const QString& name,
                                                              GeneralListItem::EListItemType type,
                                                              Ombrel::EFilter filter) override;
    std::unique_ptr<QAbstractItemModel> makeJobTemplateModel(InstrumentSource& source, const QString& name,
                                                             bool includeTints, Ombrel::EFilter filter) override;
    bool readColorLibrary(InstrumentSource& source, Ombrel::ColorLibrary& library, const QString& name) override;
    bool readJobTemplate(InstrumentSource& source, Ombrel::JobTemplate& jobTemplate, const QString& name) override;
};
