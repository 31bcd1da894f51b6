/*
 * Parses the memory reply through a table that ties each line's first word to the places its
 * figures go. The figures collect in a local summary, returned only when no line of a known word
 * is malformed and the required kinds were all seen. ask() adds a vote on top: whole summaries are
 * compared with operator==, and one is returned only on agreement.
 */
#include "MemorySummary.h"

#include "AgreedRead.h"

#include <QStringList>

#include <limits>

namespace {

// One kind of the summary: its word, where its figures go, and whether a
// summary without it reads.
struct Kind
{
    const char* word;
    quint16* held;
    quint16* capacity;
    bool required;
};

// The line's figures into the kind's places; false when the line is not the
// kind's word and its figures exactly.
bool readLine(const QStringList& fields, const Kind& kind)
{
    const int figures = kind.capacity ? 2 : 1;
    // split() keeps empty parts, so a doubled blank, as in "profiles 3  20", gives four fields
    // instead of three and is refused.
    if (fields.size() != figures + 1)
        return false;
    quint16* places[] = {kind.held, kind.capacity};
    for (int i = 0; i < figures; ++i) {
        // The upper bound keeps the cast below lossless: 65535 passes, 65536 is refused.
        const std::optional<qint64> figure =
            ReplyReader::integer(fields.at(i + 1), 0, std::numeric_limits<quint16>::max());
        // integer() allows blanks around a number: a field holds the digits alone.
        if (!figure || fields.at(i + 1).trimmed() != fields.at(i + 1))
            return false;
        *places[i] = quint16(*figure);
    }
    return true;
}

} // namespace

std::optional<MemorySummary> MemorySummary::read(const QString& reply)
{
    MemorySummary s;
    quint16 jobs = 0;
    quint16 jobCapacity = 0;
    // "jobs" must stay the last row, because its seen flag is read as KindCount - 1 below. Its
    // figures go to locals: the held one is only checked, then dropped.
    const Kind kinds[] = {
        {"profiles", &s.profiles, &s.profileCapacity, true},
        {"samples", &s.samples, &s.sampleCapacity, true},
        {"libraries", &s.libraries, &s.libraryCapacity, true},
        {"standards", &s.standards, nullptr, true},
        {"jobtemplates", &s.jobTemplates, &s.jobTemplateCapacity, true},
        {"patches", &s.patches, nullptr, true},
        {"totalfiles", &s.totalFiles, nullptr, true},
        {"jobs", &jobs, &jobCapacity, false},
    };
    constexpr int KindCount = int(sizeof(kinds) / sizeof(kinds[0]));
    bool seen[KindCount] = {};
    for (const QString& line : reply.split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char(' '));
        for (int k = 0; k < KindCount; ++k) {
            if (fields.first() != QLatin1String(kinds[k].word))
                continue;
            // One bad line of a known word fails the whole reply, even for the optional "jobs" or
            // after a good line of the same kind.
            if (!readLine(fields, kinds[k]))
                return std::nullopt;
            seen[k] = true;
        }
    }
    for (int k = 0; k < KindCount; ++k) {
        if (kinds[k].required && !seen[k])
            return std::nullopt;
    }
    // Without a "jobs" line the optional stays empty, so an untold capacity differs from a told 0.
    if (seen[KindCount - 1])
        s.jobCapacity = jobCapacity;
    return s;
}

std::optional<MemorySummary> MemorySummary::read(const ReplyReader::Answer& answer)
{
    if (!answer.answered())
        return std::nullopt;
    return read(answer.text());
}

std::optional<MemorySummary> MemorySummary::ask()
{
    std::optional<MemorySummary> answers[3];
    int agreed = 0;
    const AgreedRead::Outcome outcome = AgreedRead::twoOfThree(
        [&answers](int i) {
            answers[i] = MemorySummary::read(ReplyReader::askToRead(QStringLiteral("File Summarize")));
            return answers[i].has_value();
        },
        [&answers](int i, int j) { return *answers[i] == *answers[j]; }, &agreed);
    return outcome == AgreedRead::Outcome::Agreed ? answers[agreed] : std::nullopt;
}

bool MemorySummary::operator==(const MemorySummary& other) const
{
    // ask() relies on this for its vote: a field missing here would let differing replies agree.
    // The held figure of "jobs" is not stored, so it cannot tell two answers apart.
    return profiles == other.profiles && profileCapacity == other.profileCapacity && samples == other.samples
           && sampleCapacity == other.sampleCapacity && libraries == other.libraries
           && libraryCapacity == other.libraryCapacity && standards == other.standards
           && jobTemplates == other.jobTemplates && jobTemplateCapacity == other.jobTemplateCapacity
           && patches == other.patches && totalFiles == other.totalFiles && jobCapacity == other.jobCapacity;
}
