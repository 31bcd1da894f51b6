#ifndef HUECALC_H
#define HUECALC_H

// libHuecalc: colour-measurement mathematics on 31-point reflectance spectra.

#include "huecalc_types.h"
#include "huecalc_colorimetry.h"
#include "huecalc_colordiff.h"
#include "CIEDE2000.h"
#include "huecalc_density.h"
#include "huecalc_specx.h"
#include "huecalc_printattr.h"
#include "huecalc_paper.h"
#include "huecalc_polfcns.h"
#include "huecalc_inkest.h"

#endif  // HUECALC_H
