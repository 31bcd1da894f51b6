#include "ProfileState.h"

#include <QJsonArray>

#include <algorithm>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(ProfileState)

namespace {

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
    const int number = json.value(key).toInt(low - 1);
    if (number < low || number > high) {
        *error = QStringLiteral("%1 must lie between %2 and %3").arg(key).arg(low).arg(high);
        return false;
    }
    *value = number;
    return true;
}

} // namespace

ProfileState::Settings ProfileState::Settings::defaults()
{
    Settings settings;
    settings.securityLevel = QStringLiteral("OFF");
    settings.volumeLevel = QStringLiteral("LOW");
    settings.powerTimeout = QStringLiteral("TWENTY_MIN");
    settings.language = QStringLiteral("ENGLISH");
    return settings;
}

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

bool ProfileState::isValidPassword(const QString& password)
{
    if (password.size() > MaxPasswordLength)
        return false;
    for (const QChar c : password) {
        if (c.unicode() < 33 || c.unicode() > 126)
            return false;
    }
    return true;
}

void ProfileState::reset()
{
    profiles.clear();
    Profile first;
    first.name = QStringLiteral("Default");
    first.settings = Settings::defaults();
    profiles.append(first);
    Profile second;
    second.name = QStringLiteral("Press Room");
    second.settings = Settings::defaults();
    second.settings.securityLevel = QStringLiteral("LOW");
    second.settings.icon = 2;
    profiles.append(second);
    currentSlot = 1;
}

void ProfileState::disconnected()
{
    // The instrument comes back with its first user logged in.
    currentSlot = profiles.isEmpty() ? 0 : 1;
}

int ProfileState::usage(const QString& kind) const
{
    return kind == QLatin1String("profiles") ? profiles.size() : 0;
}

ProfileState::Profile* ProfileState::current()
{
    return currentSlot >= 1 && currentSlot <= profiles.size() ? &profiles[currentSlot - 1] : nullptr;
}

int ProfileState::slotOf(const QString& name) const
{
    for (int i = 0; i < profiles.size(); ++i) {
        if (profiles.at(i).name == name)
            return i + 1;
    }
    return 0;
}

bool ProfileState::select(int slot)
{
    if (slot < 1 || slot > profiles.size())
        return false;
    currentSlot = slot;
    return true;
}

QJsonObject ProfileState::profileToJson(const Profile& profile)
{
    const Settings& s = profile.settings;
    return QJsonObject{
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

bool ProfileState::profileFromJson(const QJsonObject& json, Profile* profile, QString* error)
{
    Profile read;
    read.settings = Settings::defaults();
    read.name = json.value(Name).toString();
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
    if (!wordOf(json, SecurityLevel, levelWords(), &s.securityLevel, error)
        || !numberOf(json, HandPreference, 0, 1, &s.handPreference, error)
        || !wordOf(json, VolumeLevel, levelWords(), &s.volumeLevel, error)
        || !wordOf(json, PowerTimeout, powerTimeoutWords(), &s.powerTimeout, error)
        || !wordOf(json, Language, languageWords(), &s.language, error)
        || !numberOf(json, Icon, 0, IconCount - 1, &s.icon, error))
        return false;
    s.bluetooth = json.value(Bluetooth).toBool(s.bluetooth);
    *profile = read;
    return true;
}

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
            if (error->isEmpty())
                *error = QStringLiteral("a profile that is not an object");
            return false;
        }
        if (std::any_of(read.cbegin(), read.cend(), [&](const Profile& p) { return p.name == profile.name; })) {
            *error = QStringLiteral("two profiles named %1").arg(profile.name);
            return false;
        }
        read.append(profile);
    }
    profiles = read;
    currentSlot = profiles.isEmpty() ? 0 : 1;
    return true;
}

} // namespace OmbrelSim
