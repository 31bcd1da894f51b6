/*
 * Fills the summary in one pass over the reply's lines, matching each line's start against a table
 * of pointers to the counts it sets.
 */
#include "DeviceMemorySummary.h"

#include "ReplyReader.h"

#include <QStringList>
#include <QVector>

#include <limits>

namespace {

quint16 field(const QStringList& fields, int i)
{
    // A line cut short ends here: "profiles 3" gives 3 profiles and a capacity of 0.
    if (i >= fields.size())
        return 0;
    // A count that is no count, or does not fit, reads 0.
    return static_cast<quint16>(ReplyReader::integer(fields.at(i), 0, std::numeric_limits<quint16>::max()).value_or(0));
}

} // namespace

DeviceMemorySummary DeviceMemorySummary::parse(const QString& reply)
{
    DeviceMemorySummary s;
    struct Key
    {
        const char* word;
        quint16* first;
        // Null for a key with a single count.
        quint16* second;
    };
    const Key keys[] = {
        {"profiles", &s.profiles, &s.profileCapacity},    {"samples", &s.samples, &s.sampleCapacity},
        {"libraries", &s.libraries, &s.libraryCapacity}, {"standards", &s.standards, nullptr},
        {"jobtemplates", &s.jobTemplates, &s.jobTemplateCapacity}, {"patches", &s.patches, nullptr},
        {"totalfiles", &s.totalFiles, nullptr},
    };
    for (const QString& line : reply.split(QLatin1Char('\n'))) {
        // Empty parts are kept, so a doubled blank would shift the counts by one field.
        const QStringList fields = line.split(QLatin1Char(' '));
        for (const Key& key : keys) {
            // No key begins another, so a line matches one entry at most; case matters.
            if (!line.startsWith(QLatin1String(key.word)))
                continue;
            *key.first = field(fields, 1);
            if (key.second)
                *key.second = field(fields, 2);
        }
    }
    return s;
}
