#pragma once

#include "ReplyReader.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The instrument's memory use as its "File Summarize" reply gives it: lines
// separated by "\n", each its kind's word and the figures of that kind, one
// blank between two ("profiles 3 20": user profiles held, then the capacity).
//
// The summary reads only whole: a line of a kind's word is that word and
// its figures exactly, each a whole number from 0 to 65535, and the kinds
// "profiles", "samples", "libraries", "jobtemplates" (each held and
// capacity), "standards", "patches" and "totalfiles" (each one figure) all
// stand in it. A reply cut short, of another command, or with a figure that
// is no count is no summary: nothing of it is taken, no capacity read as 0.
// "jobs" (held and capacity) counts when it stands there. Lines of other
// words are the instrument's and are passed over; when a kind stands on
// several lines, the last one counts.
struct MemorySummary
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
    // The capacity for jobs, when the summary tells it.
    std::optional<quint16> jobCapacity;

    static std::optional<MemorySummary> read(const QString& reply);
    // The summary of an answer; nothing when it was not answered or does not read whole.
    static std::optional<MemorySummary> read(const ReplyReader::Answer& answer);
    // Asks the instrument ("File Summarize", asked again while its reply does
    // not read: ReplyReader::askToRead) and reads its answer. A summary
    // cut inside its last figure, or of another moment, reads like a true
    // one: it counts only when two answers alike tell it (asked twice, and a
    // third time when the two differ); nothing otherwise.
    static std::optional<MemorySummary> ask();

    bool operator==(const MemorySummary& other) const;

    // count x 100 / base in double precision; infinite or no number for a base of 0.
    static double percent(quint16 count, quint16 base) { return count * 100.0 / base; }
};
