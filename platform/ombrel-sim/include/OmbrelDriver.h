#pragma once

// The plain-function interface of the instrument driver library "libOmbrel".
//
// The program does not link the driver: it opens the library at run time and
// resolves these entry points by name. This header gives one function-pointer
// type per entry point, so that the binding in the program and the library that
// implements the entry points agree on every signature.
//
// Texts are zero-terminated. Pointers returned by the driver stay valid until
// the next call into the driver.

#include <cstdint>

extern "C" {

typedef const char* (*OmbrelGetInterfaceVersionFn)(void);
typedef bool (*OmbrelConnectFn)(void);
typedef void (*OmbrelDisconnectFn)(void);
typedef bool (*OmbrelIsConnectedFn)(void);
typedef int (*OmbrelGetSpectralSetCountFn)(void);
typedef int (*OmbrelGetWavelengthCountFn)(void);
typedef const char* (*OmbrelGetSpectralSetNameFn)(int set);
typedef int (*OmbrelGetWavelengthValueFn)(int index);
typedef const char* (*OmbrelGetCalibrationStandardFn)(void);
typedef bool (*OmbrelMeasureFn)(void);
// Reflectance in percent.
typedef float (*OmbrelGetSpectralDataFn)(int set, int wavelength);
typedef bool (*OmbrelIsDataReadyFn)(void);
typedef const char* (*OmbrelGetSerialNumFn)(void);
typedef int (*OmbrelGetCalStatusFn)(void);
typedef int (*OmbrelGetCalStepsFn)(void);
typedef const char* (*OmbrelGetCalModeFn)(void);
typedef int (*OmbrelGetCalProgressFn)(void);
typedef bool (*OmbrelAbortCalibrationFn)(void);
typedef bool (*OmbrelCalibrateStepFn)(const char* step);
typedef bool (*OmbrelClearSamplesFn)(void);
typedef int (*OmbrelGetSampleCountFn)(void);
typedef bool (*OmbrelSetCurrentSampleFn)(int sample);
typedef float (*OmbrelGetSampleDataFn)(int set, int wavelength);
typedef const char* (*OmbrelGetAvailableSettingsFn)(void);
typedef const char* (*OmbrelGetSettingOptionsFn)(const char* setting);
typedef const char* (*OmbrelGetOptionFn)(const char* option);
typedef bool (*OmbrelSetOptionFn)(const char* option, const char* value);
typedef int (*OmbrelGetLastErrorCodeFn)(void);
typedef const char* (*OmbrelGetLastErrorStringFn)(void);
// A command line in Latin-1; the reply (UTF-8 text, or a binary block for a
// few commands) or null.
typedef const char* (*OmbrelExecuteFn)(const char* commandLine);
// Sends a frame of `length` bytes and writes at most `capacity` reply bytes;
// returns the number of reply bytes written.
typedef int64_t (*OmbrelExecuteBinaryFn)(const char* frame, int64_t length, int64_t wait,
                                          char* reply, int capacity);
typedef bool (*OmbrelScanIsSupportedFn)(void);
typedef bool (*OmbrelScanConfigFn)(const char* configuration);
typedef bool (*OmbrelScanStartFn)(void);
typedef bool (*OmbrelScanAbortFn)(void);
typedef int (*OmbrelScanGetStatusFn)(void);
typedef int (*OmbrelScanGetCountFn)(void);
typedef float (*OmbrelScanGetDataFn)(int sample, int wavelength);

} // extern "C"
