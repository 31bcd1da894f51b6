#include "InstrumentUserProfileModel.h"

#include "InstrumentLog.h"
#include "InstrumentSettingsLine.h"
#include "InstrumentSource.h"
#include "ReplyReader.h"
#include "UserProfile.h"

#include <QDebug>
#include <QLocale>

#include <limits>

namespace {

const QString PasswordGet = QStringLiteral("USERPROFILE Get PASSWORD");
const QString PasswordSet = QStringLiteral("USERPROFILE Set PASSWORD %1");
// What an unanswered password command is logged as: the words alone.
const QString PasswordSetWords = QStringLiteral("USERPROFILE Set PASSWORD");
const QString SecurityLevelGet = QStringLiteral("USERPROFILE Get SECURITYLEVEL");
const QString SecurityLevelSet = QStringLiteral("USERPROFILE Set SECURITYLEVEL ");
const QString HandPreferenceGet = QStringLiteral("PARAM Get HandPreference");
const QString HandPreferenceSet = QStringLiteral("PARAM Set HandPreference ");
const QString BluetoothGet = QStringLiteral("PARAM Get BluetoothEnable");
const QString BluetoothSet = QStringLiteral("PARAM Set BluetoothEnable ");
const QString VolumeGet = QStringLiteral("PARAM Get VolumeLevel");
const QString VolumeSet = QStringLiteral("PARAM Set VolumeLevel ");
const QString PowerGet = QStringLiteral("PARAM Get PowerModeSettings");
const QString PowerSet = QStringLiteral("PARAM Set PowerModeSettings ");
const QString LanguageGet = QStringLiteral("PARAM Get Language");
const QString LanguageSet = QStringLiteral("PARAM Set Language ");
const QString IconGet = QStringLiteral("USERPROFILE GET ICON");
const QString IconSet = QStringLiteral("USERPROFILE SET ICON ");
const QString MenuSync = QStringLiteral("Menu go sync");
const QString MenuHome = QStringLiteral("Menu go home");
// The instrument's reply (and value) for a profile without password.
const QString NoPassword = QStringLiteral("EMPTY");

bool instrumentConnected()
{
    return InstrumentSource::isConnected();
}

// The integer a reply stands for; 0 when it is none.
int replyNumber(const QString& reply)
{
    return static_cast<int>(
        ReplyReader::integer(reply, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()).value_or(0));
}

// A whole number within [low, high], given as a number or as its text, in
// decimal; empty when the value is none.
QString numberText(const QVariant& value, int low, int high)
{
    bool ok = false;
    const int n = value.type() == QVariant::Bool ? -1 : value.toString().trimmed().toInt(&ok);
    return ok && n >= low && n <= high ? QString::number(n) : QString();
}

// A switch as "1" or "0", given as a boolean, a number or the words "true"
// and "false"; empty when the value is none of these.
QString switchText(const QVariant& value)
{
    if (value.type() == QVariant::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    const QString text = value.toString().trimmed();
    if (text == QLatin1String("1") || text == QLatin1String("true"))
        return QStringLiteral("1");
    if (text == QLatin1String("0") || text == QLatin1String("false"))
        return QStringLiteral("0");
    return QString();
}

// The key under which a table holds the instrument's word (exact comparison).
template <class Key>
Key keyOf(const QMap<Key, QString>& table, const QString& word, const Key& none)
{
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.value() == word)
            return it.key();
    }
    return none;
}

// The reply to a get line that is not logged; as InstrumentSettingsLine::get.
QString quietReply(const QString& line, QString* failed)
{
    const ReplyReader::Answer answer = ReplyReader::askToReadQuietly(line);
    if (!answer.answered() && failed->isEmpty())
        *failed = line;
    return answer.text();
}

// The get line that reads back what a set command sends.
QString getLineOf(const QString& setCommand)
{
    static const QMap<QString, QString> lines{
        {SecurityLevelSet, SecurityLevelGet}, {HandPreferenceSet, HandPreferenceGet}, {BluetoothSet, BluetoothGet},
        {VolumeSet, VolumeGet},               {PowerSet, PowerGet},                   {LanguageSet, LanguageGet},
        {IconSet, IconGet},
    };
    return lines.value(setCommand);
}

void logRefused(const QString& command, const QVariant& value)
{
    qCDebug(lcInstrument).noquote() << QStringLiteral("Refused: %1with a value outside its settings (%2)")
                              .arg(command, value.toString().left(40).toHtmlEscaped());
}

} // namespace

const QMap<int, QString> InstrumentUserProfileModel::_PowerTimeoutStrings = InstrumentUserProfileModel::PowerTimeoutStrings();
const QMap<QString, QString> InstrumentUserProfileModel::_LanguageStrings = InstrumentUserProfileModel::LanguageStrings();

QMap<int, QString> InstrumentUserProfileModel::PowerTimeoutStrings()
{
    return {
        {0, QStringLiteral("ONE_MIN")},     {1, QStringLiteral("TWO_MIN")},
        {2, QStringLiteral("THREE_MIN")},   {3, QStringLiteral("FIVE_MIN")},
        {4, QStringLiteral("TEN_MIN")},     {5, QStringLiteral("TWENTY_MIN")},
        {6, QStringLiteral("FORTY_MIN")},   {7, QStringLiteral("ONE_HOUR")},
        {8, QStringLiteral("ONE_AND_HALF_HOUR")}, {9, QStringLiteral("TWO_HOUR")},
        {10, QStringLiteral("THREE_HOUR")},
    };
}

QMap<QString, QString> InstrumentUserProfileModel::LanguageStrings()
{
    return {
        {QStringLiteral("en_US"), QStringLiteral("ENGLISH")},
        {QStringLiteral("fr_FR"), QStringLiteral("FRENCH")},
        {QStringLiteral("de_DE"), QStringLiteral("GERMAN")},
        {QStringLiteral("es_ES"), QStringLiteral("SPANISH")},
        {QStringLiteral("it_IT"), QStringLiteral("ITALIAN")},
        {QStringLiteral("pt_PT"), QStringLiteral("PORTUGUESE")},
        {QStringLiteral("zh_CN"), QStringLiteral("CHINESE_SIMPLIFIED")},
        {QStringLiteral("zh_TW"), QStringLiteral("CHINESE_TRADITIONAL")},
        {QStringLiteral("ja_JP"), QStringLiteral("JAPANESE")},
        {QStringLiteral("cs_CS"), QStringLiteral("CZECH")},
        {QStringLiteral("fi_FI"), QStringLiteral("FINNISH")},
        {QStringLiteral("ko_KR"), QStringLiteral("KOREAN")},
        {QStringLiteral("pl_PL"), QStringLiteral("POLISH")},
        {QStringLiteral("ru_RU"), QStringLiteral("RUSSIAN")},
        {QStringLiteral("tr_TR"), QStringLiteral("TURKISH")},
        {QStringLiteral("da_DK"), QStringLiteral("DANISH")},
        {QStringLiteral("nl_NL"), QStringLiteral("DUTCH")},
        {QStringLiteral("hu_HU"), QStringLiteral("HUNGARIAN")},
        {QStringLiteral("sl_SI"), QStringLiteral("SLOVENIAN")},
        {QStringLiteral("sv_SE"), QStringLiteral("SWEDISH")},
    };
}

const QStringList& InstrumentUserProfileModel::LevelWords()
{
    static const QStringList words{QStringLiteral("OFF"), QStringLiteral("LOW"), QStringLiteral("HIGH")};
    return words;
}

bool InstrumentUserProfileModel::isSendablePassword(const QString& password)
{
    if (password == NoPassword || password.size() > MaxPasswordLength)
        return false;
    for (const QChar c : password) {
        if (c.unicode() < 33 || c.unicode() > 126)
            return false;
    }
    return true;
}

InstrumentUserProfileModel::InstrumentUserProfileModel(QObject* parent)
    : SettingsRowModel(parent)
{
}

int InstrumentUserProfileModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant InstrumentUserProfileModel::fmtBoolText(const QVariant& value) const
{
    // Anything but the four known texts reads as off.
    return InstrumentSettingsLine::flipBoolText(value, QStringLiteral("0"));
}

QVariant InstrumentUserProfileModel::_readPassword(const QString& reply)
{
    // A PIN whose value is not 0; anything else readsAsValue() takes is no
    // password (ReplyReader::password()).
    const QString pin = ReplyReader::password(reply).value_or(QString());
    return pin.isEmpty() ? QVariant() : QVariant(pin);
}

int InstrumentUserProfileModel::_readLevel(const QString& reply)
{
    const int word = LevelWords().indexOf(reply.trimmed().toUpper());
    return word >= 0 ? word : replyNumber(reply);
}

bool InstrumentUserProfileModel::readsAsValue(int column, const QString& reply)
{
    const QString text = reply.trimmed();
    switch (column) {
    case PasswordColumn:
        // No password, or one the instrument keeps: not any text at all (a
        // long reply of another command is no password).
        return ReplyReader::password(text).has_value();
    case SecurityLevelColumn:
    case BeeperVolumeColumn:
        return LevelWords().contains(text.toUpper())
               || ReplyReader::integer(text, UserProfile::LevelOff, UserProfile::LevelHigh).has_value();
    case HandPreferenceColumn:
        return ReplyReader::integer(text, UserProfile::LeftHanded, UserProfile::RightHanded).has_value();
    case IconColumn:
        return ReplyReader::integer(text, 0, IconCount - 1).has_value();
    case BluetoothColumn:
        return text == QLatin1String("0") || text == QLatin1String("1") || text == QLatin1String("true")
               || text == QLatin1String("false");
    case PowerTimeoutColumn:
        return _PowerTimeoutStrings.values().contains(text);
    case LanguageColumn:
        // A word of the instrument's list; an empty answer is no language.
        return _LanguageStrings.values().contains(text);
    }
    return false;
}

QVariant InstrumentUserProfileModel::data(const QModelIndex& index, int) const
{
    static const QString getCommands[ColumnCount] = {QString(),  PasswordGet, SecurityLevelGet,
                                                     HandPreferenceGet, BluetoothGet, VolumeGet,
                                                     PowerGet,   LanguageGet, IconGet};
    const int column = index.column();
    if (column < PasswordColumn || column > IconColumn)
        return QVariant();
    const QString& command = getCommands[column];
    if (!instrumentConnected()) {
        if (m_failedRead.isEmpty())
            m_failedRead = command;
        return QVariant();
    }

    // The password is a secret: neither its line nor its reply is logged.
    const QString reply = column == PasswordColumn ? quietReply(command, &m_failedRead)
                                                   : InstrumentSettingsLine::get(command, &m_failedRead);
    // A reply that is no value of the setting fails the read as an unanswered one.
    if (!readsAsValue(column, reply) && m_failedRead.isEmpty())
        m_failedRead = command;
    switch (column) {
    case PasswordColumn:
        return _readPassword(reply);
    case SecurityLevelColumn:
    case BeeperVolumeColumn:
        return _readLevel(reply);
    case HandPreferenceColumn:
    case IconColumn:
        return replyNumber(reply);
    case BluetoothColumn:
        return fmtBoolText(reply).toBool();
    case PowerTimeoutColumn:
        return keyOf(_PowerTimeoutStrings, reply, 0);
    case LanguageColumn:
        return keyOf(_LanguageStrings, reply, QString(QLatin1String("")));
    }
    return QVariant();
}

QString InstrumentUserProfileModel::languageKeyword(const QString& localeName)
{
    const auto exact = _LanguageStrings.constFind(localeName);
    if (exact != _LanguageStrings.cend())
        return exact.value();
    // Another country's variant of a language the instrument speaks: the
    // entry of that language, of the same script where the language has two.
    const QLocale locale(localeName);
    if (locale.language() == QLocale::C)
        return QString();
    QString sameLanguage;
    for (auto it = _LanguageStrings.cbegin(); it != _LanguageStrings.cend(); ++it) {
        const QLocale entry(it.key());
        if (entry.language() != locale.language())
            continue;
        if (entry.script() == locale.script())
            return it.value();
        if (sameLanguage.isEmpty())
            sameLanguage = it.value();
    }
    return sameLanguage;
}

bool InstrumentUserProfileModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    return writeGateOpen() && writeCell(index, value);
}

bool InstrumentUserProfileModel::writeCell(const QModelIndex& index, const QVariant& value)
{
    const int column = index.column();
    if (column < PasswordColumn || column > IconColumn || !instrumentConnected())
        return false;

    switch (column) {
    case PasswordColumn:
        return _setPassword(value.toString());
    case SecurityLevelColumn:
        return _send(SecurityLevelSet, levelWord(value), value);
    case HandPreferenceColumn:
        return _send(HandPreferenceSet, numberText(value, UserProfile::LeftHanded, UserProfile::RightHanded), value);
    case BluetoothColumn:
        return _send(BluetoothSet, switchText(value), value);
    case BeeperVolumeColumn:
        return _send(VolumeSet, levelWord(value), value);
    case PowerTimeoutColumn:
        return _send(PowerSet, numberText(value, UserProfile::PowerTimeoutFirst, UserProfile::PowerTimeoutLast), value);
    case LanguageColumn: {
        const QString keyword = languageKeyword(value.toString());
        const bool done = _send(LanguageSet, keyword, value);
        if (!keyword.isEmpty()) {
            // The instrument takes a new language only through its sync screen.
            ReplyReader::ask(MenuSync);
            ReplyReader::ask(MenuHome);
        }
        return done;
    }
    case IconColumn:
        return _send(IconSet, numberText(value, 0, IconCount - 1), value);
    }
    return false;
}

QString InstrumentUserProfileModel::levelWord(const QVariant& value)
{
    if (LevelWords().contains(value.toString().trimmed().toUpper()))
        return value.toString().trimmed().toUpper();
    const QString number = numberText(value, UserProfile::LevelOff, UserProfile::LevelHigh);
    return number.isEmpty() ? QString() : LevelWords().at(number.toInt());
}

bool InstrumentUserProfileModel::_send(const QString& command, const QString& word, const QVariant& value)
{
    if (word.isEmpty()) {
        logRefused(command, value);
        return false;
    }
    if (!didExecute(command + word))
        return false;
    // The instrument answers the power timeout with its word for the number sent.
    m_sent.insert(getLineOf(command), command == PowerSet ? _PowerTimeoutStrings.value(word.toInt()) : word);
    return true;
}

QMap<QString, QString> InstrumentUserProfileModel::takeSent()
{
    QMap<QString, QString> sent;
    sent.swap(m_sent);
    return sent;
}

bool InstrumentUserProfileModel::_setPassword(const QString& password)
{
    // The password goes out as it is (the instrument compares it character for
    // character), so only what the command line carries unchanged is sent; and
    // never with the channel's failure report, which would log the line.
    if (!password.isEmpty() && !isSendablePassword(password)) {
        qCDebug(lcInstrument).noquote() << PasswordSetWords
                                  + QStringLiteral(": refused: blanks, control or non-ASCII characters, or the word "
                                                   "for no password");
        return false;
    }
    const QString word = password.isEmpty() ? NoPassword : password;
    if (!ReplyReader::askQuietly(PasswordSet.arg(word)).refused()) {
        m_sent.insert(PasswordGet, word);
        return true;
    }
    qCDebug(lcInstrument).noquote() << PasswordSetWords;
    return false;
}

bool InstrumentUserProfileModel::didExecute(const QString& commandLine)
{
    if (!ReplyReader::ask(commandLine).refused())
        return true;
    qCDebug(lcInstrument).noquote() << commandLine;
    return false;
}

bool InstrumentUserProfileModel::GetUserProfileModel(UserProfile& profile, QString* failedCommand,
                                                     SecondReads secondReads)
{
    m_failedRead.clear();
    m_readDisagreed = false;
    QVariant cells[ColumnCount];
    for (int column = PasswordColumn; column <= IconColumn && m_failedRead.isEmpty(); ++column) {
        cells[column] = data(index(0, column), Qt::EditRole);
        // A PIN cut short, of another moment (the reply before it, another
        // profile's) or lost to an empty answer reads as a PIN or as none:
        // it is kept only when a second read right after it agrees.
        if (column == PasswordColumn && secondReads == SecondReads::Own && m_failedRead.isEmpty()
            && data(index(0, column), Qt::EditRole) != cells[column] && m_failedRead.isEmpty()) {
            m_failedRead = PasswordGet;
            m_readDisagreed = true;
        }
    }
    if (!m_failedRead.isEmpty()) {
        if (failedCommand)
            *failedCommand = m_failedRead;
        return false;
    }
    profile.setLoginPw(cells[PasswordColumn].toString());
    profile.setSecurityLevel(UserProfile::Level(cells[SecurityLevelColumn].toInt()));
    profile.setHandPref(UserProfile::Handedness(cells[HandPreferenceColumn].toInt()));
    profile.setBlueToothActive(cells[BluetoothColumn].toBool());
    profile.setBeeperVolume(UserProfile::Level(cells[BeeperVolumeColumn].toInt()));
    profile.setPowerMode(UserProfile::PowerTimeout(cells[PowerTimeoutColumn].toInt()));
    profile.setLanguage(cells[LanguageColumn].toString());
    profile.setAvatar(UserProfile::Avatar(cells[IconColumn].toInt()));
    return true;
}

bool InstrumentUserProfileModel::SetUserProfileModel(const UserProfile& profile)
{
    const auto write = [this](int column, const QVariant& value) {
        return writeCell(this->index(0, column), value);
    };
    bool all = write(PasswordColumn, profile.getLoginPw());
    all = write(SecurityLevelColumn, int(profile.getSecurityLevel())) && all;
    all = write(HandPreferenceColumn, int(profile.getHandPref())) && all;
    all = write(BluetoothColumn, profile.getBlueToothActive()) && all;
    all = write(BeeperVolumeColumn, int(profile.getBeeperVolume())) && all;
    all = write(PowerTimeoutColumn, int(profile.getPowerMode())) && all;
    // A locale the instrument has no language for (the "C" locale, say) is
    // not sent: the instrument keeps the language it has.
    if (!languageKeyword(profile.getLanguage()).isEmpty())
        all = write(LanguageColumn, profile.getLanguage()) && all;
    else
        qCDebug(lcInstrument).noquote() << QStringLiteral("No instrument language for the locale \"%1\": the language is kept")
                                  .arg(profile.getLanguage().left(40));
    all = write(IconColumn, int(profile.getAvatar())) && all;
    return all;
}
