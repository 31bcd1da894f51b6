/*
 * Defines the logging category for instrument messages.
 */
#include "InstrumentLog.h"

// Debug and info output stays off unless logging rules enable it.
Q_LOGGING_CATEGORY(lcInstrument, "ombrel.instrument", QtWarningMsg)
