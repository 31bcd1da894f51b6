#pragma once

#include "Tool.h"

#include <QString>

// Which measurement functions of a tool are switched on, and for the patch
// tools on which patch types: one text of "0" and "1" characters in which
// every (function, patch type) pair has a fixed position, function x 10 + slot.
// This text is what the database stores for a tool and what tool files carry.
class ActiveFunctionsModel
{
public:
    // Nominal length: 35 functions times 10 positions.
    static constexpr int SettingsLength = Tool::ActiveFunctionCount * 10;

    ActiveFunctionsModel();
    // The defaults of a tool type switched on.
    explicit ActiveFunctionsModel(Tool::EToolType type);

    // Position of a pair. Slots: no patch type 0, Solid 1, Tint 2, Overprint 3,
    // GrayBalance 4, Paper 5; any other patch value counts as no patch type.
    static int Index(Tool::EActiveFunctions function, Tool::EPatchType patchType);
    // The inverse of Index; slots 6 to 9 give no patch type.
    static void GetToolTypeWithIndex(int index, Tool::EActiveFunctions& function, Tool::EPatchType& patchType);

    // Writes "1" or "0" at the pair's position; a shorter text is first
    // lengthened with blanks (which read as off).
    void setActiveSetting(bool on, Tool::EActiveFunctions function, Tool::EPatchType patchType);
    // True when the pair's position lies inside the text and holds "1".
    bool getActiveSetting(Tool::EActiveFunctions function, Tool::EPatchType patchType) const;

    // Takes the text, padded with "0" to the nominal length when shorter; a
    // longer text is kept whole.
    void setActiveSettings(const QString& settings);
    const QString& getActiveSettings() const { return _settings; }
    // Empties the text: every position reads as off until written again.
    void clearActiveSettings();

    bool operator==(const ActiveFunctionsModel& other) const { return _settings == other._settings; }
    bool operator!=(const ActiveFunctionsModel& other) const { return !(*this == other); }

private:
    QString _settings;
};
