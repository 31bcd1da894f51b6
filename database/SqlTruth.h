#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

// The one reading of a stored truth value, inside a statement and in the code
// that reads a column's value alike. Truth columns hold the integer 0 or 1
// written by the program, or the text 'true' written by the read-only mark and
// by older versions; other programs and hands may have left other values. A
// value reads as a boolean: a number is true when it is not 0; a text is true
// unless it is empty, "0" or "false" in any letter case; NULL is false. So
// 1, 2, 'true', 'TRUE', 'yes', 'on' and 'True ' are true, and a library marked
// so is read-only to every reader. A blob reads as the text of all its bytes,
// a zero byte included: X'00', X'0031' and "false" followed by a zero byte
// are none of the false texts, and read true.
namespace SqlTruth {

// A condition, to be placed into a WHERE clause or a column list, that holds
// when `column` is true. `column` is one of the program's own column names,
// never data.
QString isTrue(const QString& column);

// The same reading of a value as the database gives it (a number, a text, a
// blob or null).
bool of(const QVariant& value);
// The same reading of a stored text.
bool ofText(QStringView text);

} // namespace SqlTruth
