#pragma once

#include <QString>

class QWidget;

// Raises the instrument's access level for a stretch of code and takes it
// back, and tells the operator when the instrument may have stayed above the
// user level: the one place where the access level goes up and down.
//
// The constructor sends "Access Set Level Factory" (or "... Developer") as a
// plain text command or in the enciphered service frame; only the
// instrument's confirmation (ConfirmedCommand) grants the level. A refusal
// sends nothing further; an answer that is no confirmation (garbled) leaves
// the level unknown, and the guard takes it back as after a raise. lower() or
// the destructor sends "Access Set Level User" (the same way, or through the
// channel of setLowerChannel), exactly once, on every way out of the scope.
//
// When the return was not confirmed and the instrument is still connected (a
// new connection starts at the user level), the operator is told: in the
// caller's own box when it took the text (takeLevelReport), otherwise in a
// box of the guard's own on `parent` when the guard goes out of scope. For
// the service frame the caller has put the service key in force
// (Utilities::StartServiceSequence) before the guard is made.
class AccessLevelGuard
{
public:
    enum class Level { Factory, Developer };
    enum class Channel { Plain, ServiceFrame };

    AccessLevelGuard(Level level, Channel channel, QWidget* parent, long serviceWait = 2000);
    ~AccessLevelGuard();
    AccessLevelGuard(const AccessLevelGuard&) = delete;
    AccessLevelGuard& operator=(const AccessLevelGuard&) = delete;

    // Whether the instrument confirmed the level (and it has not been lowered yet).
    bool raised() const { return m_raised; }
    explicit operator bool() const { return m_raised; }

    // Returns to the user level now, if it was raised (or may have been).
    // True when the instrument is known to be back at the user level (or was
    // never raised); false when it did not confirm the return (refused,
    // silent or garbled: it may still be above the user level), so a
    // procedure does not report success then. Sends the command once only;
    // a later call gives the same answer.
    bool lower();
    // Sends the return to the user level through another channel than the
    // raise (a plain text command after a raise in the service frame).
    void setLowerChannel(Channel channel) { m_lowerChannel = channel; }

    // Lowers when still raised, and returns what the operator must be told
    // about the level: levelText() when the return was not confirmed and
    // the instrument is still connected, otherwise nothing. The caller shows
    // it in its own box; the guard shows none of its own then.
    QString takeLevelReport();

    // The sentence that says the instrument may still be at `level`.
    static QString levelText(Level level);
    // The guard's own box for a report (takeLevelReport) on `parent`;
    // nothing when it is empty. For a caller that gathers the reports of
    // several guards into one box.
    static void tell(QWidget* parent, const QString& report);

private:
    QString levelReport() const;
    // The reply to a command on a channel: for a service frame the answer's
    // value (Utilities::FormatCommandError when there is none). `refused`
    // receives whether the instrument clearly refused it.
    QString send(const QString& command, Channel channel, bool* refused) const;

    Level m_level;
    Channel m_channel;
    Channel m_lowerChannel;
    QWidget* m_parent;
    long m_serviceWait;
    // The instrument confirmed the raise, and it was not lowered yet.
    bool m_raised = false;
    // The raise got an answer that is no confirmation: the level is unknown.
    bool m_unsure = false;
    // The return to the user level was sent and not confirmed.
    bool m_leftRaised = false;
    bool m_reportTaken = false;
};
