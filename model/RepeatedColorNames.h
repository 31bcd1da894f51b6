#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

namespace Ombrel {

class ColorLibrary;

// A colour library read from a CxF3 file, the instrument or the cloud may hold
// several colours of one name, while the instrument addresses its standards by
// name. Where such a library comes in, the later colours of a name are renamed
// by the rule of FreeNames, "Red (2)", "Red (3)", ..., each unique among the
// library's colour names, so that every colour keeps its own data.
//
// Cloud colours are found in the cloud library by their name; a renamed one
// therefore becomes an ordinary colour that keeps its own data.
class RepeatedColorNames
{
    Q_DECLARE_TR_FUNCTIONS(RepeatedColorNames)

public:
    // One renamed colour: its name as read and its new name.
    struct Renaming
    {
        QString name;
        QString unique;
    };

    // Renames the later colours of a repeated name in `library`, in its
    // order, and returns what was renamed; empty when every name is unique.
    // Unnamed colours stay as they are.
    static QList<Renaming> makeUnique(ColorLibrary& library);
    // What the operator is told about the renamed colours of `library`, all in one text.
    static QString notice(const QString& library, const QList<Renaming>& renamed);
};

} // namespace Ombrel
