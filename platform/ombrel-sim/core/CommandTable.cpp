/*
 * Stores command handlers under canonical keys and finds the one a command line asks for. Keys and
 * lines are cut into words by the same leadingWords(), so both follow the same rule for blanks and
 * ";". add() records the word count of the longest key, and find() splits no more words than that,
 * then tries ever shorter beginnings of the line.
 */
#include "CommandTable.h"

#include <QStringView>
#include <QVarLengthArray>
#include <QVector>

namespace OmbrelSim {

namespace {

struct Word
{
    int start;
    int end; // one past the last character
};

// The leading words of a line, at most `limit` of them.
QVector<Word> leadingWords(const QString& line, int limit)
{
    QVector<Word> words;
    const int n = line.size();
    int i = 0;
    while (words.size() < limit) {
        while (i < n && line.at(i) == QLatin1Char(' '))
            ++i;
        if (i >= n)
            break;
        const int start = i;
        while (i < n && line.at(i) != QLatin1Char(' ')) {
            if (line.at(i++) == QLatin1Char(';'))
                break;
        }
        words.append(Word{start, i});
    }
    return words;
}

} // namespace

QString CommandTable::canonicalKey(const QString& key)
{
    QStringList words;
    for (const Word& w : leadingWords(key, key.size()))
        words << key.mid(w.start, w.end - w.start).toUpper();
    return words.join(QLatin1Char(' '));
}

bool CommandTable::add(const QString& key, Handler handler, int flags)
{
    const QString canonical = canonicalKey(key);
    // A key of blanks alone comes out empty and is listed among the clashes like a taken one.
    if (canonical.isEmpty() || m_entries.contains(canonical)) {
        m_clashes << canonical;
        return false;
    }
    m_entries.insert(canonical, Entry{canonical, std::move(handler), flags});
    m_longestKey = qMax(m_longestKey, leadingWords(canonical, canonical.size()).size());
    return true;
}

const CommandTable::Entry* CommandTable::find(const QString& line, Request::Channel channel, Request* request) const
{
    const QVector<Word> words = leadingWords(line, m_longestKey);
    // The key of all leading words, built once in upper case; shorter keys are
    // its beginnings, up to the end of each word.
    QString key;
    QVarLengthArray<int, 8> keyEnds;
    for (const Word& word : words) {
        if (!key.isEmpty())
            key += QLatin1Char(' ');
        key += QStringView(line).mid(word.start, word.end - word.start);
        keyEnds.append(key.size());
    }
    key = std::move(key).toUpper();
    // Longest first, so that a longer key wins over its own beginning. "start backup;/path" with
    // three words gives "START BACKUP; /PATH" and the ends 5, 13 and 19; if the full text is no
    // key, the cut at 13 tries "START BACKUP;".
    for (int count = words.size(); count > 0; --count) {
        key.truncate(keyEnds[count - 1]);
        const auto it = m_entries.constFind(key);
        if (it == m_entries.constEnd())
            continue;
        // Positions here count in the line as received, not in the rebuilt key. One blank is
        // dropped as the separator; further blanks belong to the argument.
        int argumentStart = words[count - 1].end;
        if (argumentStart < line.size() && line.at(argumentStart) == QLatin1Char(' '))
            ++argumentStart;
        if (request)
            *request = Request(channel, line, it->key, argumentStart);
        // Points into m_entries, so it is not to be kept across a later add().
        return &it.value();
    }
    return nullptr;
}

QStringList CommandTable::keys() const
{
    QStringList keys = m_entries.keys();
    keys.sort();
    return keys;
}

} // namespace OmbrelSim
