/*
 * Works out from a dialog's filter texts whether a chosen path needs an extension. extensionsOf
 * turns one filter into bare extensions, and completed asks offeredExtension whether the name
 * already ends in one on offer before it appends the filter's first.
 */
#include "SaveFileSuffix.h"

#include <QRegularExpression>

QStringList SaveFileSuffix::extensionsOf(const QString& filter)
{
    // The patterns are inside the last parentheses; a filter without any is
    // a list of patterns itself.
    QString patterns = filter;
    const int open = filter.lastIndexOf(QLatin1Char('('));
    const int close = filter.lastIndexOf(QLatin1Char(')'));
    if (open >= 0 && close > open)
        patterns = filter.mid(open + 1, close - open - 1);
    // Anchored, so the whole pattern must be a star, a dot and literal text: *.tar.gz gives
    // tar.gz, while *.* gives nothing.
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(QStringLiteral("\\*\\.([^*?\\[\\]]+)")));
    QStringList extensions;
    for (const QString& pattern : patterns.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = plain.match(pattern);
        if (match.hasMatch())
            extensions << match.captured(1);
    }
    return extensions;
}

QString SaveFileSuffix::chosenFilter(const QString& filters, const QString& selected)
{
    const QStringList all = filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!selected.isEmpty() && all.contains(selected))
        return selected;
    // value(0) gives an empty string when there are no filters, where first() would fail.
    return all.value(0);
}

QString SaveFileSuffix::defaultSuffix(const QString& filter)
{
    return extensionsOf(filter).value(0);
}

QString SaveFileSuffix::completed(const QString& path, const QString& filter, const QString& filters)
{
    const QStringList extensions = extensionsOf(filter);
    if (path.isEmpty() || extensions.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    if (!offeredExtension(path, filter, filters).isEmpty())
        return path;
    // A dot typed at the end is reused: with cxf, "shot." becomes "shot.cxf", not "shot..cxf".
    return path.endsWith(QLatin1Char('.')) ? path + extensions.first() : path + QLatin1Char('.') + extensions.first();
}

QString SaveFileSuffix::offeredExtension(const QString& path, const QString& filter, const QString& filters)
{
    QStringList offered = extensionsOf(filter);
    for (const QString& other : filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts))
        offered += extensionsOf(other);
    const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    for (const QString& extension : qAsConst(offered)) {
        // At least one character must stand before the dot, so ".cxf" alone does not count as
        // having the extension cxf.
        if (fileName.size() > extension.size() + 1
            && fileName.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
            return extension;
    }
    return QString();
}
