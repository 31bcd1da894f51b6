/*
 * Resets a profile to the starting values of a region and writes a short form of it to a debug
 * stream.
 */
#include "UserProfile.h"

#include <QDebug>
#include <QLocale>
#include <QSettings>

void UserProfile::setDefaultForRegion(Preferences::Region region)
{
    _avatar = DefaultAvatar;
    _loginPw.clear();

    // These starting values differ from the member initialisers: a profile that is merely
    // constructed has Bluetooth and beeper off and the first power timeout.
    _securityLevel = LevelOff;
    _handPref = LeftHanded;
    _blueToothActive = true;
    _beeperVolume = LevelLow;
    _powerMode = PowerTimeoutTwentyMinutes;

    const QSettings settings;
    _language = settings.value(QStringLiteral("Language"), QLocale::system().name()).toString();

    colorSettings.setDefaultForRegion(region);
    functionSettings.setDefaultForRegion(region);
}

QDebug operator<<(QDebug debug, const UserProfile& profile)
{
    // Restores the caller's spacing when the function returns, because nospace() changes the
    // stream.
    const QDebugStateSaver saver(debug);
    debug.nospace() << "UserProfile(" << profile.getName()
                    << ", password " << (profile.getLoginPw().isEmpty() ? "not set" : "set")
                    << ", security level " << int(profile.getSecurityLevel())
                    << ", language " << profile.getLanguage()
                    << ", tools " << profile.tools.size() << ')';
    return debug;
}
