#include "TransferLibraryProvider.h"

#include "InstrumentColorLibraryItemModel.h"
#include "InstrumentJobTemplateItemModel.h"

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

bool TransferLibraryProvider::readColorLibrary(InstrumentSource&, Ombrel::ColorLibrary&, const QString&)
{
    return false;
}

bool TransferLibraryProvider::readJobTemplate(InstrumentSource&, Ombrel::JobTemplate&, const QString&)
{
    return false;
}
