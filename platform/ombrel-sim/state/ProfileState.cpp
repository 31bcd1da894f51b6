/*
 * Keeps the list of user profiles, each with settings, parameters and a map of tools by slot
 * number, and turns it to JSON and back. Slots of profiles count from 1, so currentSlot n means
 * profiles[n - 1] and 0 means none. Loading goes from load() through profileFromJson() to
 * toolFromJson() and the small checkers; each builds a fresh value and hands it up only when
 * complete, so one bad entry rejects the whole list and leaves the profiles as they were. The word
 * lists decide what is accepted on the way in.
 */
#include "ProfileState.h"

#include <QJsonObject>

#include "SettingParameters.h"

#include <QJsonArray>

#include <algorithm>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(ProfileState)

namespace {

// These keys are the format of the state file, shared by the writing and reading functions.
// Renaming one makes existing files lose that entry or fail to load. "parameters" serves both a
// profile and a tool.
const QString List = QStringLiteral("list");
const QString Name = QStringLiteral("name");
const QString Password = QStringLiteral("password");
const QString SecurityLevel = QStringLiteral("securityLevel");
const QString HandPreference = QStringLiteral("handPreference");
const QString Bluetooth = QStringLiteral("bluetooth");
const QString VolumeLevel = QStringLiteral("volumeLevel");
const QString PowerTimeout = QStringLiteral("powerTimeout");
const QString Language = QStringLiteral("language");
const QString Icon = QStringLiteral("icon");
const QString Parameters = QStringLiteral("parameters");
const QString Tools = QStringLiteral("tools");
const QString Slot = QStringLiteral("slot");
const QString Label = QStringLiteral("label");
const QString Type = QStringLiteral("type");
const QString Functions = QStringLiteral("functions");

QJsonObject parametersToJson(const QMap<QString, QString>& parameters)
{
    QJsonObject json;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

// Settings not in the file keep the instrument's defaults.
bool parametersFromJson(const QJsonValue& value, QMap<QString, QString>* parameters, QString* error)
{
    *parameters = SettingParameters::defaults();
    if (value.isUndefined())
        return true;
    const QJsonObject json = value.toObject();
    for (auto it = json.constBegin(); it != json.constEnd(); ++it) {
        // An unknown setting is an error rather than skipped, as is a value that normalise() turns
        // down.
        const SettingParameters::Parameter* parameter = SettingParameters::find(it.key());
        QString stored;
        // normalise() works on text, so a JSON number such as 5 is first turned into "5".
        const QString text = it.value().isDouble() ? QString::number(it.value().toInt()) : it.value().toString();
        if (!parameter || !SettingParameters::normalise(*parameter, text, &stored)) {
            *error = QStringLiteral("setting %1 \"%2\" is not one the instrument takes").arg(it.key(), text);
            return false;
        }
        // Stored under the table's own key and with the text normalise() handed back, not with the
        // spelling of the file.
        parameters->insert(parameter->key, stored);
    }
    return true;
}

// The slot number is the key of the profile's tool map and no part of the tool, so it has to be
// passed in and written beside it.
QJsonObject toolToJson(int slot, const ProfileState::ToolSlot& tool)
{
    QJsonObject functions;
    for (auto it = tool.functions.cbegin(); it != tool.functions.cend(); ++it)
        functions.insert(it.key(), QJsonArray::fromStringList(it.value()));
    return QJsonObject{{Slot, slot},
                       {Label, tool.label},
                       {Type, tool.type},
                       {Parameters, parametersToJson(tool.parameters)},
                       {Functions, functions}};
}

// *tool is assigned only on success, but *slot is written at once, so the caller must not use it
// after a failure.
bool toolFromJson(const QJsonObject& json, int* slot, ProfileState::ToolSlot* tool, QString* error)
{
    // Starting from the empty tool gives a tool without "functions" in the JSON an empty map.
    ProfileState::ToolSlot read = ProfileState::ToolSlot::empty();
    *slot = json.value(Slot).toInt(0);
    read.label = json.value(Label).toString();
    read.type = json.value(Type).toString();
    // A missing or non-numeric slot reads as 0 and so fails the lower bound. An absent label or
    // type reads as an empty string and is refused too.
    if (*slot < 1 || *slot > ProfileState::ToolSlotCount || read.label.isEmpty()
        || !ProfileState::toolTypeWords().contains(read.type)) {
        *error = QStringLiteral("a tool without a slot, label or type the instrument knows");
        return false;
    }
    if (!parametersFromJson(json.value(Parameters), &read.parameters, error))
        return false;
    const QJsonObject functions = json.value(Functions).toObject();
    for (auto it = functions.constBegin(); it != functions.constEnd(); ++it) {
        if (!ProfileState::functionCategories().contains(it.key())) {
            *error = QStringLiteral("no function category %1").arg(it.key());
            return false;
        }
        QStringList keywords;
        // The order of the keywords is kept. A category whose value is no array ends up with an
        // empty list.
        for (const QJsonValue& keyword : it.value().toArray()) {
            if (!ProfileState::functionKeywords().contains(keyword.toString())) {
                *error = QStringLiteral("no measurement function %1").arg(keyword.toString());
                return false;
            }
            keywords << keyword.toString();
        }
        read.functions.insert(it.key(), keywords);
    }
    *tool = read;
    return true;
}

// An absent key counts as success and leaves *value alone, so the caller must have put the default
// there. A key that is present must match a word exactly, including case; a value that is no
// string reads as empty and is refused.
bool wordOf(const QJsonObject& json, const QString& key, const QStringList& words, QString* value, QString* error)
{
    if (!json.contains(key))
        return true;
    const QString word = json.value(key).toString();
    if (!words.contains(word)) {
        *error = QStringLiteral("%1 \"%2\" is not one of the instrument's words").arg(key, word);
        return false;
    }
    *value = word;
    return true;
}

bool numberOf(const QJsonObject& json, const QString& key, int low, int high, int* value, QString* error)
{
    if (!json.contains(key))
        return true;
    // The fallback lies just below the range, so a value that is no whole number is refused by the
    // same test. For a range of 0 to 1, the text "1" reads as -1 and fails.
    const int number = json.value(key).toInt(low - 1);
    if (number < low || number > high) {
        *error = QStringLiteral("%1 must lie between %2 and %3").arg(key).arg(low).arg(high);
        return false;
    }
    *value = number;
    return true;
}

} // namespace

// Each word set here must also stand in its word list, otherwise a profile saved with the defaults
// could not be loaded again. Fields not named here keep their initial values.
ProfileState::Settings ProfileState::Settings::defaults()
{
    Settings settings;
    settings.securityLevel = QStringLiteral("OFF");
    settings.volumeLevel = QStringLiteral("LOW");
    settings.powerTimeout = QStringLiteral("TWENTY_MIN");
    settings.language = QStringLiteral("ENGLISH");
    return settings;
}

// Used for both the security level and the volume level, so a word added here becomes valid for
// both. As with the other lists, the words are built on the first call and the reference stays
// valid afterwards.
const QStringList& ProfileState::levelWords()
{
    static const QStringList words{QStringLiteral("OFF"), QStringLiteral("LOW"), QStringLiteral("HIGH")};
    return words;
}

const QStringList& ProfileState::powerTimeoutWords()
{
    static const QStringList words{
        QStringLiteral("ONE_MIN"),   QStringLiteral("TWO_MIN"),    QStringLiteral("THREE_MIN"),
        QStringLiteral("FIVE_MIN"),  QStringLiteral("TEN_MIN"),    QStringLiteral("TWENTY_MIN"),
        QStringLiteral("FORTY_MIN"), QStringLiteral("ONE_HOUR"),   QStringLiteral("ONE_AND_HALF_HOUR"),
        QStringLiteral("TWO_HOUR"),  QStringLiteral("THREE_HOUR"),
    };
    return words;
}

const QStringList& ProfileState::languageWords()
{
    static const QStringList words{
        QStringLiteral("ENGLISH"),   QStringLiteral("FRENCH"),     QStringLiteral("GERMAN"),
        QStringLiteral("SPANISH"),   QStringLiteral("ITALIAN"),    QStringLiteral("PORTUGUESE"),
        QStringLiteral("CHINESE_SIMPLIFIED"), QStringLiteral("CHINESE_TRADITIONAL"), QStringLiteral("JAPANESE"),
        QStringLiteral("CZECH"),     QStringLiteral("FINNISH"),    QStringLiteral("KOREAN"),
        QStringLiteral("POLISH"),    QStringLiteral("RUSSIAN"),    QStringLiteral("TURKISH"),
        QStringLiteral("DANISH"),    QStringLiteral("DUTCH"),      QStringLiteral("HUNGARIAN"),
        QStringLiteral("SLOVENIAN"), QStringLiteral("SWEDISH"),
    };
    return words;
}

// An empty password passes, and that is also what a profile without a password entry gets.
bool ProfileState::isValidPassword(const QString& password)
{
    if (password.size() > MaxPasswordLength)
        return false;
    for (const QChar c : password) {
        // Takes the visible ASCII characters, "!" (33) to "~" (126). A space (32) or an accented
        // letter such as U+00E9 (233) is refused.
        if (c.unicode() < 33 || c.unicode() > 126)
            return false;
    }
    return true;
}

// The label is not empty and the type is a listed word, so an empty tool that is saved passes the
// checks of toolFromJson().
ProfileState::ToolSlot ProfileState::ToolSlot::empty()
{
    ToolSlot tool;
    tool.label = QStringLiteral("DEFAULT");
    tool.type = QStringLiteral("NONE");
    tool.parameters = SettingParameters::defaults();
    return tool;
}

// "NONE" has to stay in the list, as it is the type of an empty tool.
const QStringList& ProfileState::toolTypeWords()
{
    static const QStringList words{
        QStringLiteral("NONE"),   QStringLiteral("BASIC"), QStringLiteral("COMPARE"),    QStringLiteral("SEARCH"),
        QStringLiteral("SIMPLE"), QStringLiteral("G7"),    QStringLiteral("PSO"),        QStringLiteral("JAPANCOLOR"),
        QStringLiteral("AUTOPATCH"), QStringLiteral("DENSITYTVI"), QStringLiteral("CIELAB"),
    };
    return words;
}

// The keys a tool's function map may have; toolFromJson() refuses others.
const QStringList& ProfileState::functionCategories()
{
    static const QStringList words{QStringLiteral("NA"),        QStringLiteral("PAPER"),
                                   QStringLiteral("SOLID"),     QStringLiteral("TINT"),
                                   QStringLiteral("OVERPRINT"), QStringLiteral("GRAYBALANCE")};
    return words;
}

// The words allowed inside each function category. Any keyword reset() gives a built-in tool must
// be listed here, or the saved default state would fail to load.
const QStringList& ProfileState::functionKeywords()
{
    static const QStringList words{
        QStringLiteral("BESTMATCH"),         QStringLiteral("DENSITY"),          QStringLiteral("DENSITYTREND"),
        QStringLiteral("DENSITYALL"),        QStringLiteral("DENSITYBALANCE"),   QStringLiteral("TONEVALUE"),
        QStringLiteral("TONEVALUEINCREASE"), QStringLiteral("TRAPPING"),         QStringLiteral("PRINTCHARACTERISTICS"),
        QStringLiteral("CONTRAST"),          QStringLiteral("HUEERRORGRAYNESS"), QStringLiteral("LAB"),
        QStringLiteral("LABDENSITY"),        QStringLiteral("LCH"),              QStringLiteral("DETREND"),
        QStringLiteral("XYZ"),               QStringLiteral("YXY"),              QStringLiteral("PAPERINDICES"),
        QStringLiteral("METAMERISM"),        QStringLiteral("ABSOLUTEDYESTRENGTH"), QStringLiteral("RELATIVEDYESTRENGTH"),
        QStringLiteral("OPACITY"),           QStringLiteral("PRINTINGPLATE"),    QStringLiteral("REFLGRAPH"),
        QStringLiteral("PAPERQC"),           QStringLiteral("INKSQC"),           QStringLiteral("GRAYBALANCEQC"),
        QStringLiteral("BESTMATCHTABLE"),    QStringLiteral("TVITABLE"),         QStringLiteral("G7GRAYBALANCE"),
        QStringLiteral("LCHDENSITY"),        QStringLiteral("QUICKCIELAB"),      QStringLiteral("BRIGHTENERINDEX"),
    };
    return words;
}

// The common starting point of reset() and profileFromJson(): whatever a file leaves out keeps the
// value given here.
ProfileState::Profile ProfileState::newProfile(const QString& name)
{
    Profile profile;
    profile.name = name;
    profile.settings = Settings::defaults();
    profile.parameters = SettingParameters::defaults();
    return profile;
}

void ProfileState::reset()
{
    // Starts from the empty tool, so the built-in tools carry the default parameters and differ
    // just in label, type and functions.
    auto tool = [](const QString& label, const QString& type, const QMap<QString, QStringList>& functions) {
        ToolSlot slot = ToolSlot::empty();
        slot.label = label;
        slot.type = type;
        slot.functions = functions;
        return slot;
    };
    const QString na = QStringLiteral("NA");

    // The default profile's tools fill the start of the first main-screen
    // page and the quick menu; the second profile has two main-screen tools.
    const int main = FirstMainScreenSlot;
    profiles.clear();
    Profile first = newProfile(QStringLiteral("Default"));
    first.tools.insert(main, tool(QStringLiteral("Basic"), QStringLiteral("BASIC"),
                                  {{na, {QStringLiteral("DENSITY"), QStringLiteral("LAB")}}}));
    first.tools.insert(main + 1, tool(QStringLiteral("Compare"), QStringLiteral("COMPARE"),
                                      {{na, {QStringLiteral("LAB"), QStringLiteral("DETREND")}}}));
    first.tools.insert(main + 2, tool(QStringLiteral("Jobs"), QStringLiteral("SIMPLE"),
                                      {{QStringLiteral("SOLID"), {QStringLiteral("DENSITY")}},
                                       {QStringLiteral("TINT"), {QStringLiteral("TONEVALUE")}}}));
    // No functions are given for this tool, which leaves its map empty.
    first.tools.insert(FirstQuickToolSlot, tool(QStringLiteral("Density/TV"), QStringLiteral("DENSITYTVI"), {}));
    first.tools.insert(FirstQuickToolSlot + 1, tool(QStringLiteral("CIEL*a*b*"), QStringLiteral("CIELAB"),
                                                    {{na, {QStringLiteral("QUICKCIELAB")}}}));
    profiles.append(first);
    Profile second = newProfile(QStringLiteral("Press Room"));
    second.settings.securityLevel = QStringLiteral("LOW");
    second.settings.icon = 2;
    second.tools.insert(main, tool(QStringLiteral("Spot"), QStringLiteral("BASIC"),
                                   {{na, {QStringLiteral("DENSITY")}}}));
    second.tools.insert(main + 1, tool(QStringLiteral("Search"), QStringLiteral("SEARCH"),
                                       {{na, {QStringLiteral("BESTMATCH")}}}));
    profiles.append(second);
    // Slot 1 is the "Default" profile appended first; 0 in editSlot means that no slot is being
    // edited.
    currentSlot = 1;
    editSlot = 0;
}

// The profiles themselves survive; what goes back is the login and the slot being edited.
void ProfileState::disconnected()
{
    // The instrument comes back with its first user logged in.
    currentSlot = profiles.isEmpty() ? 0 : 1;
    editSlot = 0;
}

QJsonValue ProfileState::session() const
{
    // The tool being edited is wrapped in a throwaway profile to reuse profileToJson(). The 1 is
    // only a key for the map and says nothing about the slot being edited, which is reported
    // separately.
    Profile edited;
    edited.tools.insert(1, editTool);
    return QJsonObject{
        {QStringLiteral("currentSlot"), currentSlot},
        {QStringLiteral("editSlot"), editSlot},
        {QStringLiteral("editTool"), profileToJson(edited)},
    };
}

// Compares every setting that profileToJson() writes. A new setting must be added here as well, or
// sameAs() would miss a change to it.
bool ProfileState::Settings::operator==(const Settings& other) const
{
    return password == other.password && securityLevel == other.securityLevel
           && handPreference == other.handPreference && bluetooth == other.bluetooth
           && volumeLevel == other.volumeLevel && powerTimeout == other.powerTimeout && language == other.language
           && icon == other.icon;
}

bool ProfileState::ToolSlot::operator==(const ToolSlot& other) const
{
    return label == other.label && type == other.type && parameters == other.parameters && functions == other.functions;
}

bool ProfileState::Profile::operator==(const Profile& other) const
{
    return name == other.name && settings == other.settings && parameters == other.parameters && tools == other.tools;
}

// The cast is unchecked, so earlier must be a ProfileState.
bool ProfileState::sameAs(const StatePart& earlier) const
{
    // Member by member (what save() and session() write, and no more): a
    // map untouched since the copy shares its data and compares at once.
    const auto& before = static_cast<const ProfileState&>(earlier);
    return currentSlot == before.currentSlot && editSlot == before.editSlot && editTool == before.editTool
           && profiles == before.profiles;
}

// Answers for the kind "profiles" and gives 0 for other kinds.
int ProfileState::usage(const QString& kind) const
{
    return kind == QLatin1String("profiles") ? profiles.size() : 0;
}

// Gives null when nobody is logged in or the slot lies beyond the list. The pointer leads into the
// list itself, so changes through it take effect directly, and it must not be kept across adding,
// removing or reloading profiles.
ProfileState::Profile* ProfileState::current()
{
    return currentSlot >= 1 && currentSlot <= profiles.size() ? &profiles[currentSlot - 1] : nullptr;
}

// Compares names exactly, including case. The 0 for an unknown name is a slot select() refuses, so
// the result can be passed straight on.
int ProfileState::slotOf(const QString& name) const
{
    for (int i = 0; i < profiles.size(); ++i) {
        if (profiles.at(i).name == name)
            return i + 1;
    }
    return 0;
}

// A slot outside 1 to the number of profiles leaves the present selection in place. With two
// profiles, 2 is taken and 3 refused.
bool ProfileState::select(int slot)
{
    if (slot < 1 || slot > profiles.size())
        return false;
    currentSlot = slot;
    return true;
}

// The settings are written at the top level beside the name, not in an object of their own, and
// profileFromJson() reads them from there. Tools come out in ascending slot order, as the map is
// sorted by key.
QJsonObject ProfileState::profileToJson(const Profile& profile)
{
    const Settings& s = profile.settings;
    QJsonArray tools;
    for (auto it = profile.tools.cbegin(); it != profile.tools.cend(); ++it)
        tools.append(toolToJson(it.key(), it.value()));
    return QJsonObject{
        {Parameters, parametersToJson(profile.parameters)},
        {Tools, tools},
        {Name, profile.name},
        {Password, s.password},
        {SecurityLevel, s.securityLevel},
        {HandPreference, s.handPreference},
        {Bluetooth, s.bluetooth},
        {VolumeLevel, s.volumeLevel},
        {PowerTimeout, s.powerTimeout},
        {Language, s.language},
        {Icon, s.icon},
    };
}

// *profile is assigned only after every check has passed. Of all entries only the name is
// required.
bool ProfileState::profileFromJson(const QJsonObject& json, Profile* profile, QString* error)
{
    Profile read = newProfile(json.value(Name).toString());
    if (read.name.isEmpty()) {
        *error = QStringLiteral("a profile without a name");
        return false;
    }
    Settings& s = read.settings;
    s.password = json.value(Password).toString();
    if (!isValidPassword(s.password)) {
        *error = QStringLiteral("the password of %1 is not one the instrument can hold").arg(read.name);
        return false;
    }
    // The chain stops at the first failure, so *error holds the message for that entry and is not
    // overwritten by a later one.
    if (!wordOf(json, SecurityLevel, levelWords(), &s.securityLevel, error)
        || !numberOf(json, HandPreference, 0, 1, &s.handPreference, error)
        || !wordOf(json, VolumeLevel, levelWords(), &s.volumeLevel, error)
        || !wordOf(json, PowerTimeout, powerTimeoutWords(), &s.powerTimeout, error)
        || !wordOf(json, Language, languageWords(), &s.language, error)
        || !numberOf(json, Icon, 0, IconCount - 1, &s.icon, error))
        return false;
    s.bluetooth = json.value(Bluetooth).toBool(s.bluetooth);
    if (!parametersFromJson(json.value(Parameters), &read.parameters, error))
        return false;
    // An entry that is no object reads as slot 0 and is refused. If two tools name the same slot,
    // the later one replaces the earlier.
    for (const QJsonValue& entry : json.value(Tools).toArray()) {
        int slot = 0;
        ToolSlot tool;
        if (!toolFromJson(entry.toObject(), &slot, &tool, error))
            return false;
        read.tools.insert(slot, tool);
    }
    *profile = read;
    return true;
}

// The position in the list is the profile's slot number, so the order written here is what
// restores the slots on loading.
QJsonValue ProfileState::save() const
{
    QJsonArray list;
    for (const Profile& profile : profiles)
        list.append(profileToJson(profile));
    return QJsonObject{{List, list}};
}

bool ProfileState::load(const QJsonValue& value, QString* error)
{
    if (!value.isObject() || !value.toObject().value(List).isArray()) {
        *error = QStringLiteral("not an object with a list of profiles");
        return false;
    }
    QList<Profile> read;
    for (const QJsonValue& entry : value.toObject().value(List).toArray()) {
        Profile profile;
        if (!entry.isObject() || !profileFromJson(entry.toObject(), &profile, error)) {
            // profileFromJson() sets a message whenever it fails, so an empty one means the entry
            // was no object. This relies on the caller passing in an empty *error.
            if (error->isEmpty())
                *error = QStringLiteral("a profile that is not an object");
            return false;
        }
        // Names must be unique because slotOf() returns the first match and could never reach a
        // second profile of that name.
        if (std::any_of(read.cbegin(), read.cend(), [&](const Profile& p) { return p.name == profile.name; })) {
            *error = QStringLiteral("two profiles named %1").arg(profile.name);
            return false;
        }
        read.append(profile);
    }
    // Reached only when the whole list has been read. An empty list is accepted and leaves nobody
    // logged in, with currentSlot 0; otherwise the first profile is selected, as after a
    // disconnect.
    profiles = read;
    currentSlot = profiles.isEmpty() ? 0 : 1;
    editSlot = 0;
    return true;
}

} // namespace OmbrelSim
