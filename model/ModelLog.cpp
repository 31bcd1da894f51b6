/*
 * Defines the model's log category; by default, messages below warning are disabled.
 */
#include "ModelLog.h"

Q_LOGGING_CATEGORY(lcModel, "ombrel.model", QtWarningMsg)
