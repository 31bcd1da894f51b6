#pragma once

#include <QString>

// A library of the program's own that is loaded on first use rather than at
// start-up (the help view, the printer, the zip reader). It is looked for in
// the application folder and never unloaded: what it makes keeps its code there.
class ProgramModule
{
public:
    // The address of `symbol` in `fileName`, found in `folder` (the
    // application folder when empty); null with the loader's reason in
    // *error when the module or the symbol is missing.
    static QFunctionPointer resolve(const QString& fileName, const char* symbol, QString* error = nullptr,
                                    const QString& folder = QString());
};
