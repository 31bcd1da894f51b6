/*
 * Defines the category with warning as its lowest enabled level.
 */
#include "ProfilesLog.h"

Q_LOGGING_CATEGORY(lcProfiles, "ombrel.profiles", QtWarningMsg)
