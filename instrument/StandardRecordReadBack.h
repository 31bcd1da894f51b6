#pragma once

#include "ColorRecordWriter.h"

#include <QString>
#include <QVector>

// The read-back of one colour standard as its record was written
// (ColorRecordWriter): every value of the record that the instrument can be
// asked for is asked for at the standard's position in the selected library
// and compared: the name, the GUID, the cloud mark, each reflectance line,
// each colour-space slot (type, illuminant/observer, measurement condition,
// density status, data), the density white base and each tolerance slot
// (type, limits, coefficients, density status, condition,
// illuminant/observer). A record line with a slot that is switched on is
// confirmed by that slot's type.
//
// Three lines have no command that reads them back: the calibration
// standard ("STANDARD SET CALSTD"), and a recipe note with its type
// ("STANDARD SET NOTETYPE", "STANDARD SET NOTE"). They are the last words of
// a tolerance and of a record before its store: a store the instrument
// carried out after them, read back with every other value, stands for them.
class StandardRecordReadBack
{
public:
    enum class Result { Same, Differs, Untold };

    // Compares the standard at `position` (1-based) with `record`; `what`
    // receives the command of the first value that differs or did not read.
    static Result compare(int position, const QVector<ColorRecordWriter::Command>& record, QString* what);
};
