#pragma once

#include <QString>
#include <QtGlobal>

// The instrument's memory use as its "File Summarize" reply gives it: lines
// separated by "\n", each beginning with its key ("profiles 3 20"), fields
// separated by single blanks. A field that is missing or not a number reads
// 0, as does a number outside 0 to 65535; the last line of a key counts.
struct DeviceMemorySummary
{
    quint16 profiles = 0;
    quint16 profileCapacity = 0;
    quint16 samples = 0;
    quint16 sampleCapacity = 0;
    quint16 libraries = 0;
    quint16 libraryCapacity = 0;
    quint16 standards = 0;
    quint16 jobTemplates = 0;
    quint16 jobTemplateCapacity = 0;
    quint16 patches = 0;
    quint16 totalFiles = 0;

    static DeviceMemorySummary parse(const QString& reply);
    // count x 100 / base in double precision; infinite or no number for a base of 0.
    static double percent(quint16 count, quint16 base) { return count * 100.0 / base; }
};
