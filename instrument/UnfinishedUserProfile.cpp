#include "UnfinishedUserProfile.h"
#include "CommandChannel.h"

#include "InstrumentLog.h"
#include "InstrumentSource.h"
#include "ToolMenu.h"

#include <QSettings>

namespace {

QString serialNumber()
{
    return CommandChannel::serialNumber();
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

// A tool store as the record keeps it: slot, type word and label between tabs
// (a label holds no control character).
QString storeText(const UnfinishedUserProfile::ToolStore& store)
{
    return QStringLiteral("%1\t%2\t%3").arg(store.slot).arg(store.typeWord, store.label);
}

std::optional<QVector<UnfinishedUserProfile::ToolStore>> recordedStores(const QSettings& settings)
{
    if (!settings.contains(QLatin1String(UnfinishedUserProfile::StoresKey)))
        return std::nullopt;
    QVector<UnfinishedUserProfile::ToolStore> stores;
    for (const QString& text : settings.value(QLatin1String(UnfinishedUserProfile::StoresKey)).toStringList()) {
        const QStringList fields = text.split(QLatin1Char('\t'));
        bool ok = false;
        const int slot = fields.value(0).toInt(&ok);
        if (fields.size() != 3 || !ok)
            return std::nullopt;
        stores.append(UnfinishedUserProfile::ToolStore{slot, fields.at(1), fields.at(2)});
    }
    return stores;
}

void beginRecord(QSettings& settings, const QString& name)
{
    settings.setValue(QLatin1String(UnfinishedUserProfile::NameKey), name);
    settings.setValue(QLatin1String(UnfinishedUserProfile::SerialKey), serialNumber());
    for (const char* key : {UnfinishedUserProfile::ClearedKey, UnfinishedUserProfile::ToolsKey,
                            UnfinishedUserProfile::ListedBeforeKey, UnfinishedUserProfile::CreatingKey,
                            UnfinishedUserProfile::MadeKey, UnfinishedUserProfile::StoresKey,
                            UnfinishedUserProfile::StoresSentKey})
        settings.remove(QLatin1String(key));
}

} // namespace

void UnfinishedUserProfile::begin(const QString& name)
{
    QSettings settings;
    beginRecord(settings, name);
    settings.sync();
}

void UnfinishedUserProfile::begin(const QString& name, const QVector<ToolStore>& stores)
{
    QSettings settings;
    beginRecord(settings, name);
    QStringList texts;
    for (const ToolStore& store : stores)
        texts << storeText(store);
    // An empty list is kept as one: the record is there while the key is.
    settings.setValue(QLatin1String(StoresKey), QVariant(texts));
    settings.setValue(QLatin1String(StoresSentKey), 0);
    settings.sync();
}

void UnfinishedUserProfile::markStoring(int count)
{
    QSettings settings;
    if (!settings.contains(QLatin1String(StoresKey)))
        return;
    settings.setValue(QLatin1String(StoresSentKey), count);
    settings.sync();
}

UnfinishedUserProfile::Menu UnfinishedUserProfile::menuAfter(const QVector<ToolStore>& stores, int count)
{
    Menu menu;
    for (int i = 0; i < count && i < stores.size(); ++i) {
        const ToolStore& store = stores.at(i);
        if (ToolMenu::isToolWord(store.typeWord))
            menu.insert(store.slot, qMakePair(store.typeWord.toUpper(), store.label));
        else
            menu.remove(store.slot);
    }
    return menu;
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
    for (const char* key : {NameKey, SerialKey, ClearedKey, StoresKey, StoresSentKey, ToolsKey, ListedBeforeKey,
                            CreatingKey, MadeKey})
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
    if (!settings.contains(QLatin1String(StoresKey)))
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
        return tr("What was written of it is removed when the instrument is connected again, unless the user "
                  "profile there holds anything else by then.");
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
    // Without the instrument's list nothing is known of what is there: the
    // record stays for the next connection.
    const std::optional<QStringList> listed = instrument.readUserProfileNames();
    if (!listed) {
        cleanup.notRead = InstrumentSource::isConnected();
        return cleanup;
    }
    const QStringList& names = *listed;

    // What the program wrote to the profile so far: nothing before its first
    // tool (a profile just made holds none).
    const std::optional<QVector<ToolStore>> stores = recordedStores(settings);
    const int sent = settings.value(QLatin1String(StoresSentKey), 0).toInt();
    QString unfinished;
    bool beforeTools = false;
    if (creating) {
        const QStringList before = settings.value(QLatin1String(ListedBeforeKey)).toStringList();
        const QString made = settings.value(QLatin1String(MadeKey)).toString();
        // The profile "Set New" made never had its name confirmed: it is
        // under the instrument's own name for it, or, when "Set Name" took
        // effect unheard, under the name of the profile being written.
        const bool named = !made.isEmpty() && !name.isEmpty() && names.contains(name) && !before.contains(name);
        if (!made.isEmpty() && names.contains(made)) {
            unfinished = made;
            beforeTools = true;
        } else if (named) {
            unfinished = name;
            beforeTools = true;
        } else {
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
        unfinished = name;
    }

    const std::optional<QMap<int, ToolMenu::Entry>> read = instrument.toolsOfUserProfile(unfinished);
    if (!read) {
        cleanup.notRead = InstrumentSource::isConnected();
        return cleanup;
    }
    Menu held;
    for (auto it = read->cbegin(); it != read->cend(); ++it)
        held.insert(it.key(), qMakePair(it.value().typeWord, it.value().label));

    // Every tool is there: the write ended after its last tool, or after the
    // profile's store itself. The profile is stored (again) and stays.
    if (!beforeTools && stores && sent == stores->size() && held == menuAfter(*stores, sent)) {
        if (instrument.storeUserProfile(unfinished)) {
            qCInfo(lcInstrument).noquote() << "A user profile that was complete on the instrument was kept";
            finish();
            return Cleanup();
        }
        if (!InstrumentSource::isConnected())
            return Cleanup();
        // Whole, but its store was not confirmed: it stays, and so does the
        // record, for the next connection to store it.
        cleanup.notRead = true;
        return cleanup;
    }
    // Removed only while it holds what was written to it so far: the last
    // store sent may or may not have taken. A profile that holds anything
    // else was made or changed by someone else.
    const bool ours = beforeTools ? held.isEmpty()
                                  : stores && (held == menuAfter(*stores, sent)
                                               || (sent > 0 && held == menuAfter(*stores, sent - 1)));
    if (!ours) {
        qCInfo(lcInstrument).noquote() << "A user profile that holds what was not written to it was kept";
        finish();
        cleanup.changed = unfinished;
        return cleanup;
    }
    if (!instrument.deleteUserProfile(unfinished)) {
        cleanup.notRead = InstrumentSource::isConnected();
        return cleanup;
    }
    qCInfo(lcInstrument).noquote() << "An unfinished user profile was removed from the instrument";
    finish();
    cleanup.removed = unfinished;
    return cleanup;
}
