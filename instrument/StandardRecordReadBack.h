#pragma once

#include "ColorRecordWriter.h"

#include <QString>
#include <QVector>

// The read-back of one colour standard as its record was written
// (ColorRecordWriter): every value of the record that the instrument can be
// asked for is asked for once, at the standard's position in the selected
// library (no standard is selected for it), and compared: the name, the GUID,
// the cloud mark, each reflectance line, each colour-space slot (type,
// illuminant/observer, measurement condition, density status, data), the
// density white base and each tolerance slot (type, limits, coefficients,
// density status, condition, illuminant/observer).
//
// The lines the instrument cannot be asked for are listed in one table
// (coverage()), each with what stands for it: the standard made and filed
// ("STANDARD SET NEW", "STANDARD STORE") by the standard read back at its
// position; a slot switched on ("... ENABLE") by that slot's type, which
// reads "NONE" for a slot that is off; the calibration standard and a recipe
// note with its type by nothing but the instrument's own confirmation of the
// write, which the writer requires for them. A line in neither the table nor
// the read commands is never taken as confirmed: a line a writer adds counts
// only once it is taught here.
class StandardRecordReadBack
{
public:
    enum class Result { Same, Differs, Untold };

    // How a line of a record is confirmed.
    enum class Coverage {
        Read,        // its value is read back and compared
        ByAnother,   // another value read back shows it (see above)
        ByAnswer,    // no command reads it: only the instrument's confirmation of the write
        Unknown,     // not a line this read-back knows: never confirmed
    };
    static Coverage coverage(const QString& command);
    // Whether `command` is a line only the instrument's confirmation of it
    // confirms (Coverage::ByAnswer): the writer takes it only on "SUCCESS".
    static bool confirmedByAnswerAlone(const QString& command);

    // Compares the standard at `position` (1-based) with `record`; `what`
    // receives the command of the first value that differs or did not read
    // (or of a line that is not known).
    static Result compare(int position, const QVector<ColorRecordWriter::Command>& record, QString* what);
};
