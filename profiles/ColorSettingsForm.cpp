/*
 * Shows one set of colour settings in widgets that a data mapper binds to a model, and hides what
 * the tool's mask does not offer. SetAvailableColorSettings stores the mask and refills the lists,
 * InitializeMapper ties each widget to a model section, and each later load refreshes the groups
 * that depend on a loaded value. List entries carry a language-independent token as user data,
 * while several handlers go by entry position, so the order of the entries matters. Refills and
 * changes to the offered conditions run with signals blocked, so that they do not pass for edits.
 */
#include "ColorSettingsForm.h"

#include "ColorSettingsItemDelegate.h"
#include "ScreenFitter.h"
#include "ui_ColorSettingsForm.h"

#include <QEvent>
#include <QSignalBlocker>

#include <vector>

namespace {

const QChar Delta(0x0394);
// Position of "Individual" in whiteBaseComboBox, which _fillWhiteBases adds third.
constexpr int IndividualWhiteBase = 2;
// Position of M1 in a condition list that _fillConditions filled with M0 in front of it.
constexpr int M1Position = 1;

// What a refilled widget showed, so that it shows the same afterwards.
struct ComboChoice
{
    QComboBox* combo;
    // False on the first fill: there is no earlier choice to restore then, and the list keeps its
    // first entry.
    bool hadEntries;
    QVariant data;
};

} // namespace

ColorSettingsForm::ColorSettingsForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ColorSettingsForm)
    , _mapper(this)
{
    ui->setupUi(this);
    // The settings are placed by hand: the form keeps the size that shows them all.
    ScreenFitter::holdHandPlacedControls(this);
    // These groups start hidden and are shown by the handlers of the method and tolerance lists.
    // Those handlers return early when bit 4 or bit 17 is clear, so under such a mask the groups
    // keep the state set here.
    for (QWidget* group : {static_cast<QWidget*>(ui->deltaE94ConstantsGroupBox), static_cast<QWidget*>(ui->deltaE2000ConstantsGroupBox),
                           static_cast<QWidget*>(ui->deltaEcmcConstantsGroupBox), static_cast<QWidget*>(ui->dLabLimitsGroupBox),
                           static_cast<QWidget*>(ui->dLCHLimitsGroupBox), static_cast<QWidget*>(ui->currentdEGroupBox),
                           static_cast<QWidget*>(ui->dDensityGroupBox)})
        group->hide();
    ui->errorLabel->hide();
    connect(ui->whiteBaseComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ColorSettingsForm::currentWhiteBaseIndexChanged);
    // After every load: the sub-groups that follow a loaded value.
    connect(&_mapper, &QDataWidgetMapper::currentIndexChanged, this, &ColorSettingsForm::_showDependentWidgets);
}

ColorSettingsForm::~ColorSettingsForm()
{
    delete ui;
}

void ColorSettingsForm::SetAvailableColorSettings(Tool::ColorSettingsFlags mask)
{
    // The mask has to be stored first, because the refill ends by showing and hiding widgets
    // according to it.
    _mask = mask;
    _PopulateComboBoxes();
}

void ColorSettingsForm::InitializeMapper(QAbstractItemModel* model)
{
    _delegate = new ColorSettingsItemDelegate(this);
    _mapper.setItemDelegate(_delegate);
    // The model is set before the mappings are added, since a mapper drops its mappings when it
    // gets another model.
    _mapper.setModel(model);
    // With manual submit the mapper itself does not write a widget to the model merely because the
    // widget loses focus.
    _mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);

    // The numbers are mapper sections, and setSelectionError finds a widget by the same numbers.
    // They do not follow the order of the list (53 stands between 29 and 30), and 35, 36 and 47 to
    // 51 have no widget here.
    const std::vector<std::pair<QWidget*, int>> mappings = {
        {ui->colorIllumFilterComboBox, 1}, {ui->deMethodComboBox, 2}, {ui->densityIllumFilterComboBox, 3},
        {ui->densityStatusComboBox, 4}, {ui->illumObsComboBox, 5}, {ui->passFailCheckBox, 6},
        {ui->autoStandardCheckBox, 7}, {ui->sampleAvgCheckBox, 8}, {ui->sampleAvgSpinBox, 9},
        {ui->sampleStgCheckBox, 10}, {ui->whiteBaseComboBox, 11}, {ui->densityPrecisionNormalRadio, 12},
        {ui->densityPrecisionHighRadio, 13}, {ui->de2000LEdit, 14}, {ui->de2000CEdit, 15}, {ui->de2000HEdit, 16},
        {ui->de94LEdit, 17}, {ui->de94CEdit, 18}, {ui->de94HEdit, 19}, {ui->decmcLEdit, 20}, {ui->decmcCEdit, 21},
        {ui->InkOrder1ComboBox, 22}, {ui->InkOrder2ComboBox, 23}, {ui->InkOrder3ComboBox, 24},
        {ui->InkOrder4ComboBox, 25}, {ui->DensityWhiteBaseComboBox, 26}, {ui->AllDensityWhiteBaseComboBox, 27},
        {ui->DensityTrendWhiteBaseComboBox, 28}, {ui->DensityLabWhiteBaseComboBox, 29},
        {ui->DensityLchWhiteBaseComboBox, 53}, {ui->CMYBalanceWhiteBaseComboBox, 30},
        {ui->ContrastWhiteBaseComboBox, 31}, {ui->HueErrorWhiteBaseComboBox, 32}, {ui->InkQCWhiteBaseComboBox, 33},
        {ui->GrayBalanceWhiteBaseComboBox, 34}, {ui->BestMatchWhiteBaseComboBox, 52},
        {ui->substrateCompensationCheckBox, 37}, {ui->defaultTolTypeComboBox, 38}, {ui->dLABLdoubleSpinBox, 39},
        {ui->dLABAdoubleSpinBox, 40}, {ui->dLABBdoubleSpinBox, 41}, {ui->dLCHLdoubleSpinBox, 42},
        {ui->dLCHCdoubleSpinBox, 43}, {ui->dLCHHdoubleSpinBox, 44}, {ui->currentdEdoubleSpinBox, 45},
        {ui->cProcessdoubleSpinBox, 46}};
    for (const auto& mapping : mappings)
        _mapper.addMapping(mapping.first, mapping.second);

    _mapper.loadOnSelected(model);
}

bool ColorSettingsForm::_loading() const
{
    // Before InitializeMapper there is no delegate, and a change then counts as not loading.
    return _delegate && _delegate->isLoading();
}

// Refills the lists in the current language without losing what a bound form shows. The order is:
// detach the delegate, note the choices, block signals, clear and fill, restore, apply the mask,
// release the signals, attach the delegate again. It can run before the form is bound and again at
// any later change of mask or language.
void ColorSettingsForm::_PopulateComboBoxes()
{
    // Nothing that happens to the widgets now is an edit.
    QAbstractItemDelegate* delegate = _mapper.itemDelegate();
    _mapper.setItemDelegate(nullptr);

    QComboBox* const perFunction[] = {
        ui->DensityWhiteBaseComboBox, ui->AllDensityWhiteBaseComboBox, ui->DensityTrendWhiteBaseComboBox,
        ui->DensityLabWhiteBaseComboBox, ui->DensityLchWhiteBaseComboBox, ui->CMYBalanceWhiteBaseComboBox,
        ui->ContrastWhiteBaseComboBox, ui->HueErrorWhiteBaseComboBox, ui->InkQCWhiteBaseComboBox,
        ui->GrayBalanceWhiteBaseComboBox, ui->BestMatchWhiteBaseComboBox};
    QComboBox* const inkOrder[] = {ui->InkOrder1ComboBox, ui->InkOrder2ComboBox, ui->InkOrder3ComboBox,
                                   ui->InkOrder4ComboBox};
    std::vector<QComboBox*> refilled = {ui->densityStatusComboBox, ui->deMethodComboBox,
                                        ui->colorIllumFilterComboBox, ui->densityIllumFilterComboBox,
                                        ui->whiteBaseComboBox, ui->defaultTolTypeComboBox};
    refilled.insert(refilled.end(), std::begin(perFunction), std::end(perFunction));
    refilled.insert(refilled.end(), std::begin(inkOrder), std::end(inkOrder));
    QAbstractButton* const switched[] = {ui->autoStandardCheckBox, ui->densityPrecisionNormalRadio,
                                         ui->densityPrecisionHighRadio, ui->passFailCheckBox,
                                         ui->substrateCompensationCheckBox};

    // A bound form keeps showing its settings: remember what each widget shows.
    const bool bound = _mapper.model() != nullptr;
    std::vector<ComboChoice> choices;
    std::vector<std::pair<QAbstractButton*, bool>> checks;
    std::vector<QSignalBlocker> blockers;
    for (QComboBox* combo : refilled) {
        // The choice is kept as its token and not as text or position, because a language change
        // alters the text and a withdrawn condition shifts the positions. An invalid value stands
        // for a list with nothing selected.
        choices.push_back({combo, combo->count() > 0,
                           combo->currentIndex() >= 0 ? combo->currentData(Qt::UserRole) : QVariant()});
        blockers.emplace_back(combo);
    }
    for (QAbstractButton* button : switched) {
        checks.emplace_back(button, button->isChecked());
        blockers.emplace_back(button);
    }
    // Blocked but not noted: this list is not cleared, only its user data is set again, so its
    // current entry stays.
    blockers.emplace_back(ui->illumObsComboBox);

    for (QComboBox* combo : refilled)
        combo->clear();

    for (Ombrel::EDensitySts status : {Ombrel::DensityStatusA, Ombrel::DensityStatusE, Ombrel::DensityStatusI,
                                       Ombrel::DensityStatusT, Ombrel::DensityStatusG})
        ui->densityStatusComboBox->addItem(Ombrel::DensityStatusDisplayName(status), Ombrel::DensityStatusName(status));

    // The order is fixed: on_deMethodComboBox_currentIndexChanged shows the constants for
    // positions 1, 2 and 3, which are E*94, CMC and E*00.
    ui->deMethodComboBox->addItem(QStringLiteral("%1E*76").arg(Delta), QStringLiteral("DE"));
    ui->deMethodComboBox->addItem(QStringLiteral("%1E*94").arg(Delta), QStringLiteral("DE94"));
    ui->deMethodComboBox->addItem(QStringLiteral("%1E CMC").arg(Delta), QStringLiteral("DECMC"));
    ui->deMethodComboBox->addItem(QStringLiteral("%1E*00").arg(Delta), QStringLiteral("DE00"));

    _fillConditions(ui->colorIllumFilterComboBox, _removedColorConditions);
    _fillConditions(ui->densityIllumFilterComboBox, _removedDensityConditions);

    // The illuminant/observer texts come from the form; the token is the text
    // without the degree sign.
    for (int i = 0; i < ui->illumObsComboBox->count(); ++i) {
        QString token = ui->illumObsComboBox->itemText(i);
        token.remove(QChar(0x00B0));
        ui->illumObsComboBox->setItemData(i, token, Qt::UserRole);
    }

    _fillWhiteBases();
    // Absolute and Paper must stand in the same order as the first two entries of
    // whiteBaseComboBox, since currentWhiteBaseIndexChanged copies the position from there to
    // these lists.
    for (QComboBox* combo : perFunction) {
        combo->addItem(tr("Absolute"), QStringLiteral("ABSOLUTE"));
        combo->addItem(tr("Paper"), QStringLiteral("MINUSPAPER"));
    }
    for (QComboBox* combo : inkOrder) {
        combo->addItem(tr("Cyan"), QStringLiteral("C"));
        combo->addItem(tr("Magenta"), QStringLiteral("M"));
        combo->addItem(tr("Yellow"), QStringLiteral("Y"));
        combo->addItem(tr("Black"), QStringLiteral("B"));
    }
    // Positions 1 to 4 select the limits group in on_defaultTolTypeComboBox_currentIndexChanged,
    // so a new entry must not shift them.
    ui->defaultTolTypeComboBox->addItem(tr("None"), 0);
    ui->defaultTolTypeComboBox->addItem(tr("%1Lab").arg(Delta), 1);
    ui->defaultTolTypeComboBox->addItem(tr("%1LCH").arg(Delta), 2);
    ui->defaultTolTypeComboBox->addItem(tr("Current%1E").arg(Delta), 3);
    ui->defaultTolTypeComboBox->addItem(tr("%1Density").arg(Delta), 4);
    ui->whiteBaseComboBox->setCurrentIndex(0);

    if (bound) {
        for (const ComboChoice& choice : choices) {
            // A token that is no longer offered is not found, and findData then gives -1: the list
            // shows no entry rather than a wrong one.
            if (choice.hadEntries)
                choice.combo->setCurrentIndex(choice.data.isValid() ? choice.combo->findData(choice.data) : -1);
        }
        for (const auto& check : checks)
            check.first->setChecked(check.second);
    } else {
        // Without a model there are no settings to keep, so the form falls back to these defaults
        // at each refill.
        ui->autoStandardCheckBox->setChecked(true);
        ui->densityPrecisionNormalRadio->setChecked(true);
        ui->passFailCheckBox->setChecked(true);
        ui->substrateCompensationCheckBox->setChecked(true);
    }
    _applyMask();
    blockers.clear();

    _mapper.setItemDelegate(delegate);
    // Has to follow _applyMask, which shows the sample average spin box by bit 14 alone; this call
    // hides it again if its check box is not ticked. It is also needed because the blocked signals
    // did not reach the handlers.
    _showDependentWidgets();
}

// Only appends, so the caller clears the list first. "Individual" must stay third to match
// IndividualWhiteBase.
void ColorSettingsForm::_fillWhiteBases()
{
    ui->whiteBaseComboBox->addItem(tr("All Absolute"), QStringLiteral("ABSOLUTE"));
    ui->whiteBaseComboBox->addItem(tr("All Paper"), QStringLiteral("MINUSPAPER"));
    if (!_allWhiteBasesOnly)
        ui->whiteBaseComboBox->addItem(tr("Individual"), QStringLiteral("INDIVIDUAL"));
}

void ColorSettingsForm::setAllWhiteBasesOnly()
{
    // The flag makes later refills leave out "Individual" as well. Signals are not blocked here,
    // so the selection ends on All Absolute and currentWhiteBaseIndexChanged passes that on to the
    // lists per function.
    _allWhiteBasesOnly = true;
    ui->whiteBaseComboBox->clear();
    _fillWhiteBases();
}

// Appends the conditions that were not withdrawn, in the order M0 to M3. The removed set outlives
// a refill, so a withdrawn condition does not come back with a new language or mask.
void ColorSettingsForm::_fillConditions(QComboBox* combo, const QSet<int>& removed)
{
    for (Ombrel::EFilter filter : {Ombrel::FilterM0, Ombrel::FilterM1, Ombrel::FilterM2, Ombrel::FilterM3}) {
        if (!removed.contains(filter))
            combo->addItem(tr(Ombrel::FilterDisplayName(filter).toUtf8().constData()), Ombrel::FilterName(filter));
    }
}

void ColorSettingsForm::_applyMask()
{
    // Maps a mask bit to the widgets it shows. Bit 4 is absent because it governs the constants
    // groups, which depend on the chosen method too and are handled in
    // on_deMethodComboBox_currentIndexChanged.
    const std::vector<std::pair<int, std::vector<QWidget*>>> bits = {
        {0, {ui->colorIllumFilterLabel, ui->colorIllumFilterComboBox}},
        {1, {ui->densityIlluminantFilterLabel, ui->densityIllumFilterComboBox}},
        {2, {ui->illumObsComboBoxLabel, ui->illumObsComboBox}},
        {3, {ui->dESettingsGroupBox}},
        {5, {ui->densityStatusLabel, ui->densityStatusComboBox}},
        {6, {ui->whiteBaseLabel, ui->whiteBaseComboBox}},
        {7, {ui->CMYBalanceWhiteBaseLabel, ui->CMYBalanceWhiteBaseComboBox}},
        {8, {ui->InkQCWhiteBaseLabel, ui->InkQCWhiteBaseComboBox}},
        {9, {ui->GrayBalanceWhiteBaseLabel, ui->GrayBalanceWhiteBaseComboBox}},
        {10, {ui->densityPrecisionGroupBox}},
        {11, {ui->inkOrderGroupBox}},
        {12, {ui->autoStandardCheckBox}},
        {13, {ui->passFailCheckBox}},
        {14, {ui->sampleAvgCheckBox, ui->sampleAvgSpinBox}},
        {15, {ui->sampleStgCheckBox}},
        {16, {ui->substrateCompensationCheckBox}},
        {17, {ui->DefaultToleranceGroupBox}},
        {18, {ui->BestMatchWhiteBaseLabel, ui->BestMatchWhiteBaseComboBox}}};
    for (const auto& bit : bits) {
        for (QWidget* widget : bit.second)
            widget->setVisible(_isBitSet(bit.first));
    }
    // The frame is shown if at least one of the options of bits 12 to 15 is, so that it does not
    // stand there empty.
    ui->generalGroupBox->setVisible(_isBitSet(12) || _isBitSet(13) || _isBitSet(14) || _isBitSet(15));
}

// Calls the handlers directly with the current values, because a refill blocks the signals and a
// load may leave a value unchanged, in which case no signal comes.
void ColorSettingsForm::_showDependentWidgets()
{
    on_deMethodComboBox_currentIndexChanged(ui->deMethodComboBox->currentIndex());
    on_defaultTolTypeComboBox_currentIndexChanged(ui->defaultTolTypeComboBox->currentIndex());
    ui->WhiteBaseGroupBox->setVisible(ui->whiteBaseComboBox->currentIndex() == IndividualWhiteBase);
    on_sampleAvgCheckBox_toggled(ui->sampleAvgCheckBox->isChecked());
}

void ColorSettingsForm::on_sampleAvgCheckBox_toggled(bool checked)
{
    ui->sampleAvgSpinBox->setVisible(checked && _isBitSet(14));
}

void ColorSettingsForm::on_deMethodComboBox_currentIndexChanged(int index)
{
    if (!_isBitSet(4))
        return;
    // At most one group is visible; position 0 (E*76) and -1 (no selection) hide all three.
    ui->deltaE94ConstantsGroupBox->setVisible(index == 1);
    ui->deltaEcmcConstantsGroupBox->setVisible(index == 2);
    ui->deltaE2000ConstantsGroupBox->setVisible(index == 3);
}

void ColorSettingsForm::on_defaultTolTypeComboBox_currentIndexChanged(int index)
{
    if (!_isBitSet(17))
        return;
    ui->dLabLimitsGroupBox->setVisible(index == 1);
    ui->dLCHLimitsGroupBox->setVisible(index == 2);
    ui->currentdEGroupBox->setVisible(index == 3);
    ui->dDensityGroupBox->setVisible(index == 4);
}

void ColorSettingsForm::on_densityIllumFilterComboBox_currentIndexChanged(int index)
{
    _coupleConditions(ui->densityIllumFilterComboBox, index, ui->colorIllumFilterComboBox);
}

void ColorSettingsForm::on_colorIllumFilterComboBox_currentIndexChanged(int index)
{
    _coupleConditions(ui->colorIllumFilterComboBox, index, ui->densityIllumFilterComboBox);
}

// Keeps M1 either in both lists or in neither, while M0, M2 and M3 may be mixed. If both show M1
// and the user sets one to position 2, the other follows to 2; if one goes to M1, the other does
// too. Position -1 moves nothing. When the moved list reports its own change, the pair already
// agrees, so the exchange ends there.
void ColorSettingsForm::_coupleConditions(QComboBox* changed, int position, QComboBox* other)
{
    ui->errorLabel->hide();
    // A load shows the stored pair as it is; only the user's choice couples.
    if (!_loading()) {
        if ((position == 0 || position == 2 || position == 3) && other->currentIndex() == M1Position)
            other->setCurrentIndex(position);
        else if (position == M1Position && other->currentIndex() != M1Position)
            other->setCurrentIndex(M1Position);
    }
    // Takes back the red that setSelectionError may have given this list; the message was hidden
    // above.
    _setTextColor(changed, Qt::black);
}

void ColorSettingsForm::currentWhiteBaseIndexChanged(int index)
{
    ui->WhiteBaseGroupBox->setVisible(index == IndividualWhiteBase);
    ui->whiteBaseComboBox->clearFocus();
    // "Individual" only opens the group and leaves the lists per function as they are, as a
    // starting point for the user. The other entries are copied to all of them: position 1 sets
    // each to Paper.
    if (index == IndividualWhiteBase)
        return;
    for (QComboBox* combo : {ui->DensityWhiteBaseComboBox, ui->HueErrorWhiteBaseComboBox, ui->AllDensityWhiteBaseComboBox,
                             ui->DensityLabWhiteBaseComboBox, ui->DensityLchWhiteBaseComboBox,
                             ui->DensityTrendWhiteBaseComboBox, ui->InkQCWhiteBaseComboBox,
                             ui->CMYBalanceWhiteBaseComboBox, ui->GrayBalanceWhiteBaseComboBox,
                             ui->ContrastWhiteBaseComboBox, ui->BestMatchWhiteBaseComboBox})
        combo->setCurrentIndex(index);
}

// Marks the widget of a mapper section, numbered as in InitializeMapper. A section without a
// widget is ignored and the message stays as it was. For the two condition lists the mark goes
// away at the next change, through _coupleConditions.
void ColorSettingsForm::setSelectionError(int alIndex)
{
    QWidget* widget = _mapper.mappedWidgetAt(alIndex);
    if (!widget)
        return;
    _setTextColor(widget, Qt::red);
    ui->errorLabel->setText(
        tr("Items marked in red are not compatible with the connected instrument. Please select another option."));
    ui->errorLabel->setStyleSheet(QStringLiteral("QWidget {color:red ;}"));
    ui->errorLabel->show();
}

void ColorSettingsForm::_setTextColor(QWidget* widget, const QColor& color)
{
    // Only the text changes: the widget keeps its own ground (the form's
    // ground may be transparent where a page shows through it).
    QPalette palette = widget->palette();
    // Widget kinds draw their text with different palette roles, and a disabled widget uses a
    // group of its own, so all these combinations are set.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, color);
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::ButtonText, color);
    }
    widget->setPalette(palette);
}

// This and the next three methods pair a list with its own removed set. The pairs must not be
// mixed, because _PopulateComboBoxes fills each list from the same set.
void ColorSettingsForm::addColorIllumFilterComboBoxEntry(Ombrel::EFilter filter)
{
    _addCondition(ui->colorIllumFilterComboBox, _removedColorConditions, filter);
}

void ColorSettingsForm::addDensityIllumFilterComboBoxEntry(Ombrel::EFilter filter)
{
    _addCondition(ui->densityIllumFilterComboBox, _removedDensityConditions, filter);
}

void ColorSettingsForm::removeColorIllumFilterComboBoxEntry(Ombrel::EFilter filter)
{
    _removeCondition(ui->colorIllumFilterComboBox, _removedColorConditions, filter);
}

void ColorSettingsForm::removeDensityIllumFilterComboBoxEntry(Ombrel::EFilter filter)
{
    _removeCondition(ui->densityIllumFilterComboBox, _removedDensityConditions, filter);
}

void ColorSettingsForm::_addCondition(QComboBox* combo, QSet<int>& removed, Ombrel::EFilter filter)
{
    // Done before the check for an existing entry, so that the next refill offers the condition in
    // any case. The check itself prevents a duplicate entry.
    removed.remove(filter);
    const QString token = Ombrel::FilterName(filter);
    if (combo->findData(token) >= 0)
        return;
    // Offering a condition is no edit: the current entry and the model stay.
    const int current = combo->currentIndex();
    const QSignalBlocker blocker(combo);
    combo->addItem(tr(Ombrel::FilterDisplayName(filter).toUtf8().constData()), token);
    // Adding to an empty list selects the new entry by itself; this puts the former state back,
    // including -1 for no selection.
    combo->setCurrentIndex(current);
}

void ColorSettingsForm::_removeCondition(QComboBox* combo, QSet<int>& removed, Ombrel::EFilter filter)
{
    // Recorded even if the list has no such entry, so a condition withdrawn before the first fill
    // stays out of it.
    removed.insert(filter);
    const int entry = combo->findData(Ombrel::FilterName(filter));
    if (entry < 0)
        return;
    // Withdrawing a condition is no edit either: a setting that names it
    // shows no entry, and nothing is written.
    const int current = combo->currentIndex();
    const QSignalBlocker blocker(combo);
    combo->removeItem(entry);
    // Entries behind the removed one move up by one: with M3 shown at position 3, removing M1 at
    // position 1 makes it position 2. If the shown entry itself goes, -1 keeps the list from
    // moving to a neighbour.
    combo->setCurrentIndex(current == entry ? -1 : (current > entry ? current - 1 : current));
}

void ColorSettingsForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Comes first because the refill derives the illuminant/observer tokens from the form's
        // texts. It does not cover entries added in code, which is why the lists are filled again.
        ui->retranslateUi(this);
        _PopulateComboBoxes();
    }
}
