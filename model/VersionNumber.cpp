/*
 * Turns version texts into lists of numbers and orders them. isNewer() relies on compare() and
 * looks at the builds only when the versions tie.
 */
#include "VersionNumber.h"

#include <QStringList>

namespace {

quint64 number(const QString& text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    // toULongLong takes a sign; a version segment has none.
    if (trimmed.startsWith(QLatin1Char('+')) || trimmed.startsWith(QLatin1Char('-')))
        return 0;
    const quint64 value = trimmed.toULongLong(&ok, 10);
    // Text such as "1a" or a number too large for 64 bits fails to convert and reads 0.
    return ok ? value : 0;
}

} // namespace

QVector<quint64> VersionNumber::segments(const QString& version)
{
    QVector<quint64> result;
    // Empty parts are kept, so an empty text gives one segment of 0 and "1." gives 1 and 0.
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    result.reserve(parts.size());
    for (const QString& part : parts)
        result.append(number(part));
    return result;
}

int VersionNumber::compare(const QString& a, const QString& b)
{
    const QVector<quint64> left = segments(a);
    const QVector<quint64> right = segments(b);
    const int count = qMax(left.size(), right.size());
    for (int i = 0; i < count; ++i) {
        const quint64 l = i < left.size() ? left.at(i) : 0;
        const quint64 r = i < right.size() ? right.at(i) : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

quint64 VersionNumber::build(const QString& build)
{
    return number(build);
}

bool VersionNumber::isNewer(const QString& version, const QString& build, const QString& installedVersion,
                            const QString& installedBuild)
{
    const int order = compare(version, installedVersion);
    if (order != 0)
        return order > 0;
    // The class name is needed because the parameter `build` hides the function.
    return VersionNumber::build(build) > VersionNumber::build(installedBuild);
}
