#pragma once

#include "StatePart.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace OmbrelSim {

// The instrument's user profiles: one per slot, slots numbered from 1 in list
// order, and the current profile that the profile commands ("USERPROFILE ...",
// "PARAM ..." of a profile's own settings) address.
//
// Each profile keeps its own settings in the instrument's words. Further
// per-profile content (tools, the profile-wide colour and function settings)
// goes into Profile beside `settings`, saved by profileToJson/profileFromJson.
class ProfileState : public StatePart
{
public:
    // A profile's own settings, as the instrument's commands name them.
    struct Settings
    {
        QString password;                   // empty: none ("EMPTY" on the command line)
        QString securityLevel;              // "OFF", "LOW", "HIGH"
        int handPreference = 1;             // 0 left, 1 right
        bool bluetooth = true;
        QString volumeLevel;                // "OFF", "LOW", "HIGH"
        QString powerTimeout;               // a keyword of powerTimeoutWords()
        QString language;                   // a keyword of languageWords()
        int icon = 5;                       // 0 .. IconCount - 1

        static Settings defaults();
        bool operator==(const Settings& other) const;
    };

    // One entry of a profile's menu that holds a tool: its label, its type word
    // ("BASIC", ... ; "NONE" for an empty slot), its colour and function settings
    // (SettingParameters keys) and its active functions per category word
    // ("NA", "PAPER", "SOLID", "TINT", "OVERPRINT", "GRAYBALANCE").
    struct ToolSlot
    {
        QString label;
        QString type;
        QMap<QString, QString> parameters;
        QMap<QString, QStringList> functions;

        // An empty slot: "DEFAULT", "NONE", the instrument's default settings.
        static ToolSlot empty();
        bool operator==(const ToolSlot& other) const;
    };

    struct Profile
    {
        QString name;
        Settings settings;
        // The profile-wide colour and function settings.
        QMap<QString, QString> parameters;
        // The tools of the menu by slot (1 .. ToolSlotCount); a slot not
        // listed is empty.
        QMap<int, ToolSlot> tools;

        // Every member, as in the settings and tools: the trace of changes
        // (StatePart::sameAs) compares profiles with it.
        bool operator==(const Profile& other) const;
    };

    // Menu slots that can hold a tool; the fixed entries follow them.
    static constexpr int ToolSlotCount = 33;
    // Where the menus lie among the slots. The program files a tool read from
    // slot n under the position n - 1: the two main-screen pages (positions
    // 6 to 11 and 12 to 17) are the slots 7 to 12 and 13 to 18; the two quick
    // tools (positions 1 and 2, stored at position + 18) the slots 19 and 20.
    static constexpr int MainScreenPageSlots = 6;
    static constexpr int FirstMainScreenSlot = 7;
    static constexpr int QuickToolCount = 2;
    static constexpr int FirstQuickToolSlot = 19;

    static constexpr int IconCount = 6;
    // The longest password the instrument keeps.
    static constexpr int MaxPasswordLength = 32;

    QString key() const override { return QStringLiteral("profiles"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;
    int usage(const QString& kind) const override;
    void disconnected() override;
    QJsonValue session() const override;
    bool sameAs(const StatePart& earlier) const override;

    // In slot order: slot n is profiles[n - 1].
    QList<Profile> profiles;
    // Not saved: the slot of the current profile, 0 when there is none.
    int currentSlot = 0;

    // Not saved: the tool opened for editing ("Tool Set Edit", "TOOL GET" with
    // a slot), a copy that "Tool Store" writes back to its slot; slot 0: none.
    int editSlot = 0;
    ToolSlot editTool;

    // The current profile, null when there is none.
    Profile* current();
    // A new profile with the instrument's defaults and an empty menu.
    static Profile newProfile(const QString& name);
    // The type words of tools, "NONE" first; the category words; the
    // keywords of the measurement functions.
    static const QStringList& toolTypeWords();
    static const QStringList& functionCategories();
    static const QStringList& functionKeywords();
    // The slot of the profile of that name (exact), 0 when there is none.
    int slotOf(const QString& name) const;
    bool select(int slot);

    static const QStringList& levelWords();
    static const QStringList& powerTimeoutWords();
    static const QStringList& languageWords();
    // Printable ASCII without blanks, at most MaxPasswordLength characters.
    static bool isValidPassword(const QString& password);

    static QJsonObject profileToJson(const Profile& profile);
    static bool profileFromJson(const QJsonObject& json, Profile* profile, QString* error);
};

} // namespace OmbrelSim
