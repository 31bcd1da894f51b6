#pragma once

#include "CommandFamily.h"
#include "CommandLog.h"
#include "CommandTable.h"
#include "FaultInjection.h"
#include "InstrumentState.h"
#include "JobRunner.h"
#include "Reply.h"
#include "Request.h"
#include "StateFile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace OmbrelSim {

// The one simulated instrument of the process, behind the driver's entry points
// and the test-control functions. Every entry point takes the lock first.
//
// The state is loaded from the state file on first use and written back at save
// points: a disconnection, a command that asks for it (the end of a transfer),
// at most once a second while the program polls, and when the library is unloaded.
class Simulator
{
public:
    static Simulator& instance();
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    std::recursive_mutex& mutex() { return m_mutex; }

    // Driver side.
    bool setOption(const QString& name, const QString& value);
    QString option(const QString& name) const { return m_options.value(name); }
    bool connect();
    void disconnect();
    bool isConnected();
    const char* serialNumber();
    const char* execute(const char* line);
    qint64 executeBinary(const char* frame, qint64 length, char* reply, int capacity);
    bool calibrate(const QString& step);
    bool measure();
    int lastErrorCode() const { return static_cast<int>(m_errorCode); }
    const char* lastErrorString() const { return m_errorText.constData(); }
    // Keeps a text for the caller until the next call that returns one.
    const char* keep(const QByteArray& text);

    InstrumentState& state() { return *m_state; }
    JobRunner& jobs() { return m_jobs; }
    CommandLog& commandLog() { return m_log; }
    FaultInjection& faults() { return m_faults; }
    const CommandTable& commands() const { return m_table; }

    // Test side.
    void reset();
    bool loadState(const QString& path, QString* error = nullptr);
    bool saveState(const QString& path);
    bool setStateJson(const QByteArray& json, QString* error = nullptr);
    const StateFile& stateFile() const { return *m_file; }
    void setAttached(bool attached);
    void disconnectAfter(int count);
    void setSerialNumber(const QString& serialNumber);
    void setFeatures(const QByteArray& bytes);
    void traceChanges(bool on) { m_traceChanges = on; }

private:
    Simulator();

    Reply run(const QString& line, Request::Channel channel, CommandContext& context);
    // What the instrument would answer to a command it is kept from carrying
    // out, learnt on a copy of its state, and whether the command would have
    // changed that state.
    Reply trial(const QString& line, Request::Channel channel, bool* changesState);
    // Runs a command the instrument carries out; while changes are traced,
    // marks its line in the log when it changed what the instrument holds.
    Reply carryOut(const QString& line, Request::Channel channel, CommandContext& context);
    void setError(ErrorCode code, const QString& text = QString());
    void setError(const Reply& reply);
    // Counts a command towards an injected unplugging, restarts the
    // instrument when the command asked for it, and saves when due.
    void finishCommand(const CommandContext& context);
    // Makes of a true reply and its error code what a reply fault sends:
    // `frameWord` is the word of a framed answer ("WORD 0xNN value"), empty
    // for a plain text reply or an unframed one.
    void applyReplyFault(const FaultInjection::ReplyFaultRule& rule, const QString& frameWord, QByteArray* reply,
                         ErrorCode* code);
    void unplug();
    void dropConnection();
    void saveIfDue(bool force);
    void loadStartState();

    std::recursive_mutex m_mutex;
    std::unique_ptr<InstrumentState> m_state;
    std::unique_ptr<StateFile> m_file;
    std::vector<std::unique_ptr<CommandFamily>> m_families;
    CommandTable m_table;
    JobRunner m_jobs;
    CommandLog m_log;
    // The key of the last command handled on this connection.
    QString m_previousCommand;
    FaultInjection m_faults;
    QHash<QString, QString> m_options;

    bool m_traceChanges = false;
    bool m_attached = true;
    bool m_connected = false;
    QByteArray m_serviceKey;

    QByteArray m_reply;
    QByteArray m_serialText;
    QByteArray m_keptText;
    ErrorCode m_errorCode = ErrorCode::None;
    QByteArray m_errorText;

    QElapsedTimer m_sinceSave;
};

} // namespace OmbrelSim
