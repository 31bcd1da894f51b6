/*
 * Loads a library by its full path and looks up one symbol in it, in a single QLibrary call.
 */
#include "ProgramModule.h"

#include <QCoreApplication>
#include <QLibrary>

QFunctionPointer ProgramModule::resolve(const QString& fileName, const char* symbol, QString* error,
                                        const QString& folder)
{
    const QString place = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    // QLibrary's destructor does not unload, so the address outlives this local.
    QLibrary module(place + QLatin1Char('/') + fileName);
    const QFunctionPointer address = module.resolve(symbol);
    if (!address && error)
        *error = module.errorString();
    return address;
}
