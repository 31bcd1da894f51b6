/*
 * Builds and copies measurement tools and answers, from fixed tables, what a kind of tool shows
 * and offers. One switch maps a kind to its three bit masks, and both the full constructor and the
 * static mask getters read it, so they agree. The functions on offer come from separate maps:
 * ActiveFunctionsTableForType picks one, and the caller tests a patch-type bit in it for patch
 * tools or the tool-type bit for the rest. Each tool holds its function model through a pointer,
 * so copying and assigning clone the model.
 */
#include "Tool.h"

namespace {

// All five EPatchType bits, 1 + 2 + 4 + 8 + 16 = 31. A new patch type must be added here too, or
// the functions meant for every patch will leave it out.
constexpr quint64 AllPatchTypes = Tool::E_Solid | Tool::E_Tint | Tool::E_Overprint | Tool::E_Paper | Tool::E_GrayBalance;
constexpr quint64 SolidTint = Tool::E_Solid | Tool::E_Tint;

// Patch types per function shared by the job and G7 tables (the job table adds
// Brightener Index on paper).
Tool::ActiveFunctionMaskTable jobPatchTypesWithoutBrightener()
{
    // A function without a row, such as E_Opacity, reads as 0 through QMap::value, so it matches
    // no patch type. Masks combine by OR: E_InksQC holds 1 | 4 = 5, which accepts solid and
    // overprint patches but not tints (5 & 2 = 0).
    return {
        {Tool::E_BestMatch, Tool::E_Solid},
        {Tool::E_Density, SolidTint},
        {Tool::E_DensityTrend, SolidTint},
        {Tool::E_AllDensities, AllPatchTypes},
        {Tool::E_CMYBalance, Tool::E_GrayBalance},
        {Tool::E_ToneValue, Tool::E_Tint},
        {Tool::E_ToneValueIncrease, Tool::E_Tint},
        {Tool::E_Trapping, Tool::E_Overprint},
        {Tool::E_Contrast, Tool::E_Tint},
        {Tool::E_HueErrorGrayness, Tool::E_Solid},
        {Tool::E_CIELab, AllPatchTypes},
        {Tool::E_DensityCIELab, SolidTint},
        {Tool::E_CIELch, AllPatchTypes},
        {Tool::E_DeTrend, AllPatchTypes},
        {Tool::E_CIEXYZ, AllPatchTypes},
        {Tool::E_CIEYxy, AllPatchTypes},
        {Tool::E_PaperIndices, Tool::E_Paper},
        {Tool::E_Metamerism, Tool::E_Solid},
        {Tool::E_AbsoluteColorStrength, Tool::E_Solid},
        {Tool::E_RelativeColorStrength, Tool::E_Solid},
        {Tool::E_ReflectanceGraph, AllPatchTypes},
        {Tool::E_PaperQC, Tool::E_Paper},
        {Tool::E_InksQC, Tool::E_Solid | Tool::E_Overprint},
        {Tool::E_GrayBalanceQC, Tool::E_GrayBalance},
        {Tool::E_BestMatchTable, Tool::E_Solid},
        {Tool::E_TVITable, Tool::E_Tint},
        {Tool::E_G7GrayBalance, Tool::E_GrayBalance},
        {Tool::E_DensityCIELch, SolidTint},
    };
}

// The three masks of one tool kind, in the order the braces in masksForType fill them. In each row
// there, enabled has no bit that functions lacks.
struct ToolMasks
{
    Tool::ColorSettingsFlags color;
    Tool::FunctionsSettingsFlags functions;
    Tool::FunctionsSettingsFlags enabled;
};

// Bit n of a mask stands for setting or group n. For E_QuickCIELab the colour mask 0x1d is 16 + 8
// + 4 + 1, so colour settings 0, 2, 3 and 4 are shown, and its two zero masks show no function
// group. The argument must be a single kind; a combination of kinds matches no case.
ToolMasks masksForType(Tool::EToolType type)
{
    switch (type) {
    case Tool::E_Basic: return {0x467, 0xdffa, 0xdffa};
    case Tool::E_Compare: return {0x264ff, 0x43fffb, 0x43fffb};
    case Tool::E_Search: return {0x2747f, 0x40f001, 0x40f001};
    case Tool::E_Jobs: return {0x6f7ff, 0x4ff3fb, 0x4ff3fb};
    case Tool::E_G7: return {0x7f7ff, 0x41f3ff, 0x41f3ff};
    // PSO and Japan Color show paper QC, gray balance QC and the TVI table
    // without letting them be edited.
    case Tool::E_PSO:
    // The masks differ by 0x4ff3fb - 0x41f3fb = 0xe0000, which is bits 17, 18 and 19: those groups
    // are shown but not editable. The first two masks equal those of E_Jobs.
    case Tool::E_JapanColor: return {0x6f7ff, 0x4ff3fb, 0x41f3fb};
    case Tool::E_AutoPatch: return {0x4c67, 0x8d3fe, 0x8d3fe};
    case Tool::E_QuickDensityTV: return {0x462, 0x30017a, 0x30017a};
    case Tool::E_QuickCIELab: return {0x1d, 0, 0};
    case Tool::E_NoTool: break;
    }
    // Reached for E_NoTool and for any value without a case, so a kind added to the enum but not
    // to the switch shows nothing at all.
    return {0, 0, 0};
}

} // namespace

// Built before main, in this order; read-only afterwards.
const Tool::ActiveFunctionNameTable Tool::_ActiveFunctionNamesMap = Tool::_ActiveFunctionNames();
// Within this source file, statics are initialised in the order of their definitions. The builders
// use only constants and each other, not these maps, so no map depends on an earlier one being
// filled.
const Tool::ActiveFunctionMaskTable Tool::_ActiveFunctionsToolTypeMap = Tool::_ActiveFunctionsToolType();
const Tool::ActiveFunctionMaskTable Tool::_ActiveFunctionsJobPatchTypesMap = Tool::_ActiveFunctionsJobPatchTypes();
const Tool::ActiveFunctionMaskTable Tool::_ActiveFunctionsAutoPatchPatchTypesMap = Tool::_ActiveFunctionsAutoPatchPatchTypes();
const Tool::ActiveFunctionMaskTable Tool::_ActiveFunctionsG7JobPatchTypesMap = Tool::_ActiveFunctionsG7JobPatchTypes();

// Makes a tool of kind E_NoTool with number 0 and zero masks. The function model is still
// allocated, because getActiveFunctions dereferences the pointer without a test.
Tool::Tool()
    : _activeFunctions(std::make_unique<ActiveFunctionsModel>())
{
}

// Settings and function model are copied from the arguments, so later changes to the caller's
// objects do not reach the tool. The label is taken by value and moved into place.
Tool::Tool(int id, EToolType type, QString label, const ColorSettingsModel& colorSettings,
           const FunctionSettingsModel& functionSettings, const ActiveFunctionsModel& activeFunctions)
    : _colorSettings(colorSettings)
    , _functionSettings(functionSettings)
    , _activeFunctions(std::make_unique<ActiveFunctionsModel>(activeFunctions))
    , _label(std::move(label))
    , _toolType(type)
    , _id(id)
{
    // The masks are derived from the type only here. setToolType leaves them as they are, so code
    // that changes the kind of an existing tool must also set the three masks, for instance from
    // the static getters below.
    const ToolMasks masks = masksForType(type);
    _colorSettingsMask = masks.color;
    _functionSettingsMask = masks.functions;
    _functionSettingsEnableMask = masks.enabled;
}

// QObject cannot be copied, so the base is built afresh: the copy has no parent, and no object
// name or signal connections come over. Declaring this constructor also suppresses an implicit
// move, so a temporary is cloned as well and its model pointer is never left null.
Tool::Tool(const Tool& other)
    : QObject()
    , _colorSettingsMask(other._colorSettingsMask)
    , _colorSettings(other._colorSettings)
    , _functionSettingsMask(other._functionSettingsMask)
    , _functionSettingsEnableMask(other._functionSettingsEnableMask)
    , _functionSettings(other._functionSettings)
    , _activeFunctions(std::make_unique<ActiveFunctionsModel>(*other._activeFunctions))
    , _label(other._label)
    , _toolType(other._toolType)
    , _id(other._id)
{
}

Tool& Tool::operator=(const Tool& other)
{
    // The copy of the other tool's active functions is made before this tool's
    // own model goes, so assigning a tool to itself keeps it intact.
    auto activeFunctions = std::make_unique<ActiveFunctionsModel>(*other._activeFunctions);
    // Only the fields of Tool are taken over. The QObject part, with its parent and connections,
    // stays that of the assigned tool.
    _id = other._id;
    _toolType = other._toolType;
    _colorSettingsMask = other._colorSettingsMask;
    _functionSettingsMask = other._functionSettingsMask;
    _functionSettingsEnableMask = other._functionSettingsEnableMask;
    _colorSettings = other._colorSettings;
    _functionSettings = other._functionSettings;
    _label = other._label;
    // This destroys the old model, so a reference obtained earlier from getActiveFunctions dangles
    // after an assignment. setActiveFunctions, by contrast, writes into the existing model and
    // keeps such references valid.
    _activeFunctions = std::move(activeFunctions);
    return *this;
}

// Defined here because the unique_ptr needs the complete ActiveFunctionsModel to delete it, and
// the class definition sees only a forward declaration.
Tool::~Tool() = default;

void Tool::setActiveFunctions(const ActiveFunctionsModel& activeFunctions)
{
    *_activeFunctions = activeFunctions;
}

// Gives the mask of the kind, not of a particular tool, whose own mask may have been replaced
// through setColorSettingsMask.
Tool::ColorSettingsFlags Tool::ColorSettingsMaskForType(EToolType type)
{
    return masksForType(type).color;
}

Tool::FunctionsSettingsFlags Tool::FunctionSettingsMaskForType(EToolType type)
{
    return masksForType(type).functions;
}

Tool::FunctionsSettingsFlags Tool::FunctionSettingsEnableMaskForType(EToolType type)
{
    return masksForType(type).enabled;
}

// Compares whole values rather than testing bits, so a combined set such as E_Jobs | E_G7 (24) is
// not a job tool.
bool Tool::IsJobTool(EToolType type)
{
    return type == E_Jobs || type == E_G7 || type == E_PSO || type == E_JapanColor;
}

bool Tool::IsPatchTool(EToolType type)
{
    return IsJobTool(type) || type == E_AutoPatch;
}

// The cases before default must stay in step with IsPatchTool, since that tells a caller how to
// read the result. A patch tool missing here would get tool-type bits and test patch bits against
// them: E_Tint and E_Compare are both 2, so the mix-up would go unnoticed. The returned reference
// is to a static map and stays valid while the program runs.
const Tool::ActiveFunctionMaskTable& Tool::ActiveFunctionsTableForType(EToolType type)
{
    switch (type) {
    case E_Jobs:
    case E_PSO:
    case E_JapanColor: return _ActiveFunctionsJobPatchTypesMap;
    case E_G7: return _ActiveFunctionsG7JobPatchTypesMap;
    case E_AutoPatch: return _ActiveFunctionsAutoPatchPatchTypesMap;
    default: return _ActiveFunctionsToolTypeMap;
    }
}

Tool::ActiveFunctionNameTable Tool::_ActiveFunctionNames()
{
    // Function 33, the measurement of the quick tool "CIEL*a*b*", has no name.
    return {
        {E_ScanSupport, QStringLiteral("Scan Support")},
        {E_SimultaneousM1, QStringLiteral("Simultaneous M1 Measurements")},
        {E_BestMatch, QStringLiteral("BestMatch")},
        {E_Density, QStringLiteral("Density")},
        {E_DensityTrend, QStringLiteral("Density Trend")},
        {E_AllDensities, QStringLiteral("All Densities")},
        {E_CMYBalance, QStringLiteral("CMY Balance")},
        {E_ToneValue, QStringLiteral("Tone Value (Dot Area)")},
        {E_ToneValueIncrease, QStringLiteral("Tone Value Increase (Dot Gain)")},
        {E_Trapping, QStringLiteral("Trapping")},
        {E_PrintCharacteristics, QStringLiteral("Print Characteristics")},
        {E_Contrast, QStringLiteral("Contrast")},
        {E_HueErrorGrayness, QStringLiteral("Hue Error & Grayness")},
        {E_CIELab, QStringLiteral("CIE L*a*b*")},
        {E_DensityCIELab, QStringLiteral("Density & CIE L*a*b*")},
        {E_CIELch, QStringLiteral("CIE L*C*h\u00b0")},
        {E_DeTrend, QStringLiteral("dE Trend")},
        {E_CIEXYZ, QStringLiteral("CIE XYZ")},
        {E_CIEYxy, QStringLiteral("CIE Yxy")},
        {E_PaperIndices, QStringLiteral("Paper Indices")},
        {E_Metamerism, QStringLiteral("Metamerism")},
        {E_AbsoluteColorStrength, QStringLiteral("Absolute Color Strength (K/S)")},
        {E_RelativeColorStrength, QStringLiteral("Relative Color Strength (DS)")},
        {E_Opacity, QStringLiteral("Opacity")},
        {E_PrintingPlate, QStringLiteral("Printing Plate")},
        {E_ReflectanceGraph, QStringLiteral("Reflectance Graph")},
        {E_PaperQC, QStringLiteral("Paper QC")},
        {E_InksQC, QStringLiteral("Inks QC")},
        {E_GrayBalanceQC, QStringLiteral("Gray Balance QC")},
        {E_BestMatchTable, QStringLiteral("BestMatch Table")},
        {E_TVITable, QStringLiteral("TVI Table")},
        {E_G7GrayBalance, QStringLiteral("G7 Gray Balance")},
        {E_DensityCIELch, QStringLiteral("Density & CIE L*C*h\u00b0")},
        {E_BrightenerIndex, QStringLiteral("Brightener Index")},
    };
}

// Each constant is the sum of the EToolType bits in its name: 0x18f is 256 + 128 + 8 + 4 + 2 + 1,
// and dropping Search (4) gives 0x18b. To test a kind, AND it with the entry: E_Opacity holds 0x7,
// so E_Search (4) offers it and E_QuickDensityTV (256) does not. The bits of G7, PSO and Japan
// Color appear nowhere here, as ActiveFunctionsTableForType sends those kinds to patch-type
// tables.
Tool::ActiveFunctionMaskTable Tool::_ActiveFunctionsToolType()
{
    // Functions 0, 1 and 31 are offered by no tool type through this table.
    constexpr quint64 BasicCompareSearchJobsAutoDensity = 0x18f;
    constexpr quint64 BasicCompareJobsAutoDensity = 0x18b;
    constexpr quint64 BasicCompareSearchJobsAuto = 0x8f;
    constexpr quint64 BasicCompareJobsAuto = 0x8b;
    constexpr quint64 JobsAuto = 0x88;
    constexpr quint64 CompareSearchJobs = 0xe;
    constexpr quint64 CompareJobs = 0xa;
    constexpr quint64 Jobs = 0x8;
    constexpr quint64 BasicCompareSearch = 0x7;
    constexpr quint64 BasicCompare = 0x3;
    constexpr quint64 QuickCIELab = 0x200;
    return {
        {E_BestMatch, CompareSearchJobs},
        {E_Density, BasicCompareSearchJobsAutoDensity},
        {E_DensityTrend, BasicCompareJobsAuto},
        {E_AllDensities, BasicCompareJobsAutoDensity},
        {E_CMYBalance, CompareJobs},
        {E_ToneValue, BasicCompareJobsAuto},
        {E_ToneValueIncrease, BasicCompareJobsAuto},
        {E_Trapping, BasicCompareJobsAuto},
        {E_PrintCharacteristics, BasicCompare},
        {E_Contrast, BasicCompareSearchJobsAuto},
        {E_HueErrorGrayness, BasicCompareSearchJobsAuto},
        {E_CIELab, BasicCompareSearchJobsAuto},
        {E_DensityCIELab, BasicCompareSearchJobsAuto},
        {E_CIELch, BasicCompareSearchJobsAuto},
        {E_DeTrend, CompareSearchJobs},
        {E_CIEXYZ, BasicCompareSearchJobsAuto},
        {E_CIEYxy, BasicCompareSearchJobsAuto},
        {E_PaperIndices, BasicCompareSearchJobsAuto},
        {E_Metamerism, CompareSearchJobs},
        {E_AbsoluteColorStrength, BasicCompareSearchJobsAuto},
        {E_RelativeColorStrength, CompareSearchJobs},
        {E_Opacity, BasicCompareSearch},
        {E_PrintingPlate, BasicCompare},
        {E_ReflectanceGraph, BasicCompareSearchJobsAuto},
        {E_PaperQC, CompareJobs},
        {E_InksQC, Jobs},
        {E_GrayBalanceQC, Jobs},
        {E_BestMatchTable, Jobs},
        {E_TVITable, JobsAuto},
        {E_DensityCIELch, BasicCompareSearchJobsAuto},
        {E_QuickCIELabMeasurement, QuickCIELab},
        {E_BrightenerIndex, BasicCompareSearchJobsAuto},
    };
}

Tool::ActiveFunctionMaskTable Tool::_ActiveFunctionsJobPatchTypes()
{
    // The shared builder returns a new map on each call, so the row added here does not show up in
    // the G7 table.
    ActiveFunctionMaskTable table = jobPatchTypesWithoutBrightener();
    table.insert(E_BrightenerIndex, E_Paper);
    return table;
}

Tool::ActiveFunctionMaskTable Tool::_ActiveFunctionsG7JobPatchTypes()
{
    return jobPatchTypesWithoutBrightener();
}

// Written out separately, so a change to the shared job rows must be repeated here if it concerns
// Auto Patch. The rows present carry the same patch types as in the job table; BestMatch and its
// table, Metamerism, Relative Color Strength, G7 Gray Balance and the paper, inks and gray balance
// QC functions have no row.
Tool::ActiveFunctionMaskTable Tool::_ActiveFunctionsAutoPatchPatchTypes()
{
    return {
        {E_Density, SolidTint},
        {E_DensityTrend, SolidTint},
        {E_AllDensities, AllPatchTypes},
        {E_CMYBalance, E_GrayBalance},
        {E_ToneValue, E_Tint},
        {E_ToneValueIncrease, E_Tint},
        {E_Trapping, E_Overprint},
        {E_Contrast, E_Tint},
        {E_HueErrorGrayness, E_Solid},
        {E_CIELab, AllPatchTypes},
        {E_DensityCIELab, SolidTint},
        {E_CIELch, AllPatchTypes},
        {E_DeTrend, AllPatchTypes},
        {E_CIEXYZ, AllPatchTypes},
        {E_CIEYxy, AllPatchTypes},
        {E_PaperIndices, E_Paper},
        {E_AbsoluteColorStrength, E_Solid},
        {E_ReflectanceGraph, AllPatchTypes},
        {E_TVITable, E_Tint},
        {E_DensityCIELch, SolidTint},
        {E_BrightenerIndex, E_Paper},
    };
}
