// Test control of the simulated instrument (see OmbrelSimControl.h).

#include "OmbrelSimControl.h"

#include "MaintenanceState.h"
#include "MeasurementState.h"
#include "ReplyDelay.h"
#include "Simulator.h"
#include "SystemState.h"

#include <QJsonDocument>

#include <cctype>

// C linkage keeps the plain function name for lookup by name, and default visibility exports it
// even from a library built with hidden symbols.
#define OMBREL_EXPORT extern "C" __attribute__((visibility("default")))

// Declares `sim` and `lock` in the calling function, so it can stand there once and the mutex is
// held until the function returns. The mutex is recursive: a thread that already holds it may
// enter again.
#define SIMULATOR_LOCK                                                                   \
    OmbrelSim::Simulator& sim = OmbrelSim::Simulator::instance();                        \
    std::lock_guard<std::recursive_mutex> lock(sim.mutex())

namespace {

// Turns null into a null QString, so that the callers can pass an optional argument on without a
// check.
QString text(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}

} // namespace

OMBREL_EXPORT void OmbrelSim_Reset(void)
{
    SIMULATOR_LOCK;
    sim.reset();
}

OMBREL_EXPORT int OmbrelSim_LoadState(const char* path)
{
    SIMULATOR_LOCK;
    return sim.loadState(text(path)) ? 1 : 0;
}

OMBREL_EXPORT int OmbrelSim_SaveState(const char* path)
{
    SIMULATOR_LOCK;
    return sim.saveState(text(path)) ? 1 : 0;
}

OMBREL_EXPORT const char* OmbrelSim_StateFilePath(void)
{
    SIMULATOR_LOCK;
    // The UTF-8 copy is a temporary that dies with this statement, so the pointer returned to the
    // C caller has to come from sim.keep(), here and in the other functions that return text.
    return sim.keep(sim.stateFile().path().toUtf8());
}

OMBREL_EXPORT const char* OmbrelSim_StateJson(void)
{
    SIMULATOR_LOCK;
    return sim.keep(QJsonDocument(sim.state().toJson()).toJson(QJsonDocument::Compact));
}

OMBREL_EXPORT int OmbrelSim_SetStateJson(const char* json)
{
    SIMULATOR_LOCK;
    // Null is refused before a QByteArray is made of it; the conditional applies to the whole
    // "and".
    return json && sim.setStateJson(QByteArray(json)) ? 1 : 0;
}

OMBREL_EXPORT const char* OmbrelSim_CommandLog(void)
{
    SIMULATOR_LOCK;
    return sim.keep(sim.commandLog().text());
}

OMBREL_EXPORT void OmbrelSim_TraceChanges(int on)
{
    SIMULATOR_LOCK;
    sim.traceChanges(on != 0);
}

OMBREL_EXPORT const char* OmbrelSim_CommandChanges(void)
{
    SIMULATOR_LOCK;
    return sim.keep(sim.commandLog().changes());
}

OMBREL_EXPORT void OmbrelSim_ClearCommandLog(void)
{
    SIMULATOR_LOCK;
    sim.commandLog().clear();
}

OMBREL_EXPORT void OmbrelSim_FailCommands(const char* pattern, int errorCode)
{
    SIMULATOR_LOCK;
    // A null or empty pattern switches the failure off; an error code of 0 stands for
    // CommunicationFailure.
    sim.faults().failCommands(text(pattern), errorCode);
}

OMBREL_EXPORT void OmbrelSim_AnswerCommands(const char* pattern, const char* reply)
{
    SIMULATOR_LOCK;
    // A null reply becomes an empty answer, which is still given to matching commands. It is the
    // pattern that switches this off.
    sim.faults().answerCommands(text(pattern), QByteArray(reply ? reply : ""));
}

OMBREL_EXPORT void OmbrelSim_DisconnectAfter(int count)
{
    SIMULATOR_LOCK;
    sim.disconnectAfter(count);
}

OMBREL_EXPORT void OmbrelSim_SetAttached(int attached)
{
    SIMULATOR_LOCK;
    sim.setAttached(attached != 0);
}

OMBREL_EXPORT void OmbrelSim_GarbageReplies(int enabled)
{
    SIMULATOR_LOCK;
    // While on, this garbles every line, whatever pattern OmbrelSim_GarbleReplies has set.
    sim.faults().setGarbage(enabled != 0);
}

OMBREL_EXPORT void OmbrelSim_GarbleReplies(const char* pattern)
{
    SIMULATOR_LOCK;
    sim.faults().garbleReplies(text(pattern));
}

OMBREL_EXPORT void OmbrelSim_LoseReplies(const char* pattern)
{
    SIMULATOR_LOCK;
    sim.faults().loseReplies(text(pattern));
}

OMBREL_EXPORT int OmbrelSim_FaultReply(const char* pattern, int kind, int occurrence, int carriedOut, const char* reply)
{
    SIMULATOR_LOCK;
    // Gives 0, and adds no rule, for an empty or invalid pattern, an unknown kind or a negative
    // occurrence. An occurrence of 0 means every matching command.
    return sim.faults().addReplyFault(text(pattern), kind, occurrence, carriedOut != 0,
                                      reply ? QByteArray(reply) : QByteArray())
               ? 1
               : 0;
}

OMBREL_EXPORT int OmbrelSim_ReplyFaultsApplied(void)
{
    SIMULATOR_LOCK;
    // Clearing the reply faults also sets this count back to 0, so read it first.
    return sim.faults().appliedReplyFaults();
}

OMBREL_EXPORT void OmbrelSim_ClearReplyFaults(void)
{
    SIMULATOR_LOCK;
    // Removes the rules of OmbrelSim_FaultReply; the patterns for failing, answering, garbling and
    // losing replies stay set.
    sim.faults().clearReplyFaults();
}

OMBREL_EXPORT void OmbrelSim_ForceNextBinaryCount(int64_t count)
{
    SIMULATOR_LOCK;
    // Holds for one use; a second call before that replaces the count.
    sim.faults().forceNextBinaryCount(count);
}

OMBREL_EXPORT void OmbrelSim_SetProgressStep(int percentPerPoll)
{
    SIMULATOR_LOCK;
    sim.jobs().setStep(percentPerPoll);
}

OMBREL_EXPORT void OmbrelSim_SetReplyDelay(int milliseconds)
{
    // Takes no simulator lock: Execute and ExecuteBinary also wait out the delay before they lock.
    OmbrelSim::ReplyDelay::set(milliseconds);
}

OMBREL_EXPORT int OmbrelSim_SetSerialNumber(const char* serialNumber)
{
    SIMULATOR_LOCK;
    const QString serial = text(serialNumber);
    if (!OmbrelSim::SystemState::isSerialNumber(serial))
        return 0;
    sim.setSerialNumber(serial);
    return 1;
}

OMBREL_EXPORT int OmbrelSim_SetFeatures(const char* hexBytes)
{
    SIMULATOR_LOCK;
    // Null, empty or blank text selects all known features instead of none.
    const QByteArray hex = QByteArray(hexBytes ? hexBytes : "").trimmed();
    if (hex.isEmpty()) {
        sim.setFeatures(OmbrelSim::SystemState::allKnownFeatures());
        return 1;
    }
    // QByteArray::fromHex skips characters that are no hex digits and accepts an odd number of
    // digits, so both are refused beforehand: "04" gives the byte 0x04, while "0g" and "047"
    // return 0 and change nothing.
    for (const char c : hex) {
        // The cast matters: isxdigit is undefined for a negative char.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return 0;
    }
    if (hex.size() % 2 != 0)
        return 0;
    sim.setFeatures(QByteArray::fromHex(hex));
    return 1;
}

OMBREL_EXPORT void OmbrelSim_TriggerMeasurement(void)
{
    SIMULATOR_LOCK;
    // Goes straight to the measurement state, where the driver's Measure goes through the
    // simulator.
    sim.state().part<OmbrelSim::MeasurementState>().measure();
}

OMBREL_EXPORT int OmbrelSim_InjectMeasurement(const char* json)
{
    SIMULATOR_LOCK;
    QString error;
    // The reason in `error` is dropped; the caller learns just 1 or 0.
    return sim.state().part<OmbrelSim::MeasurementState>().inject(QByteArray(json ? json : ""), &error) ? 1 : 0;
}


OMBREL_EXPORT const char* OmbrelSim_AccessLevel(void)
{
    SIMULATOR_LOCK;
    return sim.keep(sim.state().part<OmbrelSim::MaintenanceState>().accessLevel.toLatin1());
}
