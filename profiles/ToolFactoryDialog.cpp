/*
 * Offers ready-made tools as clickable tiles and remembers the one that was picked. Initialize
 * walks the preset table in order, lets a preset's change function alter a working copy of the
 * settings, and puts a tile for each accepted preset into the palette. The palette and its tiles
 * let the mouse through, so the dialog itself gets press and release and looks up the tile at the
 * release point. The constructor leaves the palette empty, so Initialize has to run before there
 * is anything to pick.
 */
#include "ToolFactoryDialog.h"

#include "ActiveFunctionsModel.h"
#include "ColorSettingsModel.h"
#include "CopyToolValidator.h"
#include "FunctionSettingsModel.h"
#include "ToolWidget.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Formula and condition tokens are the instrument's words: never translated.
const QString MurrayDavies = QStringLiteral("MURRAY-DAVIES");
const QString Sctv = QStringLiteral("SCTV");
const QString PaperWhite = QStringLiteral("MINUSPAPER");
const QString Absolute = QStringLiteral("ABSOLUTE");

// First in the chain, so what is set here and not set again later also reaches PSO and Japan
// Color. The formulas for cyan, magenta, yellow and black are an example: psoChanges sets the spot
// formula only.
void g7Changes(ColorSettingsModel& color, FunctionSettingsModel& function)
{
    function.setColorSpace(FunctionSettingsModel::ColorSpaceLab);
    function.setSpread(FunctionSettingsModel::SpreadAll);
    function.setGrayBalanceQC(FunctionSettingsModel::GrayBalanceQCLECh);
    color.setCifValue(QStringLiteral("M1"));
    color.setDifValue(QStringLiteral("M1"));
    color.setDsValue(QStringLiteral("T"));
    color.setWhiteBase(Absolute);
    function.setToneValueCyan(MurrayDavies);
    function.setToneValueMagenta(MurrayDavies);
    function.setToneValueYellow(MurrayDavies);
    function.setToneValueBlack(MurrayDavies);
    function.setToneValueSpot(Sctv);
    color.setDeMethodValue(QStringLiteral("DE00"));
}

// Runs on top of g7Changes and replaces, among others, its spot formula, white base and
// conditions. The general white base and those of the single measurements have separate setters,
// so each one is called.
void psoChanges(ColorSettingsModel& color, FunctionSettingsModel& function)
{
    function.setColorSpace(FunctionSettingsModel::ColorSpaceLch);
    function.setSpread(FunctionSettingsModel::SpreadHalftone);
    function.setGrayBalanceQC(FunctionSettingsModel::GrayBalanceQCLabE);
    function.setToneValueTintPatch1Percentage(80);
    function.setToneValueTintPatch2Percentage(40);
    function.setToneValueTintPatch3Percentage(0);
    function.setPrintingPress(FunctionSettingsModel::PressOffset);
    color.setCifValue(QStringLiteral("M0"));
    color.setDifValue(QStringLiteral("M3"));
    color.setDsValue(QStringLiteral("E"));
    color.setWhiteBase(PaperWhite);
    color.setDensityWhiteBase(PaperWhite);
    color.setAllDensitiesWhiteBase(PaperWhite);
    color.setDensityTrendWhiteBase(PaperWhite);
    color.setDensityLabWhiteBase(PaperWhite);
    color.setCMYBalanceWhiteBase(PaperWhite);
    color.setContrastWhiteBase(PaperWhite);
    color.setHueErrorGraynessWhitebase(PaperWhite);
    color.setInkQCWhitebase(PaperWhite);
    color.setGrayBalanceWhiteBase(PaperWhite);
    color.setBestMatchWhiteBase(PaperWhite);
    color.setDeMethodValue(QStringLiteral("DE"));
    function.setToneValueSpot(MurrayDavies);
}

// Relies on the PSO state beneath it. There is no call here for the spread, the printing press,
// the CIF value or the DE method, so those are the ones psoChanges set.
void japanColorChanges(ColorSettingsModel& color, FunctionSettingsModel& function)
{
    function.setColorSpace(FunctionSettingsModel::ColorSpaceLab);
    function.setToneValueTintPatch1Percentage(80);
    function.setToneValueTintPatch2Percentage(50);
    function.setToneValueTintPatch3Percentage(20);
    color.setDifValue(QStringLiteral("M0"));
    color.setDsValue(QStringLiteral("T"));
    color.setWhiteBase(Absolute);
}

} // namespace

// The order of the rows matters as well as their positions, because Initialize applies the change
// functions from top to bottom. Swapping two process presets would change the settings of both.
const QList<ToolFactoryDialog::Preset>& ToolFactoryDialog::presets()
{
    // Built once, at the first call. The labels stay in their source wording here and are
    // translated when a tile is made.
    static const QList<Preset> table = {
        {0, Tool::E_Basic, QT_TR_NOOP("Basic"), nullptr},
        {1, Tool::E_Compare, QT_TR_NOOP("Compare"), nullptr},
        {2, Tool::E_Search, QT_TR_NOOP("Search"), nullptr},
        {3, Tool::E_Jobs, QT_TR_NOOP("Jobs"), nullptr},
        {4, Tool::E_AutoPatch, QT_TR_NOOP("Auto Patch"), nullptr},
        {5, Tool::E_G7, QT_TR_NOOP("G7"), g7Changes},
        {6, Tool::E_PSO, QT_TR_NOOP("PSO"), psoChanges},
        {7, Tool::E_JapanColor, QT_TR_NOOP("Japan Color"), japanColorChanges},
    };
    return table;
}

// The palette is a member and also a child of the dialog. As a member it is destroyed before the
// QDialog base, and it leaves the list of children then, so it is not deleted a second time.
ToolFactoryDialog::ToolFactoryDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_palette(this)
{
    m_palette.setObjectName(QStringLiteral("palette"));
    // No plus sign and no page dots: nothing is added to the palette and it
    // has one page.
    m_palette.Initialize(4, 2, nullptr, nullptr, false, false);
    // Every click reaches the dialog, which picks the tile under it.
    m_palette.setAttribute(Qt::WA_TransparentForMouseEvents);
    setWindowTitle(tr("New Tool"));
    setStyleSheet(QStringLiteral("QDialog{background: rgba(100, 100, 100, 100);}"));
    auto* layout = new QVBoxLayout;
    layout->addWidget(&m_palette);
    setLayout(layout);
}

ToolFactoryDialog::~ToolFactoryDialog() = default;

// Nothing here clears the palette, so a second call would add a second set of tiles.
void ToolFactoryDialog::Initialize(const ColorSettingsModel& colorSettings,
                                   const FunctionSettingsModel& functionSettings, CopyToolValidator* validator)
{
    // The process presets build on each other: one working copy for all three.
    ColorSettingsModel workingColor(colorSettings);
    FunctionSettingsModel workingFunction(functionSettings);
    for (const Preset& preset : presets()) {
        // The change comes before the validator's answer: a refused G7 must still leave its
        // changes in the working copy, or PSO would start from the wrong settings.
        if (preset.change)
            preset.change(workingColor, workingFunction);
        if (validator && !validator->AcceptsToolType(preset.type))
            continue;
        const Tool tool(0, preset.type, tr(preset.label), preset.change ? workingColor : colorSettings,
                        preset.change ? workingFunction : functionSettings, ActiveFunctionsModel(preset.type));
        auto* tile = new ToolWidget(tool, nullptr, false);
        tile->setAttribute(Qt::WA_TransparentForMouseEvents);
        tile->setFocusPolicy(Qt::NoFocus);
        m_palette.AddToolWidget(tile, preset.position, QSize(0, 0));
    }
}

void ToolFactoryDialog::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

// Each release sets the selection anew. One beside the tiles resets it to null and leaves the
// dialog open.
void ToolFactoryDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // The palette hit-tests in its own coordinates.
    const QPoint point = m_palette.mapFrom(this, event->localPos().toPoint());
    // The rectangle is tested first, so a release dragged outside the palette chooses nothing.
    m_selected = m_palette.rect().contains(point) ? m_palette.ToolWidgetAtPosition(point) : nullptr;
    if (m_selected)
        accept();
}
