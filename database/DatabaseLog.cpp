/*
 * Defines the database log category; debug and info stay off by default.
 */
#include "DatabaseLog.h"

Q_LOGGING_CATEGORY(lcDatabase, "ombrel.database", QtWarningMsg)
