/*
 * Supplies the fallbacks for operations a source need not support: they do nothing or return
 * false. The two presence checks instead turn the source's own existence test into a Presence
 * value.
 */
#include "DataSourceInterface.h"

DataSourceInterface::~DataSourceInterface() = default;

void DataSourceInterface::SubmitUserProfile()
{
}

bool DataSourceInterface::DidCreateColorLibrary(QString&)
{
    return false;
}

// A bool can't express NotKnown, so a source whose list may fail to read has to override this.
DataSourceInterface::Presence DataSourceInterface::colorLibraryPresence(const QString& name)
{
    return doesColorLibraryExist(name) ? Presence::Listed : Presence::NotListed;
}

DataSourceInterface::Presence DataSourceInterface::jobTemplatePresence(const QString& name)
{
    return doesJobTemplateExist(name) ? Presence::Listed : Presence::NotListed;
}

bool DataSourceInterface::deleteColor(QString, int)
{
    return false;
}

bool DataSourceInterface::DidGetColorLibraryColorWithName(Ombrel::ColorLibraryColor&, const QString&, const QString&)
{
    return false;
}

bool DataSourceInterface::DidAddColorToColorLibrary(QString, const Ombrel::ColorLibraryColor&)
{
    return false;
}

void DataSourceInterface::cancel()
{
}
