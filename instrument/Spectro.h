#pragma once

#include "OmbrelDriver.h"

#include <QString>

// The instrument driver entry points, in the order of the driver's table;
// COMMAND names the two command entry points, which only CommandChannel calls.
#define OMBREL_DRIVER_ENTRY_POINTS_SPLIT(X, COMMAND) \
    X(GetInterfaceVersion)           \
    X(Connect)                       \
    X(Disconnect)                    \
    X(IsConnected)                   \
    X(GetSpectralSetCount)           \
    X(GetWavelengthCount)            \
    X(GetSpectralSetName)            \
    X(GetWavelengthValue)            \
    X(GetCalibrationStandard)        \
    X(Measure)                       \
    X(GetSpectralData)               \
    X(IsDataReady)                   \
    X(GetSerialNum)                  \
    X(GetCalStatus)                  \
    X(GetCalSteps)                   \
    X(GetCalMode)                    \
    X(GetCalProgress)                \
    X(AbortCalibration)              \
    X(CalibrateStep)                 \
    X(ClearSamples)                  \
    X(GetSampleCount)                \
    X(SetCurrentSample)              \
    X(GetSampleData)                 \
    X(GetAvailableSettings)          \
    X(GetSettingOptions)             \
    X(GetOption)                     \
    X(SetOption)                     \
    X(GetLastErrorCode)              \
    X(GetLastErrorString)            \
    COMMAND(Execute)                 \
    COMMAND(ExecuteBinary)           \
    X(ScanIsSupported)               \
    X(ScanConfig)                    \
    X(ScanStart)                     \
    X(ScanAbort)                     \
    X(ScanGetStatus)                 \
    X(ScanGetCount)                  \
    X(ScanGetData)

#define OMBREL_DRIVER_ENTRY_POINTS(X) OMBREL_DRIVER_ENTRY_POINTS_SPLIT(X, X)

// The instrument driver library, opened at run time from the application
// folder, and its entry points resolved by name. One instance, `spectro`, used
// only from the GUI thread. Its command entry points (Execute, ExecuteBinary)
// are private: commands go to the instrument and replies come back only
// through CommandChannel, the lower layer of ReplyReader.
//
// Two states: no library (handle and every pointer null) and loaded (handle and
// the 30 required pointers set; an optional entry point the library lacks
// stays null).
struct Spectro
{
    // The driver file in the application folder.
    static constexpr const char* LibraryFileName = "/libOmbrel.so";
    static constexpr int EntryPointCount = 38;
    static constexpr int RequiredEntryPointCount = 30;

    void* hModule;
#define OMBREL_DRIVER_FIELD(name) Ombrel##name##Fn name;
#define OMBREL_DRIVER_LATER(name)
    OMBREL_DRIVER_ENTRY_POINTS_SPLIT(OMBREL_DRIVER_FIELD, OMBREL_DRIVER_LATER)

    // Closes an open library and clears the handle and every pointer.
    void Init();
    // Opens the library at `path` and resolves its entry points. On failure the
    // table is cleared and, when asked, `loaderError` receives the dynamic
    // loader's text (a missing file, or the first missing required entry point).
    bool LoadDLL(const char* path, QString* loaderError = nullptr);
    // Closes an open library and clears the handle; the pointers stay.
    void FreeDLL();

private:
    friend class CommandChannel;
    // The tests of the driver binding, and tests that stand in for the
    // driver's command entry (tests/instrument/SpectroTestAccess.h).
    friend struct SpectroTestAccess;
    OMBREL_DRIVER_ENTRY_POINTS_SPLIT(OMBREL_DRIVER_LATER, OMBREL_DRIVER_FIELD)
#undef OMBREL_DRIVER_LATER
#undef OMBREL_DRIVER_FIELD
};

extern Spectro spectro;
