#pragma once

#include "ReplyText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <utility>

// Reads what the instrument answers as the value it stands for. Replies are
// outside input: a reply counts as a number, a flag, a record value or a text
// only when the whole of it reads as one. Anything else is unreadable, and a
// procedure treats an unreadable reply as a failed step: it never stores a
// result or decides on it.
//
// ask() sends a command on a channel and sorts what came back:
// - Refused: no answer: an empty plain reply with an error code (nothing came
//   back, or the instrument said no), one of blanks only with an error code
//   (blanks are no answer), no frame back, or a frame's answer that
//   reads and carries a non-zero status. Answer::lost() tells the refusals
//   whose reply was lost on the way (the instrument may have carried the
//   command out) from those the instrument gave (refusedInWords()).
// - Unreadable: something came back that is no answer: bytes that are not
//   UTF-8, control bytes, a service frame that does not decipher, a frame's
//   answer without a status or naming another command than the one sent.
// - Answered: the reply's text (for a frame, the answer's value).
// Blanks, tabs and line ends at the ends of a reply belong to the channel:
// an answer's text is without them, and is read strictly inside them.
//
// The parsers take a reply's text and give the value, or nothing when the
// text does not read as that value.
class ReplyReader
{
public:
    // A plain text command, a command in the enciphered service frame, or a
    // command's bytes sent as an unenciphered binary frame (answered "WORD 0xNN value").
    enum class Channel { Plain, ServiceFrame, Binary };

    class Answer
    {
    public:
        enum class Kind { Answered, Refused, Unreadable };

        Answer() = default;
        Answer(Kind kind, QString text = QString()) : m_kind(kind), m_text(std::move(text)) {}

        Kind kind() const { return m_kind; }
        bool answered() const { return m_kind == Kind::Answered; }
        bool refused() const { return m_kind == Kind::Refused; }
        bool unreadable() const { return m_kind == Kind::Unreadable; }
        // Refused with nothing back: the driver reports that the exchange
        // failed on the way (its communication-failure code). The command went
        // out, and the instrument may have carried it out.
        bool lost() const { return m_kind == Kind::Refused && m_lost; }
        // Refused by the instrument itself: an error code or status it gave,
        // or no instrument to send to. The command was not carried out.
        bool refusedInWords() const { return m_kind == Kind::Refused && !m_lost; }
        // The reply's text when answered, otherwise empty.
        const QString& text() const { return m_text; }
        // The driver's words for a refused plain command, when it gave any.
        const QString& failure() const { return m_failure; }

        // Answered with nothing: an empty answer (the channel's blanks stand for nothing).
        bool empty() const { return answered() && m_text.isEmpty(); }
        // The instrument's confirmation of a command it carried out.
        bool confirms() const;
        // The values of an answer (nothing when it was not answered, or does not read as one).
        std::optional<qint64> integer(qint64 low, qint64 high) const;
        std::optional<double> number(double low, double high) const;
        std::optional<bool> flag() const;
        std::optional<QVector<double>> numbers() const;
        // The answer as one name, its escapes decoded: nothing when it was not
        // answered or is not a name the instrument could hold.
        std::optional<QString> name(int maxLength = ReplyText::MaxNameLength) const;
        // The answer as an item's GUID: empty when the item has none (an
        // empty answer), else the identifier (ReplyReader::guid()); nothing
        // when it was not answered or is no identifier the instrument could hold.
        std::optional<QString> guid() const;
        // The answer as the read-only mark of the selected item: an empty
        // answer and "0" are writable, any other answer is read-only; nothing
        // when it was not answered.
        std::optional<bool> readOnlyMark() const;
        // The answer as one of its slot's `words` (RecordVocabulary,
        // SettingsVocabulary): nothing when it was not answered or is not one.
        std::optional<QString> word(const QStringList& words) const;
        // The number of a scan packet the answer is ("PACKET <number> <rotations>").
        std::optional<qint64> scanPacket() const;
        // The answer as a code of digits (ReplyReader::digits()).
        std::optional<QString> digits(int maxLength) const;
        // The answer as bytes in hexadecimal (ReplyReader::hexBytes()).
        std::optional<QByteArray> hexBytes() const;

        // The answer's first word as one of `words` (ReplyReader::leadingWord).
        std::optional<QString> leadingWord(const QStringList& words) const;
        // The answer as a temperature (ReplyReader::temperature).
        std::optional<double> temperature() const;
        // The answer as a version's groups (ReplyReader::versionGroups).
        std::optional<QVector<qint64>> versionGroups() const;

        // --- Values kept from a read (ReplyReader::password()) ---
        // The answer as a user profile's login password, as password() reads it.
        std::optional<QString> password() const;

    private:
        friend class ReplyReader;
        Kind m_kind = Kind::Refused;
        QString m_text;
        QString m_failure;
        bool m_lost = false;
    };

    // Sends `command` and sorts the reply. A service frame needs the service key
    // in force (Utilities::StartServiceSequence); `frameWait` goes to the driver
    // with a service or binary frame.
    static Answer ask(const QString& command, Channel channel = Channel::Plain, long frameWait = 2000);
    // Sends a plain command given as zero-terminated Latin-1 bytes and sorts
    // the reply as ask() does; the answer's text goes into `text` (empty when
    // it was not answered), whose storage serves again for the next reply: a
    // read of many values builds no text per command.
    static Answer::Kind ask(const char* command, QString& text);
    // What askNumbers() made of an answer.
    enum class NumbersRead { Empty, Numbers, NotNumbers };
    // As ask(), for a read-out: an answer's numbers, as numbers() reads
    // them, go into `values` (its storage kept from reply to reply), most
    // often read from the reply's bytes without any text; an empty answer,
    // one that is not such a list and one of fewer than `fewest` numbers
    // (which the caller refuses, naming the reply) go into `text` as ask()
    // gives them.
    static Answer::Kind askNumbers(const char* command, QVector<double>& values, QString& text,
                                   NumbersRead* read, int fewest = 1);
    // As ask(command, argument), with the answer's text into `text` as above.
    static Answer::Kind ask(const QString& command, const QString& argument, QString& text);
    // Whether the last plain command, refused, was lost on the way rather
    // than refused by the instrument (Answer::lost() for the overloads that
    // give the kind alone).
    static bool lastLost();
    // Sends the plain command, a blank and `argument` escaped with
    // Utilities::wcs2ucn (the argument is data: no character of it can end or
    // change the command).
    static Answer ask(const QString& command, const QString& argument);
    // As ask(), for a command that carries a secret: nothing of it is logged.
    static Answer askQuietly(const QString& command, const QString& argument = QString());

    // --- Reads, asked again while their reply did not read ---
    // How many times in all a read is asked.
    static constexpr int ReadAsks = 3;
    // Sends a plain command that changes nothing on the instrument (a read,
    // a query, or the selection of an item a read then reads, which selects
    // the same item again) and sorts its reply as ask() does. A reply that
    // is unreadable, or lost on the way, tells nothing of the value, and the
    // same command asked again changes nothing: while the instrument is
    // connected it is asked again, ReadAsks times in all. An answer (whether
    // it then reads as its slot's value is the caller's to check) and a
    // refusal in the instrument's words end the asking. Never for a command
    // that writes: one whose reply was lost may have been carried out.
    static Answer askToRead(const QString& command);
    // As askToRead(), for a read that carries a secret (askQuietly()).
    static Answer askToReadQuietly(const QString& command);
    // A value the program keeps, decides on or tells from a plain read that
    // changes nothing (the instrument's version, model, backup record,
    // firmware): one answer of another moment, stale or cut short may read
    // as such a value, so the read is asked (as askToRead()) until two
    // answers agree (AgreedRead: twice, a third time when the two differ)
    // and the answer two of them give, word for word, is given. An answer
    // that does not come (a refusal, a reply that does not read) ends the
    // asking and is given as it came; three answers that each differ are
    // given as unreadable.
    static Answer askAgreed(const QString& command);
    // Sends a command's bytes as an unenciphered binary frame that the
    // instrument answers with plain text (read up to its first zero byte), not
    // "WORD 0xNN value". An answer that reads as a frame's refusal of this
    // command is a refusal; nothing back is refused, and lost() when the
    // driver says the exchange failed on the way.
    static Answer askUnframed(const QString& command, long frameWait);
    // Sends `frame` as it is and gives at most `capacity` bytes of what came
    // back; nothing when nothing came back. For the replies that are data, not
    // text (the screen's bitmap): the caller checks their size and form.
    static std::optional<QByteArray> askBytes(const QByteArray& frame, int capacity, long wait);
    // Whether the driver is loaded and reports a connected instrument.
    static bool isConnected();
    // Sorts a deciphered (or unenciphered) binary frame's answer, "WORD 0xNN value",
    // read up to its first zero byte. With `command`, the answer is one only
    // when its WORD is the command's first word (any case): an answer that
    // names another command is unreadable.
    static Answer frameAnswer(const QByteArray& plainFrame, const QString& command = QString());
    // Sorts a plain text reply: `answered` is the driver's verdict (an empty
    // reply with error code 0 is an answer).
    static Answer plainAnswer(const QString& reply, bool answered);

    // A whole decimal number within [low, high], blanks around it allowed.
    static std::optional<qint64> integer(const QString& reply, qint64 low, qint64 high);
    // A finite decimal number within [low, high], blanks around it allowed.
    static std::optional<double> number(const QString& reply, double low, double high);
    // "1" or "0" (also "true"/"false", "on"/"off", any case).
    static std::optional<bool> flag(const QString& reply);
    // Whether the text could be something the instrument said: no control
    // character other than tab, line feed and carriage return, and nothing that
    // did not decode (U+FFFD) or is not a character at all (U+FFFE, U+FFFF, a
    // surrogate that is not half of a pair).
    static bool isReadableText(const QString& reply);
    // A name reply with its escapes decoded; nothing when it is longer than
    // `maxLength` (the limit of the item's kind, NameLimit.h), holds a
    // control character, a blank inside it (the instrument escapes every
    // blank of a name), an escape of half a surrogate pair (no character),
    // or a backslash that starts no whole escape
    // (ReplyText::hasOnlyWholeEscapes). The one rule of escapes for every
    // name the instrument tells: item names, list entries, tool labels.
    static std::optional<QString> name(const QString& reply, int maxLength = ReplyText::MaxNameLength);
    // One of `words`, compared without regard to the case of ASCII letters
    // (the instrument's words are ASCII; no other character is folded), as
    // the list spells it; nothing for any other text. A word is a value only when it
    // is one of its slot's words: a word of another slot, a stale or cut
    // short reply, "SUCCESS" are none.
    static std::optional<QString> word(const QString& reply, const QStringList& words);
    // One of `words` as the list spells it, letter case too, for a slot
    // whose words the instrument tells in one spelling only; nothing for any
    // other text, as word() reads a word.
    static std::optional<QString> wordAsSpelled(const QString& reply, const QStringList& words);
    // Whether "FILE INFO BACKUP" tells an internal firmware backup: false for
    // "NONE" (any case), true for a backup's description, "FACTORY", a blank
    // and its firmware version (InstrumentVersion::isDottedNumber); nothing
    // for any other text (a "NONE" cut short, "SUCCESS", a word of another
    // command).
    static std::optional<bool> firmwareBackup(const QString& reply);
    // Whether "VERSION GET FFS" reports a corrupt file system: "INVALID" in
    // any case. Any other answer, or none, reports none.
    static bool corruptFileSystem(const QString& reply);

    // The first word of a status reply, the text up to its first blank (the
    // rest is the instrument's free text), as one of `words` as word() reads
    // a word; nothing for any other first word (an empty one, of a reply that
    // starts with a blank inside the channel's, too). "CalStatus Get"
    // answers "OK" and its details when the calibration is complete.
    static std::optional<QString> leadingWord(const QString& reply, const QStringList& words);
    // The instrument's temperature in degrees Celsius: a number from
    // LowestTemperature to HighestTemperature, as number() reads it; nothing
    // for any other text ("INSTRUMENT GET TEMP").
    static std::optional<double> temperature(const QString& reply);
    static constexpr double LowestTemperature = -100.0;
    static constexpr double HighestTemperature = 200.0;
    // A firmware version: groups of one to nine digits with "." between
    // them ("4.3.7300"), each group's value in order; nothing for any other
    // text ("x.2.3", "4..3", "4.3.", "").
    static std::optional<QVector<qint64>> versionGroups(const QString& reply);
    // A read-out: finite decimal numbers with one blank between two, at least
    // one and at most MaximumNumbers; nothing when a field is empty or is not
    // such a number. The caller checks the count it needs.
    static std::optional<QVector<double>> numbers(const QString& reply);
    static constexpr int MaximumNumbers = 4096;
    // Whole decimal numbers within [low, high] with one blank between two, at
    // least one and at most MaximumNumbers, as numbers() reads them; nothing
    // for any other text.
    static std::optional<QVector<qint64>> integers(const QString& reply, qint64 low, qint64 high);
    // A GUID reply: empty (no GUID), a UUID, or another identifier read as
    // name() reads a name (its escapes decoded); nothing for any other text.
    static std::optional<QString> guid(const QString& reply);
    // A scan packet as "Scan Get !" and "Scan Get" answer it: "PACKET", its
    // number and the rotations it holds, one blank between two, each a whole
    // number; the packet's number, or nothing for any other reply.
    static std::optional<qint64> scanPacket(const QString& reply);
    // A code of digits (a security password): one to `maxLength` decimal
    // digits and nothing else, leading zeros kept; nothing for any other text.
    static std::optional<QString> digits(const QString& reply, int maxLength);
    // Bytes in hexadecimal (the feature bitmap): "0x" and two hex digits a
    // byte, one blank between two ("0x04 0x00"), or two hex digits a byte
    // without anything between ("0400"); digits in either case. Nothing for
    // any other text (an odd count of digits, another separator, a word).
    static std::optional<QByteArray> hexBytes(const QString& reply);
    // The selection a "STANDARD SELECT" or "PATCH SELECT" query reports: the
    // index (1..maxIndex), a blank and the escaped name; an index alone is a
    // colour without a name. Nothing for any other text, or a name that does
    // not read (name()).
    static std::optional<std::pair<qint64, QString>> selection(const QString& reply, qint64 maxIndex);

    // --- Values kept from a read: a user profile's login password ---
    // The longest login password the instrument keeps.
    static constexpr int MaxPasswordLength = 32;
    // A user profile's login password as "USERPROFILE Get PASSWORD" answers
    // it: a PIN, a whole number of digits kept as the instrument gives them
    // (leading zeros and all), when its value is not 0; an empty text (no
    // password) for an empty answer, a number whose value is 0 (one zero or
    // several), the instrument's word for none in any case ("EMPTY") and any
    // other word or code of printable ASCII, which is no PIN; nothing for
    // text the instrument could not hold as a password (longer than
    // MaxPasswordLength, a blank or a character outside printable ASCII
    // inside it). The one rule of the password's read and of its read-back.
    static std::optional<QString> password(const QString& reply);

private:
    // A plain reply's bytes sorted, its text into `text` (the storage of `text` kept when it holds it).
    static Answer::Kind textInto(const char* bytes, int size, bool answered, QString& text);
    // The driver's error code for a plain reply of the channel's blanks and
    // line ends only (its value empty); 0 for any other reply. Blanks stand
    // for nothing, so such a reply is what an empty one is: an answer only
    // with error code 0, otherwise a refusal. Read right after the command
    // it belongs to.
    static int blankReplyError(const char* bytes, int size);
    // A plain reply's bytes sorted, with the driver's error text and code of a failure.
    static Answer textAnswer(const char* bytes, int size, bool answered, const QString& failure, int code);
    // A plain reply's bytes sorted as plainAnswer() sorts them read as UTF-8.
    static Answer plainBytesAnswer(const char* bytes, int size, bool answered);
    // Whether an answered plain reply is printable ASCII and the channel's
    // blanks and line ends only, with the bounds of its value inside them.
    static bool plainAsciiValue(const char* bytes, int size, int* begin, int* end);
    // As plainAsciiValue(), with the value widened into `text`; when false,
    // `text` holds nothing of use.
    static bool widenPlainAscii(const char* bytes, int size, QString& text);
    // No frame came back: refused, lost when the driver says the exchange failed on the way.
    static Answer noFrame();
};
