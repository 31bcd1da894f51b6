#pragma once

#include <QObject>
#include <QString>

namespace Ombrel {

class ColorLibrary;

// Reading and writing whole colour libraries. For a data source the name is
// the library's name there; for a file class, the path.
class ColorLibraryImportExport
{
public:
    virtual bool DidGetColorLibrary(ColorLibrary& library, const QString& name) = 0;
    // The name may come back changed to the name under which the library was stored.
    virtual bool DidSetColorLibrary(ColorLibrary& library, QString& name) = 0;

protected:
    ~ColorLibraryImportExport() = default;
};

} // namespace Ombrel

Q_DECLARE_INTERFACE(Ombrel::ColorLibraryImportExport, "Ombrel::ColorLibraryImportExport")
