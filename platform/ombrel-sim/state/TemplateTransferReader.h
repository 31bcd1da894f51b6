#pragma once

#include "JobTemplateState.h"

#include <QByteArray>
#include <QString>

namespace OmbrelSim {

// Reads a job-template transfer file (".qjb") as the instrument takes it in:
// UTF-8 text of "[Section]" lines and "Key=Value" lines, keys and section names
// in any letter case, names escaped as "\uXXXX". The file is read whole or not
// at all: text that is not UTF-8, a section or key out of place, a reflectance
// that is not 31 numbers, a patch with more colour spaces than its slots, or a
// file that ends early (its last line cut, fewer patches or inks than it
// announces) is refused with a reason.
class TemplateTransferReader
{
public:
    static bool read(const QByteArray& content, JobTemplateState::JobTemplate* jobTemplate, QString* error);
};

} // namespace OmbrelSim
