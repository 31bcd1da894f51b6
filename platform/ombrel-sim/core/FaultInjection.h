#pragma once

#include "SimError.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

namespace OmbrelSim {

// The faults a test can ask of the instrument: refused commands, canned answers,
// an unplugged cable after a number of commands, garbage replies and a binary
// reply count that does not match what was written.
class FaultInjection
{
public:
    void reset();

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
};

} // namespace OmbrelSim
