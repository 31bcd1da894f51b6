#pragma once

#include "SimError.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QVector>

#include <optional>

namespace OmbrelSim {

// The faults a test can ask of the instrument: refused commands, canned answers,
// an unplugged cable after a number of commands, garbage replies and a binary
// reply count that does not match what was written.
class FaultInjection
{
public:
    // What a reply fault does to the command it hits (the numbers are the
    // control interface's, OmbrelSim_FaultReply).
    enum class ReplyFault {
        Garbage = 0,       // bytes that are no answer
        Lost = 1,          // nothing back, the communication-failure code
        Stale = 2,         // the reply of the command before, again
        CutShort = 3,      // the first half of the true reply (carried out)
        TrailingBlank = 4, // the true reply and a blank (carried out)
        LineEnd = 5,       // the true reply and CR LF (carried out)
        LeadingBlank = 6,  // a blank and the true reply (carried out)
        Refusal = 7,       // nothing back (or the rule's text when it is blanks only), an error code
                           // (the rule's text, else "refused")
        Answer = 8,        // the rule's text
        Unplug = 9,        // the instrument unplugged just before the command
        // The true reply with its numbers changed (carried out): the rule's
        // text "*<factor>" multiplies each number of the reply, "<n>=<value>"
        // puts <value> in place of the nth (from 0). A frame's word and
        // status stay. A reply that is no list of numbers stays as it is.
        Numbers = 20,
        // The true reply of the first command the rule's pattern matched
        // (carried out): a value of an earlier moment, given again. The
        // first match itself gets its own.
        Earlier = 21,
        // The rule's text, another command line, carried out in place of
        // the one sent and answered as that line is: a selection carried
        // out on another item ("UserProfile Select Press\u0020Room" for
        // the profile named in the line sent).
        OtherLine = 22,
    };
    // Whether `kind` is one of ReplyFault's.
    static bool isReplyFault(int kind);
    struct ReplyFaultRule
    {
        QRegularExpression pattern;
        ReplyFault kind = ReplyFault::Garbage;
        // Which of the commands the pattern matches: 0 every one, n the nth
        // from when the rule was added.
        int occurrence = 0;
        // Whether the instrument carries the command out.
        bool carriedOut = true;
        QByteArray text;
        int seen = 0;
        // An Earlier rule's reply: the true reply of its first match.
        QByteArray first;
    };

    void reset();

    // Adds a rule; several may stand at once, and the first that hits a
    // command applies to it. False for a pattern that does not compile or a
    // kind out of range.
    bool addReplyFault(const QString& pattern, int kind, int occurrence, bool carriedOut, const QByteArray& text);
    // Counts the line against every rule; the rule that hits this
    // occurrence of it.
    std::optional<ReplyFaultRule> takeReplyFault(const QString& line);
    // The true reply of the command the last takeReplyFault() counted: an
    // Earlier rule it was the first match of keeps it.
    void noteTrueReply(const QByteArray& reply);
    // A reply's numbers changed as a Numbers rule's text says; `prefix`
    // bytes at its start (a frame's word and status) stay.
    static QByteArray changedNumbers(const QByteArray& reply, int prefix, const QByteArray& rule);
    // Whether the command of a rule that hits it is carried out.
    static bool carriesOut(const ReplyFaultRule& rule);
    // The line carried out for `line`: an OtherLine rule's text, else the line itself.
    static QString lineCarriedOut(const std::optional<ReplyFaultRule>& rule, const QString& line);
    // A rule that hit a command made a difference: the reply it gave (bytes
    // and error code) is not the true one, or the command it kept from being
    // carried out would have changed what the instrument holds.
    void countApplied() { ++m_applied; }
    // How many hits made a difference since the rules were last cleared.
    int appliedReplyFaults() const { return m_applied; }
    void clearReplyFaults();
    // The true reply of the last command carried out, and its error code:
    // what a stale reply repeats.
    void setPreviousReply(const QByteArray& reply, ErrorCode code)
    {
        m_previousReply = reply;
        m_previousCode = code;
    }
    const QByteArray& previousReply() const { return m_previousReply; }
    ErrorCode previousCode() const { return m_previousCode; }

    void failCommands(const QString& pattern, int errorCode);
    // True (with the code) when the line is to fail.
    bool failure(const QString& line, ErrorCode* code) const;

    void answerCommands(const QString& pattern, const QByteArray& reply);
    bool cannedAnswer(const QString& line, QByteArray* reply) const;

    void disconnectAfter(int count);
    // Counts one command; true when it was the last one before the cable is pulled.
    bool countCommand();

    void setGarbage(bool enabled) { m_garbage = enabled; }
    // Commands matching the pattern are carried out, and their reply replaced by garbage.
    void garbleReplies(const QString& pattern);
    // Whether the reply to this line is to be garbage: every reply, or one the garble pattern matches.
    bool garbles(const QString& line) const;
    // Commands matching the pattern are carried out, and their reply lost:
    // nothing comes back, with the communication-failure code.
    void loseReplies(const QString& pattern);
    bool loses(const QString& line) const;
    // Non-empty bytes that are neither valid UTF-8 nor an answer, at most `maximum`.
    QByteArray garbageBytes(int maximum);

    void forceNextBinaryCount(qint64 count);
    // The forced count of this binary reply, once.
    bool takeForcedBinaryCount(qint64* count);

private:
    QRegularExpression m_failPattern;
    ErrorCode m_failCode = ErrorCode::CommunicationFailure;
    QRegularExpression m_answerPattern;
    QByteArray m_answer;
    int m_commandsUntilDisconnect = -1;
    bool m_garbage = false;
    QRegularExpression m_garblePattern;
    QRegularExpression m_losePattern;
    quint32 m_noise = 0x2545F491u;
    bool m_forceCount = false;
    qint64 m_forcedCount = 0;
    QVector<ReplyFaultRule> m_replyFaults;
    // The Earlier rules whose first match was the last command counted.
    QVector<int> m_firstMatches;
    int m_applied = 0;
    QByteArray m_previousReply;
    ErrorCode m_previousCode = ErrorCode::None;
};

} // namespace OmbrelSim
