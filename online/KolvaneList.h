#pragma once

#include <QMap>
#include <QString>

// One cached cloud list file ("BrandOwner.xml", "SubstrateList.xml", ...) read
// once, at construction, into a map from an entry's OID to its name, revision
// and status. Entries are "<elementName>" elements whose OID element is
// "<elementName>OID". As the service's lists have always been read, the entry
// read so far is stored after each of its children: a child that comes before
// the OID leaves a copy under the empty OID, and a later entry with the same
// OID replaces an earlier one.
class KolvaneList
{
public:
    struct Entry
    {
        QString Name;
        QString LibraryRevisionNumber;
        bool Status = false;   // the "Status" text read as the decimal integer 1
    };

    KolvaneList(const QString& fileName, const QString& elementName, bool enciphered);

    // OID -> entry, in ascending OID order.
    QMap<QString, Entry> Entries;
};
