#ifndef HUECALC_TYPES_H
#define HUECALC_TYPES_H

// Records, numbering and conventions shared by every function of libHuecalc.
//
// Spectra are 31 doubles, reflectance in percent (100 = perfect white
// diffuser), element i at 400 + 10 * i nm. Functions return 1 on success and 0
// on failure unless their declaration says otherwise; a failing call writes no
// output. Output buffers belong to the caller.

#include <cstdint>

#if defined(HUECALC_BUILDING_LIBRARY)
#define HUECALC_API __attribute__((visibility("default")))
#else
#define HUECALC_API
#endif

// Exported under its plain (C) name.
#define HUECALC_C_API extern "C" HUECALC_API

enum {
    HUECALC_NUM_WAVELENGTHS = 31,   // 400..700 nm in 10 nm steps
    HUECALC_FIRST_NM = 400,
    HUECALC_STEP_NM = 10,
    HUECALC_NUM_ILLUM_OBS = 20,
    HUECALC_NUM_STATUSES = 10,
    HUECALC_NUM_RESPONSES = 9,
    HUECALC_MAX_DENSITY_PEAKS = 14,  // a peak list has room for 14 + the terminating record
    HUECALC_VERBAL_TEXT_LENGTH = 11  // minimum length of a verbal-difference text buffer
};

// Result codes.
enum {
    HUECALC_FAILURE = 0,
    HUECALC_SUCCESS = 1,
    HUECALC_UNDETERMINED = 9  // ReflToHueGray, PolReflToHueGray, DetermineDensityResponse
};

// Illuminant/observer combination: selects tristimulus weights, white point
// and Hunter coefficients.
enum ILLUM_OBS {
    ILLUM_A_2 = 0,
    ILLUM_A_10 = 1,
    ILLUM_C_2 = 2,
    ILLUM_C_10 = 3,
    ILLUM_D50_2 = 4,
    ILLUM_D50_10 = 5,
    ILLUM_D65_2 = 6,
    ILLUM_D65_10 = 7,
    ILLUM_F2_2 = 8,
    ILLUM_F2_10 = 9,
    ILLUM_F7_2 = 10,
    ILLUM_F7_10 = 11,
    ILLUM_F11_2 = 12,
    ILLUM_F11_10 = 13,
    ILLUM_F12_2 = 14,
    ILLUM_F12_10 = 15,
    ILLUM_D75_2 = 16,
    ILLUM_D75_10 = 17,
    ILLUM_D55_2 = 18,   // appended: 0..17 keep their meaning
    ILLUM_D55_10 = 19
};

// Density responses (index into DENSITYSTRUCT and den_weight).
enum {
    DENSITY_RESPONSE_VISUAL = 0,
    DENSITY_RESPONSE_CYAN = 1,     // read through the red filter
    DENSITY_RESPONSE_MAGENTA = 2,  // read through the green filter
    DENSITY_RESPONSE_YELLOW = 3,   // read through the blue filter
    DENSITY_RESPONSE_HIFI_1 = 4,   // extra responses of status 6
    DENSITY_RESPONSE_HIFI_2 = 5,
    DENSITY_RESPONSE_HIFI_3 = 6,
    DENSITY_RESPONSE_SENARA_1 = 7, // extra responses of status 7
    DENSITY_RESPONSE_SENARA_2 = 8
};

// Density statuses.
enum {
    DENSITY_STATUS_SPECTRAL = 4,    // response is a wavelength in nm
    DENSITY_STATUS_SPECTRAL_X = 5,  // response is a wavelength index
    DENSITY_STATUS_HIFI = 6,
    DENSITY_STATUS_SENARA = 7
};

struct CIELABCOORD {
    double L;
    double a;
    double b;
};

struct CIELCHCOORD {
    double L;
    double C;
    double h;  // degrees, 0 <= h < 360
};

// Densities of responses 0..8 of one status; responses the status lacks hold 0.
struct DENSITYSTRUCT {
    double density[HUECALC_NUM_RESPONSES];
};

// One absorption peak of a spectrum: its density and wavelength index.
struct DENSITYPEAK {
    double density;
    int index;
};

// Weight arrays (31 doubles each, caller-owned) of the polarisation adjustment:
// responses 1, 2, 3 and a fourth array used together with the third.
struct POLWEIGHTSTRUCT {
    const double* weights1;
    const double* weights2;
    const double* weights3;
    const double* weights4;
};

#endif  // HUECALC_TYPES_H
