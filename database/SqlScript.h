#pragma once

#include <QString>
#include <QStringList>

// The statements of a SQL script (the schema of a new database, a conversion
// script). Comments outside literals are removed ("--" to the end of the line,
// "/* ... */"), the text is cut at every ";" outside string literals and quoted
// names, and each statement is trimmed; empty statements are dropped. A script
// may therefore hold comments anywhere and ";" inside literals. Trigger bodies
// are not recognised: scripts hold no triggers.
class SqlScript
{
public:
    // False, with the reason, when a literal, a quoted name or a block comment
    // is not closed: such a script is refused whole, nothing of it runs.
    static bool split(const QString& text, QStringList* statements, QString* reason);
};
