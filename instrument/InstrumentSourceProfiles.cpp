// User profiles, tools, capacities and profile transfer on the instrument.

#include "InstrumentSource.h"
#include "AgreedRead.h"
#include "DestructiveStep.h"
#include "EditionRules.h"
#include "InstrumentReadBack.h"
#include "InstrumentList.h"
#include "MemorySummary.h"
#include "ReplyReader.h"
#include "ReplyText.h"
#include "ToolMenu.h"
#include "UnfinishedUserProfile.h"

#include "ActiveFunctionsModel.h"
#include "InstrumentLog.h"
#include "UserProfile.h"
#include "Spectro.h"
#include "Utilities.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDebug>
#include <QProgressDialog>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

const QString SelectProfile = QStringLiteral("UserProfile Select ");
const QString ClearProfile = QStringLiteral("UserProfile Clear ");
const QString MenuCommand = QStringLiteral("Tool List Menu");

// The instrument's type words of tools.
const QMap<QString, Tool::EToolType>& toolTypeByWord()
{
    static const QMap<QString, Tool::EToolType> words{
        {QStringLiteral("BASIC"), Tool::E_Basic},
        {QStringLiteral("COMPARE"), Tool::E_Compare},
        {QStringLiteral("SEARCH"), Tool::E_Search},
        {QStringLiteral("SIMPLE"), Tool::E_Jobs},
        {QStringLiteral("G7"), Tool::E_G7},
        {QStringLiteral("PSO"), Tool::E_PSO},
        {QStringLiteral("JAPANCOLOR"), Tool::E_JapanColor},
        {QStringLiteral("AUTOPATCH"), Tool::E_AutoPatch},
        {QStringLiteral("DENSITYTVI"), Tool::E_QuickDensityTV},
        {QStringLiteral("CIELAB"), Tool::E_QuickCIELab},
        {QStringLiteral("NONE"), Tool::E_NoTool},
    };
    return words;
}

QString toolTypeWord(Tool::EToolType type)
{
    const QString word = toolTypeByWord().key(type);
    return word.isEmpty() ? QStringLiteral("NONE") : word;
}

QString categoryWord(Tool::EPatchType patchType)
{
    switch (patchType) {
    case Tool::E_Solid: return QStringLiteral("SOLID");
    case Tool::E_Tint: return QStringLiteral("TINT");
    case Tool::E_Overprint: return QStringLiteral("OVERPRINT");
    case Tool::E_Paper: return QStringLiteral("PAPER");
    case Tool::E_GrayBalance: return QStringLiteral("GRAYBALANCE");
    default: return QStringLiteral("NA");
    }
}

bool isQuickTool(Tool::EToolType type)
{
    return type == Tool::E_QuickDensityTV || type == Tool::E_QuickCIELab;
}

// The menu slot a tool at `position` of a profile is stored in: the quick
// tools of the first positions have slots of their own.
int toolSlot(Tool::EToolType type, int position)
{
    return isQuickTool(type) && position <= 15 ? position + 18 : position + 1;
}

// The stores of a profile's tools, in the order they are sent.
QVector<UnfinishedUserProfile::ToolStore> toolStores(const QMap<int, Tool>& tools)
{
    QVector<UnfinishedUserProfile::ToolStore> stores;
    for (auto it = tools.cbegin(); it != tools.cend(); ++it)
        stores.append({toolSlot(it.value().getToolType(), it.key()), toolTypeWord(it.value().getToolType()),
                       it.value().getLabel()});
    return stores;
}

// The keywords of the instrument's measurement functions.
const QStringList& functionVocabulary()
{
    static const QStringList words = QStringList(InstrumentSource::_ActiveFunctionsCommands.values())
                                     << QStringLiteral("QUICKCIELAB");
    return words;
}

// A command whose effect the read-back confirms: it counts as sent unless
// the instrument clearly refused it (an answer that does not read may come
// from a command carried out).
bool sent(const QString& command)
{
    return !ReplyReader::ask(command).refused();
}

// The categories of a tool's function lists, in the order they are emptied.
const QStringList& functionCategories()
{
    static const QStringList categories{QStringLiteral("PAPER"), QStringLiteral("SOLID"), QStringLiteral("TINT"),
                                        QStringLiteral("OVERPRINT"), QStringLiteral("GRAYBALANCE"),
                                        QStringLiteral("NA")};
    return categories;
}

// The keywords of the functions a tool has switched on, per patch kind (a
// tool that is no patch tool keeps them under the kind of none).
QMap<Tool::EPatchType, QStringList> functionLists(const Tool& tool)
{
    const Tool::EToolType type = tool.getToolType();
    const Tool::ActiveFunctionMaskTable& table =
        type == Tool::E_Jobs || type == Tool::E_PSO || type == Tool::E_JapanColor
            ? Tool::_ActiveFunctionsJobPatchTypesMap
            : type == Tool::E_G7        ? Tool::_ActiveFunctionsG7JobPatchTypesMap
              : type == Tool::E_AutoPatch ? Tool::_ActiveFunctionsAutoPatchPatchTypesMap
                                          : Tool::_ActiveFunctionsToolTypeMap;
    const bool patchTool = Tool::IsPatchTool(type);
    const bool singleTool = type == Tool::E_Basic || type == Tool::E_Compare || type == Tool::E_Search
                            || isQuickTool(type);
    QMap<Tool::EPatchType, QStringList> lists;
    const ActiveFunctionsModel& active = tool.getActiveFunctions();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const quint64 mask = it.value();
        const bool counts = (patchTool && (mask & 0x1f)) || (singleTool && (mask & quint64(type)));
        if (!counts)
            continue;
        const QString keyword = InstrumentSource::_ActiveFunctionsCommands.value(it.key());
        if (patchTool) {
            for (const Tool::EPatchType patch : {Tool::E_Solid, Tool::E_Tint, Tool::E_Overprint,
                                                 Tool::E_GrayBalance, Tool::E_Paper}) {
                if ((mask & quint64(patch)) && active.getActiveSetting(it.key(), patch))
                    lists[patch] << keyword;
            }
        } else if (active.getActiveSetting(it.key(), Tool::E_NoPatchType)) {
            lists[Tool::E_NoPatchType] << keyword;
        }
    }
    return lists;
}

// The menu a profile is to show once every tool of `tools` is stored in its
// slot: what the read-back of a written profile is compared with.
InstrumentReadBack::Menu sentMenu(const QMap<int, Tool>& tools)
{
    InstrumentReadBack::Menu menu;
    for (auto it = tools.cbegin(); it != tools.cend(); ++it) {
        const Tool& tool = it.value();
        const int slot = toolSlot(tool.getToolType(), it.key());
        const QString typeWord = toolTypeWord(tool.getToolType());
        if (!ToolMenu::isToolWord(typeWord)) {
            menu.remove(slot);
            continue;
        }
        InstrumentReadBack::MenuTool entry{tool.getLabel(), typeWord, {}};
        const QMap<Tool::EPatchType, QStringList> lists = functionLists(tool);
        for (auto list = lists.cbegin(); list != lists.cend(); ++list)
            entry.functions[categoryWord(list.key())] << list.value();
        if (tool.getToolType() == Tool::E_QuickCIELab)
            entry.functions[QStringLiteral("NA")] << QStringLiteral("QUICKCIELAB");
        for (auto list = entry.functions.begin(); list != entry.functions.end(); ++list) {
            list.value().removeDuplicates();
            list.value().sort();
        }
        menu.insert(slot, entry);
    }
    return menu;
}

// A profile name as the argument of a profile command: escaped, and never
// readable as something else. The instrument takes a bare number for a slot
// and "All" after "UserProfile Clear" for every profile, so a name that would
// read so goes with its first character escaped ("3" is "\u0033").
QString profileArgument(const QString& name)
{
    QString escaped = Utilities::wcs2ucn(name);
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (digits.match(escaped).hasMatch() || escaped.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0)
        escaped.replace(0, 1, QStringLiteral("\\u") + QString::number(escaped.at(0).unicode(), 16).rightJustified(4, QLatin1Char('0')).toUpper());
    return escaped;
}

// The instrument's answer to the selection of the profile `name`: what tells,
// beside a list that leaves it out, whether it holds the profile.
DestructiveStep::SelectByName selectProfileByName(const QString& name)
{
    return [name] { return ReplyReader::ask(SelectProfile + profileArgument(name)); };
}

// The selection of the profile a write goes to, made sure of before anything
// is written. The instrument names no selected profile, and a selection it
// carried out on another profile would send what follows there, unseen by
// its list (that profile keeps its name). "Set Name" with the profile's own
// name tells the two apart and changes neither: the instrument takes it for
// the profile that holds the name, and refuses it for any other, since a
// name one profile holds is no other's. A reply that tells neither (lost,
// unreadable, no confirmation) is asked again, the same name again changing
// nothing; without a confirmation nothing is written.
bool selectForWrite(const QString& name)
{
    const QString argument = profileArgument(name);
    if (!sent(SelectProfile + argument))
        return false;
    const QString check = QStringLiteral("UserProfile Set Name ") + argument;
    for (int asked = 0; asked < ReplyReader::ReadAsks && ReplyReader::isConnected(); ++asked) {
        const ReplyReader::Answer answer = ReplyReader::ask(check);
        if (answer.confirms())
            return true;
        if (answer.refusedInWords())
            return false;
    }
    return false;
}

// The profile a creation made, as the instrument's list shows it: the one
// name not in `before`; empty when there is none, nothing when the list does
// not read.
std::optional<QString> madeByList(const QStringList& before)
{
    const std::optional<QStringList> now = InstrumentList::read(InstrumentList::Kind::UserProfile);
    if (!now)
        return std::nullopt;
    return UnfinishedUserProfile::madeProfile(before, *now);
}

// Whether the instrument's list shows `name` as the one profile not in
// `before`, and every profile of `before` still there; those it no longer
// shows go to `gone`: a step carried out on another profile (its selection
// carried out as another's) renamed it.
bool namedBesideEveryOther(const QStringList& before, const QString& name, QStringList* gone)
{
    const std::optional<QStringList> now = InstrumentList::read(InstrumentList::Kind::UserProfile);
    if (!now)
        return false;
    for (const QString& listed : before) {
        if (!now->contains(listed))
            gone->append(listed);
    }
    return gone->isEmpty() && UnfinishedUserProfile::madeProfile(before, *now) == name;
}

// Whether the instrument keeps `name` for a user profile as it is. A longer
// one it would store and from then on list so that no list of its profiles
// reads (InstrumentList): it never goes out.
bool keepsProfileName(const QString& name)
{
    return !name.isEmpty() && ReplyText::isAcceptableName(name, Ombrel::MaxUserProfileNameLength);
}

QString profileNameRefusal(const QString& name)
{
    return QCoreApplication::translate("InstrumentSource",
                                       "The user profile name \"%1\" is longer than %2 characters or holds a "
                                       "character the instrument does not take, so nothing of the user profile was "
                                       "written to the instrument.")
        .arg(name.left(Ombrel::MaxUserProfileNameLength + 10), QString::number(Ombrel::MaxUserProfileNameLength));
}

// The items of a user profile's own settings in the progress of a read or a
// write: its function settings, its colour settings, its own settings.
constexpr int ProfileSettingsItems = 3;

// A user-profile operation is long (the dialog shows from its start) and
// goes item by item, with no job on the instrument to stop.
constexpr int UserProfileWork =
    InstrumentProgress::Stoppable | InstrumentProgress::ShownAtOnce | InstrumentProgress::ItemByItem;

// One item of a user-profile operation done: false when the operator's
// cancel stops the step there.
bool goesOn(InstrumentProgress& progress)
{
    progress.done();
    return !progress.stopsHere();
}

QString cancelledWord()
{
    return QCoreApplication::translate("InstrumentSource", "the cancel");
}

} // namespace

// --- User profiles ---

QAbstractItemModel* InstrumentSource::UserProfilesDetailItemModel(QVariant userId)
{
    selectShownUserProfile(userId);
    emit m_userProfileModel.selected();
    return &m_userProfileModel;
}

void InstrumentSource::selectShownUserProfile(const QVariant& userId)
{
    // The page's profile is selected by its name, as every write to it is: a
    // slot is a place in a list of one moment, and after a delete or a drop
    // it may be another profile's. A number (the slot the list gave, or 0
    // for none) selects nothing: the number as a name is no name either (a
    // profile may be named "3").
    if (userId.type() == QVariant::String && !userId.toString().isEmpty()) {
        m_shownProfile = userId.toString();
        DidSelectUserProfileWithName(m_shownProfile);
    }
}

bool InstrumentSource::selectProfileForWrite(const QVariant& userName)
{
    if (userName.isValid())
        return selectForWrite(userName.toString());
    // A write from the page goes to the profile it shows: whatever was done
    // since it was shown (a copy, a failed drop, a read of another profile)
    // may have left another one current.
    return m_shownProfile.isEmpty() || selectForWrite(m_shownProfile);
}

QMap<QString, int>* InstrumentSource::UserProfileMap()
{
    return &m_profileSlots;
}

bool InstrumentSource::DidCreateUserProfile(QVariant& userId, UserProfile& profile)
{
    const QString name = userId.toString().isEmpty() ? profile.getName() : userId.toString();
    if (!keepsProfileName(name)) {
        m_lastTransferError = profileNameRefusal(name);
        return false;
    }
    // The profile the instrument makes is told by the one name it did not
    // hold before: without the list nothing is made.
    const std::optional<QStringList> listedBefore = confirmedUserProfileNames();
    if (!listedBefore)
        return false;
    QString failed;
    m_profileRecordStays = false;
    m_profileMadeUnlisted = false;
    m_profilesGone.clear();
    return _CreateUserProfile(userId, name, profile, &failed, *listedBefore);
}

bool InstrumentSource::_CreateUserProfile(QVariant& userId, const QString& name, const UserProfile& profile,
                                          QString* failed, const QStringList& listedBefore, bool* leftAsItWas)
{
    const QString argument = profileArgument(name);
    const QString clearing = ClearProfile + argument;
    const ReplyReader::Answer clear = ReplyReader::ask(clearing);
    const bool cleared = clear.confirms();
    if (leftAsItWas) {
        // The instrument held a profile of the name: it is written over only
        // once it is gone. A refusal (or a reply that is no confirmation)
        // while it is still listed leaves it as it was; without the
        // instrument, or without its list, whether it went is unknown.
        // A clear confirmed but not carried out leaves the profile listed:
        // a list that still shows it overrules the confirmation.
        // A list that leaves it out may be one of another moment: gone only
        // once the instrument also says so in its own words, refusing the
        // clear (a profile it does not hold) or else its selection. A
        // selection it confirms after the clear says it may still be there.
        const DestructiveStep::SelectByName select = selectProfileByName(name);
        bool selected = false;
        const InstrumentList::Presence presence =
            !isConnected() ? InstrumentList::Presence::NotKnown
                           : DestructiveStep::presence(InstrumentList::Kind::UserProfile, name, [&] {
                                 if (clear.refusedInWords())
                                     return clear;
                                 const ReplyReader::Answer answer = select();
                                 selected = answer.confirms();
                                 return answer;
                             });
        const bool stillThere = presence == InstrumentList::Presence::Listed || selected;
        if (stillThere || (!cleared && presence != InstrumentList::Presence::NotListed)) {
            *failed = clearing;
            *leftAsItWas = isConnected() && stillThere;
            return false;
        }
        // From here on a profile of the name is the one being written.
        UnfinishedUserProfile::markCleared();
    }
    // Without the instrument nothing is made, and nothing of the profile is
    // there to be removed later.
    if (!isConnected()) {
        *failed = QStringLiteral("UserProfile Set New");
        UnfinishedUserProfile::finish();
        return false;
    }

    // The instrument names the new profile itself until "Set Name" is
    // confirmed: the names it holds before are remembered, so that a profile
    // it made is found (the one name not among them) and removed, here or,
    // should the instrument or the program go first, at the next connection.
    // The profile of the name is no longer there (cleared, or never was).
    QStringList before = listedBefore;
    before.removeAll(name);
    UnfinishedUserProfile::beginCreation(name, before);
    // Without a new profile the following commands would rename and overwrite
    // the current one: the creation ends unless the instrument accepted it.
    const ReplyReader::Answer made = ReplyReader::ask(QStringLiteral("UserProfile Set New"),
                                                      ReplyReader::Channel::Binary, 5000);
    // Neither an acceptance nor an answer that did not read tells that a
    // profile was made: the instrument's list does, as the one new name, and
    // the profile is selected by that name, so that nothing below renames or
    // overwrites a profile that was there before. Only the instrument's own
    // refusal tells that none was made: a list without a new name may be
    // one of another moment (as it stood before "Set New").
    const bool refused = made.refusedInWords();
    const std::optional<QString> listedNew = refused ? std::optional<QString>(QString()) : madeByList(before);
    if (!listedNew || (listedNew->isEmpty() && !refused)) {
        // A profile may have been made, and which one cannot be told: the
        // record of the creation stays, and the next connection names the
        // profiles new on the instrument (and removes none).
        qCDebug(lcInstrument).noquote() << "UserProfile Set New: the profile made is not known";
        *failed = InstrumentList::command(InstrumentList::Kind::UserProfile);
        m_profileMadeUnlisted = listedNew.has_value();
        m_profileRecordStays = isConnected();
        return false;
    }
    // The profile "Set New" made is recorded once listed: only that one is
    // ever removed at a later connection as the program's own (whether its
    // selection below holds or not).
    UnfinishedUserProfile::recordMade(*listedNew);
    if (listedNew->isEmpty() || !selectForWrite(*listedNew)) {
        qCDebug(lcInstrument).noquote() << "UserProfile Set New refused, or its profile not selected";
        *failed = listedNew->isEmpty() ? QStringLiteral("UserProfile Set New") : SelectProfile + profileArgument(*listedNew);
        // A reply that is no confirmation may still have made one.
        _RemoveUnnamedUserProfile(before);
        return false;
    }
    // The new profile carries its name once its list shows the name as the
    // one new name, whatever the answer (a confirmation of a name not given
    // would leave the profile under the name the instrument gave it);
    // otherwise it may still carry the name the instrument gave it.
    const QString naming = QStringLiteral("UserProfile Set Name ") + argument;
    if (ReplyReader::ask(naming).refusedInWords() || !namedBesideEveryOther(before, name, &m_profilesGone)) {
        *failed = naming;
        _RemoveUnnamedUserProfile(before);
        return false;
    }
    // Within a profile write, the creation's record goes with the mark of the
    // last tool store (one write of the record fewer): a profile found named
    // at the next connection is told by its tools.
    if (UnfinishedUserProfile::pending() != name)
        UnfinishedUserProfile::endCreation();
    userId = QVariant(name);

    // The model decides which tone formulas the profile may carry (the entry
    // edition takes no SCTV): it is read until two answers agree.
    bool modelRefused = false;
    const std::optional<QString> model = EditionRules::askModel(&modelRefused);
    bool written = model.has_value();
    if (!written) {
        *failed = QStringLiteral("PARAM GET Model");
        m_profileModelUnread = !modelRefused;
    } else {
        m_profileFunctionSettingsModel.SetIntrumentModel(*model);
        m_profileFunctionSettingsModel.takeSent();
        m_profileColorSettingsModel.takeSent();
        m_userProfileModel.takeSent();
        written = m_profileFunctionSettingsModel.SetFunctionSettingsModel(profile.functionSettings)
                  && m_profileColorSettingsModel.SetColorSettingsModel(profile.colorSettings)
                  && m_userProfileModel.SetUserProfileModel(profile);
        m_profileValuesSent = m_profileFunctionSettingsModel.takeSent();
        m_profileValuesSent.insert(m_profileColorSettingsModel.takeSent());
        m_profileValuesSent.insert(m_userProfileModel.takeSent());
        if (!written)
            *failed = tr("a setting of the profile");
    }
    // No half-made profile stays on the instrument.
    if (!written)
        _RemovePartialUserProfile(name);
    return written;
}

void InstrumentSource::_RemoveUnnamedUserProfile(const QStringList& listedBefore)
{
    // Without the instrument the record of the creation stays for the next connection.
    if (!isConnected())
        return;
    const std::optional<QStringList> after = readUserProfileNames();
    if (!isConnected())
        return;
    // Which profile was made cannot be told without the list: the record
    // stays, and the next connection names the new ones.
    if (!after) {
        m_profileRecordStays = true;
        return;
    }
    const QString made = UnfinishedUserProfile::madeProfile(listedBefore, *after);
    if (!made.isEmpty() && !deleteUserProfile(made) && isConnected()) {
        // Removed at the next connection, when it still holds nothing.
        m_profileLeftBehind = made;
        UnfinishedUserProfile::recordMade(made);
        m_profileRecordStays = true;
        return;
    }
    if (isConnected())
        UnfinishedUserProfile::endCreation();
}

void InstrumentSource::_RemovePartialUserProfile(const QString& name)
{
    if (deleteUserProfile(name))
        qCDebug(lcInstrument).noquote() << QStringLiteral("The partly written user profile was removed again");
    else if (isConnected())
        m_profileRecordStays = true;
}

bool InstrumentSource::DidSelectUserProfileWithName(QString name)
{
    // Selected for a read: the same selection again changes nothing, and is
    // sent again while its reply does not read.
    return ReplyReader::askToRead(SelectProfile + profileArgument(name)).confirms();
}

bool InstrumentSource::DidSelectUserProfileWithSlot(int slot)
{
    return ReplyReader::ask(SelectProfile + QString::number(slot)).confirms();
}

void InstrumentSource::SubmitUserProfile()
{
    _DidSubmitUserProfile();
}

bool InstrumentSource::_DidSubmitUserProfile()
{
    return sent(QStringLiteral("UserProfile Store"));
}

bool InstrumentSource::storeUserProfile(const QString& name)
{
    return selectForWrite(name) && _DidSubmitUserProfile();
}

bool InstrumentSource::deleteUserProfile(const QString& name)
{
    // Gone only once the instrument no longer lists it and refuses to select it.
    return toldDeleted(ReplyReader::ask(ClearProfile + profileArgument(name)), [&name](bool* disagreed) {
        return DestructiveStep::afterClear(InstrumentList::Kind::UserProfile, name, selectProfileByName(name),
                                           disagreed);
    });
}

bool InstrumentSource::deleteAllUserProfiles()
{
    // Done only once the instrument's list, read twice, shows none both times.
    return toldDeleted(ReplyReader::ask(QStringLiteral("UserProfile Clear All")), [this](bool* disagreed) {
        return InstrumentReadBack::anyListed([this] { return readUserProfileNames(); }, disagreed);
    });
}

bool InstrumentSource::renameUserProfile(QList<QString>)
{
    return false;
}

void InstrumentSource::GetUserProfileNames(QStringList& names)
{
    const std::optional<QStringList> listed = readUserProfileNames();
    m_listUnread = !listed;
    names = listed.value_or(QStringList());
}

std::optional<QStringList> InstrumentSource::confirmedUserProfileNames()
{
    const std::optional<QStringList> first = readUserProfileNames();
    if (!first)
        return std::nullopt;
    const std::optional<QStringList> second = readUserProfileNames();
    if (!second || *second != *first) {
        qCDebug(lcInstrument).noquote() << "UserProfile List: two reads in a row differ";
        return std::nullopt;
    }
    return second;
}

std::optional<QStringList> InstrumentSource::userProfilesGoneSince(const QStringList& listedBefore,
                                                                   const QString& target)
{
    const std::optional<QStringList> now = confirmedUserProfileNames();
    if (!now)
        return std::nullopt;
    QStringList gone;
    for (const QString& listed : listedBefore) {
        if (listed != target && !now->contains(listed))
            gone << listed;
    }
    return gone;
}

InstrumentList::Presence InstrumentSource::userProfilePresence(const QStringList& listed, const QString& name)
{
    return DestructiveStep::presence(listed, InstrumentList::Kind::UserProfile, name, selectProfileByName(name));
}

std::optional<QStringList> InstrumentSource::readUserProfileNames()
{
    m_profileSlots.clear();
    std::optional<QStringList> listed = InstrumentList::read(InstrumentList::Kind::UserProfile);
    if (!listed)
        return std::nullopt;
    // A profile's slot is its place in the instrument's list. Names that
    // differ only in letter case are two profiles: both are listed.
    for (int position = 0; position < listed->size(); ++position)
        m_profileSlots.insert(listed->at(position), position + 1);
    Utilities::sortNames(*listed, true);
    return listed;
}

// --- Capacities and profile transfer ---

std::optional<quint16> InstrumentSource::MaxNumberOfUserProfiles()
{
    const std::optional<MemorySummary> summary = MemorySummary::ask();
    return summary ? std::optional<quint16>(summary->profileCapacity) : std::nullopt;
}

std::optional<quint16> InstrumentSource::MaxNumberOfLibraries()
{
    const std::optional<MemorySummary> summary = MemorySummary::ask();
    return summary ? std::optional<quint16>(summary->libraryCapacity) : std::nullopt;
}

std::optional<quint16> InstrumentSource::MaxNumberOfJobs()
{
    const std::optional<MemorySummary> summary = MemorySummary::ask();
    return summary ? summary->jobCapacity : std::nullopt;
}

bool InstrumentSource::DidGetUserProfile(UserProfile& profile, const QString& name)
{
    const InstrumentProgress::Step operation(m_progress, tr("Reading user profile %1 ...").arg(name), UserProfileWork);
    m_lastTransferError.clear();
    m_lastTransferCancelled = false;
    QString failed;
    bool disagreed = false;
    const bool read = _ReadAgreedUserProfile(profile, name, &failed, &disagreed);
    if (read)
        m_progress.advance(1.0);
    else if (toldCancelled(tr("The read of the user profile %1 was cancelled: nothing of it was kept.").arg(name)))
        return false;
    else if (m_profileReadNeedsFeatures)
        m_lastTransferError = tr("The user profile %1 could not be read from the instrument: it holds a CIEL*a*b* "
                                 "quick tool, and whether the instrument keeps it could not be told.")
                                  .arg(name)
                              + QLatin1Char(' ') + featuresNotReadText();
    else if (disagreed)
        m_lastTransferError = tr("The user profile %1 could not be read from the instrument: it read otherwise each "
                                 "time it was read.")
                                  .arg(name);
    else if (m_profileReadDisagreed)
        m_lastTransferError = tr("The user profile %1 could not be read from the instrument: two answers to \"%2\" "
                                 "disagreed.")
                                  .arg(name, failed);
    else
        m_lastTransferError = tr("The user profile %1 could not be read from the instrument: no answer to \"%2\".")
                                  .arg(name, failed);
    emit progressReset();
    return read;
}

bool InstrumentSource::toldCancelled(const QString& told)
{
    if (!m_progress.cancelled())
        return false;
    m_lastTransferCancelled = true;
    m_lastTransferError = told;
    return true;
}

int InstrumentSource::writeItems(const UserProfile& profile)
{
    // Its creation with its settings, each tool stored, its store, and each
    // tool read back.
    return 1 + int(profile.tools.size()) + 1 + int(profile.tools.size());
}

bool InstrumentSource::_ReadAgreedUserProfile(UserProfile& profile, const QString& name, QString* failed,
                                              bool* disagreed)
{
    m_profileReadNeedsFeatures = false;
    UserProfile reads[] = {profile, profile, profile};
    int agreed = 0;
    // The progress spans both reads, and a third one when they differ; the
    // first read's menu counts the tools of both.
    m_progress.plan(2 * ProfileSettingsItems);
    const AgreedRead::Outcome outcome = AgreedRead::twoOfThree(
        [&](int i) {
            if (i == 2)
                m_progress.plan(ProfileSettingsItems);
            // The first read counts the tools for the second too.
            return _ReadUserProfile(reads[i], name, failed, i == 1 ? 0 : i == 0 ? 2 : 1);
        },
        [&reads](int i, int j) { return DestructiveStep::sameProfile(reads[i], reads[j]); }, &agreed);
    *disagreed = outcome == AgreedRead::Outcome::Disagreed;
    if (outcome != AgreedRead::Outcome::Agreed)
        return false;
    profile = reads[agreed];
    return true;
}

bool InstrumentSource::_ReadUserProfile(UserProfile& profile, const QString& name, QString* failed,
                                        int toolReadsPlanned)
{
    // Everything is read into a copy: the caller's profile changes only once
    // every read was answered.
    UserProfile read(profile);
    m_profileReadDisagreed = false;
    if (!DidSelectUserProfileWithName(name)) {
        *failed = SelectProfile + profileArgument(name);
        return false;
    }
    // A PIN or a setting of a run read cut short or of another moment makes
    // this read differ from the other: the whole read's agreement
    // (DestructiveStep::sameProfile) tells it, and they are read once here.
    const auto item = [this, failed] {
        if (goesOn(m_progress))
            return true;
        *failed = cancelledWord();
        return false;
    };
    constexpr SettingsRowModel::SecondReads once = SettingsRowModel::SecondReads::ByCaller;
    if (!m_profileFunctionSettingsModel.GetFunctionSettingsModel(read.functionSettings, failed, once)) {
        m_profileReadDisagreed = m_profileFunctionSettingsModel.lastReadDisagreed();
        return false;
    }
    if (!item() || !m_profileColorSettingsModel.GetColorSettingsModel(read.colorSettings, failed) || !item())
        return false;
    if (!m_userProfileModel.GetUserProfileModel(read, failed, once)) {
        m_profileReadDisagreed = m_userProfileModel.lastReadDisagreed();
        return false;
    }
    if (!item() || !_ReadToolsOfCurrentUser(read.tools, failed, toolReadsPlanned, once))
        return false;
    read.setName(name);
    profile = read;
    return true;
}

bool InstrumentSource::DidSetUserProfile(UserProfile& profile, QString& name)
{
    const InstrumentProgress::Step operation(m_progress, tr("Writing user profile %1 ...").arg(name), UserProfileWork);
    m_lastTransferError.clear();
    m_lastTransferCancelled = false;
    m_profileLeftBehind.clear();
    m_profileNotTaken.clear();
    m_profileRecordStays = false;
    m_profileMadeUnlisted = false;
    m_profilesGone.clear();
    if (!keepsProfileName(name)) {
        m_lastTransferError = profileNameRefusal(name);
        emit progressReset();
        return false;
    }

    // The instrument cannot rename a profile, so one of the same name is
    // replaced: it is read first, to be written back should the copy fail.
    // Without its list, whether there is one is not known: nothing is written.
    // Nothing was written: why, or that the instrument went.
    const auto notWritten = [this, &name](const QString& whileConnected) {
        m_lastTransferError = isConnected() ? whileConnected
                                            : tr("The connection to the instrument was lost while the user profile "
                                                 "%1 was written to it.")
                                                      .arg(name)
                                                  + QLatin1Char(' ') + UnfinishedUserProfile::nextConnectionText(name);
        emit progressReset();
        return false;
    };
    const std::optional<QStringList> listed = confirmedUserProfileNames();
    if (!listed) {
        return notWritten(tr("The instrument's list of user profiles could not be read, so the user profile %1 "
                             "was not written to it.")
                              .arg(name));
    }
    const QStringList names = *listed;
    // A list that leaves the profile out may be one of another moment: the
    // profile is taken as absent (and its name cleared for the creation)
    // only once the instrument also refuses to select it. A selection it
    // confirms is no proof: the instrument names no selected profile, so the
    // profile read after it could be any other; an old profile is read only
    // under a name a list shows.
    const DestructiveStep::Presence presence =
        DestructiveStep::presence(names, InstrumentList::Kind::UserProfile, name, selectProfileByName(name));
    if (presence == DestructiveStep::Presence::NotKnown) {
        return notWritten(tr("The instrument did not show whether it holds a user profile %1, so the user profile "
                             "%1 was not written to it.")
                              .arg(name));
    }
    const bool replacing = presence == DestructiveStep::Presence::Listed;
    UserProfile previous;
    QString failed;
    // The progress spans the old profile's reads and the write.
    m_progress.plan(writeItems(profile));
    // The profile read is the one written back should the new one fail: a
    // value cut short or of another moment is never written back.
    bool disagreed = false;
    if (replacing)
        m_progress.restep(tr("Reading user profile %1 on the instrument ...").arg(name), true);
    if (replacing && !_ReadAgreedUserProfile(previous, name, &failed, &disagreed) && !disagreed) {
        if (toldCancelled(tr("The copy of the user profile %1 was cancelled. The user profile %1 on the instrument "
                             "was left as it was.")
                              .arg(name)))
            return false;
        if (!isConnected())
            return notWritten(QString());
        m_lastTransferError = (m_profileReadDisagreed
                                   ? tr("The user profile %1 on the instrument could not be read whole (two answers "
                                        "to \"%2\" disagreed), so it was not replaced.")
                                   : tr("The user profile %1 on the instrument could not be read whole (no readable "
                                        "answer to \"%2\"), so it was not replaced."))
                                  .arg(name, failed);
        if (m_profileReadNeedsFeatures)
            m_lastTransferError = tr("The user profile %1 on the instrument could not be read whole (it holds a "
                                     "CIEL*a*b* quick tool), so it was not replaced.")
                                      .arg(name)
                                  + QLatin1Char(' ') + featuresNotReadText();
        emit progressReset();
        return false;
    }
    if (disagreed) {
        m_lastTransferError = tr("The user profile %1 on the instrument could not be read, so it was not replaced.")
                                  .arg(name);
        emit progressReset();
        return false;
    }
    // A cancel while the old profile was read stops here: nothing was touched.
    if (m_progress.stopsHere()
        && toldCancelled(tr("The copy of the user profile %1 was cancelled. The user profile %1 on the instrument "
                            "was left as it was.")
                             .arg(name)))
        return false;
    if (replacing && m_replacedProfileKeeper && !m_replacedProfileKeeper(previous)) {
        m_lastTransferError = tr("The user profile %1 on the instrument could not be kept before it was replaced, "
                                 "so it was not replaced.")
                                  .arg(name);
        emit progressReset();
        return false;
    }

    bool leftAsItWas = false;
    m_progress.restep(tr("Writing user profile %1 ...").arg(name), true);
    if (_WriteUserProfile(profile, name, names, &failed, replacing ? &leftAsItWas : nullptr)) {
        m_progress.advance(1.0);
        emit progressReset();
        return true;
    }
    // What was written of it is removed, and the old profile written back,
    // whatever the operator does.
    const bool cancelled = m_progress.cancelled();
    m_progress.setStoppable(false);
    // A list that still names the profile after its clear may be one from
    // before the clear: the old profile was left as it was only when the
    // instrument, read back, holds it with its tools as they were read.
    bool removalUntold = false;
    if (leftAsItWas) {
        InstrumentReadBack::Sent asRead;
        asRead.kind = InstrumentReadBack::Kind::UserProfile;
        asRead.name = name;
        asRead.tools = sentMenu(previous.tools);
        leftAsItWas = DestructiveStep::holdsWhole(*this, asRead);
        removalUntold = !leftAsItWas && isConnected();
    }
    if (leftAsItWas) {
        // The old profile was never cleared: nothing needs writing back.
        m_lastTransferError = tr("The user profile %1 on the instrument could not be removed, so it was not "
                                 "replaced. The user profile %1 on the instrument was left as it was.")
                                  .arg(name);
        qCDebug(lcInstrument).noquote() << m_lastTransferError;
        emit progressReset();
        return false;
    }
    // Without the instrument, the command that went unanswered is not the cause.
    // A step whose answer was lost is no refusal.
    QString reason = isConnected()
                         ? (m_profileStepLost ? tr("The user profile %1 could not be written to the instrument: "
                                                   "there was no answer to \"%2\".")
                                              : tr("The user profile %1 could not be written to the instrument: %2 "
                                                   "was not accepted."))
                               .arg(name, failed)
                         : tr("The connection to the instrument was lost while the user profile %1 was written to "
                              "it.").arg(name)
                               + QLatin1Char(' ') + UnfinishedUserProfile::nextConnectionText(name);
    // A model that was answered but did not read is no refusal either.
    if (m_profileModelUnread && isConnected())
        reason = tr("The user profile %1 could not be written to the instrument: the instrument's model could not "
                    "be read.")
                     .arg(name);
    if (removalUntold)
        reason = tr("The instrument did not show whether the user profile %1 was removed, so it was not replaced.")
                     .arg(name);
    if (cancelled && isConnected())
        reason = tr("The copy of the user profile %1 was cancelled.").arg(name);
    // Made, perhaps, and not identified; or not seen removed again. A list
    // that shows no new profile after "Set New" may be one of another moment
    // on either side: the list read before may already name the profile
    // made, so no later list can tell it as new, and nothing is promised of it.
    if (isConnected() && m_profileRecordStays)
        reason = m_profileMadeUnlisted
                     ? tr("The user profile %1 could not be written to the instrument: after \"UserProfile Set "
                          "New\", its list of user profiles did not show a new one. Whether the instrument made a "
                          "user profile for it, and which one, is not known: no user profile is removed, now or "
                          "when the instrument is connected again.")
                           .arg(name)
                     : tr("The user profile %1 could not be written to the instrument, and what the instrument "
                          "holds of it could not be told (no readable answer to \"%2\").")
                               .arg(name, failed)
                           + QLatin1Char(' ') + UnfinishedUserProfile::nextConnectionText(name);
    // Stored, and not shown as it was sent.
    if (isConnected() && !m_profileNotTaken.isEmpty())
        reason = tr("The user profile %1 could not be written to the instrument. %2").arg(name, m_profileNotTaken);
    if (!m_profileLeftBehind.isEmpty())
        reason += QLatin1Char(' ')
                  + tr("The instrument made the user profile %1 for it, which could not be removed.")
                        .arg(m_profileLeftBehind);
    // Nor does the old profile go back, clearing the name first, once a
    // profile the instrument listed before, other than this one, is gone
    // from its list: a step of the write went to that profile, which may
    // now stand under the name.
    bool othersListed = false;
    if (replacing && m_profilesGone.isEmpty() && isConnected() && !m_profileRecordStays) {
        const std::optional<QStringList> gone = userProfilesGoneSince(names, name);
        othersListed = gone && gone->isEmpty();
        m_profilesGone = gone.value_or(QStringList());
    }
    if (!m_profilesGone.isEmpty())
        reason += QLatin1Char(' ')
                  + tr("The instrument no longer lists the user profile %1, which it held before: a step of the "
                       "write may have renamed or cleared it, so nothing more was written.")
                        .arg(m_profilesGone.join(QStringLiteral(", ")));
    if (replacing) {
        QString restoreFailed;
        m_progress.restep(tr("Putting back user profile %1 ...").arg(name), false);
        m_progress.plan(writeItems(previous));
        // A write back would replace the record that the next connection needs.
        const bool restored = othersListed && _WriteUserProfile(previous, name, names, &restoreFailed);
        reason += QLatin1Char(' ')
                  + (restored ? tr("The profile of that name that was there before was restored.")
                              : tr("The profile of that name that was there before could not be restored."));
        // Never dropped: the caller takes it and keeps it.
        if (!restored)
            m_unrestoredProfiles.append(previous);
    }
    m_lastTransferError = reason;
    m_lastTransferCancelled = cancelled;
    qCDebug(lcInstrument).noquote() << reason;
    emit progressReset();
    return false;
}

QList<UserProfile> InstrumentSource::takeUnrestoredUserProfiles()
{
    QList<UserProfile> taken;
    taken.swap(m_unrestoredProfiles);
    return taken;
}

bool InstrumentSource::_WriteUserProfile(const UserProfile& profile, const QString& name,
                                         const QStringList& listedBefore, QString* failed, bool* leftAsItWas)
{
    // Remembered until the profile is complete, or gone again: one left
    // half-written is removed at the next connection. A profile the
    // instrument held under the name is no part of it: the record says so
    // only once that one is cleared; with none there, at once.
    // With no profile to replace, the creation that follows is recorded in
    // the same write (nothing is cleared before it).
    std::optional<QStringList> beforeCreation;
    if (!leftAsItWas) {
        beforeCreation = listedBefore;
        beforeCreation->removeAll(name);
    }
    UnfinishedUserProfile::begin(name, toolStores(profile.tools), !leftAsItWas, beforeCreation);
    m_profileRecordStays = false;
    m_profileMadeUnlisted = false;
    m_profileStepLost = false;
    m_profileModelUnread = false;
    if (_WriteUserProfileCommands(profile, name, listedBefore, failed, leftAsItWas))
        return true;
    // While the instrument answers, what was made of the profile was removed,
    // unless that could not be told.
    if (isConnected() && !m_profileRecordStays)
        UnfinishedUserProfile::finish();
    return false;
}

bool InstrumentSource::_WriteUserProfileCommands(const UserProfile& profile, const QString& name,
                                                 const QStringList& listedBefore, QString* failed, bool* leftAsItWas)
{
    QVariant userId(name);
    if (!_CreateUserProfile(userId, name, profile, failed, listedBefore, leftAsItWas))
        return false;
    // A cancel stops the write before its next tool; what was written of
    // the profile is removed.
    const auto stopsHere = [&] {
        if (goesOn(m_progress))
            return false;
        *failed = cancelledWord();
        m_progress.setStoppable(false);
        _RemovePartialUserProfile(name);
        return true;
    };
    if (stopsHere())
        return false;

    // The stores work on copies: the caller's profile keeps its ids and settings.
    QMap<int, Tool> tools = profile.tools;
    if (tools.size() == 2) {
        for (int slot = 7; slot <= 18; ++slot)
            _DidSetDefaultTool(slot, QVariant(name));
    }
    int stored = 0;
    m_toolValuesSent.clear();
    for (auto it = tools.begin(); it != tools.end(); ++it) {
        ++stored;
        // From the last tool's store on, the profile may be complete. The
        // stores before it are told at the next connection by the menu the
        // profile holds: the record is not written again for each.
        if (stored == tools.size())
            UnfinishedUserProfile::markTools(false);
        if (!m_progress.running())
            emit progressChanged(int(stored * 100.0 / tools.size()));
        if (!storeNewToolWidget(it.value(), it.key(), QVariant(name))) {
            *failed = tr("the tool %1").arg(it.value().getLabel());
            _RemovePartialUserProfile(name);
            return false;
        }
        if (stored < tools.size() && stopsHere())
            return false;
    }
    // Its store and the read-back that confirms it run to their end.
    m_progress.done();
    m_progress.setStoppable(false);
    UnfinishedUserProfile::markTools(true);
    if (!_DidSubmitUserProfile()) {
        *failed = QStringLiteral("UserProfile Store");
        m_profileStepLost = ReplyReader::lastLost();
        _RemovePartialUserProfile(name);
        return false;
    }
    // Answers alone do not tell that a store was carried out: the profile is
    // written only once the instrument shows it with its tools as they were sent.
    InstrumentReadBack::Sent sent;
    sent.kind = InstrumentReadBack::Kind::UserProfile;
    sent.name = name;
    sent.tools = sentMenu(tools);
    sent.profileValues = m_profileValuesSent;
    for (auto it = m_toolValuesSent.cbegin(); it != m_toolValuesSent.cend(); ++it) {
        // A slot emptied again, or stored over, holds what was stored last.
        if (sent.tools.contains(it.key()))
            sent.toolValues.insert(it.key(), it.value());
    }
    m_progress.done();
    m_profileNotTaken = InstrumentReadBack::difference(*this, sent);
    if (!m_profileNotTaken.isEmpty()) {
        *failed = QStringLiteral("UserProfile Store");
        _RemovePartialUserProfile(name);
        return false;
    }
    // Complete on the instrument: from here on nothing of it is to be removed.
    UnfinishedUserProfile::finish();
    return true;
}

// --- Tools of a user ---

QAbstractItemModel* InstrumentSource::UserProfilesDefaultFunctionSettingsModelForUser(QVariant userId)
{
    qCDebug(lcInstrument) << "inside InstrumentSource::UserProfilesDefaultFunctionSettingsModelForUser";
    selectShownUserProfile(userId);
    emit m_profileFunctionSettingsModel.selected();
    return &m_profileFunctionSettingsModel;
}

QAbstractItemModel* InstrumentSource::UserProfilesDefaultColorSettingsModelForUser(QVariant userId)
{
    selectShownUserProfile(userId);
    emit m_profileColorSettingsModel.selected();
    return &m_profileColorSettingsModel;
}

bool InstrumentSource::DidGetToolsForUser(QMap<int, Tool>& tools, QString* userName)
{
    if (!userName)
        return true;
    // Reading the menu of whichever profile happens to be current would give
    // another user's tools.
    if (!DidSelectUserProfileWithName(*userName))
        return false;
    QString failed;
    return _ReadToolsOfCurrentUser(tools, &failed);
}

std::optional<QMap<int, ToolMenu::Entry>> InstrumentSource::toolsOfUserProfile(const QString& name)
{
    if (!DidSelectUserProfileWithName(name))
        return std::nullopt;
    const std::optional<ToolMenu> menu = ToolMenu::ask();
    if (!menu)
        return std::nullopt;
    return menu->tools();
}

std::optional<InstrumentReadBack::Menu> InstrumentSource::toolMenuOfSelectedUserProfile(
    const std::function<bool(int slot)>& whileOpen)
{
    const std::optional<ToolMenu> menu = ToolMenu::ask();
    if (!menu)
        return std::nullopt;
    const QMap<int, ToolMenu::Entry> entries = menu->tools();
    InstrumentReadBack::Menu tools;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        InstrumentReadBack::MenuTool tool{it.value().label, it.value().typeWord, {}};
        if (!ToolMenu::open(it.key(), it.value()))
            return std::nullopt;
        for (const QString& category : functionCategories()) {
            const std::optional<QStringList> keywords = ToolMenu::functions(
                ReplyReader::ask(QStringLiteral("TOOL GET FUNCTIONLIST ") + category).text(), functionVocabulary());
            if (!keywords)
                return std::nullopt;
            if (!keywords->isEmpty())
                tool.functions.insert(category, *keywords);
        }
        if (whileOpen && !whileOpen(it.key()))
            return std::nullopt;
        tools.insert(it.key(), tool);
        m_progress.done();
    }
    return tools;
}

bool InstrumentSource::_ReadToolsOfCurrentUser(QMap<int, Tool>& tools, QString* failed, int toolReadsPlanned,
                                               SettingsRowModel::SecondReads secondReads)
{
    const std::optional<ToolMenu> menu = ToolMenu::ask();
    if (!menu) {
        *failed = MenuCommand;
        return false;
    }
    const QMap<int, ToolMenu::Entry> entries = menu->tools();
    // Whether a quick CIEL*a*b* tool is kept is the bitmap's to say: without
    // a bitmap read on this connection the read stops rather than leave it out.
    for (const ToolMenu::Entry& entry : entries) {
        if (toolTypeByWord().value(entry.typeWord) == Tool::E_QuickCIELab && !featuresRead()) {
            m_profileReadNeedsFeatures = true;
            *failed = QStringLiteral("SYSTEM SUPPORTS? FEATURES");
            return false;
        }
    }
    m_progress.plan(int(entries.size()) * toolReadsPlanned);
    QMap<int, Tool> read;
    int progress = 0;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        ++progress;
        if (!m_progress.running())
            emit progressChanged(int(progress * 100.0 / entries.size()));
        Tool tool;
        if (!_DidGetToolForCurrentUser(tool, it.key(), it.value().label, it.value().typeWord, failed, secondReads))
            return false;
        if (tool.getToolType() != Tool::E_QuickCIELab || HasFeature(FeatureCIELabTools))
            read.insert(it.key() - 1, tool);
        if (!goesOn(m_progress)) {
            *failed = cancelledWord();
            return false;
        }
    }
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        tools.insert(it.key(), it.value());
    return true;
}

QString InstrumentSource::GetToolActiveFunctionsSettings(int)
{
    return QString();
}

bool InstrumentSource::_DidGetToolForCurrentUser(Tool& tool, int slot, QString label, QString typeWord,
                                                 QString* failed, SettingsRowModel::SecondReads secondReads)
{
    // The settings read next are those of the tool opened: only once the
    // instrument names it as the open tool, as the menu lists it, are they
    // this tool's.
    if (!ToolMenu::open(slot, ToolMenu::Entry{label, typeWord})) {
        *failed = QStringLiteral("TOOL GET %1").arg(slot);
        return false;
    }

    FunctionSettingsModel functionSettings;
    ColorSettingsModel colorSettings;
    ActiveFunctionsModel activeFunctions;
    if (!m_toolFunctionSettingsModel.GetFunctionSettingsModel(functionSettings, failed, secondReads)) {
        m_profileReadDisagreed = m_toolFunctionSettingsModel.lastReadDisagreed();
        return false;
    }
    // A tool's density filter is the density-all setting.
    functionSettings.setDensityFilter(functionSettings.getDensityAllSetting());
    if (!m_toolColorSettingsModel.GetColorSettingsModel(colorSettings, failed))
        return false;

    const Tool::EToolType type = toolTypeByWord().value(typeWord, Tool::E_NoTool);
    // A patch tool keeps its functions per patch kind; every other tool, the
    // quick tools among them, in the one list "NA", where they are stored.
    if (Tool::IsPatchTool(type)) {
        for (const Tool::EPatchType patchType : {Tool::E_Paper, Tool::E_Solid, Tool::E_Tint, Tool::E_Overprint,
                                                 Tool::E_GrayBalance}) {
            if (!_ReadActiveFunctionsForCategory(activeFunctions, categoryWord(patchType), patchType, failed))
                return false;
        }
    } else if (!_ReadActiveFunctionsForCategory(activeFunctions, QStringLiteral("NA"), Tool::E_NoPatchType, failed)) {
        return false;
    }
    tool = Tool(slot, type, label, colorSettings, functionSettings, activeFunctions);
    return true;
}

bool InstrumentSource::_ReadActiveFunctionsForCategory(ActiveFunctionsModel& functions, QString category,
                                                       Tool::EPatchType patchType, QString* failed)
{
    const std::optional<QStringList> keywords =
        ToolMenu::agreedFunctions(category, functionVocabulary(), &m_profileReadDisagreed);
    if (!keywords) {
        *failed = QStringLiteral("TOOL GET FUNCTIONLIST ") + category;
        return false;
    }
    for (const QString& keyword : *keywords) {
        for (auto it = _ActiveFunctionsCommands.cbegin(); it != _ActiveFunctionsCommands.cend(); ++it) {
            if (it.value() == keyword) {
                functions.setActiveSetting(true, Tool::EActiveFunctions(it.key()), patchType);
                break;
            }
        }
    }
    return true;
}

// --- Storing tools ---

bool InstrumentSource::storeNewToolWidget(Tool& tool, int position, QVariant userName)
{
    const Tool::EToolType type = tool.getToolType();
    const int slot = toolSlot(type, position);
    // A quick density tool in its own slot holds no grey balance.
    if (type == Tool::E_QuickDensityTV && position <= 15) {
        FunctionSettingsModel& settings = tool.getFunctionSettings();
        settings.setGrayBalancePercentage1(0);
        settings.setGrayBalancePercentage2(0);
        settings.setGrayBalancePercentage3(0);
    }

    ReplyReader::ask(QStringLiteral("Menu Go Sync"));
    m_toolFunctionSettingsModel.takeSent();
    m_toolColorSettingsModel.takeSent();
    bool result = _DidToolPrepSucceed(tool, slot, userName)
                  && m_toolFunctionSettingsModel.SetFunctionSettingsModel(tool.getFunctionSettings())
                  && m_toolColorSettingsModel.SetColorSettingsModel(tool.getColorSettings());
    QMap<QString, QString> values = m_toolFunctionSettingsModel.takeSent();
    values.insert(m_toolColorSettingsModel.takeSent());
    if (result) {
        // The lists of the functions switched on, per category.
        QMap<Tool::EPatchType, QStringList> lists = functionLists(tool);
        for (const QString& category : functionCategories())
            result = result && sent(QStringLiteral("TOOL SET FUNCTIONLIST %1 EMPTY").arg(category));
        if (result && type == Tool::E_QuickCIELab)
            result = sent(QStringLiteral("TOOL SET FUNCTIONLIST NA QUICKCIELAB"));
        for (const Tool::EPatchType patch : {Tool::E_NoPatchType, Tool::E_Paper, Tool::E_Solid, Tool::E_Tint,
                                             Tool::E_Overprint, Tool::E_GrayBalance}) {
            if (result && !lists.value(patch).isEmpty())
                result = _SendToolActiveFunctions(patch, lists[patch]);
        }
        if (result) {
            result = _StoreTool(slot);
            if (result) {
                tool.setId(slot);
                m_toolValuesSent.insert(slot, values);
            }
        }
    }
    ReplyReader::ask(QStringLiteral("Menu Go Home"));
    return result;
}

bool InstrumentSource::DidDeleteTool(int toolId)
{
    ReplyReader::ask(QStringLiteral("Menu Go Sync"));
    const bool emptied = selectProfileForWrite(QVariant()) && sent(QStringLiteral("Tool Set Edit %1").arg(toolId))
                         && sent(QStringLiteral("Tool Set Type None"))
                         && sent(QStringLiteral("Tool Store %1").arg(toolId));
    ReplyReader::ask(QStringLiteral("Menu Go Home"));
    return emptied;
}

bool InstrumentSource::DidUpdateTool(int toolId, const Tool& tool)
{
    Tool copy(tool);
    return storeNewToolWidget(copy, toolId - 1, QVariant());
}

bool InstrumentSource::DidUpdatePosition(Tool& tool, int position)
{
    // The tool is stored at its new place first; its old slot is emptied only
    // once it is safe there, so that a failed store loses nothing.
    const int previousSlot = tool.getId();
    ReplyReader::ask(QStringLiteral("Menu Go Sync"));
    bool result = storeNewToolWidget(tool, position, QVariant());
    if (result && previousSlot > 0 && previousSlot != tool.getId())
        result = DidDeleteTool(previousSlot);
    ReplyReader::ask(QStringLiteral("Menu Go Home"));
    return result;
}

bool InstrumentSource::_DidSetDefaultTool(int slot, QVariant userName)
{
    if (!selectProfileForWrite(userName))
        return false;
    if (!sent(QStringLiteral("Tool Set Edit %1").arg(slot)) || !sent(QStringLiteral("TOOL SET NAME DEFAULT"))
        || !sent(QStringLiteral("TOOL SET TYPE NONE")))
        return false;
    return _StoreTool(slot);
}

bool InstrumentSource::_DidToolPrepSucceed(const Tool& tool, int slot, QVariant userName)
{
    // A store into whichever profile happens to be current would change
    // another user's menu.
    if (!selectProfileForWrite(userName))
        return false;
    // The settings sent next go to the tool opened; should it not be, the
    // store of its slot is refused, or the read-back finds the slot unchanged.
    if (!sent(QStringLiteral("Tool Set Edit %1").arg(slot)))
        return false;
    if (!sent(QStringLiteral("TOOL SET NAME ") + Utilities::wcs2ucn(tool.getLabel())))
        return false;
    return sent(QStringLiteral("TOOL SET TYPE ") + toolTypeWord(tool.getToolType()));
}

bool InstrumentSource::_SendToolActiveFunctions(Tool::EPatchType patchType, QStringList& keywords)
{
    return sent(QStringLiteral("TOOL SET FUNCTIONLIST %1 %2").arg(categoryWord(patchType), keywords.join(QLatin1Char(' '))));
}

bool InstrumentSource::_StoreTool(int slot)
{
    return sent(QStringLiteral("Tool Store %1").arg(slot));
}

// --- What the profile page keeps, read agreed ---

bool InstrumentSource::_ReadAgreedProfilePart(const QString& name,
                                              const std::function<bool(UserProfile&, QString*)>& readPart,
                                              UserProfile& part, QString* failed, bool* disagreed)
{
    UserProfile reads[] = {part, part, part};
    int agreed = 0;
    const AgreedRead::Outcome outcome = AgreedRead::twoOfThree(
        [&](int i) {
            // Whichever profile happens to be current may be another's.
            if (!DidSelectUserProfileWithName(name)) {
                *failed = SelectProfile + profileArgument(name);
                return false;
            }
            return readPart(reads[i], failed);
        },
        [&reads](int i, int j) { return DestructiveStep::sameProfile(reads[i], reads[j]); }, &agreed);
    *disagreed = outcome == AgreedRead::Outcome::Disagreed;
    if (outcome != AgreedRead::Outcome::Agreed)
        return false;
    part = reads[agreed];
    return true;
}

bool InstrumentSource::readAgreedTool(const QString& name, int slot, Tool& tool)
{
    m_lastTransferError.clear();
    const auto readTool = [this, slot](UserProfile& read, QString* failed) {
        const std::optional<ToolMenu> menu = ToolMenu::ask();
        if (!menu) {
            *failed = MenuCommand;
            return false;
        }
        // An empty slot is read as such: reads that agree on it say the tool is gone.
        read.tools.clear();
        const QMap<int, ToolMenu::Entry> entries = menu->tools();
        if (!entries.contains(slot))
            return true;
        Tool held;
        if (!_DidGetToolForCurrentUser(held, slot, entries.value(slot).label, entries.value(slot).typeWord, failed))
            return false;
        read.tools.insert(slot - 1, held);
        return true;
    };
    UserProfile part;
    QString failed;
    bool disagreed = false;
    if (!_ReadAgreedProfilePart(name, readTool, part, &failed, &disagreed)) {
        m_lastTransferError =
            disagreed ? tr("The tool in slot %1 of the user profile %2 could not be read from the instrument: it read "
                           "otherwise each time it was read.")
                            .arg(slot)
                            .arg(name)
                      : tr("The tool in slot %1 of the user profile %2 could not be read from the instrument: no "
                           "readable answer to \"%3\".")
                            .arg(slot)
                            .arg(name, failed);
        return false;
    }
    if (!part.tools.contains(slot - 1)) {
        m_lastTransferError =
            tr("The user profile %1 on the instrument holds no tool in slot %2.").arg(name).arg(slot);
        return false;
    }
    tool = part.tools.value(slot - 1);
    return true;
}

bool InstrumentSource::readAgreedProfileSettings(const QString& name, ColorSettingsModel& colors,
                                                 FunctionSettingsModel& functions)
{
    m_lastTransferError.clear();
    const auto readSettings = [this](UserProfile& read, QString* failed) {
        return m_profileFunctionSettingsModel.GetFunctionSettingsModel(read.functionSettings, failed)
               && m_profileColorSettingsModel.GetColorSettingsModel(read.colorSettings, failed);
    };
    UserProfile part;
    part.colorSettings = colors;
    part.functionSettings = functions;
    QString failed;
    bool disagreed = false;
    if (!_ReadAgreedProfilePart(name, readSettings, part, &failed, &disagreed)) {
        m_lastTransferError =
            disagreed ? tr("The settings of the user profile %1 could not be read from the instrument: they read "
                           "otherwise each time they were read.")
                            .arg(name)
                      : tr("The settings of the user profile %1 could not be read from the instrument: no readable "
                           "answer to \"%2\".")
                            .arg(name, failed);
        return false;
    }
    colors = part.colorSettings;
    functions = part.functionSettings;
    // A new tool's density filter is the density-all setting, as the tab shows it.
    functions.setDensityFilter(functions.getDensityAllSetting());
    return true;
}
