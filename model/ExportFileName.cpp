#include "ExportFileName.h"

QString ExportFileName::proposal(const QString& name)
{
    QString proposed = name;
    for (QChar& c : proposed) {
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    if (proposed == QLatin1String(".") || proposed == QLatin1String(".."))
        proposed.fill(QLatin1Char('_'));
    return proposed;
}

QString ExportFileName::importedName(const QString& fileBaseName, const QString& nameInFile)
{
    if (!nameInFile.isEmpty() && proposal(nameInFile) == fileBaseName)
        return nameInFile;
    return fileBaseName;
}
