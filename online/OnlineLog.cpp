/*
 * Defines the log category, whose debug lines stay off until logging rules enable them.
 */
#include "OnlineLog.h"

Q_LOGGING_CATEGORY(lcOnline, "ombrel.online", QtWarningMsg)
