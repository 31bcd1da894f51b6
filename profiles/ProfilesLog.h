#pragma once

#include <QLoggingCategory>

// The diagnostic lines of profiles/: debug and info are off unless QT_LOGGING_RULES
// turns them on ("ombrel.profiles.debug=true"); warnings are always shown.
Q_DECLARE_LOGGING_CATEGORY(lcProfiles)
