/*
 * Turns a reflectance reply into one flat vector of fractions, spectrum after spectrum. Both
 * readers split the reply with pieces(), check that the count fits whole sets, then convert each
 * value through fraction(); one bad piece rejects the whole reply, so no partial spectrum gets
 * out.
 */
#include "ReflectanceList.h"

#include "ReplyReader.h"

#include <QRegularExpression>
#include <QStringList>

#include <limits>

namespace {

QStringList pieces(const QString& reply)
{
    if (reply.isEmpty() || !ReplyReader::isReadableText(reply))
        return {};
    // The separator is the six characters of the escape, not a blank. Empty parts are kept so that
    // a doubled or trailing separator makes the reading fail instead of vanishing.
    return reply.split(QStringLiteral("\\u0020"), Qt::KeepEmptyParts);
}

// One value in percent, as a fraction.
std::optional<double> fraction(const QString& piece)
{
    // A value of its own: nothing around it.
    if (piece.isEmpty() || piece.trimmed().size() != piece.size())
        return std::nullopt;
    // Any finite number passes, below 0 or above 100 too: "104.5" gives 1.045.
    const std::optional<double> percent =
        ReplyReader::number(piece, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    if (!percent)
        return std::nullopt;
    return *percent / 100.0;
}

bool isConditionName(const QString& piece)
{
    static const QRegularExpression name(QStringLiteral("^M[0-3]$"));
    return name.match(piece).hasMatch();
}

} // namespace

std::optional<QVector<double>> ReflectanceList::scan(const QString& reply)
{
    const QStringList list = pieces(reply);
    if (list.isEmpty() || list.size() % WavelengthCount != 0)
        return std::nullopt;
    QVector<double> values;
    values.reserve(list.size());
    for (const QString& piece : list) {
        const std::optional<double> value = fraction(piece);
        if (!value)
            return std::nullopt;
        values.append(*value);
    }
    return values;
}

std::optional<QVector<double>> ReflectanceList::spot(const QString& reply)
{
    const QStringList list = pieces(reply);
    constexpr int setSize = WavelengthCount + 1;
    if (list.isEmpty() || list.size() % setSize != 0)
        return std::nullopt;
    QVector<double> values;
    values.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        // A set is a name and 31 values, so names sit at 0, 32, 64; 64 pieces give 62 values, and
        // the names are checked but not returned.
        if (i % setSize == 0) {
            if (!isConditionName(list.at(i)))
                return std::nullopt;
            continue;
        }
        const std::optional<double> value = fraction(list.at(i));
        if (!value)
            return std::nullopt;
        values.append(*value);
    }
    return values;
}
