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

void UnfinishedUserProfile::begin(const QString& name)
{
    QSettings settings;
    settings.setValue(QLatin1String(NameKey), name);
    settings.setValue(QLatin1String(SerialKey), serialNumber());
    settings.remove(QLatin1String(ClearedKey));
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

void UnfinishedUserProfile::finish()
{
    QSettings settings;
    if (!settings.contains(QLatin1String(NameKey)))
        return;
    settings.remove(QLatin1String(NameKey));
    settings.remove(QLatin1String(SerialKey));
    settings.remove(QLatin1String(ClearedKey));
    settings.sync();
}

QString UnfinishedUserProfile::pending()
{
    return QSettings().value(QLatin1String(NameKey)).toString();
}

QString UnfinishedUserProfile::removeFromInstrument(InstrumentSource& instrument)
{
    const QString name = pending();
    if (name.isEmpty() || !InstrumentSource::isConnected())
        return QString();
    const QString serial = QSettings().value(QLatin1String(SerialKey)).toString();
    // Another instrument: its profile of that name is its own.
    if (!serial.isEmpty() && serial != serialNumber())
        return QString();
    QStringList names;
    instrument.GetUserProfileNames(names);
    if (!InstrumentSource::isConnected())
        return QString();
    if (!names.contains(name)) {
        finish();
        return QString();
    }
    if (!QSettings().value(QLatin1String(ClearedKey), false).toBool()) {
        // The write ended before the profile it replaced was cleared: the
        // profile there is that one, whole.
        qCInfo(lcInstrument).noquote() << "A user profile whose replacement never began was kept";
        finish();
        return QString();
    }
    if (!instrument.deleteUserProfile(name))
        return QString();
    qCInfo(lcInstrument).noquote() << "An unfinished user profile was removed from the instrument";
    finish();
    return name;
}
