#pragma once

#include <QString>
#include <QStringList>

// The extension rule of every save dialog: a name chosen without the
// extension of the dialog's filter gets it, so that the file is listed again
// by the open dialog that filters on that extension. A name that already ends
// in one of the extensions the dialog offers (in any case) is kept as typed;
// any other ending is part of the name ("Fogra v2.0" becomes "Fogra v2.0.cxf").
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
    // ends in none of the extensions of `filter` or of the ";;"-separated
    // `filters` the dialog offers; an empty path or a filter without
    // extensions leaves it as it is.
    static QString completed(const QString& path, const QString& filter, const QString& filters = QString());
    // The extension, of those that `filter` or the ";;"-separated `filters`
    // offer, that the file name of `path` ends in (in any case), spelt as the
    // filter has it: "shot.PNG" under "PNG (*.png);;JPG (*.jpg)" gives "png".
    // Empty when it ends in none. A save that picks a format writes the one
    // of this extension, which the name keeps, not that of the filter chosen.
    static QString offeredExtension(const QString& path, const QString& filter, const QString& filters = QString());
};
