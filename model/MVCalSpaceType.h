#pragma once

// The calibration standard that reflectance data are in. The values 0 to 2 are
// those of the calibration-transform library (MVCalTransform).
enum MVCalSpaceType {
    MVCalSpaceUnknown = -1,
    MVCalSpacePEHT = 0,      // the former Morvex standard; covers 400 nm to 700 nm only
    MVCalSpaceZUWN = 1,      // the former TesselKarnow standard
    MVCalSpaceVOKZ = 2,      // the graphic-arts standard of the Ombrel
    MVCalSpaceReference = 3, // reference data: never converted
};
