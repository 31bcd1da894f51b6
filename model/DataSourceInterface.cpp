#include "DataSourceInterface.h"

DataSourceInterface::~DataSourceInterface() = default;

void DataSourceInterface::SubmitUserProfile()
{
}

bool DataSourceInterface::DidCreateColorLibrary(QString&)
{
    return false;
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
