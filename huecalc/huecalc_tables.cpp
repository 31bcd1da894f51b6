// The constant tables of the library: tristimulus weights, white points, Hunter
// coefficients, the density statuses and their weights, and the defaults of the
// settable constant blocks.

#include "huecalc_density.h"
#include "huecalc_tables.h"

namespace huecalc {

namespace {

// D50 rows as delivered.
const TristimulusRows kD50_2 = {
    {76, 234, 775, 1610, 2453, 2777, 2500, 1717, 861, 283, 40, 88, 593, 1590, 2799, 4207, 5657, 7132, 8540, 9255, 9835,
     9469, 8009, 5926, 4171, 2609, 1541, 855, 434, 194, 191},
    {2, 6, 23, 66, 162, 313, 514, 798, 1239, 1839, 2948, 4632, 6587, 8308, 9197, 9650, 9471, 8902, 8112, 6829, 5838,
     4753, 3573, 2443, 1629, 984, 570, 313, 158, 70, 68},
    {361, 1113, 3723, 7862, 12309, 14647, 14346, 11299, 7309, 4128, 2466, 1447, 736, 401, 196, 85, 37, 20, 15, 10, 7, 4,
     2, 1, 0, 0, 0, 0, 0, 0, 0},
};
// The rows are X, Y and Z, with one weight per 10 nm from 400 to 700 nm, in thousandths of the
// final scale. For a perfect white the rows sum to 96721, 99999 and 81429, which agrees with the
// D50/10 white point of 96.720, 100.000 and 81.427 to within rounding.
const TristimulusRows kD50_10 = {
    {87, 427, 1049, 1668, 2487, 2814, 2404, 1565, 671, 135, 35, 317, 1010, 2098, 3341, 4745, 6183, 7560, 8733, 9273,
     9586, 8959, 7419, 5471, 3721, 2268, 1316, 728, 354, 155, 142},
    {9, 44, 110, 204, 403, 677, 1012, 1490, 2108, 2779, 3850, 5143, 6513, 7791, 8525, 8877, 8742, 8222, 7485, 6449,
     5613, 4592, 3452, 2392, 1550, 910, 519, 285, 138, 60, 55},
    {386, 1966, 4989, 8231, 12758, 15129, 13886, 10528, 6442, 3392, 1824, 960, 513, 269, 120, 35, 1, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0},
};

// F12 has no standard weighting table; these are the library's own weights.
// The X weights -29501 and -30684 at 610 nm stand for 36035 and 34852
// (see TristimulusWeight).
const TristimulusRows kF12_2 = {
    {60, 80, -98, 2105, 2880, 402, 395, 265, 266, 260, 12, 6, 20, -56, 7625, 9345, 1060, 1340, 7100, 9720, 7552, -29501,
     14570, 5023, 988, 642, 314, 98, 47, 43, 13},
    {1, 2, -10, 104, 164, 81, 102, 98, 542, 1384, 803, 304, 105, 108, 24510, 22960, 1380, 1640, 6450, 7250, 4480, 17880,
     6920, 2030, 305, 224, 116, 36, 18, 13, 5},
    {265, 389, -50, 10680, 14056, 2650, 2450, 1540, 2240, 3156, 802, 66, 32, 32, 567, 324, -5, 3, 14, 11, 5, 14, 4, 0, 0,
     0, 0, 0, 0, 0, 0},
};
// The stored X value and its real weight differ by 65536, the span of a 16-bit number: -30684 +
// 65536 = 34852. With the real weight the X row sums to 111378, close to the white point's
// 111.379; summing the stored value directly would give 45842. The other negative weights, such as
// -210 and -238, are meant as they stand.
const TristimulusRows kF12_10 = {
    {85, 162, 20, 2120, 3060, 426, 482, 264, 210, 132, 6, 23, 10, -210, 9450, 10750, 1350, 1530, 7560, 10264, 7590,
     -30684, 14486, 4820, 940, 520, 310, 87, 39, 30, 10},
    {14, 26, -15, 230, 452, 126, 205, 175, 932, 2310, 1150, 345, 103, 120, 22730, 22640, 1550, 1580, 6240, 7320, 4490,
     17240, 6900, 2335, 382, 245, 110, 35, 22, 1, 4},
    {415, 715, -238, 10640, 15560, 2540, 2840, 1550, 2310, 2980, 589, 35, 23, 21, 250, 135, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0},
};

// Positions in kTristimulusGenerated.
enum { kGenA, kGenC, kGenD65, kGenF2, kGenF7, kGenF11, kGenD75, kGenD55 };
// Second subscript of kTristimulusGenerated. Observers alternate in the same order in the 20
// combinations, so an even index is the 2 degree observer and an odd one the 10 degree observer.
enum { kObs2, kObs10 };

}  // namespace

// Maps an illuminant/observer index to its weights. The generated tables follow another order and
// lack D50 and F12, so those four entries point to the tables above. The order must stay in step
// with kWhitePoints and kHunterCoefficients: index 7 is D65/10 in all three, and a shifted entry
// would pair one illuminant's weights with another's white.
const TristimulusRows* const kTristimulusWeights[kNumIllumObs] = {
    &kTristimulusGenerated[kGenA][kObs2],   &kTristimulusGenerated[kGenA][kObs10],
    &kTristimulusGenerated[kGenC][kObs2],   &kTristimulusGenerated[kGenC][kObs10],
    &kD50_2,                                &kD50_10,
    &kTristimulusGenerated[kGenD65][kObs2], &kTristimulusGenerated[kGenD65][kObs10],
    &kTristimulusGenerated[kGenF2][kObs2],  &kTristimulusGenerated[kGenF2][kObs10],
    &kTristimulusGenerated[kGenF7][kObs2],  &kTristimulusGenerated[kGenF7][kObs10],
    &kTristimulusGenerated[kGenF11][kObs2], &kTristimulusGenerated[kGenF11][kObs10],
    &kF12_2,                                &kF12_10,
    &kTristimulusGenerated[kGenD75][kObs2], &kTristimulusGenerated[kGenD75][kObs10],
    &kTristimulusGenerated[kGenD55][kObs2], &kTristimulusGenerated[kGenD55][kObs10],
};

// X, Y and Z of the perfect white, in the order of kTristimulusWeights. The F12 rows have a Y
// slightly off 100 because their weights sum to 100005 and 99997; changing those weights means
// changing these rows too, or a perfect white would no longer match its white point.
const double kWhitePoints[kNumIllumObs][3] = {
    {109.850, 100.000, 35.585},  // A/2
    {111.144, 100.000, 35.200},  // A/10
    {98.074, 100.000, 118.232},  // C/2
    {97.285, 100.000, 116.145},  // C/10
    {96.422, 100.000, 82.521},   // D50/2
    {96.720, 100.000, 81.427},   // D50/10
    {95.047, 100.000, 108.883},  // D65/2
    {94.811, 100.000, 107.304},  // D65/10
    {99.186, 100.000, 67.393},   // F2/2
    {103.279, 100.000, 69.027},  // F2/10
    {95.041, 100.000, 108.747},  // F7/2
    {95.792, 100.000, 107.686},  // F7/10
    {100.962, 100.000, 64.350},  // F11/2
    {103.863, 100.000, 65.607},  // F11/10
    {108.112, 100.005, 39.245},  // F12/2
    {111.379, 99.997, 40.365},   // F12/10
    {94.972, 100.000, 122.638},  // D75/2
    {94.416, 100.000, 120.641},  // D75/10
    {95.682, 100.000, 92.149},   // D55/2
    {95.799, 100.000, 90.926},   // D55/10
};

// Each pair is Ka, Kb, and each line holds the 2 degree pair before the 10 degree pair. For D55/2
// the formulas give Ka = 175 / 198.04 * 195.682 = 172.92 and Kb = 70 / 218.11 * 192.149 = 61.67.
const double kHunterCoefficients[kNumIllumObs][2] = {
    {185.21, 38.41}, {186.30, 38.20},  // A
    {175.00, 70.00}, {174.30, 69.38},  // C
    {173.52, 58.48}, {173.79, 58.10},  // D50
    {172.28, 67.18}, {172.06, 66.69},  // D65
    {175.99, 52.85}, {179.59, 53.49},  // F2
    {172.28, 67.14}, {172.95, 66.81},  // F7
    {177.56, 51.65}, {180.10, 52.16},  // F11
    {183.74, 40.33}, {186.50, 40.91},  // F12
    {172.18, 71.34}, {171.45, 70.79},  // D75
    // D55 by Hunter's formulas from its white points, Ka = 175 / 198.04 (Xn + Yn)
    // and Kb = 70 / 218.11 (Yn + Zn), which give the daylight rows above within 0.35.
    {172.92, 61.67}, {173.02, 61.28},  // D55
};

// The first number of a row counts the responses and the next ones name them; the rest is padding.
// Only the count tells padding from response 0, the visual one. Status 7 lists 0 to 3, then 7 and
// 8, skipping 4 to 6, whose weights are zero. Statuses 4 and 5 list none, though status 5 does
// have visual weights.
const std::int32_t kStatusResponses[kNumStatuses][10] = {
    {4, 0, 1, 2, 3, 0, 0, 0, 0, 0},
    {4, 0, 1, 2, 3, 0, 0, 0, 0, 0},
    {4, 0, 1, 2, 3, 0, 0, 0, 0, 0},
    {4, 0, 1, 2, 3, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {7, 0, 1, 2, 3, 4, 5, 6, 0, 0},
    {6, 0, 1, 2, 3, 7, 8, 0, 0, 0},
    {4, 0, 1, 2, 3, 0, 0, 0, 0, 0},
    {4, 0, 1, 2, 3, 0, 0, 0, 0, 0},
};

// Centres as wavelength indices, not nm: index i is 400 + 10 * i, so these are 530, 630 and 620
// nm. They match the peaks of responses 4, 5 and 6 in den_weight[6], and the two must change
// together.
HiFiConstants g_hiFi = {{13, 23, 22}};
// Indices for 440 and 630 nm, the peaks of responses 7 and 8 in den_weight[7].
SenaraConstants g_senara = {{4, 23}};
// The five weights form a symmetric window around a centre wavelength, and the last number is
// their count. They sum to 2.2, not 1. Reaching two points to each side, the window fits only
// centre indices 2 to 28.
SpectralXConstants g_spectralX = {2.0, 84.0, {0.1, 0.5, 1.0, 0.5, 0.1}, 5};
// The last two numbers are derived from the first four: the slope and intercept of the line
// through (84, 3) and (14, 11). The slope is (3 - 11) / (84 - 14) = -0.1142857 and the intercept 3
// + 0.1142857 * 84 = 12.6. Changing any of the first four without recomputing these leaves the set
// inconsistent.
AChromaticConstants g_achromatic = {84.0, 14.0, 3.0, 11.0, -0.11428571428571, 12.6};

}  // namespace huecalc

// Density weights. Rows of the bands without a published weighting were made
// by tools/density_bands.py within their band limits and peaks. The 7-point
// extra responses of statuses 6 and 7 sum to 99730 as delivered.
#define ZERO_ROW {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
// Response 0 of every status except 4. It peaks at 570 nm and sums to 99999.
#define VISUAL_ROW                                                                                                  \
    {1, 2, 8, 27, 62, 118, 212, 366, 627, 1053, 1814, 3102, 4752, 6307, 7586, 8554, 9203, 9436, 9201, 8532, 7539, 6350, \
     5080, 3721, 2571, 1649, 983, 541, 295, 149, 158}
// The weight at 570 nm is negative, so code that reads the table needs signed arithmetic, and a
// sample reflecting almost only there could give a sum below zero. The row still totals 100000.
#define BROAD_RED_ROW                                                                                                 \
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, -96, 613, 10708, 29979, 27166, 17561, 8276, 3346, 1578, 525, 167, \
     93, 49, 33}
// Peaks at 530 nm and sums to 100001; statuses 1, 3, 6 and 7 share it, so an edit here changes all
// four.
#define BROAD_GREEN_ROW                                                                                                \
    {0, 0, 0, 0, 0, 0, 0, 8, 151, 943, 5226, 12116, 17037, 18826, 16962, 12986, 8450, 4564, 1953, 594, 154, 27, 2, 2, 0, \
     0, 0, 0, 0, 0, 0}
// Peaks at 440 nm; used by statuses 1, 6 and 7, while status 3 has its own blue row.
#define BROAD_BLUE_ROW                                                                                                   \
    {3155, 5865, 11259, 15604, 18654, 17295, 14262, 8912, 3619, 1174, 191, 8, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, \
     0, 0, 0, 0}

// Not const, because the extra responses can be rewritten at run time. It is defined outside the
// namespace and takes its C linkage from the declaration in huecalc_density.h, so that include
// must stay. Weights are hundred-thousandths: red of status 2 is 7800 + 42200 + 42200 + 7800 =
// 100000 over 610 to 640 nm. A row of zeros marks an unused response and carries no signal to take
// a logarithm of.
std::int64_t den_weight[HUECALC_NUM_STATUSES][HUECALC_NUM_RESPONSES][HUECALC_NUM_WAVELENGTHS] = {
    {   // status 0: R 600-700 nm peak 620, G 500-590 peak 530, B 420-500 peak 440
        VISUAL_ROW,
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 447, 8412, 22370, 21042, 17517, 12904, 8412, 4853, 2477, 1119, 447},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 497, 4366, 16084, 24839, 22283, 16084, 9342, 4366, 1642, 497, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 559, 10509, 27945, 25067, 18094, 10509, 4911, 1847, 559, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
    },
    {   // status 1: broad bands
        VISUAL_ROW,
        BROAD_RED_ROW,
        BROAD_GREEN_ROW,
        BROAD_BLUE_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
    },
    {   // status 2: narrow bands
        VISUAL_ROW,
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7800, 42200, 42200, 7800, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7800, 42200, 42200, 7800, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 529, 25224, 48494, 25224, 529, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
    },
    {   // status 3: status 1 with B 400-550 nm peak 460
        VISUAL_ROW,
        BROAD_RED_ROW,
        BROAD_GREEN_ROW,
        {298, 986, 2622, 5610, 9660, 13383, 14921, 14216, 12298, 9660, 6889, 4460, 2622, 1399, 678, 298, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
    },
    {   // status 4 (spectral): no weights
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
    },
    {   // status 5 (spectral-X): visual only
        VISUAL_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
    },
    {   // status 6: status 1 plus extra responses at 530, 630 and 620 nm
        VISUAL_ROW,
        BROAD_RED_ROW,
        BROAD_GREEN_ROW,
        BROAD_BLUE_ROW,
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2362, 13158, 21053, 26314, 21053, 13158, 2632, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2362, 13158, 21053, 26314, 21053, 13158, 2632, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2362, 13158, 21053, 26314, 21053, 13158, 2632, 0, 0, 0, 0, 0},
        ZERO_ROW,
        ZERO_ROW,
    },
    {   // status 7: status 1 plus extra responses at 440 and 630 nm
        VISUAL_ROW,
        BROAD_RED_ROW,
        BROAD_GREEN_ROW,
        BROAD_BLUE_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        {0, 2362, 13158, 21053, 26314, 21053, 13158, 2632, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2362, 13158, 21053, 26314, 21053, 13158, 2632, 0, 0, 0, 0},
    },
    {   // status 8: R 570-700 nm peak 610, G 470-640 peak 530, B 400-530 peak 440
        VISUAL_ROW,
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 344, 1906, 6472, 13478, 17212, 16399, 14187, 11144, 7947, 5146, 3025, 1614, 782, 344},
        {0, 0, 0, 0, 0, 0, 0, 263, 870, 2314, 4952, 8526, 11811, 13168, 12748, 11570, 9843, 7849, 5868, 4112, 2701, 1663, 960, 519, 263, 0, 0, 0, 0, 0, 0},
        {344, 1906, 6472, 13478, 17212, 16399, 14187, 11144, 7947, 5146, 3025, 1614, 782, 344, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
    },
    {   // status 9: R 570-700 nm peak 610, G 470-630 peak 530, B 400-540 peak 460
        VISUAL_ROW,
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 344, 1906, 6472, 13478, 17212, 16399, 14187, 11144, 7947, 5146, 3025, 1614, 782, 344},
        {0, 0, 0, 0, 0, 0, 0, 280, 925, 2459, 5261, 9057, 12548, 13987, 13452, 11962, 9837, 7481, 5261, 3421, 2057, 1144, 588, 280, 0, 0, 0, 0, 0, 0, 0},
        {320, 1056, 2809, 6010, 10348, 14337, 15982, 15035, 12516, 9220, 6010, 3467, 1770, 800, 320, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
        ZERO_ROW,
    },};

#undef ZERO_ROW
#undef VISUAL_ROW
#undef BROAD_RED_ROW
#undef BROAD_GREEN_ROW
#undef BROAD_BLUE_ROW
