#pragma once

#include <QString>
#include <QStringList>

// The extension rule of every save dialog: a name chosen without the
// extension of the dialog's filter gets it, so that the file is listed again
// by the open dialog that filters on that extension. A name that already ends
// in one of the filter's extensions (in any case) is kept as typed.
class SaveFileSuffix
{
public:
    // The extensions of a name filter, without their dots:
    // "Job Library (*.cxf)" gives {"cxf"}, "Pictures (*.png *.jpg)" gives
    // {"png", "jpg"}; a pattern with a wildcard after its "*." (or none at all,
    // as "*") gives nothing.
    static QStringList extensionsOf(const QString& filter);
    // Of the ";;"-separated `filters`, the one equal to `selected`; else the first.
    static QString chosenFilter(const QString& filters, const QString& selected);
    // The first extension of `filter`, empty when it has none.
    static QString defaultSuffix(const QString& filter);
    // `path` with the first extension of `filter` appended when its file name
    // ends in none of them; an empty path or a filter without extensions
    // leaves it as it is.
    static QString completed(const QString& path, const QString& filter);
};
