#pragma once

#include "ColorSettingsModel.h"
#include "FunctionSettingsModel.h"
#include "Preferences.h"
#include "Tool.h"

#include <QMap>
#include <QString>

class QDebug;

// One user of the instrument: name, login password and security level, the
// instrument settings that follow the user, the user's colour and function
// settings, and the tools of the user's menus keyed by menu position.
//
// The login password is held in clear because the instrument receives it as
// text. It never goes to a log: the debug form of a profile only says whether
// a password is set, and whatever shows it to a person uses a password field.
class UserProfile
{
public:
    // 0, 1, 2: the instrument words "OFF", "LOW", "HIGH" (security level, beeper volume).
    enum Level : qint32 { LevelOff = 0, LevelLow = 1, LevelHigh = 2 };
    enum Handedness : qint32 { LeftHanded = 0, RightHanded = 1 };
    // Index into the instrument's power-off times, one minute up to three hours.
    enum PowerTimeout : qint32 { PowerTimeoutFirst = 0, PowerTimeoutTwentyMinutes = 5, PowerTimeoutLast = 10 };
    // Number of the user's icon on the instrument.
    enum Avatar : qint32 { DefaultAvatar = 5 };

    UserProfile() = default;

    // The defaults of a region for a new profile; name and tools are kept. The
    // language comes from the setting "Language", else the system locale.
    void setDefaultForRegion(Preferences::Region region);

    QString getLoginPw() const { return _loginPw; }
    void setLoginPw(const QString& password) { _loginPw = password; }
    Level getSecurityLevel() const { return _securityLevel; }
    void setSecurityLevel(Level level) { _securityLevel = level; }
    Handedness getHandPref() const { return _handPref; }
    void setHandPref(Handedness hand) { _handPref = hand; }
    bool getBlueToothActive() const { return _blueToothActive; }
    void setBlueToothActive(bool active) { _blueToothActive = active; }
    Level getBeeperVolume() const { return _beeperVolume; }
    void setBeeperVolume(Level volume) { _beeperVolume = volume; }
    PowerTimeout getPowerMode() const { return _powerMode; }
    void setPowerMode(PowerTimeout timeout) { _powerMode = timeout; }
    QString getName() const { return _name; }
    void setName(const QString& name) { _name = name; }
    QString getLanguage() const { return _language; }
    void setLanguage(const QString& language) { _language = language; }
    Avatar getAvatar() const { return _avatar; }
    void setAvatar(Avatar avatar) { _avatar = avatar; }

    ColorSettingsModel colorSettings;
    FunctionSettingsModel functionSettings;
    // Tools by position in the profile's menus, counted from 0.
    QMap<int, Tool> tools;

private:
    QString _loginPw;
    Level _securityLevel = LevelOff;
    Handedness _handPref = LeftHanded;
    bool _blueToothActive = false;
    Level _beeperVolume = LevelOff;
    PowerTimeout _powerMode = PowerTimeoutFirst;
    QString _name;
    QString _language;
    Avatar _avatar = Avatar(0);
};

// Name, settings and tool count; the password appears only as set or not set.
QDebug operator<<(QDebug debug, const UserProfile& profile);
