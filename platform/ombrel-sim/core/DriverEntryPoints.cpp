// The driver's entry points, exported with C linkage under the names the
// program resolves. Each one takes the simulator's lock and hands over to it.

#include "OmbrelDriver.h"

#include "MeasurementInbox.h"
#include "MeasurementState.h"
#include "ReplyDelay.h"
#include "Simulator.h"
#include "SystemState.h"

#include <type_traits>

#define OMBREL_EXPORT extern "C" __attribute__((visibility("default")))

using OmbrelSim::MeasurementState;
using OmbrelSim::Simulator;

// Declares `sim` and `lock` for the rest of the function that uses it. What follows runs under the
// mutex, including the return expression, so a result is read before another thread can change the
// state.
#define SIMULATOR_LOCK                                                                   \
    Simulator& sim = Simulator::instance();                                              \
    std::lock_guard<std::recursive_mutex> lock(sim.mutex())

OMBREL_EXPORT const char* GetInterfaceVersion(void)
{
    // A string literal lives as long as the library, so fixed texts like this one need neither the
    // lock nor sim.keep().
    return "1.7";
}

OMBREL_EXPORT bool Connect(void)
{
    SIMULATOR_LOCK;
    return sim.connect();
}

OMBREL_EXPORT void Disconnect(void)
{
    SIMULATOR_LOCK;
    sim.disconnect();
}

OMBREL_EXPORT bool IsConnected(void)
{
    SIMULATOR_LOCK;
    return sim.isConnected();
}

OMBREL_EXPORT int GetSpectralSetCount(void)
{
    SIMULATOR_LOCK;
    // Reports no sets while disconnected, so a caller that loops over the count asks for none.
    return sim.isConnected() ? sim.state().part<MeasurementState>().sets.size() : 0;
}

OMBREL_EXPORT int GetWavelengthCount(void)
{
    // A compile-time constant, the same whether or not the instrument is connected.
    return MeasurementState::WavelengthCount;
}

OMBREL_EXPORT const char* GetSpectralSetName(int set)
{
    SIMULATOR_LOCK;
    const auto& sets = sim.state().part<MeasurementState>().sets;
    // An index out of range gives null, not an empty name. The connection is not looked at here,
    // unlike in GetSpectralSetCount.
    if (set < 0 || set >= sets.size())
        return nullptr;
    return sim.keep(sets.at(set).name.toLatin1());
}

OMBREL_EXPORT int GetWavelengthValue(int index)
{
    if (index < 0 || index >= MeasurementState::WavelengthCount)
        return 0;
    // Index 0 gives FirstWavelength, and each further index adds one WavelengthStep.
    return MeasurementState::FirstWavelength + MeasurementState::WavelengthStep * index;
}

OMBREL_EXPORT const char* GetCalibrationStandard(void)
{
    return "VOKZ";
}

OMBREL_EXPORT bool Measure(void)
{
    SIMULATOR_LOCK;
    return sim.measure();
}

OMBREL_EXPORT float GetSpectralData(int set, int wavelength)
{
    SIMULATOR_LOCK;
    return sim.state().part<MeasurementState>().value(set, wavelength);
}

OMBREL_EXPORT bool IsDataReady(void)
{
    SIMULATOR_LOCK;
    // Returns before the inbox is read or the flag cleared, so polling while disconnected uses up
    // no measurement.
    if (!sim.isConnected())
        return false;
    // A new measurement is reported once; one waiting in the inbox file counts as new.
    MeasurementState& measurement = sim.state().part<MeasurementState>();
    // Comes before the flag is read, so that a measurement taken from the inbox can be reported by
    // this same call.
    OmbrelSim::MeasurementInbox::take(OmbrelSim::MeasurementInbox::path(sim.stateFile().path()), measurement);
    // Read first, then cleared: the next call gives false unless a new measurement has set the
    // flag again.
    const bool ready = measurement.dataReady;
    measurement.dataReady = false;
    return ready;
}

OMBREL_EXPORT const char* GetSerialNum(void)
{
    SIMULATOR_LOCK;
    return sim.serialNumber();
}

OMBREL_EXPORT int GetCalStatus(void)
{
    SIMULATOR_LOCK;
    return sim.state().part<MeasurementState>().calibrated ? 1 : 0;
}

OMBREL_EXPORT int GetCalSteps(void)
{
    // One step, in line with the fixed progress of 100 and an abort that has nothing to do: the
    // work is in CalibrateStep.
    return 1;
}

OMBREL_EXPORT const char* GetCalMode(void)
{
    return "Auto";
}

OMBREL_EXPORT int GetCalProgress(void)
{
    return 100;
}

OMBREL_EXPORT bool AbortCalibration(void)
{
    return true;
}

OMBREL_EXPORT bool CalibrateStep(const char* step)
{
    SIMULATOR_LOCK;
    // A null step is passed on as an empty name.
    return sim.calibrate(QString::fromLatin1(step ? step : ""));
}

OMBREL_EXPORT bool ClearSamples(void)
{
    // The sample functions give fixed answers for an instrument without stored samples: clearing
    // succeeds, the count is 0, selecting one fails and its data reads 0.
    return true;
}

OMBREL_EXPORT int GetSampleCount(void)
{
    return 0;
}

OMBREL_EXPORT bool SetCurrentSample(int)
{
    return false;
}

OMBREL_EXPORT float GetSampleData(int, int)
{
    return 0.0f;
}

OMBREL_EXPORT const char* GetAvailableSettings(void)
{
    // The same name is compared in GetSettingOptions; change both together.
    return "Connection_Method";
}

OMBREL_EXPORT const char* GetSettingOptions(const char* setting)
{
    // Null and unknown settings get an empty text, not null.
    return setting && QByteArray(setting) == "Connection_Method" ? "USB" : "";
}

OMBREL_EXPORT const char* GetOption(const char* option)
{
    SIMULATOR_LOCK;
    return sim.keep(sim.option(QString::fromLatin1(option ? option : "")).toLatin1());
}

OMBREL_EXPORT bool SetOption(const char* option, const char* value)
{
    SIMULATOR_LOCK;
    // Null is refused here, while GetOption treats it as an empty name.
    if (!option || !value)
        return false;
    return sim.setOption(QString::fromLatin1(option), QString::fromLatin1(value));
}

OMBREL_EXPORT int GetLastErrorCode(void)
{
    SIMULATOR_LOCK;
    return sim.lastErrorCode();
}

OMBREL_EXPORT const char* GetLastErrorString(void)
{
    SIMULATOR_LOCK;
    return sim.lastErrorString();
}

OMBREL_EXPORT const char* Execute(const char* commandLine)
{
    // The delay is waited out before the lock is taken; held during it, the lock would keep other
    // threads out of the simulator for the whole time.
    OmbrelSim::ReplyDelay::wait();
    SIMULATOR_LOCK;
    return sim.execute(commandLine);
}

// The third parameter is unnamed because it is not used; it has to stay for the signature check
// below.
OMBREL_EXPORT int64_t ExecuteBinary(const char* frame, int64_t length, int64_t, char* reply, int capacity)
{
    OmbrelSim::ReplyDelay::wait();
    SIMULATOR_LOCK;
    return sim.executeBinary(frame, length, reply, capacity);
}

OMBREL_EXPORT bool ScanIsSupported(void)
{
    SIMULATOR_LOCK;
    const QByteArray& features = sim.state().part<OmbrelSim::SystemState>().features;
    // The empty check must come first, as at(0) needs a byte to read. Bit 0x04 of the first byte
    // decides: 0x05 gives true, 0x03 false.
    return !features.isEmpty() && (static_cast<uchar>(features.at(0)) & 0x04) != 0;
}

OMBREL_EXPORT bool ScanConfig(const char*)
{
    return true;
}

OMBREL_EXPORT bool ScanStart(void)
{
    // No scan starts, whatever ScanIsSupported says, so status, count and data below stay at 0.
    return false;
}

OMBREL_EXPORT bool ScanAbort(void)
{
    return true;
}

OMBREL_EXPORT int ScanGetStatus(void)
{
    return 0;
}

OMBREL_EXPORT int ScanGetCount(void)
{
    return 0;
}

OMBREL_EXPORT float ScanGetData(int, int)
{
    return 0.0f;
}

// Every entry point has the signature of the driver interface.
#define SAME_SIGNATURE(name) \
    static_assert(std::is_same<decltype(&name), Ombrel##name##Fn>::value, #name " differs from the driver interface")
// C linkage leaves parameter types out of the symbol name, so neither linking nor a lookup by name
// would notice a wrong signature; here it stops the build. For Connect the macro compares with
// OmbrelConnectFn. A new entry point needs its own line in this list.
SAME_SIGNATURE(GetInterfaceVersion);
SAME_SIGNATURE(Connect);
SAME_SIGNATURE(Disconnect);
SAME_SIGNATURE(IsConnected);
SAME_SIGNATURE(GetSpectralSetCount);
SAME_SIGNATURE(GetWavelengthCount);
SAME_SIGNATURE(GetSpectralSetName);
SAME_SIGNATURE(GetWavelengthValue);
SAME_SIGNATURE(GetCalibrationStandard);
SAME_SIGNATURE(Measure);
SAME_SIGNATURE(GetSpectralData);
SAME_SIGNATURE(IsDataReady);
SAME_SIGNATURE(GetSerialNum);
SAME_SIGNATURE(GetCalStatus);
SAME_SIGNATURE(GetCalSteps);
SAME_SIGNATURE(GetCalMode);
SAME_SIGNATURE(GetCalProgress);
SAME_SIGNATURE(AbortCalibration);
SAME_SIGNATURE(CalibrateStep);
SAME_SIGNATURE(ClearSamples);
SAME_SIGNATURE(GetSampleCount);
SAME_SIGNATURE(SetCurrentSample);
SAME_SIGNATURE(GetSampleData);
SAME_SIGNATURE(GetAvailableSettings);
SAME_SIGNATURE(GetSettingOptions);
SAME_SIGNATURE(GetOption);
SAME_SIGNATURE(SetOption);
SAME_SIGNATURE(GetLastErrorCode);
SAME_SIGNATURE(GetLastErrorString);
SAME_SIGNATURE(Execute);
SAME_SIGNATURE(ExecuteBinary);
SAME_SIGNATURE(ScanIsSupported);
SAME_SIGNATURE(ScanConfig);
SAME_SIGNATURE(ScanStart);
SAME_SIGNATURE(ScanAbort);
SAME_SIGNATURE(ScanGetStatus);
SAME_SIGNATURE(ScanGetCount);
SAME_SIGNATURE(ScanGetData);
