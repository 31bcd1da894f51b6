/*
 * Opens the driver library at run time and fills the function pointers of the global `spectro`
 * from it. Loading starts by closing and clearing whatever was there, so it can be repeated, and a
 * failed load ends with an empty table. An exit handler closes a library still open when the
 * program ends.
 */
#include "Spectro.h"

#include <cstdlib>
#include <dlfcn.h>

// Static storage zeroes `hModule`, which has no initialiser, before Init first tests it. The
// definition must stay above `driverTableSetUp`, whose constructor uses it.
Spectro spectro;

namespace {

void releaseDriver()
{
    spectro.FreeDLL();
}

// Before main: the table starts cleared and the library is closed at exit.
struct DriverTableSetUp
{
    DriverTableSetUp()
    {
        spectro.Init();
        // Registered after `spectro` is constructed, so the handler runs before `spectro` is
        // destroyed.
        std::atexit(releaseDriver);
    }
} driverTableSetUp;

QString loaderText()
{
    // dlerror hands out a message once and clears it, so a failure's text must be fetched a single
    // time.
    const char* text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QString();
}

template <typename Function>
bool resolve(void* handle, const char* name, Function& field)
{
    // Drops any older message, so that a text read after a failed lookup belongs to this name.
    dlerror();
    field = reinterpret_cast<Function>(dlsym(handle, name));
    return field != nullptr;
}

} // namespace

void Spectro::Init()
{
    // Closing needs the handle, and the pointers into the closed library are then nulled so that
    // none is left dangling.
    FreeDLL();
#define OMBREL_DRIVER_CLEAR(name) name = nullptr;
    OMBREL_DRIVER_ENTRY_POINTS(OMBREL_DRIVER_CLEAR)
#undef OMBREL_DRIVER_CLEAR
    keptSerial.clear();
    serialKept = false;
}

void Spectro::FreeDLL()
{
    if (hModule)
        dlclose(hModule);
    // A null handle makes a second call do nothing, as when the exit handler follows an explicit
    // close.
    hModule = nullptr;
}

bool Spectro::LoadDLL(const char* path, QString* loaderError)
{
    // Runs before the path check: even a null path closes the previous library.
    Init();
    if (!path) {
        if (loaderError)
            *loaderError = QStringLiteral("no driver path");
        return false;
    }
    dlerror();
    // With lazy binding, a function the library itself cannot find fails at its first call, not
    // here.
    hModule = dlopen(path, RTLD_LAZY);
    if (!hModule) {
        if (loaderError)
            *loaderError = loaderText();
        return false;
    }

    // The required entry points, in the order the driver documents them.
#define OMBREL_DRIVER_REQUIRE(name)                  \
    if (!resolve(hModule, #name, name)) {            \
        const QString text = loaderText();           \
        Init();                                      \
        if (loaderError)                             \
            *loaderError = text;                     \
        return false;                                \
    }
    // The first missing name ends the load. Its text is copied before Init, as dlclose may replace
    // the message. If Measure is missing, the eight pointers already set are cleared again.
    OMBREL_DRIVER_REQUIRE(Connect)
    OMBREL_DRIVER_REQUIRE(Disconnect)
    OMBREL_DRIVER_REQUIRE(IsConnected)
    OMBREL_DRIVER_REQUIRE(GetSpectralSetCount)
    OMBREL_DRIVER_REQUIRE(GetWavelengthCount)
    OMBREL_DRIVER_REQUIRE(GetSpectralSetName)
    OMBREL_DRIVER_REQUIRE(GetWavelengthValue)
    OMBREL_DRIVER_REQUIRE(GetCalibrationStandard)
    OMBREL_DRIVER_REQUIRE(Measure)
    OMBREL_DRIVER_REQUIRE(GetSpectralData)
    OMBREL_DRIVER_REQUIRE(IsDataReady)
    OMBREL_DRIVER_REQUIRE(GetSerialNum)
    OMBREL_DRIVER_REQUIRE(GetCalStatus)
    OMBREL_DRIVER_REQUIRE(GetCalSteps)
    OMBREL_DRIVER_REQUIRE(GetCalMode)
    OMBREL_DRIVER_REQUIRE(CalibrateStep)
    OMBREL_DRIVER_REQUIRE(GetCalProgress)
    OMBREL_DRIVER_REQUIRE(AbortCalibration)
    OMBREL_DRIVER_REQUIRE(ClearSamples)
    OMBREL_DRIVER_REQUIRE(GetSampleCount)
    OMBREL_DRIVER_REQUIRE(SetCurrentSample)
    OMBREL_DRIVER_REQUIRE(GetSampleData)
    OMBREL_DRIVER_REQUIRE(GetAvailableSettings)
    OMBREL_DRIVER_REQUIRE(GetSettingOptions)
    OMBREL_DRIVER_REQUIRE(GetOption)
    OMBREL_DRIVER_REQUIRE(SetOption)
    OMBREL_DRIVER_REQUIRE(GetLastErrorCode)
    OMBREL_DRIVER_REQUIRE(GetLastErrorString)
    OMBREL_DRIVER_REQUIRE(Execute)
    OMBREL_DRIVER_REQUIRE(ExecuteBinary)
#undef OMBREL_DRIVER_REQUIRE

    // The optional ones stay null when the library lacks them.
    resolve(hModule, "GetInterfaceVersion", GetInterfaceVersion);
    // A miss is ignored and leaves null, so a caller must test the pointer before using it.
    resolve(hModule, "ScanIsSupported", ScanIsSupported);
    resolve(hModule, "ScanConfig", ScanConfig);
    resolve(hModule, "ScanStart", ScanStart);
    resolve(hModule, "ScanAbort", ScanAbort);
    resolve(hModule, "ScanGetStatus", ScanGetStatus);
    resolve(hModule, "ScanGetCount", ScanGetCount);
    resolve(hModule, "ScanGetData", ScanGetData);
    // Discards the message a missing optional name may have left.
    dlerror();
    return true;
}
