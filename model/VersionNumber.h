#pragma once

#include <QString>
#include <QVector>

// Version texts such as "1.7 ", "1.10" or "2.0.1" compared segment by segment:
// the text is split at ".", each segment read as a non-negative decimal number
// with blanks trimmed (a segment that is no number reads 0), and a missing
// segment counts as 0, so "1.8" equals "1.8.0" and "1.10" is newer than "1.9".
class VersionNumber
{
public:
    static QVector<quint64> segments(const QString& version);
    // Negative, zero or positive as `a` is older than, equal to or newer than `b`.
    static int compare(const QString& a, const QString& b);
    // A build number as text; blanks trimmed, 0 when it is no number.
    static quint64 build(const QString& build);
    // Whether version and build (`version`, `build`) are newer than the
    // installed ones: a newer version, or an equal version with a higher build.
    static bool isNewer(const QString& version, const QString& build, const QString& installedVersion,
                        const QString& installedBuild);
};
