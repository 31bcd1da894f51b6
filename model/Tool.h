#pragma once

#include "ColorSettingsModel.h"
#include "FunctionSettingsModel.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

class ActiveFunctionsModel;

// One measurement tool of a user profile (a measurement mode in the
// instrument's menus): its kind, label and number, the settings it measures
// with, and the masks that say which of those settings its kind may show.
//
// A Tool is a QObject for its meta-object only; it is copied and assigned as a
// value. Every tool owns its own ActiveFunctionsModel: copies never share one.
class Tool : public QObject
{
    Q_OBJECT

public:
    // Kinds of tool; single bits so that sets of kinds fit one mask.
    enum EToolType : qint32 {
        E_NoTool = 0,
        E_Basic = 1,
        E_Compare = 2,
        E_Search = 4,
        E_Jobs = 8,
        E_G7 = 16,
        E_PSO = 32,
        E_JapanColor = 64,
        E_AutoPatch = 128,
        E_QuickDensityTV = 256,   // quick tool "Density/TV"
        E_QuickCIELab = 512       // quick tool "CIEL*a*b*"
    };

    // Patch kinds on which a patch tool's functions are chosen (bits; not the
    // patch kinds of job templates).
    enum EPatchType : qint32 {
        E_NoPatchType = 0,
        E_Solid = 1,
        E_Tint = 2,
        E_Overprint = 4,
        E_Paper = 8,
        E_GrayBalance = 16
    };

    // The measurement functions of the instrument.
    enum EActiveFunctions : qint32 {
        E_ScanSupport = 0,
        E_SimultaneousM1 = 1,
        E_BestMatch = 2,
        E_Density = 3,
        E_DensityTrend = 4,
        E_AllDensities = 5,
        E_CMYBalance = 6,
        E_ToneValue = 7,
        E_ToneValueIncrease = 8,
        E_Trapping = 9,
        E_PrintCharacteristics = 10,
        E_Contrast = 11,
        E_HueErrorGrayness = 12,
        E_CIELab = 13,
        E_DensityCIELab = 14,
        E_CIELch = 15,
        E_DeTrend = 16,
        E_CIEXYZ = 17,
        E_CIEYxy = 18,
        E_PaperIndices = 19,
        E_Metamerism = 20,
        E_AbsoluteColorStrength = 21,
        E_RelativeColorStrength = 22,
        E_Opacity = 23,
        E_PrintingPlate = 24,
        E_ReflectanceGraph = 25,
        E_PaperQC = 26,
        E_InksQC = 27,
        E_GrayBalanceQC = 28,
        E_BestMatchTable = 29,
        E_TVITable = 30,
        E_G7GrayBalance = 31,
        E_DensityCIELch = 32,
        E_QuickCIELabMeasurement = 33,
        E_BrightenerIndex = 34
    };
    static constexpr int ActiveFunctionCount = 35;

    // Bit n set: colour setting n is shown (see the colour-settings form).
    typedef quint64 ColorSettingsFlags;
    // Bit n set: function-settings group n is shown (first mask) or editable
    // (second mask; only bits 17 to 19 are consulted there).
    typedef quint64 FunctionsSettingsFlags;

    typedef QMap<EActiveFunctions, QString> ActiveFunctionNameTable;
    typedef QMap<EActiveFunctions, quint64> ActiveFunctionMaskTable;

    Tool();
    Tool(int id, EToolType type, QString label, const ColorSettingsModel& colorSettings,
         const FunctionSettingsModel& functionSettings, const ActiveFunctionsModel& activeFunctions);
    Tool(const Tool& other);
    Tool& operator=(const Tool& other);
    ~Tool() override;

    int getId() const { return _id; }
    void setId(int id) { _id = id; }
    EToolType getToolType() const { return _toolType; }
    void setToolType(EToolType type) { _toolType = type; }
    QString getLabel() const { return _label; }
    void setLabel(const QString& label) { _label = label; }

    ColorSettingsFlags getColorSettingsMask() const { return _colorSettingsMask; }
    void setColorSettingsMask(ColorSettingsFlags mask) { _colorSettingsMask = mask; }
    FunctionsSettingsFlags getFunctionSettingsMask() const { return _functionSettingsMask; }
    void setFunctionSettingsMask(FunctionsSettingsFlags mask) { _functionSettingsMask = mask; }
    FunctionsSettingsFlags getFunctionSettingsEnableMask() const { return _functionSettingsEnableMask; }
    void setFunctionSettingsEnableMask(FunctionsSettingsFlags mask) { _functionSettingsEnableMask = mask; }

    ColorSettingsModel& getColorSettings() { return _colorSettings; }
    const ColorSettingsModel& getColorSettings() const { return _colorSettings; }
    void setColorSettings(const ColorSettingsModel& settings) { _colorSettings = settings; }
    FunctionSettingsModel& getFunctionSettings() { return _functionSettings; }
    const FunctionSettingsModel& getFunctionSettings() const { return _functionSettings; }
    void setFunctionSettings(const FunctionSettingsModel& settings) { _functionSettings = settings; }

    ActiveFunctionsModel& getActiveFunctions() { return *_activeFunctions; }
    const ActiveFunctionsModel& getActiveFunctions() const { return *_activeFunctions; }
    void setActiveFunctions(const ActiveFunctionsModel& activeFunctions);

    // The three masks a tool of the type gets when it is built.
    static ColorSettingsFlags ColorSettingsMaskForType(EToolType type);
    static FunctionsSettingsFlags FunctionSettingsMaskForType(EToolType type);
    static FunctionsSettingsFlags FunctionSettingsEnableMaskForType(EToolType type);

    // Jobs, G7, PSO, Japan Color.
    static bool IsJobTool(EToolType type);
    // The job tools and Auto Patch: their functions are chosen per patch type.
    static bool IsPatchTool(EToolType type);

    // The table that says which functions a tool of the type offers: for the
    // patch tools the patch-type table of the type (function -> EPatchType
    // bits), for every other type the tool-type table (function -> EToolType
    // bits, to be tested against the type).
    static const ActiveFunctionMaskTable& ActiveFunctionsTableForType(EToolType type);

    // Process-wide tables, filled during static initialisation and never
    // changed afterwards. Do not read them from another static initialiser.
    static const ActiveFunctionNameTable _ActiveFunctionNamesMap;
    static const ActiveFunctionMaskTable _ActiveFunctionsToolTypeMap;
    static const ActiveFunctionMaskTable _ActiveFunctionsJobPatchTypesMap;
    static const ActiveFunctionMaskTable _ActiveFunctionsAutoPatchPatchTypesMap;
    static const ActiveFunctionMaskTable _ActiveFunctionsG7JobPatchTypesMap;

    // Builders of the tables above; each returns a newly filled table.
    static ActiveFunctionNameTable _ActiveFunctionNames();
    static ActiveFunctionMaskTable _ActiveFunctionsToolType();
    static ActiveFunctionMaskTable _ActiveFunctionsJobPatchTypes();
    static ActiveFunctionMaskTable _ActiveFunctionsG7JobPatchTypes();
    static ActiveFunctionMaskTable _ActiveFunctionsAutoPatchPatchTypes();

private:
    ColorSettingsFlags _colorSettingsMask = 0;
    ColorSettingsModel _colorSettings;
    FunctionsSettingsFlags _functionSettingsMask = 0;
    FunctionsSettingsFlags _functionSettingsEnableMask = 0;
    FunctionSettingsModel _functionSettings;
    std::unique_ptr<ActiveFunctionsModel> _activeFunctions;
    QString _label;
    EToolType _toolType = E_NoTool;
    int _id = 0;
};

// Users of Tool nearly always reach into its active functions.
#include "ActiveFunctionsModel.h"
