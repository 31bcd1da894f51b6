#pragma once

#include <QString>

// Raises the instrument's access level for a stretch of code and takes it
// back: the one place where the access level goes up and down. It shows
// nothing: what the operator must be told about the level comes back from
// takeLevelReport(), and the caller says it in its own box or through
// AccessLevelNotice.
//
// The constructor sends "Access Set Level Factory" (or "... Developer") as a
// plain text command or in the enciphered service frame, read through
// ReplyReader. Only the instrument's confirmation grants the level; only a
// clear refusal (the instrument said no in words or status, or there was no
// instrument to ask) means the level was not raised, and nothing further is
// sent. Any other answer (garbled, unreadable, another word, or a reply lost
// on the way with the driver's communication failure) leaves the level
// unknown: the instrument may have carried the raise out, so the guard takes
// it back as after a raise. lower() or the destructor sends "Access Set
// Level User" (the same way, or through the channel of setLowerChannel),
// exactly once, on every way out of the scope.
//
// For the service frame the caller has put the service key in force
// (Utilities::StartServiceSequence) before the guard is made.
class AccessLevelGuard
{
public:
    enum class Level { Factory, Developer };
    enum class Channel { Plain, ServiceFrame };

    AccessLevelGuard(Level level, Channel channel, long serviceWait = 2000);
    // Returns to the user level when the level was (or may have been)
    // raised and not lowered yet. Tells nothing.
    ~AccessLevelGuard();
    AccessLevelGuard(const AccessLevelGuard&) = delete;
    AccessLevelGuard& operator=(const AccessLevelGuard&) = delete;

    // Whether the instrument confirmed the level (and it has not been lowered yet).
    bool raised() const { return m_raised; }
    explicit operator bool() const { return m_raised; }
    // Whether the instrument clearly refused the raise (or was gone).
    bool refused() const { return m_refused; }
    // Whether the raise got no clear answer either way: the level may have
    // been raised (it is taken back all the same).
    bool unconfirmed() const { return m_unconfirmed; }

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
    // about the level: levelText() when the return was not confirmed and the
    // instrument is still connected (a new connection starts at the user
    // level), otherwise nothing.
    QString takeLevelReport();

    // The sentence that says the instrument may still be at `level`.
    static QString levelText(Level level);

private:
    QString levelReport() const;

    Level m_level;
    Channel m_lowerChannel;
    long m_serviceWait;
    // The instrument confirmed the raise, and it was not lowered yet.
    bool m_raised = false;
    // The raise got an answer that is neither a confirmation nor a refusal:
    // the level is unknown until lowered.
    bool m_unsure = false;
    bool m_refused = false;
    // The raise was neither confirmed nor refused (kept after the level is lowered).
    bool m_unconfirmed = false;
    // The return to the user level was sent and not confirmed.
    bool m_leftRaised = false;
    bool m_reportTaken = false;
};
