/*
 * Defines the application's logging category, which passes warnings and worse by default.
 */
#include "AppLog.h"

Q_LOGGING_CATEGORY(lcApp, "ombrel.app", QtWarningMsg)
