#pragma once

#include "ToolImportExport.h"
#include "UserProfileImportExport.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class ColorSettingsModel;
class FunctionSettingsModel;
class QTextStream;
class QWidget;
class Tool;
class UserProfile;

// Reader and writer of the user-profile files (".qjb": a profile with its
// settings and the tools of its menus) and reader of the tool files (".qjbt":
// tools for the tool box), text files of section lines and key=value lines.
// The tool files are written by writeToolFile, with the same tool writer as
// the profile files.
//
// The files come from outside: a file is read only when it is a regular file
// of at most MaximumFileSize bytes with at most MaximumToolEntries tool lines,
// and the whole file is checked before anything is handed on. Every value
// must be of its form, every word of its vocabulary, every enumeration within
// its values; a file that breaks any rule gives false, nothing read, and the
// reason in errorString(). Numbers are written and read with "." whatever the
// locale. The login password is stored enciphered under the deployment's
// password-store key; files are written whole or not at all, owner-only.
//
// One object lives on the caller's stack for one operation; no file stays open
// between calls.
class UserProfileFile : public QObject, public Ombrel::UserProfileImportExport, public Ombrel::ToolImportExport
{
    Q_OBJECT
    Q_INTERFACES(Ombrel::UserProfileImportExport Ombrel::ToolImportExport)

public:
    static constexpr qint64 MaximumFileSize = 8 * 1024 * 1024;
    static constexpr int MaximumToolEntries = 1000;
    // Tools of a profile stand at the menu positions 0 to MenuPositions - 1.
    static constexpr int MenuPositions = 20;

    // How the numbers n of the tool lines "Tool<n>" are taken: in a profile
    // file as menu positions (0 to 19), in a tool file only as the order.
    enum class ToolNumbers { MenuPositions, Order };

    explicit UserProfileFile(QString path, QObject* parent = nullptr);

    // Reads the profile file into `profile` under `name` (the file's own
    // "ProfileName" is not used: the importer names the profile, see
    // importedName). False, with the profile as it was apart from its name,
    // when the file cannot be read or breaks a rule.
    bool DidGetUserProfile(UserProfile& profile, const QString& name) override;
    // Writes `profile` as a profile file with `name` on its "ProfileName" line,
    // replacing the file only once the whole text is written. False when no
    // password-store key is set up, a tool label cannot be written, or the
    // file cannot be written; the previous file then stays.
    bool DidSetUserProfile(UserProfile& profile, QString& name) override;
    // Reads the tools of the tool file at `path` (numbers only order them):
    // when `settings` is empty the file is read into it first. The tools go
    // into `tools` under their numbers only when every one of them is sound.
    bool DidGetTools(QString& path, QMap<int, Tool>& tools, QMap<QString, QVariant>& settings) override;
    // The name a profile imported from the file takes: the file's name
    // without its folder and extension (team.red.qjb gives team.red), or the
    // file's "ProfileName" when the file still carries the name an export
    // proposed for it (ExportFileName), so that a name holding what a file
    // name cannot ("/") comes back whole.
    QString importedName();
    // Does nothing: tool files are written with writeToolFile.
    bool DidSetTools(QMap<int, Tool>& tools) override;

    // Reads the file at `path` into `settings` (key -> text up to the next
    // "="; later lines win). False when the file is not a regular file, is too
    // large, holds too many tool lines or does not begin with "[FileSettings]".
    bool ParseSettings(QString& path, QMap<QString, QVariant>& settings);
    // The tools of a read settings map, numbered as `numbers` says; false, and
    // `tools` untouched, when one of them breaks a rule.
    bool DidGetTools(QMap<int, Tool>& tools, QMap<QString, QVariant>& settings,
                     ToolNumbers numbers = ToolNumbers::Order);

    // Writes a tool file at `path`: the tools in list order as Tool1, Tool2, ...
    // False, with the reason in `error` and the previous file kept, when a
    // label cannot be written or the file cannot be written whole.
    static bool writeToolFile(const QString& path, const QList<Tool>& tools, QString* error);

    // One tool entry under the key prefix (such as "Tool6"). The label must
    // have passed labelProblem.
    static void _writeTool(QString prefix, const Tool& tool, QTextStream& out);
    static void _writeColorSettings(QString prefix, const ColorSettingsModel& model, QTextStream& out);
    static void _writeFunctionSettings(QString prefix, const FunctionSettingsModel& model, QTextStream& out);
    // Set every field of the block from the settings map; false, with the
    // reason in errorString(), when a value breaks a rule (the model may then
    // hold part of the block: read into a model of your own).
    bool _readColorSettings(QString prefix, ColorSettingsModel& model, const QMap<QString, QVariant>& settings);
    bool _readFunctionSettings(QString prefix, FunctionSettingsModel& model, const QMap<QString, QVariant>& settings);

    // Why a tool's label cannot go into a file (it holds "=" or a line break,
    // which would not come back); empty when it can.
    static QString labelProblem(const Tool& tool);

    // One sentence naming the file and the key or value at fault in the last
    // operation that failed; empty after success. Never holds a password.
    QString errorString() const { return m_error; }
    // Shows errorString() to the person in a warning box with this title.
    void showError(QWidget* parent, const QString& title) const;

private:
    bool fail(const QString& reason);
    bool faultAt(const QString& key, const QString& value);
    bool readProfileValues(UserProfile& profile, const QMap<QString, QVariant>& settings);
    bool readLoginPassword(const QMap<QString, QVariant>& settings, QString* password);
    bool readTool(const QString& prefix, int number, const QMap<QString, QVariant>& settings, Tool* tool);

    QString m_path;
    QString m_error;
};
