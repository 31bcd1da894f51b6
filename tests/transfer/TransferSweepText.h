#pragma once

#include "TransferFault.h"

#include <QString>

// How the transfer sweep names its faults and shows what differs.
namespace TransferSweepText {

// Where two texts first differ, with a little around it.
QString difference(const QString& now, const QString& expected);
// An answer as a row shows it: on one line, at most 40 characters.
QString shown(const QString& answer);
QString faultText(TransferFault fault, const QString& answer);

} // namespace TransferSweepText
