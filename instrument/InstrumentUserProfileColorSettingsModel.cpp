#include "InstrumentUserProfileColorSettingsModel.h"

InstrumentUserProfileColorSettingsModel::InstrumentUserProfileColorSettingsModel(const QString& setPrefix,
                                                                                 const QString& getPrefix,
                                                                                 QObject* parent)
    : SettingsRowModel(parent)
    , m_setPrefix(setPrefix)
    , m_getPrefix(getPrefix)
{
}

int InstrumentUserProfileColorSettingsModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

// Filled by the settings-model commands.
QVariant InstrumentUserProfileColorSettingsModel::data(const QModelIndex&, int) const
{
    return QVariant();
}

// Filled by the settings-model commands.
bool InstrumentUserProfileColorSettingsModel::setData(const QModelIndex&, const QVariant&, int)
{
    return false;
}

// Filled by the settings-model commands.
void InstrumentUserProfileColorSettingsModel::GetColorSettingsModel(ColorSettingsModel&)
{
}

// Filled by the settings-model commands.
bool InstrumentUserProfileColorSettingsModel::SetColorSettingsModel(const ColorSettingsModel&)
{
    return false;
}
