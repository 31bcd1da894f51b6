/*
 * Keeps on/off settings as one text, addressed by function x 10 + patch slot. The constructors
 * fill it with "0", the second then switching on a tool type's default positions; setter and
 * getter both go through Index(), so they agree on the place. The text may also be replaced whole
 * or emptied, so its length varies and each access checks it first.
 */
#include "ActiveFunctionsModel.h"

#include <QVector>

namespace {

const QChar On = QLatin1Char('1');
const QChar Off = QLatin1Char('0');

// Positions are in Index() form: 21 is function 2 with Solid, 340 is function 34 without a patch
// type. Each must stay below SettingsLength, because the constructor writes without a length
// check.
QVector<int> defaultPositions(Tool::EToolType type)
{
    switch (type) {
    case Tool::E_Basic:
        return {30, 80, 90, 130, 140, 340};
    case Tool::E_Compare:
        return {20, 30, 80, 90, 130, 140, 340};
    case Tool::E_Search:
        return {20, 30, 130, 140, 340};
    case Tool::E_Jobs:
        return {21, 31, 55, 64, 82, 93, 133, 135, 141, 265, 302, 314};
    case Tool::E_G7:
        return {21, 64, 133, 135, 302, 314};
    case Tool::E_PSO:
    case Tool::E_JapanColor:
        return {21, 31, 54, 64, 72, 82, 93, 131, 133, 135, 141, 265, 302};
    case Tool::E_AutoPatch:
        return {31, 55, 64, 82, 93, 133, 135, 141, 302};
    case Tool::E_QuickDensityTV:
        return {30, 50};
    case Tool::E_QuickCIELab:
        return {330};
    case Tool::E_NoTool:
        break;
    }
    return {};
}

} // namespace

ActiveFunctionsModel::ActiveFunctionsModel()
    : _settings(SettingsLength, Off)
{
}

ActiveFunctionsModel::ActiveFunctionsModel(Tool::EToolType type)
    : _settings(SettingsLength, Off)
{
    for (int position : defaultPositions(type))
        _settings[position] = On;
}

int ActiveFunctionsModel::Index(Tool::EActiveFunctions function, Tool::EPatchType patchType)
{
    int slot = 0;
    switch (patchType) {
    case Tool::E_Solid: slot = 1; break;
    case Tool::E_Tint: slot = 2; break;
    case Tool::E_Overprint: slot = 3; break;
    case Tool::E_GrayBalance: slot = 4; break;
    case Tool::E_Paper: slot = 5; break;
    default: slot = 0; break;
    }
    return int(function) * 10 + slot;
}

void ActiveFunctionsModel::GetToolTypeWithIndex(int index, Tool::EActiveFunctions& function, Tool::EPatchType& patchType)
{
    // Integer division drops the slot: 302 gives function 30, and the remainder 2 gives Tint.
    function = Tool::EActiveFunctions(index / 10);
    switch (index % 10) {
    case 1: patchType = Tool::E_Solid; break;
    case 2: patchType = Tool::E_Tint; break;
    case 3: patchType = Tool::E_Overprint; break;
    case 4: patchType = Tool::E_GrayBalance; break;
    case 5: patchType = Tool::E_Paper; break;
    default: patchType = Tool::E_NoPatchType; break;
    }
}

void ActiveFunctionsModel::setActiveSetting(bool on, Tool::EActiveFunctions function, Tool::EPatchType patchType)
{
    const int position = Index(function, patchType);
    if (position < 0)
        return;
    // After clearActiveSettings(), writing position 21 makes 22 characters: 21 blanks and the new
    // one. Blanks read as off, yet operator== tells them from "0".
    if (_settings.size() < position + 1)
        _settings = _settings.leftJustified(position + 1, QLatin1Char(' '));
    _settings[position] = on ? On : Off;
}

bool ActiveFunctionsModel::getActiveSetting(Tool::EActiveFunctions function, Tool::EPatchType patchType) const
{
    const int position = Index(function, patchType);
    // The bounds come first because at() needs a valid index.
    return position >= 0 && position < _settings.size() && _settings.at(position) == On;
}

void ActiveFunctionsModel::setActiveSettings(const QString& settings)
{
    _settings = settings.size() < SettingsLength ? settings.leftJustified(SettingsLength, Off) : settings;
}

void ActiveFunctionsModel::clearActiveSettings()
{
    _settings.clear();
}
