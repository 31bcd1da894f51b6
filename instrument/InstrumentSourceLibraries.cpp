// Colour libraries, jobs and job templates on the instrument.

#include "InstrumentSource.h"

#include <QAbstractItemModel>

// --- Colour libraries ---

// Filled by the library/profile commands.
QAbstractItemModel* InstrumentSource::itemModelForColorLibraryWithName(const QString&, GeneralListItem::EListItemType,
                                                                       Ombrel::EFilter)
{
    return nullptr;
}

// Filled by the library/profile commands.
bool InstrumentSource::deleteColorLibrary(const GeneralListItem&)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::deleteAllColorLibraries()
{
    return false;
}

// Filled by the library/profile commands.
void InstrumentSource::getColorLibraryItems(QVector<GeneralListItem>& items)
{
    items.clear();
}

// Filled by the library/profile commands.
bool InstrumentSource::doesColorLibraryExist(const QString&)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::setColorsAsKolvane(const Ombrel::KolvaneColorLibrary&)
{
    return false;
}

// Filled by the library/profile commands.
void InstrumentSource::getKolvaneColorLibraryItems(QList<QString>&)
{
}

// Filled by the library/profile commands.
bool InstrumentSource::DidSetColorLibrary(Ombrel::ColorLibrary&, QString&)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::_storeColorLibraryExport(const QString&)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::_commitColorLibraryExport(QString&)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::writeJobTemplateExport(QString&)
{
    return false;
}

// Filled by the library/profile commands.
void InstrumentSource::_SubmitColorToInstrument(unsigned long, const Ombrel::ColorLibraryColor&)
{
}

// Filled by the library/profile commands.
QString InstrumentSource::_getFilter(Ombrel::EFilter)
{
    return QString();
}

// --- Job templates ---

// Filled by the library/profile commands.
QAbstractItemModel* InstrumentSource::itemModelForJobTemplateWithName(const QString&, bool, Ombrel::EFilter)
{
    return nullptr;
}

// Filled by the library/profile commands.
bool InstrumentSource::deleteJobTemplate(const QString&)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::deleteAllJobLibraries()
{
    return false;
}

// Filled by the library/profile commands.
void InstrumentSource::getJobTemplateItems(QVector<GeneralListItem>& items)
{
    items.clear();
}

// Filled by the library/profile commands.
bool InstrumentSource::doesJobTemplateExist(const QString&)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::copyJobLibraryFromDataSource(QString&, DataSourceInterface*, GeneralListItem::EListItemType)
{
    return false;
}

// --- Jobs ---

// Filled by the library/profile commands.
bool InstrumentSource::addJob(const QString&)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::renameJob(QList<QString>)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::deleteJob(const QString&)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::deleteAllJobs()
{
    return false;
}

// Filled by the library/profile commands.
void InstrumentSource::GetJobNames(QStringList& names)
{
    names.clear();
}

// --- Store ---

// Filled by the library/profile commands.
bool InstrumentSource::doesTableExist(const QString&)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::isValidVersion(const double&, double&)
{
    return false;
}
