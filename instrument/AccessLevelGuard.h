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
// ReplyReader. Only the instrument's confirmation grants the level. Any other
// answer leaves the level unknown, a refusal too: on a channel that slips, a
// refusal may be the late reply of another command, or a wrong error code
// while the instrument carried the raise out. So every raise that reached a
// connected instrument is taken back as after a raise: lower() or the
// destructor returns to the user level (the same way, or through the channel
// of setLowerChannel), exactly once, on every way out of the scope. Only a
// raise that found no instrument is not taken back.
//
// The return is sent twice: the second "Access Set Level User" is the
// confirmation of the first. At the user level it changes nothing, and its
// answer cannot be a late or stale answer of the raise (which on the plain
// channel reads like any confirmation, and in the service frame names the
// same command): a late reply of the first return read as the second's
// still tells that the first was carried out.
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
    // Whether the instrument answered the raise with a refusal (or was
    // gone). The level is taken back all the same while it is connected.
    bool refused() const { return m_refused; }
    // Whether the raise got no answer that reads either way (garbled, lost,
    // another command's): the level may have been raised (it is taken back).
    bool unconfirmed() const { return m_unconfirmed; }

    // Returns to the user level now, if it was raised (or may have been).
    // True when the instrument is known to be back at the user level (or was
    // never asked to leave it); false when the return was not confirmed (the
    // second return refused, silent, garbled: it may still be above the user
    // level), so a procedure does not report success then. Returns once
    // only; a later call gives the same answer.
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
    // The raise reached the instrument without a confirmation: the level is
    // unknown until lowered.
    bool m_unsure = false;
    bool m_refused = false;
    // The raise was neither confirmed nor refused (kept after the level is lowered).
    bool m_unconfirmed = false;
    // The return to the user level was sent and not confirmed.
    bool m_leftRaised = false;
    bool m_reportTaken = false;
};
