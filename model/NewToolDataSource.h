#pragma once

class ColorSettingsModel;
class FunctionSettingsModel;

// Where the settings of a new tool come from: the profile being edited fills
// the models given with the settings every new tool starts with.
class NewToolDataSource
{
public:
    virtual void GetColorSettingsModel(ColorSettingsModel& model) = 0;
    virtual void GetFunctionSettingsModel(FunctionSettingsModel& model) = 0;

protected:
    ~NewToolDataSource() = default;
};
