/*
 * Keeps one program-wide map from upper-cased channel name to read-out, filled by add() and
 * searched by find().
 */
#include "ScanUvChannels.h"

#include <QHash>

namespace OmbrelSim {

namespace {

QHash<QString, ScanUvChannels::ReadOut>& table()
{
    // Created on first use, so add() works however early it is called.
    static QHash<QString, ScanUvChannels::ReadOut> channels;
    return channels;
}

} // namespace

bool ScanUvChannels::add(const QString& channel, ReadOut readOut)
{
    const QString key = channel.toUpper();
    if (key == QLatin1String("UVX") || table().contains(key))
        return false;
    table().insert(key, std::move(readOut));
    return true;
}

const ScanUvChannels::ReadOut* ScanUvChannels::find(const QString& channel)
{
    const auto it = table().constFind(channel.toUpper());
    return it == table().constEnd() ? nullptr : &it.value();
}

} // namespace OmbrelSim
