#include "UnfinishedUserProfile.h"

#include "InstrumentLog.h"
#include "InstrumentSource.h"
#include "Spectro.h"

#include <QSettings>

namespace {

QString serialNumber()
{
    const char* serial = spectro.GetSerialNum ? spectro.GetSerialNum() : nullptr;
    return QString::fromLatin1(serial ? serial : "");
}

} // namespace

void UnfinishedUserProfile::begin(const QString& name, int toolCount)
{
    QSettings settings;
    settings.setValue(QLatin1String(NameKey), name);
    settings.setValue(QLatin1String(SerialKey), serialNumber());
    settings.remove(QLatin1String(ClearedKey));
    settings.remove(QLatin1String(ListedBeforeKey));
    if (toolCount >= 0)
        settings.setValue(QLatin1String(ToolCountKey), toolCount);
    else
        settings.remove(QLatin1String(ToolCountKey));
    settings.sync();
}

void UnfinishedUserProfile::markCleared()
{
    QSettings settings;
    if (!settings.contains(QLatin1String(NameKey)))
        return;
    settings.setValue(QLatin1String(ClearedKey), true);
    settings.sync();
}

void UnfinishedUserProfile::beginCreation(const QStringList& listedBefore)
{
    QSettings settings;
    // A creation of its own (no profile write around it) is known by its serial number too.
    if (!settings.contains(QLatin1String(NameKey)))
        settings.setValue(QLatin1String(SerialKey), serialNumber());
    // An empty list is kept as one: the record is there while the key is.
    settings.setValue(QLatin1String(ListedBeforeKey), QVariant(listedBefore));
    settings.sync();
}

void UnfinishedUserProfile::endCreation()
{
    QSettings settings;
    if (!settings.contains(QLatin1String(ListedBeforeKey)))
        return;
    if (!settings.contains(QLatin1String(NameKey))) {
        finish();
        return;
    }
    settings.remove(QLatin1String(ListedBeforeKey));
    settings.sync();
}

void UnfinishedUserProfile::finish()
{
    QSettings settings;
    if (!settings.contains(QLatin1String(NameKey)) && !settings.contains(QLatin1String(ListedBeforeKey)))
        return;
    for (const char* key : {NameKey, SerialKey, ClearedKey, ToolCountKey, ListedBeforeKey})
        settings.remove(QLatin1String(key));
    settings.sync();
}

QString UnfinishedUserProfile::pending()
{
    return QSettings().value(QLatin1String(NameKey)).toString();
}

QString UnfinishedUserProfile::madeProfile(const QStringList& listedBefore, const QStringList& listedNow)
{
    QStringList made;
    for (const QString& listed : listedNow) {
        if (!listedBefore.contains(listed))
            made << listed;
    }
    if (made.size() > 1)
        qCWarning(lcInstrument).noquote() << "A user profile made but never named cannot be told among"
                                          << made.size() << "new ones; none is removed";
    return made.size() == 1 ? made.first() : QString();
}

QString UnfinishedUserProfile::removeFromInstrument(InstrumentSource& instrument)
{
    const QSettings settings;
    const QString name = pending();
    const bool creating = settings.contains(QLatin1String(ListedBeforeKey));
    if ((name.isEmpty() && !creating) || !InstrumentSource::isConnected())
        return QString();
    const QString serial = settings.value(QLatin1String(SerialKey)).toString();
    // Another instrument: its profile of that name is its own.
    if (!serial.isEmpty() && serial != serialNumber())
        return QString();
    QStringList names;
    instrument.GetUserProfileNames(names);
    if (!InstrumentSource::isConnected())
        return QString();

    QString unfinished;
    if (creating) {
        // The profile made for the write never had its name confirmed: it is
        // the one name the instrument did not hold before (its own name for
        // it, or the name it was to get).
        unfinished = madeProfile(settings.value(QLatin1String(ListedBeforeKey)).toStringList(), names);
        if (unfinished.isEmpty()) {
            finish();
            return QString();
        }
    } else {
        if (!names.contains(name)) {
            finish();
            return QString();
        }
        if (!settings.value(QLatin1String(ClearedKey), false).toBool()) {
            // The write ended before the profile it replaced was cleared: the
            // profile there is that one, whole.
            qCInfo(lcInstrument).noquote() << "A user profile whose replacement never began was kept";
            finish();
            return QString();
        }
        bool counted = false;
        const int toolCount = settings.value(QLatin1String(ToolCountKey)).toInt(&counted);
        if (counted && toolCount >= 0) {
            const int held = instrument.toolCountOfUserProfile(name);
            if (held < 0)
                return QString(); // not read: asked again at the next connection
            // Every tool is there: the write ended after its last tool, or
            // after the profile's store itself. The profile is stored (again)
            // and stays.
            if (held == toolCount && instrument.storeUserProfile(name)) {
                qCInfo(lcInstrument).noquote() << "A user profile that was complete on the instrument was kept";
                finish();
                return QString();
            }
            if (!InstrumentSource::isConnected())
                return QString();
        }
        unfinished = name;
    }
    if (!instrument.deleteUserProfile(unfinished))
        return QString();
    qCInfo(lcInstrument).noquote() << "An unfinished user profile was removed from the instrument";
    finish();
    return unfinished;
}
