#pragma once

#include "Reply.h"
#include "Request.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace OmbrelSim {

class CommandContext;

// The instrument's command language: command keys (one or more words) mapped to
// their handlers. A command line selects the handler of the longest key that
// its leading words spell, in any letter case; the rest of the line is the
// handler's arguments. A word ends at a blank or right after a ";", so that
// "start backup;/path" spells the key "START BACKUP;" with the argument "/path".
class CommandTable
{
public:
    using Handler = std::function<Reply(CommandContext&, const Request&)>;

    enum Flag {
        NoFlags = 0,
        // A successful reply means the saved state changed.
        ChangesState = 0x1,
        // Accepted only inside an enciphered service frame.
        ServiceOnly = 0x2,
    };

    struct Entry
    {
        QString key;
        Handler handler;
        int flags = NoFlags;
    };

    // Adds a command; false (and the first registration kept) when the key is taken.
    bool add(const QString& key, Handler handler, int flags = NoFlags);
    // Adds a command handled by a member function of a command family.
    template <class Family>
    bool add(const QString& key, Family* family, Reply (Family::*method)(CommandContext&, const Request&),
             int flags = NoFlags)
    {
        return add(key, [family, method](CommandContext& context, const Request& request) {
            return (family->*method)(context, request);
        }, flags);
    }

    // The entry for a command line, with the request split accordingly; null
    // when no key matches.
    const Entry* find(const QString& line, Request::Channel channel, Request* request) const;

    QStringList keys() const;
    // Keys that were registered more than once (a clash between two families).
    const QStringList& clashes() const { return m_clashes; }

    // The canonical form of a key: upper case, words separated by one blank.
    static QString canonicalKey(const QString& key);

private:
    QHash<QString, Entry> m_entries;
    QStringList m_clashes;
    int m_longestKey = 0;
};

} // namespace OmbrelSim
