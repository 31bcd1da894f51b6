#pragma once

#include "OmbrelDriver.h"

#include <QString>

// The instrument driver entry points, in the order of the driver's table.
#define OMBREL_DRIVER_ENTRY_POINTS(X) \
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
    X(Execute)                       \
    X(ExecuteBinary)                 \
    X(ScanIsSupported)               \
    X(ScanConfig)                    \
    X(ScanStart)                     \
    X(ScanAbort)                     \
    X(ScanGetStatus)                 \
    X(ScanGetCount)                  \
    X(ScanGetData)


// The instrument driver library, opened at run time from the application
// folder, and its entry points resolved by name. One instance, `spectro`, used
// only from the GUI thread. Every entry point is private: the program reaches
// the driver only through CommandChannel, which reads each value the driver
// hands back by its rules before anything else sees it.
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
    // driver (tests/instrument/SpectroTestAccess.h).
    friend struct SpectroTestAccess;
#define OMBREL_DRIVER_FIELD(name) Ombrel##name##Fn name;
    OMBREL_DRIVER_ENTRY_POINTS(OMBREL_DRIVER_FIELD)
#undef OMBREL_DRIVER_FIELD

    // The connected instrument's serial number as CommandChannel read it,
    // kept for the connection; cleared with the table and on every connect
    // and disconnect.
    QString keptSerial;
    bool serialKept = false;
};

extern Spectro spectro;
