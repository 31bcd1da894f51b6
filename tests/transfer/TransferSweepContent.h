#pragma once

#include "LibraryContent.h"

#include <QString>

// The content of the transfer sweep's runs, large enough to show a mix-up.
namespace TransferSweepContent {

// Colours with one spectrum each, few commands.
void smallLibrary(Ombrel::ColorLibrary& library, const QString& prefix, int colors, const QString& name);
// A colour with everything a standard holds besides its spectrum, under
// several conditions, with tolerances and a GUID.
void addFullColor(Ombrel::ColorLibrary& library, const QString& name, double level);
// The job template of the runs: five patches, each with data under M0 and M2.
void jobTemplate(Ombrel::JobTemplate& jobTemplate, const QString& name);

} // namespace TransferSweepContent
