// A minimal instrument driver for the binding tests, built in three variants:
// complete; without ExecuteBinary (TEST_DRIVER_WITHOUT_REQUIRED); without the
// eight optional entry points (TEST_DRIVER_WITHOUT_OPTIONAL). Execute answers
// with the variant's name, so a test can tell which library is bound.

#include "OmbrelDriver.h"

// Stateless stubs with fixed answers, so calls may come in any order; builds differ only in the
// name string and the two guarded blocks below. C linkage keeps each symbol unmangled for lookup
// by name, and default visibility exports it even under -fvisibility=hidden.
#define EXPORT extern "C" __attribute__((visibility("default")))

#ifndef TEST_DRIVER_NAME
// A build that sets its own name must define it as a quoted string, because it is returned as a
// const char*.
#define TEST_DRIVER_NAME "complete"
#endif

EXPORT bool Connect(void) { return true; }
EXPORT void Disconnect(void) {}
EXPORT bool IsConnected(void) { return true; }
EXPORT int GetSpectralSetCount(void) { return 0; }
EXPORT int GetWavelengthCount(void) { return 31; }
// Null matches the set count of 0: no index is valid.
EXPORT const char* GetSpectralSetName(int) { return nullptr; }
EXPORT int GetWavelengthValue(int) { return 0; }
EXPORT const char* GetCalibrationStandard(void) { return ""; }
EXPORT bool Measure(void) { return false; }
EXPORT float GetSpectralData(int, int) { return 0.0f; }
EXPORT bool IsDataReady(void) { return false; }
EXPORT const char* GetSerialNum(void) { return "123456"; }
EXPORT int GetCalStatus(void) { return 0; }
EXPORT int GetCalSteps(void) { return 0; }
EXPORT const char* GetCalMode(void) { return ""; }
EXPORT int GetCalProgress(void) { return 0; }
EXPORT bool AbortCalibration(void) { return true; }
EXPORT bool CalibrateStep(const char*) { return true; }
EXPORT bool ClearSamples(void) { return true; }
EXPORT int GetSampleCount(void) { return 0; }
EXPORT bool SetCurrentSample(int) { return false; }
EXPORT float GetSampleData(int, int) { return 0.0f; }
EXPORT const char* GetAvailableSettings(void) { return ""; }
EXPORT const char* GetSettingOptions(const char*) { return ""; }
EXPORT const char* GetOption(const char*) { return ""; }
EXPORT bool SetOption(const char*, const char*) { return true; }
EXPORT int GetLastErrorCode(void) { return 0; }
EXPORT const char* GetLastErrorString(void) { return ""; }
// The command is ignored. The literal lives in the library's own image, so a caller must copy it
// before unloading the library.
EXPORT const char* Execute(const char*) { return TEST_DRIVER_NAME; }

#ifndef TEST_DRIVER_WITHOUT_REQUIRED
// Leaving the definition out removes the symbol itself, so the lookup fails rather than a call.
EXPORT int64_t ExecuteBinary(const char*, int64_t, int64_t, char*, int) { return 0; }
#endif

#ifndef TEST_DRIVER_WITHOUT_OPTIONAL
EXPORT const char* GetInterfaceVersion(void) { return TEST_DRIVER_NAME; }
// Present but answering false: having the scan entry points is separate from supporting scans.
EXPORT bool ScanIsSupported(void) { return false; }
EXPORT bool ScanConfig(const char*) { return false; }
EXPORT bool ScanStart(void) { return false; }
EXPORT bool ScanAbort(void) { return false; }
EXPORT int ScanGetStatus(void) { return 0; }
EXPORT int ScanGetCount(void) { return 0; }
EXPORT float ScanGetData(int, int) { return 0.0f; }
#endif
