#pragma once

// Test control of the simulated instrument. These functions are exported by the
// simulator's libOmbrel.so beside the driver entry points; the program never
// resolves them. Tests either call them directly (when they link the library)
// or resolve them from the handle of the opened library with
// OmbrelSimControl::resolve().
//
// Every function may be called whether or not an instrument is connected.
// Texts returned stay valid until the next call into the library.

#include <cstdint>

extern "C" {

// Back to the default instrument: default content, not connected but attached,
// no faults, empty command log, no job running, the default state file (see
// OmbrelSim_StateFilePath). The default content is saved there at the next
// save point.
void OmbrelSim_Reset(void);

// Loads a state file (JSON). A null path reloads the current state file; any
// other path becomes the state file. Returns 1 on success; on failure the
// state is left as it was and 0 is returned.
int OmbrelSim_LoadState(const char* path);
// Writes the state to a file: null means the current state file. 1 on success.
int OmbrelSim_SaveState(const char* path);
// The path of the current state file: OMBREL_SIM_STATE, or
// "Morvex/Ombrel Simulator/instrument.json" under the user's data folder.
const char* OmbrelSim_StateFilePath(void);
// The whole state as JSON text, and its replacement by JSON text (1 on success).
const char* OmbrelSim_StateJson(void);
int OmbrelSim_SetStateJson(const char* json);

// The commands received, one per line, in order: text commands as sent, plain
// binary frames as their text, enciphered service frames deciphered and marked
// by a leading "|". Only the most recent 20000 commands are kept.
const char* OmbrelSim_CommandLog(void);
void OmbrelSim_ClearCommandLog(void);
// While on (1), the simulator notes for each command it carries out whether
// it changed what the instrument holds, a selection or an item being built
// included, and whether its reply (bytes and error code) was the reply of the
// command carried out before it (what a stale reply gives); the
// OmbrelSim_CommandChanges answers one digit per line of the command log: 1
// for a change, plus 2 for a repeated reply, 0 for neither. Off (0) by
// default, and after OmbrelSim_Reset.
void OmbrelSim_TraceChanges(int on);
const char* OmbrelSim_CommandChanges(void);

// Fails every command whose line matches the regular expression (case-
// insensitive): no reply, last error code `errorCode` (a code of 0 becomes the
// communication-failure code). A null or empty pattern ends the failures.
void OmbrelSim_FailCommands(const char* pattern, int errorCode);
// Answers every command whose line matches the regular expression (case-
// insensitive) with `reply` (UTF-8) instead of the instrument's own answer. A
// null or empty pattern ends the canned answers.
void OmbrelSim_AnswerCommands(const char* pattern, const char* reply);
// After `count` further commands the instrument is unplugged: the connection
// drops and Connect fails until OmbrelSim_SetAttached(1). A negative count
// turns this off.
void OmbrelSim_DisconnectAfter(int count);
// Plugs the instrument in (1) or pulls it out (0, which also drops the connection).
void OmbrelSim_SetAttached(int attached);
// Replies with bytes that are not a valid answer (1) or normally (0).
void OmbrelSim_GarbageReplies(int enabled);
// Carries out every command whose line matches the regular expression (case-
// insensitive) as usual, then replies with bytes that are not a valid answer:
// the instrument did the work and the answer was lost on the way. A null or
// empty pattern ends it.
void OmbrelSim_GarbleReplies(const char* pattern);
// Carries out every command whose line matches the regular expression (case-
// insensitive) as usual, then replies with nothing and the communication-
// failure error code: the instrument did the work and its answer never came
// back. A null or empty pattern ends it.
void OmbrelSim_LoseReplies(const char* pattern);
// Adds a reply fault: the commands whose line matches the regular expression
// (case-insensitive; a service frame's command deciphered) get `kind`:
//   0 garbage (bytes that are no answer), 1 lost (nothing back, the
//   communication-failure code), 2 stale (the true reply of the last command
//   the instrument carried out, again, with its error code), 3 cut short (the
//   first half of the true reply), 4 a trailing blank, 5 CR LF after the
//   reply, 6 a leading blank, 7 a refusal (nothing back, or a frame's non-zero
//   status, with the error code `reply` names, else 5; a `reply` of blanks
//   only comes back as the text refusal's reply, with code 5), 8 `reply` as the
//   answer (a frame's status word put before it unless it has one), 9 the
//   instrument unplugged just before the command, 20 the true reply's numbers
//   changed (`reply` "*<factor>" multiplies each, "<n>=<value>" replaces the
//   nth from 0; a frame's word and status stay), 21 the true reply of the
//   first command the pattern matched (the first itself answered truly), 22
//   `reply`, another command line, carried out in place of the command and
//   answered as that line is (a selection carried out on another item:
//   "UserProfile Select Press\u0020Room" for the selection sent).
// `occurrence` 0 hits every matching command, n only the nth from now.
// `carriedOut`: whether the instrument carries the command out (kinds 3 to 6
// always are, kind 9 never). Several faults may stand at once: each counts the
// commands it matches, and the first that hits a command applies. Returns 1,
// or 0 for a pattern that does not compile or an unknown kind. For frames, a
// fault works on the deciphered answer ("WORD 0xNN value").
int OmbrelSim_FaultReply(const char* pattern, int kind, int occurrence, int carriedOut, const char* reply);
// How many commands the reply faults hit since they were last cleared and made
// a difference to: the reply given (bytes and error code) is not the one the
// instrument would have given, or the command not carried out would have
// changed what the instrument holds (a selection included). A fault that
// changes nothing is not counted: a test checks that its fault was applied.
int OmbrelSim_ReplyFaultsApplied(void);
// Ends every reply fault and zeroes the count (OmbrelSim_Reset does too).
void OmbrelSim_ClearReplyFaults(void);
// The next ExecuteBinary returns this count, whatever it wrote (at most the
// capacity it was given). Models a driver that misreports its reply length.
void OmbrelSim_ForceNextBinaryCount(int64_t count);
// How far a long job advances at each "GetProgress" poll, in percent (1..100;
// default 25). 1 makes long jobs slow.
void OmbrelSim_SetProgressStep(int percentPerPoll);
// How long each command's reply takes, in milliseconds (0 to 1000; bounded):
// the instrument's speed over USB. OMBREL_SIM_DELAY_MS sets it at load.
void OmbrelSim_SetReplyDelay(int milliseconds);

// The serial number reported by the instrument (1 to 10 digits; anything else
// is refused with 0) and its feature bitmap as hexadecimal bytes, first byte
// first (null or empty: every feature the program knows).
int OmbrelSim_SetSerialNumber(const char* serialNumber);
int OmbrelSim_SetFeatures(const char* hexBytes);

// Makes a measurement available, as if the operator had measured a sample.
void OmbrelSim_TriggerMeasurement(void);
// Replaces the last measurement by one described in JSON and marks it new (1),
// or leaves it as it was (0):
//   {"sets": [{"name": "M0", "values": [31 percent values, 400 to 700 nm]}, ...],
//    "densities": {"M0": 1.42, "M2": 1.38}}
// 1 to 4 sets, named as given ("m1" stays "m1"); the densities, per
// condition, answer "SAMPLE GET DENSITY 0 <n>" and may be left out.
int OmbrelSim_InjectMeasurement(const char* json);

// The access level of the connection: "USER", "FACTORY" or "DEVELOPER". The
// state file does not hold it; a new connection starts at "USER".
const char* OmbrelSim_AccessLevel(void);

} // extern "C"

// The control functions resolved from an opened library handle.
#if defined(__cplusplus)
#include <dlfcn.h>
#include <type_traits>

struct OmbrelSimControl
{
    decltype(&OmbrelSim_Reset) Reset = nullptr;
    decltype(&OmbrelSim_LoadState) LoadState = nullptr;
    decltype(&OmbrelSim_SaveState) SaveState = nullptr;
    decltype(&OmbrelSim_StateFilePath) StateFilePath = nullptr;
    decltype(&OmbrelSim_StateJson) StateJson = nullptr;
    decltype(&OmbrelSim_SetStateJson) SetStateJson = nullptr;
    decltype(&OmbrelSim_CommandLog) CommandLog = nullptr;
    decltype(&OmbrelSim_ClearCommandLog) ClearCommandLog = nullptr;
    decltype(&OmbrelSim_TraceChanges) TraceChanges = nullptr;
    decltype(&OmbrelSim_CommandChanges) CommandChanges = nullptr;
    decltype(&OmbrelSim_FailCommands) FailCommands = nullptr;
    decltype(&OmbrelSim_AnswerCommands) AnswerCommands = nullptr;
    decltype(&OmbrelSim_DisconnectAfter) DisconnectAfter = nullptr;
    decltype(&OmbrelSim_SetAttached) SetAttached = nullptr;
    decltype(&OmbrelSim_GarbageReplies) GarbageReplies = nullptr;
    decltype(&OmbrelSim_GarbleReplies) GarbleReplies = nullptr;
    decltype(&OmbrelSim_LoseReplies) LoseReplies = nullptr;
    decltype(&OmbrelSim_FaultReply) FaultReply = nullptr;
    decltype(&OmbrelSim_ReplyFaultsApplied) ReplyFaultsApplied = nullptr;
    decltype(&OmbrelSim_ClearReplyFaults) ClearReplyFaults = nullptr;
    decltype(&OmbrelSim_ForceNextBinaryCount) ForceNextBinaryCount = nullptr;
    decltype(&OmbrelSim_SetProgressStep) SetProgressStep = nullptr;
    decltype(&OmbrelSim_SetReplyDelay) SetReplyDelay = nullptr;
    decltype(&OmbrelSim_SetSerialNumber) SetSerialNumber = nullptr;
    decltype(&OmbrelSim_SetFeatures) SetFeatures = nullptr;
    decltype(&OmbrelSim_TriggerMeasurement) TriggerMeasurement = nullptr;
    decltype(&OmbrelSim_InjectMeasurement) InjectMeasurement = nullptr;
    decltype(&OmbrelSim_AccessLevel) AccessLevel = nullptr;

    // True when every control function was found in the library.
    bool resolve(void* handle)
    {
        bool all = handle != nullptr;
        auto get = [&](auto& field, const char* name) {
            field = handle ? reinterpret_cast<std::remove_reference_t<decltype(field)>>(dlsym(handle, name)) : nullptr;
            all = all && field != nullptr;
        };
        get(Reset, "OmbrelSim_Reset");
        get(LoadState, "OmbrelSim_LoadState");
        get(SaveState, "OmbrelSim_SaveState");
        get(StateFilePath, "OmbrelSim_StateFilePath");
        get(StateJson, "OmbrelSim_StateJson");
        get(SetStateJson, "OmbrelSim_SetStateJson");
        get(CommandLog, "OmbrelSim_CommandLog");
        get(ClearCommandLog, "OmbrelSim_ClearCommandLog");
        get(TraceChanges, "OmbrelSim_TraceChanges");
        get(CommandChanges, "OmbrelSim_CommandChanges");
        get(FailCommands, "OmbrelSim_FailCommands");
        get(AnswerCommands, "OmbrelSim_AnswerCommands");
        get(DisconnectAfter, "OmbrelSim_DisconnectAfter");
        get(SetAttached, "OmbrelSim_SetAttached");
        get(GarbageReplies, "OmbrelSim_GarbageReplies");
        get(GarbleReplies, "OmbrelSim_GarbleReplies");
        get(LoseReplies, "OmbrelSim_LoseReplies");
        get(FaultReply, "OmbrelSim_FaultReply");
        get(ReplyFaultsApplied, "OmbrelSim_ReplyFaultsApplied");
        get(ClearReplyFaults, "OmbrelSim_ClearReplyFaults");
        get(ForceNextBinaryCount, "OmbrelSim_ForceNextBinaryCount");
        get(SetProgressStep, "OmbrelSim_SetProgressStep");
        get(SetReplyDelay, "OmbrelSim_SetReplyDelay");
        get(SetSerialNumber, "OmbrelSim_SetSerialNumber");
        get(SetFeatures, "OmbrelSim_SetFeatures");
        get(TriggerMeasurement, "OmbrelSim_TriggerMeasurement");
        get(InjectMeasurement, "OmbrelSim_InjectMeasurement");
        get(AccessLevel, "OmbrelSim_AccessLevel");
        return all;
    }
};
#endif
