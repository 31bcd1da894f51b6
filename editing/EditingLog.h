#pragma once

#include <QLoggingCategory>

// The diagnostic lines of editing/: debug and info are off unless QT_LOGGING_RULES
// turns them on ("ombrel.editing.debug=true"); warnings are always shown.
Q_DECLARE_LOGGING_CATEGORY(lcEditing)
