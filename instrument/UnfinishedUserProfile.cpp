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

QStringList newNames(const QStringList& listedBefore, const QStringList& listedNow)
{
    QStringList added;
    for (const QString& listed : listedNow) {
        if (!listedBefore.contains(listed))
            added << listed;
    }
    return added;
}

} // namespace

void UnfinishedUserProfile::begin(const QString& name, int toolCount)
{
    QSettings settings;
    settings.setValue(QLatin1String(NameKey), name);
    settings.setValue(QLatin1String(SerialKey), serialNumber());
    for (const char* key : {ClearedKey, ToolsKey, ListedBeforeKey, CreatingKey, MadeKey})
        settings.remove(QLatin1String(key));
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

void UnfinishedUserProfile::markTools(bool all)
{
    QSettings settings;
    if (!settings.contains(QLatin1String(NameKey)))
        return;
    settings.setValue(QLatin1String(ToolsKey), all ? QStringLiteral("all") : QStringLiteral("last"));
    settings.sync();
}

void UnfinishedUserProfile::beginCreation(const QString& name, const QStringList& listedBefore)
{
    QSettings settings;
    // A creation of its own (no profile write around it) is known by its serial number too.
    if (!settings.contains(QLatin1String(NameKey)))
        settings.setValue(QLatin1String(SerialKey), serialNumber());
    settings.setValue(QLatin1String(CreatingKey), name);
    settings.remove(QLatin1String(MadeKey));
    // An empty list is kept as one: the record is there while the key is.
    settings.setValue(QLatin1String(ListedBeforeKey), QVariant(listedBefore));
    settings.sync();
}

void UnfinishedUserProfile::recordMade(const QString& made)
{
    QSettings settings;
    if (!settings.contains(QLatin1String(ListedBeforeKey)) || made.isEmpty())
        return;
    settings.setValue(QLatin1String(MadeKey), made);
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
    for (const char* key : {ListedBeforeKey, CreatingKey, MadeKey})
        settings.remove(QLatin1String(key));
    settings.sync();
}

void UnfinishedUserProfile::finish()
{
    QSettings settings;
    if (!settings.contains(QLatin1String(NameKey)) && !settings.contains(QLatin1String(ListedBeforeKey)))
        return;
    for (const char* key :
         {NameKey, SerialKey, ClearedKey, ToolCountKey, ToolsKey, ListedBeforeKey, CreatingKey, MadeKey})
        settings.remove(QLatin1String(key));
    settings.sync();
}

QString UnfinishedUserProfile::pending()
{
    return QSettings().value(QLatin1String(NameKey)).toString();
}

UnfinishedUserProfile::Outlook UnfinishedUserProfile::outlook()
{
    const QSettings settings;
    if (settings.contains(QLatin1String(ListedBeforeKey)))
        return settings.contains(QLatin1String(MadeKey)) ? Outlook::Removed : Outlook::NotKnown;
    if (!settings.contains(QLatin1String(NameKey)) || !settings.value(QLatin1String(ClearedKey), false).toBool())
        return Outlook::Nothing;
    bool counted = false;
    const int toolCount = settings.value(QLatin1String(ToolCountKey)).toInt(&counted);
    if (!counted || toolCount < 0)
        return Outlook::Removed;
    const QString tools = settings.value(QLatin1String(ToolsKey)).toString();
    return tools == QLatin1String("all")    ? Outlook::Kept
           : tools == QLatin1String("last") ? Outlook::KeptIfWhole
                                            : Outlook::Removed;
}

QString UnfinishedUserProfile::nextConnectionText(const QString& name)
{
    switch (outlook()) {
    case Outlook::Nothing:
        return tr("Nothing of the user profile %1 was written to the instrument.").arg(name);
    case Outlook::Removed:
        return tr("What was written of it is removed when the instrument is connected again.");
    case Outlook::KeptIfWhole:
        return tr("When the instrument is connected again, the user profile %1 is kept there if all its tools "
                         "reached it, and removed otherwise.")
            .arg(name);
    case Outlook::Kept:
        return tr("All its tools were written: when the instrument is connected again, the user profile %1 is "
                         "stored there and kept.")
            .arg(name);
    case Outlook::NotKnown:
        return tr("Whether the instrument made a new user profile for it is not known: when the instrument is "
                         "connected again, no user profile is removed, and those new on it are named.");
    }
    return QString();
}

QString UnfinishedUserProfile::madeProfile(const QStringList& listedBefore, const QStringList& listedNow)
{
    const QStringList made = newNames(listedBefore, listedNow);
    if (made.size() > 1)
        qCWarning(lcInstrument).noquote() << "A user profile made but never named cannot be told among"
                                          << made.size() << "new ones; none is removed";
    return made.size() == 1 ? made.first() : QString();
}

UnfinishedUserProfile::Cleanup UnfinishedUserProfile::removeFromInstrument(InstrumentSource& instrument)
{
    const QSettings settings;
    Cleanup cleanup;
    const QString name = pending();
    const bool creating = settings.contains(QLatin1String(ListedBeforeKey));
    cleanup.written = name.isEmpty() ? settings.value(QLatin1String(CreatingKey)).toString() : name;
    if ((name.isEmpty() && !creating) || !InstrumentSource::isConnected())
        return Cleanup();
    const QString serial = settings.value(QLatin1String(SerialKey)).toString();
    // Another instrument: its profile of that name is its own.
    if (!serial.isEmpty() && serial != serialNumber())
        return Cleanup();
    QStringList names;
    instrument.GetUserProfileNames(names);
    if (!InstrumentSource::isConnected())
        return Cleanup();

    QString unfinished;
    if (creating) {
        const QStringList before = settings.value(QLatin1String(ListedBeforeKey)).toStringList();
        const QString made = settings.value(QLatin1String(MadeKey)).toString();
        // The profile "Set New" made never had its name confirmed: it is
        // under the instrument's own name for it, or, when "Set Name" took
        // effect unheard, under the name of the profile being written.
        const bool named = !made.isEmpty() && !name.isEmpty() && names.contains(name) && !before.contains(name);
        if (!made.isEmpty() && names.contains(made)) {
            unfinished = made;
        } else if (!named) {
            // Which profile, if any, the program made is not known (or it is
            // no longer there): every profile stays, and the new ones are told.
            cleanup.kept = newNames(before, names);
            if (!cleanup.kept.isEmpty())
                qCInfo(lcInstrument).noquote() << "User profiles new since an unfinished creation were kept";
            finish();
            return cleanup;
        }
    }
    if (unfinished.isEmpty()) {
        if (!names.contains(name)) {
            finish();
            return Cleanup();
        }
        if (!settings.value(QLatin1String(ClearedKey), false).toBool()) {
            // The write ended before the profile it replaced was cleared: the
            // profile there is that one, whole.
            qCInfo(lcInstrument).noquote() << "A user profile whose replacement never began was kept";
            finish();
            return Cleanup();
        }
        bool counted = false;
        const int toolCount = settings.value(QLatin1String(ToolCountKey)).toInt(&counted);
        if (counted && toolCount >= 0) {
            const int held = instrument.toolCountOfUserProfile(name);
            if (held < 0)
                return Cleanup(); // not read: asked again at the next connection
            // Every tool is there: the write ended after its last tool, or
            // after the profile's store itself. The profile is stored (again)
            // and stays.
            if (held == toolCount && instrument.storeUserProfile(name)) {
                qCInfo(lcInstrument).noquote() << "A user profile that was complete on the instrument was kept";
                finish();
                return Cleanup();
            }
            if (!InstrumentSource::isConnected())
                return Cleanup();
        }
        unfinished = name;
    }
    if (!instrument.deleteUserProfile(unfinished))
        return Cleanup();
    qCInfo(lcInstrument).noquote() << "An unfinished user profile was removed from the instrument";
    finish();
    cleanup.removed = unfinished;
    return cleanup;
}
