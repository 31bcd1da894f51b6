#pragma once

#include <QString>

#include <functional>

class QXmlStreamReader;

// The walk shared by the readers of the cached cloud list files. Opens
// "<cache folder of the current settings><file name>", plain or through the
// palette-cache cipher, and reads its start elements one after another: a
// "DbObject" has its children named `entryElement` handed to `readEntry` (which
// reads the whole element), every other child skipped; an "Error" writes
// `errorLine` followed by its "ErrorCode" as one debug line; any other element
// is entered. The walk ends at the end tag of an element it entered or at the
// first XML error, keeping what was read before. A file that cannot be opened
// reads as nothing.
class KolvaneListReader
{
public:
    using EntryReader = std::function<void(QXmlStreamReader&)>;

    static void read(const QString& fileName, bool enciphered, const QString& entryElement, const char* errorLine,
                     const EntryReader& readEntry);
    // The whole text of the current element; false (an XML error raised) when
    // it holds child elements.
    static bool readText(QXmlStreamReader& xml, QString& text);
};
