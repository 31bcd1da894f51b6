#include "TransferLibraryProvider.h"

#include "InstrumentColorLibraryItemModel.h"
#include "InstrumentJobTemplateItemModel.h"
#include "InstrumentLibraryReader.h"
#include "JobTemplate.h"

// The models list every standard and patch: the list type, the tint choice
// and the condition filter of the pages do not narrow what the instrument shows.
std::unique_ptr<QAbstractItemModel> TransferLibraryProvider::makeColorLibraryModel(InstrumentSource&,
                                                                                   const QString& name,
                                                                                   GeneralListItem::EListItemType,
                                                                                   Ombrel::EFilter)
{
    return std::make_unique<InstrumentColorLibraryItemModel>(name);
}

std::unique_ptr<QAbstractItemModel> TransferLibraryProvider::makeJobTemplateModel(InstrumentSource&,
                                                                                  const QString& name, bool,
                                                                                  Ombrel::EFilter)
{
    return std::make_unique<InstrumentJobTemplateItemModel>(name);
}

bool TransferLibraryProvider::readColorLibrary(InstrumentSource& source, Ombrel::ColorLibrary& library,
                                               const QString& name)
{
    return InstrumentLibraryReader::readColorLibrary(source, library, name);
}

// The template read is the one its own name names; a template without a name
// takes the one asked for.
bool TransferLibraryProvider::readJobTemplate(InstrumentSource& source, Ombrel::JobTemplate& jobTemplate,
                                              const QString& name)
{
    if (jobTemplate.name().isEmpty())
        jobTemplate.setName(name);
    return InstrumentLibraryReader::readJobTemplate(source, jobTemplate);
}
