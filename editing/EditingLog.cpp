/*
 * Defines the logging category of the editors, with warnings as its default threshold.
 */
#include "EditingLog.h"

Q_LOGGING_CATEGORY(lcEditing, "ombrel.editing", QtWarningMsg)
