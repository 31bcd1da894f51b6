#include "InstrumentUserProfileFunctionSettingsModel.h"

InstrumentUserProfileFunctionSettingsModel::InstrumentUserProfileFunctionSettingsModel(const QString& setPrefix,
                                                                                       const QString& getPrefix,
                                                                                       QObject* parent)
    : SettingsRowModel(parent)
    , m_setPrefix(setPrefix)
    , m_getPrefix(getPrefix)
{
}

int InstrumentUserProfileFunctionSettingsModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

// Filled by the settings-model commands.
QVariant InstrumentUserProfileFunctionSettingsModel::data(const QModelIndex&, int) const
{
    return QVariant();
}

// Filled by the settings-model commands.
bool InstrumentUserProfileFunctionSettingsModel::setData(const QModelIndex&, const QVariant&, int)
{
    return false;
}

// Filled by the settings-model commands.
void InstrumentUserProfileFunctionSettingsModel::GetFunctionSettingsModel(FunctionSettingsModel&)
{
}

// Filled by the settings-model commands.
bool InstrumentUserProfileFunctionSettingsModel::SetFunctionSettingsModel(const FunctionSettingsModel&)
{
    return false;
}

void InstrumentUserProfileFunctionSettingsModel::SetIntrumentModel(const QString& model)
{
    m_instrumentModel = model;
}
