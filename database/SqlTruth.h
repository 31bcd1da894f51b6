#pragma once

#include <QString>

// The one reading of a stored truth value inside a statement. Truth columns
// hold the integer 0 or 1 written by the program, or the text 'true' written by
// older versions; both 1 and 'true' in any letter case read as true, anything
// else (0, 'false', NULL) as false.
namespace SqlTruth {

// A condition, to be placed into a WHERE clause, that holds when `column` is
// true. `column` is one of the program's own column names, never data.
QString isTrue(const QString& column);

} // namespace SqlTruth
