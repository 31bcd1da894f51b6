#pragma once

#include <QString>

// Raises the instrument's access level for a stretch of code and takes it
// back: the constructor sends "Access Set Level Factory" (or "... Developer")
// as a plain text command or in the enciphered service frame; once that
// succeeded, lower() or the destructor sends "Access Set Level User" the same
// way, exactly once, on every way out of the scope. A refused raise sends
// nothing further. The destructor can only log a refused return: an
// operation that tells the operator how it ended calls lower() itself. For the service frame the caller has put the service key
// in force (Utilities::StartServiceSequence) before the guard is made.
class AccessLevelGuard
{
public:
    enum class Level { Factory, Developer };
    enum class Channel { Plain, ServiceFrame };

    AccessLevelGuard(Level level, Channel channel, long serviceWait = 2000);
    ~AccessLevelGuard();
    AccessLevelGuard(const AccessLevelGuard&) = delete;
    AccessLevelGuard& operator=(const AccessLevelGuard&) = delete;

    // Whether the instrument granted the level (and has not been lowered yet).
    bool raised() const { return m_raised; }
    explicit operator bool() const { return m_raised; }

    // Returns to the user level now; does nothing when not raised. False
    // when the instrument did not confirm the return (refused, silent or
    // garbled: it may still be above the user level), so a procedure does
    // not report success then.
    bool lower();
    // Sends the return to the user level through another channel than the
    // raise (a plain text command after a raise in the service frame).
    void setLowerChannel(Channel channel) { m_lowerChannel = channel; }

    // What a box says when lower() failed after a raise to the factory level.
    static QString stayedAtFactoryLevelText();

private:
    // True when the instrument answered the command; `reply` receives the
    // answer (for a service frame the answer's value).
    bool send(const QString& command, Channel channel, QString* reply) const;

    Channel m_channel;
    Channel m_lowerChannel;
    long m_serviceWait;
    bool m_raised = false;
};
