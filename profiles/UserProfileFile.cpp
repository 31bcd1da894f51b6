/*
 * Reads and writes user profiles and tool lists as text files of "key=value" lines. Reading goes
 * from bytes to a flat map of keys in ParseSettings, and from there to profile values and tools,
 * each checked before use. Results are collected in local copies and handed over only when
 * everything was accepted. Writing checks the labels first, builds the whole content in memory and
 * passes it to saveWhole. Reasons for a failure end up in m_error, which showError displays, or in
 * the error argument of writeToolFile.
 */
#include "UserProfileFile.h"

#include "ActiveFunctionsModel.h"
#include "DeploymentSettings.h"
#include "ExportFileName.h"
#include "InstrumentUserProfileModel.h"
#include "ProfileFileValue.h"
#include "ProfilesLog.h"
#include "ToolLabel.h"
#include "Prompt.h"
#include "SimpleCrypt.h"
#include "Tool.h"
#include "UserProfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextCodec>
#include <QTextStream>

#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Expected in the first line that is not empty; section headings after it are skipped when
// reading.
const QString FileSettingsSection = QStringLiteral("[FileSettings]");
const QString ToolKeyPrefix = QStringLiteral("Tool");
const QString LabelStart = QStringLiteral("Label_");
const QString TypeMark = QStringLiteral("_Type_");
// Follows a tool's key, as in "Tool3ActiveSettings". The letters after the number keep toolKey
// from taking such a line for a tool of its own.
const QString ActiveSettingsKey = QStringLiteral("ActiveSettings");
const QString LoginPasswordKey = QStringLiteral("LoginPassword");
const QString LanguageKey = QStringLiteral("Language");
const QString BlueToothKey = QStringLiteral("BlueToothActive");
// The longest text of a value that a message quotes.
constexpr int QuotedValueLength = 40;

// Uses the class's name as context, so messages from the free functions are translated together
// with those from tr().
QString translate(const char* text)
{
    return QCoreApplication::translate("UserProfileFile", text);
}

// The kinds of failure are kept apart because ParseSettings has a different message for each.
enum class FileRead { Read, Missing, NotRegular, TooLarge, Unreadable };

// Reads a regular file of at most `maximum` bytes. The file is opened without
// waiting, so that a FIFO or a device in its place is refused at once, and its
// size is checked before anything is read.
FileRead readRegularFile(const QString& path, qint64 maximum, QByteArray* bytes)
{
    // Besides not waiting, the flags keep the descriptor from being inherited by a started program
    // and a terminal from becoming the controlling one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
    QFile file;
    // Once this succeeds, the QFile owns the descriptor and closes it on every return below. If it
    // fails, the descriptor is still ours and must be closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileRead::Unreadable;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the checks hold for the very file that is read
    // even if the path is replaced in between.
    if (::fstat(fd, &info) != 0)
        return FileRead::Unreadable;
    if (!S_ISREG(info.st_mode))
        return FileRead::NotRegular;
    // A file of exactly the maximum size still passes.
    if (info.st_size > maximum)
        return FileRead::TooLarge;
    // One byte more than the size shown: a file that grew meanwhile is noticed.
    *bytes = file.read(qint64(info.st_size) + 1);
    if (file.error() != QFileDevice::NoError)
        return FileRead::Unreadable;
    return bytes->size() > maximum ? FileRead::TooLarge : FileRead::Read;
}

enum class ToolKey { None, Number, TooLarge };

// Whether the key is a tool line "Tool<n>": n decimal digits without sign and
// without a leading zero ("Tool0" is one, "Tool01" is none).
ToolKey toolKey(const QString& key, int* number)
{
    // "Tool12" gives 12. The bare "Tool" has no digits, and "Tool3ActiveSettings" fails at the
    // "A".
    const int digits = key.size() - ToolKeyPrefix.size();
    if (digits <= 0 || !key.startsWith(ToolKeyPrefix))
        return ToolKey::None;
    for (int i = ToolKeyPrefix.size(); i < key.size(); ++i) {
        // Compares with the ASCII digits only; digits of other scripts are refused.
        if (key.at(i) < QLatin1Char('0') || key.at(i) > QLatin1Char('9'))
            return ToolKey::None;
    }
    if (digits > 1 && key.at(ToolKeyPrefix.size()) == QLatin1Char('0'))
        return ToolKey::None;
    bool ok = false;
    *number = key.midRef(ToolKeyPrefix.size()).toInt(&ok, 10);
    // All characters are digits by now, so the conversion can fail only because the number does
    // not fit an int. That is reported apart from None, so that the caller can refuse the line
    // instead of skipping it.
    return ok ? ToolKey::Number : ToolKey::TooLarge;
}

bool isToolType(int type)
{
    // The bit test lets only single-bit values through: 8 & 7 is 0, but 6 & 5 is 4.
    return type >= Tool::E_Basic && type <= Tool::E_QuickCIELab && (type & (type - 1)) == 0;
}

// Writes the whole content in place of the file, or nothing: the previous
// file stays until the new one is complete. Owner-only, like backups.
bool saveWhole(const QString& path, const QByteArray& content, QString* error)
{
    // Messages show the file name alone; the log line further down has the full path.
    const QString file = QFileInfo(path).fileName();
    QSaveFile out(path);
    // Unbuffered: a write the file system cuts short shows in write()'s count.
    // Buffered, the bytes would go out when the file is committed, where a
    // short write is not noticed and the cut file would replace the old one.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qCDebug(lcProfiles).noquote() << "User Profile Export File Open Error: " + out.errorString();
        *error = translate("The file \"%1\" cannot be written: %2.").arg(file, out.errorString());
        return false;
    }
    // The order counts. The permissions are narrowed before any content is written, and commit,
    // which puts the new file in place of the old, is reached only when the write was complete.
    // Without a commit the QSaveFile throws its temporary file away.
    const bool written = out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                      && out.write(content) == content.size() && out.error() == QFileDevice::NoError
                      && out.commit();
    if (!written) {
        qCWarning(lcProfiles).noquote() << "User profile file not written:" << path << out.errorString();
        *error = translate("The file \"%1\" could not be written whole: %2. The previous file is kept.")
                     .arg(file, out.errorString());
    }
    return written;
}

// Takes pointers so that tools from a map and from a list can both be checked without copying
// them. The containers must stay unchanged meanwhile. An empty result means that no label is at
// fault.
QString firstLabelProblem(const QList<const Tool*>& tools)
{
    for (const Tool* tool : tools) {
        const QString problem = UserProfileFile::labelProblem(*tool);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

} // namespace

UserProfileFile::UserProfileFile(QString path, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
{
}

// Gives back false in every case, so that a caller can record the reason and leave in one
// statement.
bool UserProfileFile::fail(const QString& reason)
{
    m_error = reason;
    return false;
}

// A value of 41 characters or more is shown as its first 40 and an ellipsis. Passwords do not go
// through here, since the value is quoted.
bool UserProfileFile::faultAt(const QString& key, const QString& value)
{
    QString quoted = value;
    if (quoted.size() > QuotedValueLength)
        quoted = quoted.left(QuotedValueLength) + QChar(0x2026);
    // The three texts are filled in by a single arg call, so a "%1" inside a quoted value is not
    // taken for a placeholder.
    return fail(tr("The file \"%1\" cannot be read: \"%2\" holds the value \"%3\", which it cannot take.")
                    .arg(QFileInfo(m_path).fileName(), key, quoted));
}

// These characters would break the line format. "Tool1=Label_A=B_Type_1" is read back with the
// value "Label_A", which ends at the second "=" and has lost its type; a line break would cut the
// line in the same way.
QString UserProfileFile::labelProblem(const Tool& tool)
{
    const QString label = tool.getLabel();
    if (!label.contains(QLatin1Char('=')) && !label.contains(QLatin1Char('\n')) && !label.contains(QLatin1Char('\r')))
        return QString();
    QString shown = label;
    shown.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return translate("The tool \"%1\" cannot be written to a file: its label holds \"=\" or a line break. "
                     "Rename the tool first.")
        .arg(shown);
}

void UserProfileFile::showError(QWidget* parent, const QString& title) const
{
    Prompt::warning(parent, title, m_error);
}

// Fills the map from the file and reports whether that worked. On failure the map is left as it
// was, because the lines go into a local map first.
bool UserProfileFile::ParseSettings(QString& path, QMap<QString, QVariant>& settings)
{
    m_error.clear();
    const QString file = QFileInfo(path).fileName();
    QByteArray bytes;
    switch (readRegularFile(path, MaximumFileSize, &bytes)) {
    case FileRead::Read:
        break;
    case FileRead::Missing:
        return fail(tr("The file \"%1\" cannot be read: it does not exist.").arg(file));
    case FileRead::NotRegular:
        return fail(tr("The file \"%1\" cannot be read: it is not a regular file.").arg(file));
    case FileRead::TooLarge:
        return fail(tr("The file \"%1\" cannot be read: it is larger than %2 MiB.")
                        .arg(file)
                        .arg(MaximumFileSize / (1024 * 1024)));
    case FileRead::Unreadable:
        return fail(tr("The file \"%1\" cannot be read.").arg(file));
    }

    // UTF-8, or the Unicode encoding that a byte-order mark names.
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    const QString text = QTextCodec::codecForUtfText(bytes, utf8)->toUnicode(bytes);
    // The decoded text is a copy, so the raw bytes need not stay in memory during the parsing.
    bytes.clear();

    QMap<QString, QVariant> read;
    bool first = true;
    int tools = 0;
    int start = 0;
    while (start < text.size()) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        int length = end - start;
        // Drops the carriage return of a CRLF line end.
        if (length > 0 && text.at(end - 1) == QLatin1Char('\r'))
            --length;
        const QStringRef line = text.midRef(start, length);
        // Moved on before any continue below, so that a skipped line cannot hold up the loop.
        // After the last line it lies past the end and stops it.
        start = end + 1;
        if (line.isEmpty())
            continue;
        // Only the first line that is not empty is tested, and it need only contain the marker.
        if (first && !line.contains(FileSettingsSection))
            return fail(tr("The file \"%1\" is no user-profile or tool file: it does not begin with \"%2\".")
                            .arg(file, FileSettingsSection));
        first = false;
        // Key: the text before the first "="; value: up to the next "=".
        const int equals = line.indexOf(QLatin1Char('='));
        // Section headings end up here. Since they are not stored, a key means the same in
        // whichever section it stands.
        if (equals < 0)
            continue;
        // "a=b=c" gives the key "a" and the value "b"; without a second "=" the value runs to the
        // end of the line.
        const int next = line.indexOf(QLatin1Char('='), equals + 1);
        const QString key = line.left(equals).toString();
        const QString value = line.mid(equals + 1, next < 0 ? -1 : next - equals - 1).toString();
        int number = 0;
        // The counter is raised only for a tool key not seen before, as the conditions are tested
        // from left to right. Numbers too large for an int count as well, and are refused later.
        if (toolKey(key, &number) != ToolKey::None && !read.contains(key) && ++tools > MaximumToolEntries)
            return fail(tr("The file \"%1\" cannot be read: it holds more than %2 tools.")
                            .arg(file)
                            .arg(MaximumToolEntries));
        // A repeated key replaces the earlier one, so the last line wins.
        read.insert(key, value);
    }
    // With settings already in the map the two are merged, and the file's value wins where both
    // have the key.
    if (settings.isEmpty()) {
        settings.swap(read);
    } else {
        for (auto it = read.cbegin(); it != read.cend(); ++it)
            settings.insert(it.key(), it.value());
    }
    return true;
}

bool UserProfileFile::DidGetUserProfile(UserProfile& profile, const QString& name)
{
    // The name is set before the file is read, so it stays with the caller's profile even when
    // reading fails.
    profile.setName(name);
    QMap<QString, QVariant> settings;
    if (!ParseSettings(m_path, settings))
        return false;
    // All values go into this copy, which starts from the caller's profile. The caller sees them
    // only after the last check.
    UserProfile read = profile;
    QMap<int, Tool> tools;
    // Stops at the first failure, so the recorded reason is that of the first problem found.
    if (!readProfileValues(read, settings) || !_readColorSettings(QString(), read.colorSettings, settings)
        || !_readFunctionSettings(QString(), read.functionSettings, settings)
        || !DidGetTools(tools, settings, ToolNumbers::MenuPositions))
        return false;
    // Tools of the profile at positions the file does not mention are kept; those at the same
    // position are replaced.
    for (auto it = tools.cbegin(); it != tools.cend(); ++it)
        read.tools.insert(it.key(), it.value());
    profile = read;
    return true;
}

// Can stop with some values already set, which is why the caller passes a copy.
bool UserProfileFile::readProfileValues(UserProfile& profile, const QMap<QString, QVariant>& settings)
{
    // Each row holds the key, the highest permitted value, itself included, and the setter. The
    // lowest is 0 for all of them.
    const struct {
        const char* key;
        int high;
        std::function<void(UserProfile&, int)> set;
    } enumerations[] = {
        {"BeeperVolume", UserProfile::LevelHigh,
         [](UserProfile& p, int v) { p.setBeeperVolume(UserProfile::Level(v)); }},
        {"HandPreference", UserProfile::RightHanded,
         [](UserProfile& p, int v) { p.setHandPref(UserProfile::Handedness(v)); }},
        {"Icon", InstrumentUserProfileModel::IconCount - 1,
         [](UserProfile& p, int v) { p.setAvatar(UserProfile::Avatar(v)); }},
        {"SecurityLevel", UserProfile::LevelHigh,
         [](UserProfile& p, int v) { p.setSecurityLevel(UserProfile::Level(v)); }},
        {"PowerMode", UserProfile::PowerTimeoutLast,
         [](UserProfile& p, int v) { p.setPowerMode(UserProfile::PowerTimeout(v)); }},
    };
    for (const auto& enumeration : enumerations) {
        const QString key = QLatin1String(enumeration.key);
        const int value = ProfileFileValue::integer(settings.value(key));
        // Checked before the setter casts the number to its enumeration, so no value outside the
        // range gets that far.
        if (value < 0 || value > enumeration.high)
            return faultAt(key, settings.value(key).toString());
        enumeration.set(profile, value);
    }
    profile.setBlueToothActive(ProfileFileValue::truth(settings.value(BlueToothKey)));

    // A locale name such as "en_US", or none.
    static const QRegularExpression localeName(QStringLiteral("^[A-Za-z0-9_]{0,16}$"));
    const QString language = settings.value(LanguageKey).toString();
    if (!localeName.match(language).hasMatch())
        return faultAt(LanguageKey, language);
    profile.setLanguage(language);

    QString password;
    if (!readLoginPassword(settings, &password))
        return false;
    profile.setLoginPw(password);
    return true;
}

// Sets the password only on success. A missing key reads as empty text, which the pattern below
// accepts as an empty password.
bool UserProfileFile::readLoginPassword(const QMap<QString, QVariant>& settings, QString* password)
{
    const QString stored = settings.value(LoginPasswordKey).toString();
    // A password written by hand (the instrument's form: up to ten digits)
    // is taken as it is; no ciphertext looks like one.
    static const QRegularExpression handWritten(QStringLiteral("^[0-9]{0,10}$"));
    if (handWritten.match(stored).hasMatch()) {
        *password = stored;
        return true;
    }
    SimpleCrypt cipher(DeploymentSettings::passwordStoreKey());
    // Without a key there is nothing to decipher with, and the value is refused just like one that
    // fails to decipher.
    if (cipher.hasKey()) {
        const QString clear = cipher.decryptToString(stored);
        if (cipher.lastError() == SimpleCrypt::NoError) {
            *password = clear;
            return true;
        }
    }
    // Never quoted: the value may be a password.
    return fail(tr("The file \"%1\" cannot be read: its \"%2\" is neither an enciphered nor a valid password.")
                    .arg(QFileInfo(m_path).fileName(), LoginPasswordKey));
}

bool UserProfileFile::DidGetTools(QString& path, QMap<int, Tool>& tools, QMap<QString, QVariant>& settings)
{
    m_error.clear();
    // A map that is already filled is used as it is and the path is not read, so a caller can
    // parse once and fetch tools afterwards.
    if (settings.isEmpty() && !ParseSettings(path, settings))
        return false;
    // Here the numbers only give the sequence, so gaps and numbers beyond the menu are accepted.
    return DidGetTools(tools, settings, ToolNumbers::Order);
}

bool UserProfileFile::DidGetTools(QMap<int, Tool>& tools, QMap<QString, QVariant>& settings, ToolNumbers numbers)
{
    // Keyed by number to get numeric order: as text, "Tool10" would come before "Tool2".
    QMap<int, QString> keys;
    // The settings are sorted by key, so all keys with the prefix stand together. The search
    // starts at the first and ends at the first without it.
    for (auto it = settings.lowerBound(ToolKeyPrefix); it != settings.cend() && it.key().startsWith(ToolKeyPrefix);
         ++it) {
        int number = 0;
        const ToolKey kind = toolKey(it.key(), &number);
        if (kind == ToolKey::None)
            continue;
        if (kind == ToolKey::TooLarge || (numbers == ToolNumbers::MenuPositions && number >= MenuPositions))
            return fail(tr("The file \"%1\" cannot be read: \"%2\" is no menu position (%3 to %4).")
                            .arg(QFileInfo(m_path).fileName(), it.key(), ToolKeyPrefix + QLatin1Char('0'),
                                 ToolKeyPrefix + QString::number(MenuPositions - 1)));
        keys.insert(number, it.key());
    }
    // Counted again, because the settings may hold entries that did not come from a single
    // ParseSettings call.
    if (keys.size() > MaximumToolEntries)
        return fail(tr("The file \"%1\" cannot be read: it holds more than %2 tools.")
                        .arg(QFileInfo(m_path).fileName())
                        .arg(MaximumToolEntries));
    // Collected apart, so that one faulty tool leaves the caller's map untouched.
    QMap<int, Tool> read;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        Tool tool;
        if (!readTool(it.value(), it.key(), settings, &tool))
            return false;
        read.insert(it.key(), tool);
    }
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        tools.insert(it.key(), it.value());
    return true;
}

// Builds a tool from its line and from the settings whose keys start with the same prefix. The
// tool is assigned at the very end, after every part was accepted.
bool UserProfileFile::readTool(const QString& prefix, int number, const QMap<QString, QVariant>& settings, Tool* tool)
{
    // "Label_<label>_Type_<type>": the label runs up to the last "_Type_".
    const QString line = settings.value(prefix).toString();
    // In "Label_Gray_Type_4" the mark is found at 10, so the label is the 4 characters from 6 on
    // and the type starts at 16. Searching from the end allows a label that contains "_Type_"
    // itself.
    const int typeAt = line.lastIndexOf(TypeMark);
    // Also covers a mark that was not found, which gives -1. In "Label_Type_1" the mark is at 5
    // and shares its underscore with the start, so the line is refused; an empty label needs both
    // underscores.
    if (!line.startsWith(LabelStart) || typeAt < LabelStart.size())
        return fail(tr("The file \"%1\" cannot be read: the tool line \"%2\" is not of the form "
                       "Label_<label>_Type_<type>.")
                        .arg(QFileInfo(m_path).fileName(), prefix));
    const QString label = line.mid(LabelStart.size(), typeAt - LabelStart.size());
    if (!ToolLabel::isAcceptable(label))
        return fail(tr("The file \"%1\" cannot be read: the label of %2 is longer than %3 characters or holds a "
                       "control character.")
                        .arg(QFileInfo(m_path).fileName(), prefix)
                        .arg(ToolLabel::MaximumLength));
    const QString typeText = line.mid(typeAt + TypeMark.size());
    bool ok = false;
    const int type = typeText.toInt(&ok, 10);
    // toInt also takes forms such as "+4" or "04". Comparing with the number written out again
    // admits only the plain one.
    if (!ok || !isToolType(type) || typeText != QString::number(type))
        return faultAt(prefix, line);

    ColorSettingsModel colorSettings;
    FunctionSettingsModel functionSettings;
    if (!_readColorSettings(prefix, colorSettings, settings) || !_readFunctionSettings(prefix, functionSettings, settings))
        return false;

    const QString activeKey = prefix + ActiveSettingsKey;
    const QString active = settings.value(activeKey).toString();
    static const QRegularExpression activeText(
        QStringLiteral("^[01 ]{0,%1}$").arg(ActiveFunctionsModel::SettingsLength));
    // Accepts only "0", "1" and blanks up to the full length. Shorter text passes, and so does an
    // absent key, which reads as empty.
    if (!activeText.match(active).hasMatch())
        return faultAt(activeKey, active);
    ActiveFunctionsModel activeFunctions;
    activeFunctions.setActiveSettings(active);

    *tool = Tool(number, Tool::EToolType(type), label, colorSettings, functionSettings, activeFunctions);
    return true;
}

QString UserProfileFile::importedName()
{
    // A copy, because ParseSettings takes its path by non-const reference.
    QString path = m_path;
    QMap<QString, QVariant> settings;
    const QString nameInFile = ParseSettings(path, settings) ? settings.value(QStringLiteral("ProfileName")).toString()
                                                             : QString();
    // A file that cannot be read is told by the read that follows.
    m_error.clear();
    return ExportFileName::importedName(QFileInfo(m_path).completeBaseName(), nameInFile);
}

bool UserProfileFile::DidSetTools(QMap<int, Tool>& tools)
{
    Q_UNUSED(tools)
    return true;
}

// Everything that can be refused is checked before the file is opened: the key, the labels and the
// enciphered password. A refusal therefore leaves an existing file alone.
bool UserProfileFile::DidSetUserProfile(UserProfile& profile, QString& name)
{
    m_error.clear();
    SimpleCrypt cipher(DeploymentSettings::passwordStoreKey());
    if (!cipher.hasKey())
        return fail(tr("The profile cannot be exported to \"%1\": no key is set up to encipher its login password.")
                        .arg(QFileInfo(m_path).fileName()));
    QList<const Tool*> tools;
    // The pointers lead into the profile's own map, which must not change until the labels are
    // checked.
    for (const Tool& tool : profile.tools)
        tools << &tool;
    const QString labelFault = firstLabelProblem(tools);
    if (!labelFault.isEmpty())
        return fail(labelFault);
    // Base64 without its trailing "=": a value cannot hold one.
    QString password = cipher.encryptToString(profile.getLoginPw());
    while (password.endsWith(QLatin1Char('=')))
        password.chop(1);
    // An empty value would be read back as an empty password, so the export stops instead.
    if (password.isEmpty())
        return fail(tr("The profile cannot be exported to \"%1\": its login password cannot be enciphered.")
                        .arg(QFileInfo(m_path).fileName()));

    // The name is never read back; a line break in it would start a line of its own.
    QString shownName = name;
    shownName.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));

    QByteArray content;
    {
        // The stream holds text back until it is flushed. Its destructor does that at the end of
        // this block, so content is complete before saveWhole reads it.
        QTextStream out(&content, QIODevice::WriteOnly);
        out.setCodec("UTF-8");
        out << FileSettingsSection << '\n' << "ProfileName=" << shownName << "\n\n";
        out << "[InstrumentSettings]\n"
            << "BeeperVolume=" << ProfileFileValue::integer(profile.getBeeperVolume()) << '\n'
            << BlueToothKey << '=' << ProfileFileValue::truth(profile.getBlueToothActive()) << '\n'
            << "HandPreference=" << ProfileFileValue::integer(profile.getHandPref()) << '\n'
            << "PowerMode=" << ProfileFileValue::integer(profile.getPowerMode()) << "\n\n";
        out << "[UserSettings]\n"
            << LoginPasswordKey << '=' << password << '\n'
            << "Icon=" << ProfileFileValue::integer(profile.getAvatar()) << '\n'
            << "SecurityLevel=" << ProfileFileValue::integer(profile.getSecurityLevel()) << '\n'
            << LanguageKey << '=' << profile.getLanguage() << "\n\n";
        // The empty prefix marks the profile's own settings; those of a tool carry the tool's key
        // in front.
        _writeColorSettings(QString(), profile.colorSettings, out);
        _writeFunctionSettings(QString(), profile.functionSettings, out);
        out << "[ToolSettings]\n";
        // The map's key is the menu position and is written unchanged, so the tool at 0 becomes
        // "Tool0" and returns to the same place.
        for (auto it = profile.tools.cbegin(); it != profile.tools.cend(); ++it)
            _writeTool(ToolKeyPrefix + QString::number(it.key()), it.value(), out);
    }
    return saveWhole(m_path, content, &m_error);
}

// Writes a list of tools without a profile. The error is empty after success and holds the reason
// otherwise.
bool UserProfileFile::writeToolFile(const QString& path, const QList<Tool>& tools, QString* error)
{
    QList<const Tool*> all;
    for (const Tool& tool : tools)
        all << &tool;
    const QString labelFault = firstLabelProblem(all);
    if (!labelFault.isEmpty()) {
        *error = labelFault;
        return false;
    }
    QByteArray content;
    {
        QTextStream out(&content, QIODevice::WriteOnly);
        out.setCodec("UTF-8");
        out << FileSettingsSection << '\n' << "[ToolSettings]\n";
        // Numbered from 1 in list order. The public DidGetTools sorts by these numbers, so the
        // sequence survives.
        for (int i = 0; i < tools.size(); ++i)
            _writeTool(ToolKeyPrefix + QString::number(i + 1), tools.at(i), out);
    }
    error->clear();
    return saveWhole(path, content, error);
}

// Writes the lines that readTool takes apart again: label "Gray" and type 4 under "Tool3" become
// "Tool3=Label_Gray_Type_4", followed by the settings with "Tool3" before each key. It does not
// test the label itself; both callers do that before they start writing.
void UserProfileFile::_writeTool(QString prefix, const Tool& tool, QTextStream& out)
{
    out << prefix << '=' << LabelStart << tool.getLabel() << TypeMark << int(tool.getToolType()) << '\n';
    _writeColorSettings(prefix, tool.getColorSettings(), out);
    _writeFunctionSettings(prefix, tool.getFunctionSettings(), out);
    out << prefix << ActiveSettingsKey << '=' << tool.getActiveFunctions().getActiveSettings() << '\n';
}
