/*
 * Turns an item name into a usable file name by replacing characters first and cutting to a byte
 * limit last. On import the same replacement is applied to the name inside the file and compared
 * with the file's own name.
 */
#include "ExportFileName.h"

namespace {

// The longest start of `text` that takes at most `bytes` bytes in UTF-8,
// ending at a whole character.
QString cutToBytes(const QString& text, int bytes)
{
    int used = 0;
    int end = 0;
    while (end < text.size()) {
        // A surrogate pair is measured and kept as one character, so the cut can't leave half of
        // it.
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const int length = pair ? 2 : 1;
        const int size = text.midRef(end, length).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        end += length;
    }
    return text.left(end);
}

} // namespace

QString ExportFileName::proposal(const QString& name, const QString& extension)
{
    QString proposed = name;
    for (QChar& c : proposed) {
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    if (proposed == QLatin1String(".") || proposed == QLatin1String(".."))
        proposed.fill(QLatin1Char('_'));
    // For ".cxf" this leaves 255 - 13 - 4 = 238 bytes: 238 ASCII letters, or 119 that take two
    // bytes each.
    return cutToBytes(proposed, MaximumFileNameBytes - TemporarySuffixBytes - extension.toUtf8().size());
}

bool ExportFileName::fits(const QString& fileName)
{
    return fileName.toUtf8().size() + TemporarySuffixBytes <= MaximumFileNameBytes;
}

QString ExportFileName::importedName(const QString& fileBaseName, const QString& nameInFile)
{
    // A file "A_B" holding the name "A/B" gives "A/B"; renamed to "C", it gives "C".
    if (!nameInFile.isEmpty() && proposal(nameInFile) == fileBaseName)
        return nameInFile;
    return fileBaseName;
}
