#include "LibraryDBAccessor.h"

#include "DataAccessor.h"

LibraryDBAccessor::LibraryDBAccessor(TableSet* tableSet, QObject* parent)
    : QObject(parent)
    , _tableSet(tableSet)
{
    // The accessors run their statements on the program's connection, which
    // is opened (with its foreign keys) the way every other query opens it.
    DataAccessor* db = DataAccessor::Instance();
    if (!db->isOpen())
        db->initDb();
}

LibraryDBAccessor::~LibraryDBAccessor() = default;
