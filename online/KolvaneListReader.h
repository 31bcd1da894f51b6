#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QIODevice;
class QXmlStreamReader;

// The walk shared by every reader of the cloud's list answers and of the cached
// list files. It reads start elements one after another without recursion, so
// an answer of any nesting depth is read in constant stack.
//
// The list walk: a "DbObject" has its children named `entryElement` handed to
// `readEntry` (which reads the whole element), every other child skipped; an
// "Error" is handed whole to `readError`; any other element is entered. The
// walk ends at the end of the document or at the first XML error, keeping what
// was read before.
class KolvaneListReader
{
public:
    using EntryReader = std::function<void(QXmlStreamReader&)>;
    // Called at each start element with the context of the element it lies in
    // (0 outside every entered element). Either reads or skips the whole
    // element and returns `Handled`, or returns the context (>= 0) in which
    // the walk reads the element's children.
    using Visitor = std::function<int(QXmlStreamReader&, int context)>;
    static constexpr int Handled = -1;

    static void walk(QXmlStreamReader& xml, const Visitor& visit);
    static void readList(QXmlStreamReader& xml, const QString& entryElement, const EntryReader& readEntry,
                         const EntryReader& readError);

    // Opens "<cache folder of the current settings><file name>", plain or
    // through the palette-cache cipher, and reads it with the list walk; an
    // "Error" writes `errorLine` followed by its "ErrorCode" as one debug line.
    // A file that cannot be opened reads as nothing.
    static void read(const QString& fileName, bool enciphered, const QString& entryElement, const char* errorLine,
                     const EntryReader& readEntry);
    // The whole text of the current element; false (an XML error raised) when
    // it holds child elements.
    static bool readText(QXmlStreamReader& xml, QString& text);
    // The texts of the "ErrorCode" children of the current "Error" element,
    // read to its end.
    static QStringList errorCodes(QXmlStreamReader& xml);

    // One "Palette" entry of a palette list, its texts as they stand.
    struct PaletteEntry
    {
        QString id;          // "PaletteOID"
        QString name;        // "Name"
        QString revision;    // "LibraryRevisionNumber"
        bool active = false; // "Status" is 1
    };
    struct PaletteListContent
    {
        QVector<PaletteEntry> palettes;
        QStringList errorCodes;     // the "ErrorCode"s of an "Error" answer
        bool errorDocument = false; // the answer holds an "Error"
        bool damaged = false;       // an XML error other than a cut-off end
        bool complete = true;       // read to its end without any XML error
    };
    // The palette list (the cloud's answer or the cached "PaletteList.xml")
    // read from `device` with the list walk.
    static PaletteListContent readPaletteList(QIODevice* device);
};
