/*
 * Defines the logging category lcCxf, which by default passes warnings and graver messages.
 */
#include "CxfLog.h"

Q_LOGGING_CATEGORY(lcCxf, "ombrel.cxf", QtWarningMsg)
