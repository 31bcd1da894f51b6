#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The instrument's lists of its items as its list commands answer them. A
// list counts only when every entry of it reads as a name the instrument
// could hold: a list with one entry that does not read is not known, since an
// item could hide behind it (it is neither listed nor gone). Whoever asks
// whether an item is there gets one of three answers, and "not known" is never
// taken for "not there".
class InstrumentList
{
public:
    enum class Kind { ColorLibrary, JobTemplate, Job, UserProfile };
    enum class Presence { Listed, NotListed, NotKnown };

    // The instrument's list command of the kind.
    static QString command(Kind kind);
    // The names of a list reply of the kind, decoded, in the instrument's
    // order; nothing when the reply does not read whole as such a list:
    // - libraries and job templates: escaped names between blanks;
    // - jobs: each escaped name after its entry number "<NN>";
    // - user profiles: one escaped name a line, and the status line "SUCCESS"
    //   last (a profile may itself be called "SUCCESS": only the last line is
    //   the status).
    // An escape is "\u" and four hexadecimal digits; a backslash that starts
    // none, an empty name, a control character or a name longer than the
    // instrument keeps makes the list unreadable.
    static std::optional<QStringList> names(Kind kind, const QString& reply);
    // Asks the instrument for its list of the kind; nothing when the list was
    // not answered or does not read.
    static std::optional<QStringList> read(Kind kind);
    // Whether the instrument lists `name` among the items of the kind.
    static Presence presence(Kind kind, const QString& name);
};
