/*
 * Ties the widgets of the generated form to the columns of a settings model, and gives the combo
 * boxes their shown texts together with the tokens or numbers that stand for them. Setting the
 * masks and changing the language both lead to _PopulateComboBoxes, which rebuilds the lists while
 * the mapper has no delegate and then restores each earlier choice by its item data. The entries
 * get that data only there, so SetAvailableFunctionSettings has to run before the model is first
 * loaded. The widgets for the Yule-Nielsen factors follow the index of their tone-value boxes.
 */
#include "FunctionSettingsForm.h"

#include "CustomItemDelegate.h"
#include "FunctionSettingsModel.h"
#include "ScreenFitter.h"
#include "Utilities.h"
#include "ui_FunctionSettingsForm.h"

#include <QEvent>
#include <QSignalBlocker>

#include <vector>

namespace {

// The tone-value formula whose factor is shown.
constexpr int YuleNielsenEntry = 1;

// Shifts the wanted bit to the lowest place and tests it: with mask 5, bit 2 gives 5 >> 2 = 1,
// true, and bit 1 gives 2 & 1 = 0, false.
bool bitSet(Tool::FunctionsSettingsFlags mask, int bit)
{
    return (mask >> bit) & 1u;
}

} // namespace

FunctionSettingsForm::FunctionSettingsForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::FunctionSettingsForm)
    , _mapper(this)
{
    // setupUi also connects the on_..._currentIndexChanged slots by object name. Renaming a box or
    // its slot still compiles but loses the connection.
    ui->setupUi(this);
    // The settings are placed by hand: the form keeps the size that shows them all.
    ScreenFitter::holdHandPlacedControls(this);
}

FunctionSettingsForm::~FunctionSettingsForm()
{
    // Frees only the structure of pointers; the widgets are children of the form and are destroyed
    // with it.
    delete ui;
}

void FunctionSettingsForm::SetAvailableFunctionSettings(Tool::FunctionsSettingsFlags shown,
                                                        Tool::FunctionsSettingsFlags enabled)
{
    // Both masks are stored before the fill because _applyMasks reads them, and they stay stored
    // so that a language change can apply them again.
    _shownMask = shown;
    _enabledMask = enabled;
    _PopulateComboBoxes();
}

void FunctionSettingsForm::InitializeMapper(QAbstractItemModel* model)
{
    // The form is the delegate's parent and so deletes it; a Qt mapper does not take ownership of
    // its delegate.
    _mapper.setItemDelegate(new CustomItemDelegate(this));
    // Setting a different model clears a Qt mapper's mappings, so the model has to be set before
    // the mappings are added.
    _mapper.setModel(model);
    // Turns off Qt's own submit, which would write when an editor loses focus or Enter is pressed.
    _mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);

    // The numbers are the model's columns and must match its layout. They run from 1 to 45 without
    // 36 and 37, so a column can't be worked out from the place in this list.
    const std::vector<std::pair<QWidget*, int>> mappings = {
        {ui->bestMatchComboBox, 1}, {ui->prtContrastStepWedgeComboBox, 2}, {ui->blackYNSpinBox, 3},
        {ui->cyanYNSpinBox, 4}, {ui->magentaYNSpinBox, 5}, {ui->yellowYNSpinBox_3, 6}, {ui->spotYNSpinBox_2, 7},
        {ui->trappingSettingsComboBox, 8}, {ui->tintPatch2CheckBox, 9}, {ui->tintPatch3CheckBox, 10},
        {ui->tintPatch1spinBox, 11}, {ui->tintPatch2spinBox, 12}, {ui->tintPatch3spinBox, 13},
        {ui->metamerismSettingsIllum1ComboBox, 14}, {ui->metamerismSettingsIllum2ComboBox, 15},
        {ui->metamerismSettingsIllum3ComboBox, 16}, {ui->strengthCalculationMethodComboBox, 17},
        {ui->strengthColorantComboBox, 18}, {ui->DisplayComboBox, 19}, {ui->ReflectionGraphSettingsComboBox, 20},
        {ui->GrayBalPatch1SpinBox, 21}, {ui->GrayBalPatch2SpinBox, 22}, {ui->GrayBalPatch3SpinBox, 23},
        {ui->GrayPatch2CheckBox, 24}, {ui->GrayPatch3CheckBox, 25}, {ui->densityBalanceSpinBox, 26},
        {ui->printingPlateSpinBox, 27}, {ui->plateTypeComboBox, 28}, {ui->paperIndex1ComboBox, 29},
        {ui->paperIndex2ComboBox, 30}, {ui->paperIndex3ComboBox, 31}, {ui->paperIndex4ComboBox, 32},
        {ui->colorSpaceComboBox, 33}, {ui->spreadComboBox, 34}, {ui->grayBalanceQCComboBox, 35},
        {ui->toneValueSettingsCyanComboBox, 38}, {ui->toneValueSettingsMagentaComboBox, 39},
        {ui->toneValueSettingsYellowComboBox, 40}, {ui->toneValueSettingsBlackComboBox, 41},
        {ui->toneValueSettingsSpotComboBox, 42}, {ui->solidsDensityTvComboBox, 43},
        {ui->tintsDensityTvComboBox, 44}, {ui->printingPressComboBox, 45}};
    for (const auto& mapping : mappings)
        _mapper.addMapping(mapping.first, mapping.second);

    _mapper.loadOnSelected(model);
}

void FunctionSettingsForm::_PopulateComboBoxes()
{
    // Nothing that happens to the widgets now is an edit.
    QAbstractItemDelegate* delegate = _mapper.itemDelegate();
    // The pointer is kept because the same delegate has to be put back at the end.
    _mapper.setItemDelegate(nullptr);

    QComboBox* const toneValues[] = {ui->toneValueSettingsBlackComboBox, ui->toneValueSettingsCyanComboBox,
                                     ui->toneValueSettingsYellowComboBox, ui->toneValueSettingsMagentaComboBox,
                                     ui->toneValueSettingsSpotComboBox};
    QComboBox* const paperIndices[] = {ui->paperIndex1ComboBox, ui->paperIndex2ComboBox, ui->paperIndex3ComboBox,
                                       ui->paperIndex4ComboBox};
    // These boxes are emptied and filled again from code, so their choices have to be saved. The
    // boxes in fromForm below keep the entries of the generated form and only get item data
    // attached, so their current index survives by itself.
    std::vector<QComboBox*> refilled = {ui->bestMatchComboBox, ui->trappingSettingsComboBox,
                                        ui->colorSpaceComboBox, ui->grayBalanceQCComboBox,
                                        ui->plateTypeComboBox, ui->printingPressComboBox,
                                        ui->spreadComboBox, ui->strengthCalculationMethodComboBox,
                                        ui->strengthColorantComboBox, ui->solidsDensityTvComboBox,
                                        ui->tintsDensityTvComboBox};
    refilled.insert(refilled.end(), std::begin(toneValues), std::end(toneValues));
    refilled.insert(refilled.end(), std::begin(paperIndices), std::end(paperIndices));
    QComboBox* const fromForm[] = {ui->prtContrastStepWedgeComboBox, ui->metamerismSettingsIllum1ComboBox,
                                   ui->metamerismSettingsIllum2ComboBox, ui->metamerismSettingsIllum3ComboBox,
                                   ui->DisplayComboBox, ui->ReflectionGraphSettingsComboBox};

    // A bound form keeps showing its settings: remember what each box shows.
    const bool bound = _mapper.model() != nullptr;
    // One pair per refilled box, in the same order: whether it had entries at all, and the data of
    // the entry it showed, invalid when none was selected. This keeps "nothing selected" apart
    // from "never filled".
    std::vector<std::pair<bool, QVariant>> choices;
    // Each blocker holds back its box's signals until it is destroyed. Blockers can be moved, so
    // the growth of the vector hands the block on instead of ending it.
    std::vector<QSignalBlocker> blockers;
    for (QComboBox* combo : refilled) {
        // Has to be read before clear(), which removes the entries and the selection.
        choices.emplace_back(combo->count() > 0, combo->currentIndex() >= 0 ? combo->currentData() : QVariant());
        blockers.emplace_back(combo);
        combo->clear();
    }
    for (QComboBox* combo : fromForm)
        blockers.emplace_back(combo);

    // Only the shown text is translated. The item data is the same in every language, which lets
    // the choice be found again after a language change.
    ui->bestMatchComboBox->addItem(tr("Coated"), QStringLiteral("COATED"));
    ui->bestMatchComboBox->addItem(tr("Uncoated"), QStringLiteral("UNCOATED"));

    ui->solidsDensityTvComboBox->addItem(tr("AUTO"), int(FunctionSettingsModel::DensityTvSolidsAuto));
    ui->solidsDensityTvComboBox->addItem(tr("CMYK"), int(FunctionSettingsModel::DensityTvSolidsCMYK));
    ui->tintsDensityTvComboBox->addItem(tr("TV"), int(FunctionSettingsModel::DensityTvTintsTV));
    ui->tintsDensityTvComboBox->addItem(tr("TVI"), int(FunctionSettingsModel::DensityTvTintsTVI));

    const int steps[] = {5, 10, 20, 25};
    // Gives the form's first four entries their numbers, so the third one stands for 20. The loop
    // stops early if the form has fewer entries; entries after the fourth would get no data here.
    for (int i = 0; i < 4 && i < ui->prtContrastStepWedgeComboBox->count(); ++i)
        ui->prtContrastStepWedgeComboBox->setItemData(i, steps[i]);

    for (QComboBox* combo : toneValues) {
        // The order matters: Yule-Nielsen has to stay second, at index YuleNielsenEntry, because
        // the slots that show the factors test the index and not the token.
        combo->addItem(tr("Murray-Davies"), QStringLiteral("MURRAY-DAVIES"));
        combo->addItem(tr("Yule-Nielsen"), QStringLiteral("YULE-NIELSEN"));
        combo->addItem(tr("SCTV(ISO 20654)"), QStringLiteral("SCTV"));
    }

    ui->trappingSettingsComboBox->addItem(tr("Preucil"), QStringLiteral("PREUCIL"));
    ui->trappingSettingsComboBox->addItem(tr("Brunner"), QStringLiteral("BRUNNER"));
    ui->trappingSettingsComboBox->addItem(tr("Ritz"), QStringLiteral("RITZ"));

    // The 0 to 1 scale is "1", the percent scale "0".
    ui->ReflectionGraphSettingsComboBox->setItemData(0, QStringLiteral("1"));
    // The token is the reverse of the entry's position, so the index can't be used in its place.
    ui->ReflectionGraphSettingsComboBox->setItemData(1, QStringLiteral("0"));
    ui->DisplayComboBox->setItemData(0, QStringLiteral("CMYK"));
    ui->DisplayComboBox->setItemData(1, QStringLiteral("CMYK+SPOT"));
    for (QComboBox* combo : {ui->metamerismSettingsIllum1ComboBox, ui->metamerismSettingsIllum2ComboBox,
                             ui->metamerismSettingsIllum3ComboBox}) {
        // The token is the shown text without the degree sign: an entry "D65/10°" would get
        // "D65/10". Changing an entry's text in the form therefore changes its token too.
        for (int i = 0; i < combo->count(); ++i) {
            QString token = combo->itemText(i);
            token.remove(QChar(0x00B0));
            combo->setItemData(i, token);
        }
    }

    ui->plateTypeComboBox->addItem(tr("Positive"), int(FunctionSettingsModel::PrintPlatePositive));
    ui->plateTypeComboBox->addItem(tr("Negative"), int(FunctionSettingsModel::PrintPlateNegative));
    ui->printingPressComboBox->addItem(tr("Offset"), int(FunctionSettingsModel::PressOffset));
    ui->printingPressComboBox->addItem(tr("Flexo/Gravure"), int(FunctionSettingsModel::PressFlexoGravure));

    _applyMasks();

    // The "-" entry has a value of its own, PaperIndexNone, so choosing no index is a real choice
    // and differs from a box without a selection.
    const std::vector<std::pair<QString, int>> indices = {
        {tr("-"), FunctionSettingsModel::PaperIndexNone},
        {tr("Yellowness E313-Opteline"), FunctionSettingsModel::YellownessE313Opteline},
        {tr("Yellowness E313-98"), FunctionSettingsModel::YellownessE313_98},
        {tr("Yellowness E313-05"), FunctionSettingsModel::YellownessE313_05},
        {tr("Yellowness D1925"), FunctionSettingsModel::YellownessD1925},
        {tr("Whiteness E313-Opteline"), FunctionSettingsModel::WhitenessE313Opteline},
        {tr("Whiteness E313-98"), FunctionSettingsModel::WhitenessE313_98},
        {tr("Whiteness E313-05"), FunctionSettingsModel::WhitenessE313_05},
        {tr("Whiteness Berger"), FunctionSettingsModel::WhitenessBerger},
        {tr("Whiteness Stensby"), FunctionSettingsModel::WhitenessStensby},
        {tr("Tint"), FunctionSettingsModel::PaperTint},
        {tr("Brightness"), FunctionSettingsModel::Brightness}};
    for (const auto& index : indices)
        ui->paperIndex1ComboBox->addItem(index.first, index.second);
    for (QComboBox* combo : {ui->paperIndex2ComboBox, ui->paperIndex3ComboBox, ui->paperIndex4ComboBox}) {
        // Copies texts and data from the first box, so the four boxes offer the same indices in
        // the same order. The first box has to be filled before this.
        for (int i = 0; i < ui->paperIndex1ComboBox->count(); ++i)
            combo->addItem(ui->paperIndex1ComboBox->itemText(i), ui->paperIndex1ComboBox->itemData(i));
    }

    ui->strengthCalculationMethodComboBox->addItem(tr("Maximum"), int(FunctionSettingsModel::CalculationMaximum));
    ui->strengthCalculationMethodComboBox->addItem(tr("Mean"), int(FunctionSettingsModel::CalculationMean));
    ui->strengthColorantComboBox->addItem(tr("Transparent"), int(FunctionSettingsModel::ColorantTransparent));
    ui->strengthColorantComboBox->addItem(tr("Opaque"), int(FunctionSettingsModel::ColorantOpaque));
    ui->strengthColorantComboBox->addItem(tr("Textile Dye"), int(FunctionSettingsModel::ColorantTextileDye));
    ui->colorSpaceComboBox->addItem(QStringLiteral("CIE L*a*b*"), int(FunctionSettingsModel::ColorSpaceLab));
    ui->colorSpaceComboBox->addItem(QStringLiteral("CIE L*C*h") + QChar(0x00B0), int(FunctionSettingsModel::ColorSpaceLch));
    ui->spreadComboBox->addItem(tr("Halftone"), int(FunctionSettingsModel::SpreadHalftone));
    ui->spreadComboBox->addItem(tr("All"), int(FunctionSettingsModel::SpreadAll));
    ui->grayBalanceQCComboBox->addItem(Utilities::ucn2wcs(L"\\u0394L*, \\u0394a*, \\u0394b*, \\u0394E*"),
                                       int(FunctionSettingsModel::GrayBalanceQCLabE));
    ui->grayBalanceQCComboBox->addItem(Utilities::ucn2wcs(L"\\u0394L*, \\u0394E*, \\u0394Ch"),
                                       int(FunctionSettingsModel::GrayBalanceQCLECh));

    if (bound) {
        for (size_t i = 0; i < refilled.size(); ++i) {
            // An empty combo box selects entry 0 when its first item is added, so a box that had
            // no selection must be set back to -1. If a tone-value box showed "SCTV", findData
            // returns 2 and it shows that entry again; data that is no longer in the list gives
            // -1. Boxes that had no entries before keep entry 0.
            if (choices[i].first)
                refilled[i]->setCurrentIndex(choices[i].second.isValid() ? refilled[i]->findData(choices[i].second) : -1);
        }
    }
    // Ends the signal block here rather than at the end of the method, while the mapper is still
    // without its delegate.
    blockers.clear();
    _mapper.setItemDelegate(delegate);
    // The slots missed every index change made under the block, so the factor widgets are brought
    // up to date by hand.
    _showFactors();
}

void FunctionSettingsForm::_applyMasks()
{
    // The position in this array is the bit number, from 0 for the best match to 19 for the TVI
    // table, so inserting or reordering entries changes what a mask means. A mask of 513, bits 0
    // and 9, shows the best match and trapping groups and hides the other eighteen.
    QWidget* const groups[] = {ui->bestMatchGroupBox, ui->densityAllSettingsGroupBox, ui->GrayBalanceSettingsGroupBox,
                               ui->toneValueSettingsBlackGroupBox, ui->toneValueSettingsCyanGroupBox,
                               ui->toneValueSettingsMagentaGroupBox, ui->toneValueSettingsYellowGroupBox,
                               ui->toneValueSettingsSpotGroupBox, ui->toneValueIncreaseGroupBox, ui->trappingGroupBox,
                               ui->printCharacteristicGroupBox, ui->printingPlateGroupBox, ui->paperIndicesGroupBox,
                               ui->metamerismGroupBox, ui->colorStrengthGroupBox, ui->ReflectionGraphSettingsGroupBox,
                               ui->CMYBalanceGroupBox, ui->paperQCGroupBox, ui->grayBalanceQCGroupBox,
                               ui->TVITableGroupBox};
    for (int bit = 0; bit < int(std::size(groups)); ++bit)
        groups[bit]->setVisible(bitSet(_shownMask, bit));
    // One group serves two bits: either of them is enough to show it.
    ui->densityTvGroupBox->setVisible(bitSet(_shownMask, 20) || bitSet(_shownMask, 21));
    // Bit 22 governs single widgets rather than a group, so the box and its label have to be
    // switched together.
    ui->printingPressComboBox->setVisible(bitSet(_shownMask, 22));
    ui->printingPressLabel->setVisible(bitSet(_shownMask, 22));
    // Enabling is separate from showing: a group whose bit is set only in the shown mask appears
    // greyed out.
    ui->paperQCGroupBox->setEnabled(bitSet(_enabledMask, 17));
    ui->grayBalanceQCGroupBox->setEnabled(bitSet(_enabledMask, 18));
    ui->TVITableGroupBox->setEnabled(bitSet(_enabledMask, 19));
}

void FunctionSettingsForm::_showFactors()
{
    // Calls the slots as ordinary functions with the current index, which gives the same result as
    // a change signal would.
    on_toneValueSettingsBlackComboBox_currentIndexChanged(ui->toneValueSettingsBlackComboBox->currentIndex());
    on_toneValueSettingsCyanComboBox_currentIndexChanged(ui->toneValueSettingsCyanComboBox->currentIndex());
    on_toneValueSettingsYellowComboBox_currentIndexChanged(ui->toneValueSettingsYellowComboBox->currentIndex());
    on_toneValueSettingsMagentaComboBox_currentIndexChanged(ui->toneValueSettingsMagentaComboBox->currentIndex());
    on_toneValueSettingsSpotComboBox_currentIndexChanged(ui->toneValueSettingsSpotComboBox->currentIndex());
}

// Runs when the box changes its index and also directly from _showFactors. An index of -1, nothing
// selected, hides the factor as well.
void FunctionSettingsForm::on_toneValueSettingsBlackComboBox_currentIndexChanged(int index)
{
    ui->yuleNielsonFactorBlackWidget->setVisible(index == YuleNielsenEntry);
}

void FunctionSettingsForm::on_toneValueSettingsCyanComboBox_currentIndexChanged(int index)
{
    ui->yuleNielsonFactorCyanWidget->setVisible(index == YuleNielsenEntry);
}

void FunctionSettingsForm::on_toneValueSettingsYellowComboBox_currentIndexChanged(int index)
{
    ui->yuleNielsonFactorYellowWidget->setVisible(index == YuleNielsenEntry);
}

void FunctionSettingsForm::on_toneValueSettingsMagentaComboBox_currentIndexChanged(int index)
{
    ui->yuleNielsonFactorMagentaWidget->setVisible(index == YuleNielsenEntry);
}

// Like the other four slots, it only changes visibility; hiding a widget leaves the values in it
// as they are.
void FunctionSettingsForm::on_toneValueSettingsSpotComboBox_currentIndexChanged(int index)
{
    ui->yuleNielsonFactorSpotWidget->setVisible(index == YuleNielsenEntry);
}

void FunctionSettingsForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Has to come before the refill, because the tokens of the metamerism illuminants are
        // taken from the texts that this call sets.
        ui->retranslateUi(this);
        _PopulateComboBoxes();
    }
}
