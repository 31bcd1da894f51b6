/*
 * Edits one patch of a job template on top of the general colour entry dialog, with the template's
 * configuration in place of free choices. A SetJobTemplateColor method records the patch type and
 * the related inks, then takePatch clones the patch, so that edits touch the copy. The recorded
 * type steers the swatch, the measuring, the colour spaces offered for typing and the tolerance
 * kinds. Changes of ink or colour type run through slots that refresh the swatch or the OK button.
 * The related patches are held as plain pointers and stay the caller's.
 */
#include "JobTemplateColorEntryDialog.h"

#include "AddFromOtherSourceDialog.h"
#include "ColorDataDoubles.h"
#include "EditingLog.h"
#include "HuecalcAccess.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "ManualEntryDialog.h"
#include "MeasurementReader.h"
#include "Prompt.h"
#include "ToleranceDialog.h"
#include "ToleranceViewButton.h"

#include "ui_ColorEntryDialog.h"

#include <QGridLayout>
#include <QMap>
#include <QSignalMapper>

#include <algorithm>

namespace {

// The status whose density response is the wavelength of the strongest
// spectral density.
constexpr int SpectralDensityStatus = 4;

// The range test depends on the order of the enum: a kind placed between ToleranceSpread and
// ToleranceDTrapping counts as a density kind.
bool usesDensityCondition(Tolerance::EToleranceType type)
{
    return type == Tolerance::ToleranceDDensity
        || (type >= Tolerance::ToleranceSpread && type <= Tolerance::ToleranceDTrapping);
}

} // namespace

// The dialog keeps the address of the configuration and reads it again when measuring and when
// editing tolerances, so the configuration must outlive the dialog.
JobTemplateColorEntryDialog::JobTemplateColorEntryDialog(const Ombrel::JobTemplateConfig& config, QWidget* parent)
    : ColorEntryDialog(parent)
    , m_config(&config)
    , m_solidMapper(new QSignalMapper(this))
{
    ui->addFromButton->setText(tr("Add From Other Patch"));
    // Both solid combo boxes share this slot; the mapper tells them apart by the number 1 or 2 set
    // in SetJobTemplateColorOverprint.
    connect(m_solidMapper, &QSignalMapper::mappedInt, this, &JobTemplateColorEntryDialog::_SolidChangedSlot);
    // The base form connected its own slots by name; these are this dialog's.
    connect(ui->inkColorTypeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &JobTemplateColorEntryDialog::on_inkColorTypeComboBox_currentIndexChanged);
    connect(ui->manOvrCheckBox, &QCheckBox::toggled, this, &JobTemplateColorEntryDialog::on_manOvrCheckBox_toggled);
    connect(ui->addFromButton, &QPushButton::clicked, this, &JobTemplateColorEntryDialog::on_addFromButton_clicked);

    // The template's configuration replaces the free choices.
    m_measurementConditions = {config.ColorMeasCond()};
    // Colorimetric values use the colour condition, as the measurement list does; density has its
    // own condition, which may differ.
    m_colorimetricConditions = {config.ColorMeasCond()};
    m_densityConditions = {config.DensMeasCond()};
    m_whiteBases = {config.WhiteBase()};
    m_typingDensityStatuses = {config.DensSts()};
    m_illuminantObserverTexts = QStringList{config.IllumObs()};
}

JobTemplateColorEntryDialog::~JobTemplateColorEntryDialog() = default;

// --- The patch ---------------------------------------------------------------

Ombrel::JobTemplateColor* JobTemplateColorEntryDialog::editedPatch() const
{
    // The result is null when no colour is held or when it is not a patch. The pointer refers to
    // the dialog's own copy and is invalid once m_color is reset.
    return dynamic_cast<Ombrel::JobTemplateColor*>(m_color.get());
}

void JobTemplateColorEntryDialog::Initialize()
{
    m_color.reset(new Ombrel::JobTemplateColor);
    setShownTolerances({});
    _UpdateColorLibraryColor();
}

void JobTemplateColorEntryDialog::SetJobTemplate(Ombrel::JobTemplate& jobTemplate)
{
    // The template is kept by address, not copied. Until this is called, name clashes are not
    // checked and patches cannot be added from elsewhere.
    m_jobTemplate = &jobTemplate;
}

void JobTemplateColorEntryDialog::takePatch(const Ombrel::JobTemplateColor& patch)
{
    // The clone keeps the caller's patch unchanged while the dialog is open.
    m_color.reset(patch.clone());
    setShownTolerances({});
    _UpdateColorLibraryColor();
}

void JobTemplateColorEntryDialog::SetJobTemplateColorPaper(const Ombrel::JobTemplateColor& patch)
{
    // The type is set before takePatch, so that whatever its refresh reaches already sees the
    // right kind of patch.
    m_patchType = Ombrel::Patch::PatchTypePaper;
    takePatch(patch);
}

void JobTemplateColorEntryDialog::SetJobTemplateColorGrayBalance(const Ombrel::JobTemplateColor& patch,
                                                                 Ombrel::JobTemplateColor* paper)
{
    m_patchType = Ombrel::Patch::PatchTypeGrayBalance;
    // The paper is kept as the second ink because _UpdateColorPatch passes that pointer on when it
    // computes the gray balance colour.
    m_secondInk = paper;
    takePatch(patch);
}

void JobTemplateColorEntryDialog::SetJobTemplateColorTint(const Ombrel::JobTemplateColor& patch,
                                                          Ombrel::JobTemplateColor* solid,
                                                          Ombrel::JobTemplateColor* paper)
{
    m_patchType = Ombrel::Patch::PatchTypeTint;
    m_colorType = patch.patch().patchColorType;
    // Only a spot tint with a known solid takes a wavelength. It is used later for measuring the
    // tint and for its tolerance label.
    if (m_colorType == Ombrel::ColorTypeSpot && solid)
        m_solidWavelength = solid->patch().spectralWavelength;
    m_firstInk = solid;
    m_secondInk = paper;
    // The target is not shown for a tint, but the editor reads it back: it
    // keeps the tint's own value.
    ui->targetValueIncreaseDoubleSpinBox->setValue(patch.patch().targetDotArea);
    takePatch(patch);
}

void JobTemplateColorEntryDialog::SetJobTemplateColorOverprint(const Ombrel::JobTemplateColor& patch,
                                                               const QVector<Ombrel::JobTemplateColor*>& solids)
{
    // An overprint reuses the target value row for its trapping value. A value above 0 also opens
    // the trapping tolerance kinds in toleranceKinds.
    ui->targetValueIncreaseLabel->setText(tr("Trapping"));
    ui->targetValueIncreaseDoubleSpinBox->setValue(patch.patch().targetDotArea);
    ui->targetValueIncreaseLabel->show();
    ui->targetValueIncreaseDoubleSpinBox->show();
    m_patchType = Ombrel::Patch::PatchTypeOverprint;
    m_solids = solids;
    takePatch(patch);

    QComboBox* combos[] = {ui->solidComboBox1, ui->solidComboBox2};
    const QString inks[] = {patch.patch().inkOne, patch.patch().inkTwo};
    for (int i = 0; i < 2; ++i) {
        // Filled and preselected quietly: the stored inks are the choice.
        const QSignalBlocker quiet(combos[i]);
        combos[i]->clear();
        for (const Ombrel::JobTemplateColor* solid : solids)
            combos[i]->addItem(solid->name(), int(solid->patch().patchColorType));
        // An ink whose solid is no longer offered gives -1 from findText, the same as an empty
        // name. _IsComplete then asks for both solids.
        combos[i]->setCurrentIndex(inks[i].isEmpty() ? -1 : combos[i]->findText(inks[i], Qt::MatchExactly));
        // The number is the box's position counted from 1, which _SolidChangedSlot uses to know
        // which box the user changed.
        m_solidMapper->setMapping(combos[i], i + 1);
        // The unique connection keeps a second call of this method from running the slot twice for
        // each change.
        connect(combos[i], QOverload<int>::of(&QComboBox::currentIndexChanged), m_solidMapper,
                QOverload<>::of(&QSignalMapper::map), Qt::UniqueConnection);
    }
    ui->overPrintWidget->show();
    // The signals were blocked during filling, so _SolidChangedSlot has not run and the swatch and
    // OK button are refreshed here.
    _UpdateColorPatch();
    _AdjustOkButton();
}

void JobTemplateColorEntryDialog::SetJobTemplateColorSolid(const Ombrel::JobTemplateColor& patch,
                                                           const QList<Ombrel::EColorType>& offeredTypes,
                                                           int& lastWavelength)
{
    m_patchType = Ombrel::Patch::PatchTypeSolid;
    // The address marks the patch being edited, so that solidNameTaken does not report its own
    // name as a clash. This works when the caller passes the object held by the template, not a
    // copy of it.
    m_ownSolid = &patch;
    takePatch(patch);

    QComboBox* types = ui->inkColorTypeComboBox;
    types->clear();
    types->addItem(tr("Spot"), int(Ombrel::ColorTypeSpot));
    for (Ombrel::EColorType type : offeredTypes) {
        QString text;
        switch (type) {
        case Ombrel::ColorTypeSpot:
            // Spot was added above for every patch; this continue moves on to the next type and
            // avoids a second entry.
            continue;
        case Ombrel::ColorTypeProcessCyan:
            text = tr("C(Cyan)");
            break;
        case Ombrel::ColorTypeProcessMagenta:
            text = tr("M(Magenta)");
            break;
        case Ombrel::ColorTypeProcessYellow:
            text = tr("Y(Yellow)");
            break;
        case Ombrel::ColorTypeProcessBlack:
            text = tr("K(Black)");
            break;
        default:
            break;
        }
        types->addItem(text, int(type));
    }
    // A type that is not offered gives -1 and leaves no entry selected, which _IsComplete rejects.
    // A change of entry also runs the slot that shows or hides the wavelength row and sets
    // m_colorType.
    types->setCurrentIndex(types->findData(int(patch.patch().patchColorType)));
    types->show();
    ui->inkColorTypeLabel->show();

    // The wavelength comes from the first source that has one: the patch itself, the last proposal
    // made to the caller, or the local source.
    const int stored = patch.patch().spectralWavelength;
    if (stored > 0) {
        ui->waveLengthSpinBox->setValue(stored);
    } else if (lastWavelength > 0) {
        // Above 680 every further proposal is the spin box's minimum.
        const int previous = lastWavelength;
        // The caller's variable is advanced, so the next solid continues from there. After 520 the
        // proposal is 530 and after 680 it is 690; after 690 the variable becomes 700, but the box
        // is given 0 and clamps it to its minimum.
        lastWavelength += 10;
        ui->waveLengthSpinBox->setValue(previous <= 680 ? lastWavelength : 0);
    } else {
        // Without a template there is no name to look up, and the 0 is clamped by the spin box as
        // well.
        lastWavelength = m_jobTemplate ? m_localSource.findNextSpectralWaveLength(m_jobTemplate->name()) : 0;
        ui->waveLengthSpinBox->setValue(lastWavelength);
    }
    // This comes after the wavelength because unchecking the box runs its slot, which replaces the
    // number with one computed from the spectrum if there is one.
    ui->manOvrCheckBox->setChecked(patch.patch().spectralWavelengthManOvr);
    _AdjustOkButton();
}

// --- Value accessors ---------------------------------------------------------

int JobTemplateColorEntryDialog::ColorType() const
{
    // With nothing selected the type is 0, so callers need not test the index.
    return ui->inkColorTypeComboBox->currentIndex() < 0 ? 0 : ui->inkColorTypeComboBox->currentData().toInt();
}

int JobTemplateColorEntryDialog::SpectralWaveLength() const
{
    return ui->waveLengthSpinBox->value();
}

bool JobTemplateColorEntryDialog::SpectralWaveLengthManOvr() const
{
    return ui->manOvrCheckBox->isChecked();
}

QString JobTemplateColorEntryDialog::Ink1() const
{
    return ui->solidComboBox1->currentText();
}

QString JobTemplateColorEntryDialog::Ink2() const
{
    return ui->solidComboBox2->currentText();
}

double JobTemplateColorEntryDialog::TintPercentage() const
{
    return ui->targetValueIncreaseDoubleSpinBox->value();
}

// --- Colour type and wavelength ----------------------------------------------

void JobTemplateColorEntryDialog::on_inkColorTypeComboBox_currentIndexChanged(int index)
{
    // Clearing and filling the combo box also lead here; an index of -1 counts as type 0.
    const int type = index < 0 ? 0 : ui->inkColorTypeComboBox->itemData(index).toInt();
    const bool spot = type == Ombrel::ColorTypeSpot;
    // The wavelength and its override matter for spot colours alone, so a process ink hides the
    // three widgets.
    ui->manOvrCheckBox->setVisible(spot);
    ui->waveLengthLabel->setVisible(spot);
    ui->waveLengthSpinBox->setVisible(spot);
    _AdjustOkButton();
    m_colorType = type;
}

void JobTemplateColorEntryDialog::on_manOvrCheckBox_toggled(bool checked)
{
    ui->waveLengthSpinBox->setEnabled(checked);
    // Turning the override off returns to the computed wavelength, which needs reflectance data
    // under the density condition. Without it the typed number stays.
    if (checked || !m_color || !m_color->HasReflectanceData(m_config->DensMeasCond()))
        return;
    const int wavelength = _CalcSpectralWavelength();
    if (wavelength != -1)
        ui->waveLengthSpinBox->setValue(wavelength);
}

// Derives the wavelength from the spectrum stored under the density condition. A result of -1
// means there is no colour or no spectrum, and callers then leave the spin box as it is.
int JobTemplateColorEntryDialog::_CalcSpectralWavelength() const
{
    if (!m_color)
        return -1;
    const auto* spectrum = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataDoubles*>(
        m_color->colorData(m_config->DensMeasCond(), Ombrel::ColorSpaceSpectral));
    if (!spectrum)
        return -1;
    // The access takes the model's fractions and converts them itself.
    return HuecalcAccess::Instance()->DetermineDensityResponse(spectrum->values(), SpectralDensityStatus);
}

// The first solid with this name decides, and null entries are skipped. An unknown name gives 0.
int JobTemplateColorEntryDialog::_findSpectralWavelength(const QString& name) const
{
    for (const Ombrel::JobTemplateColor* solid : m_solids) {
        if (solid && solid->name() == name)
            return solid->patch().spectralWavelength;
    }
    return 0;
}

// --- Overprint solids ----------------------------------------------------------

void JobTemplateColorEntryDialog::_SolidChangedSlot(int which)
{
    QComboBox* first = ui->solidComboBox1;
    QComboBox* second = ui->solidComboBox2;
    // An overprint needs two different solids. If box 1 is set to entry 2 while box 2 already
    // shows entry 2, box 2 is cleared.
    if (first->currentIndex() == second->currentIndex() && first->currentIndex() >= 0 && (which == 1 || which == 2)) {
        QComboBox* other = which == 1 ? second : first;
        // Without the blocker, clearing the other box would call this slot again before the inks
        // below are stored.
        const QSignalBlocker quiet(other);
        other->setCurrentIndex(-1);
    }
    // The inks must be stored before _UpdateColorPatch, which looks the solids up by the names in
    // the patch, not by the combo boxes.
    if (Ombrel::JobTemplateColor* patch = editedPatch()) {
        patch->patch().inkOne = first->currentIndex() < 0 ? QString() : first->currentText();
        patch->patch().inkTwo = second->currentIndex() < 0 ? QString() : second->currentText();
    }
    _UpdateColorPatch();
    _AdjustOkButton();
}

// --- Swatch and completeness ---------------------------------------------------

void JobTemplateColorEntryDialog::_UpdateColorPatch()
{
    Ombrel::JobTemplateColor* patch = editedPatch();
    if (!patch) {
        // With no patch the swatch gets an invalid colour, and the tolerance check below is
        // skipped.
        ui->colorPatch->SetColor(QColor());
        return;
    }
    QColor shown;
    bool found = false;
    switch (m_patchType) {
    case Ombrel::Patch::PatchTypeSolid:
        found = patch->DidGetRGBColor(shown);
        // Unless the user has overridden it, the wavelength follows the measured spectrum at each
        // refresh of a solid.
        if (!ui->manOvrCheckBox->isChecked() && patch->HasReflectanceData(m_config->DensMeasCond())) {
            const int wavelength = _CalcSpectralWavelength();
            if (wavelength != -1)
                ui->waveLengthSpinBox->setValue(wavelength);
        }
        _AdjustOkButton();
        break;
    case Ombrel::Patch::PatchTypeTint:
        // The colour of a tint is derived with the help of its solid and the paper, which
        // SetJobTemplateColorTint stored as first and second ink.
        found = patch->DidGetRGBForTintColor(shown, m_firstInk, m_secondInk);
        break;
    case Ombrel::Patch::PatchTypeOverprint: {
        // The map lets both inks be found by name. A repeated name keeps the last solid, and an
        // ink that is not found is passed on as null.
        QMap<QString, Ombrel::JobTemplateColor*> byName;
        for (Ombrel::JobTemplateColor* solid : m_solids)
            byName.insert(solid->name(), solid);
        found = patch->DidGetRGBForOverprint(shown, byName.value(patch->patch().inkOne),
                                             byName.value(patch->patch().inkTwo));
        break;
    }
    case Ombrel::Patch::PatchTypeGrayBalance:
        found = patch->DidGetRGBForGrayBalanceColor(shown, m_secondInk);
        break;
    default:
        found = patch->DidGetRGBColor(shown);
        break;
    }
    // Without a display colour the swatch shows as before any data.
    if (!found || !shown.isValid())
        shown = QColor(0, 0, 0, 30);
    qCDebug(lcEditing) << "Before JobTemplateColorEntryDialog::_SetColorPatchColor";
    ui->colorPatch->SetColor(shown);

    // Δdensity tolerances the data no longer support leave the patch.
    const QList<Tolerance> held = patch->tolerances();
    bool removed = false;
    for (const Tolerance& tolerance : held) {
        if (tolerance.GetToleranceType() != Tolerance::ToleranceDDensity || _IsDensityToleranceAllowed())
            continue;
        patch->tolerances().removeOne(tolerance);
        removed = true;
    }
    if (removed) {
        // The tiles are rebuilt and the user is told after the loop, so several removed tolerances
        // lead to one message.
        _UpdateTolerances();
        Prompt::information(this, tr("Tolerances Removed"),
                            tr("The patch's data no longer allow a density tolerance: its density tolerances "
                               "were removed."));
    }
}

bool JobTemplateColorEntryDialog::_IsComplete(QString& message)
{
    // The checks stop at the first failure, so a message from the base dialog comes before the
    // ones below.
    if (!ColorEntryDialog::_IsComplete(message))
        return false;
    if (m_patchType == Ombrel::Patch::PatchTypeSolid && solidNameTaken(m_color->name())) {
        message = tr("This job template already holds a solid named %1. Please choose another name.")
                      .arg(m_color->name());
        return false;
    }
    // isHidden reports whether the widget itself was hidden, so the test also holds before the
    // dialog is on screen, when isVisible would be false.
    if (!ui->inkColorTypeComboBox->isHidden() && ui->inkColorTypeComboBox->currentIndex() < 0) {
        message = tr("Please Select Color Type");
        return false;
    }
    // The pair of solids is required only where the overprint row is shown; other patches are
    // complete at this point.
    if (ui->overPrintWidget->isHidden())
        return true;
    if (ui->solidComboBox1->currentIndex() >= 0 && ui->solidComboBox2->currentIndex() >= 0)
        return true;
    message = tr("Please Select Solid One and Solid Two");
    return false;
}

bool JobTemplateColorEntryDialog::solidNameTaken(const QString& name) const
{
    // Without a template there are no other patches to clash with.
    if (!m_jobTemplate)
        return false;
    // Tints and overprints find their solid by its name, which the instrument
    // compares character for character.
    const QList<Ombrel::JobTemplateColor*> patches = m_jobTemplate->patches();
    return std::any_of(patches.cbegin(), patches.cend(), [&](const Ombrel::JobTemplateColor* other) {
        // The edited solid is left out by address, and patches of other types may share the name.
        // The comparison is case-sensitive, so "Cyan" and "cyan" do not clash.
        return other != m_ownSolid && other->patch().patchType == Ombrel::Patch::PatchTypeSolid
            && other->name() == name;
    });
}

// --- Measuring -----------------------------------------------------------------

void JobTemplateColorEntryDialog::_MeasureColorPatch()
{
    MeasurementReader::PatchSettings settings;
    settings.illuminantObserver = m_config->IllumObs();
    settings.densityCondition = m_config->DensMeasCond();
    settings.whiteBase = m_config->WhiteBase();
    settings.densityStatus = m_config->DensSts();
    // A spot solid is read at the wavelength in the spin box, a tint at that of its solid. In
    // other cases the reader's default setting stays.
    if (m_patchType == Ombrel::Patch::PatchTypeSolid && ColorType() == Ombrel::ColorTypeSpot)
        settings.spotWavelength = ui->waveLengthSpinBox->value();
    else if (m_patchType == Ombrel::Patch::PatchTypeTint)
        settings.spotWavelength = m_solidWavelength;
    MeasurementReader reader;
    reader.readPatch(*m_color, settings);
    // The identifier is assigned when at least one value was stored. A reading can store some
    // values and still report a problem, so the two checks are independent.
    if (reader.stored() > 0)
        _assignGuid();
    if (!reader.problem().isEmpty())
        Prompt::warning(this, tr("Warning"), reader.problem());
}

// --- Typed values ----------------------------------------------------------------

void JobTemplateColorEntryDialog::AdjustColorTypes()
{
    // The test before append keeps the list free of duplicates, since this method runs each time
    // the typing dialog is prepared.
    const auto adjust = [this](Ombrel::EColorSpace space, bool allowed) {
        if (allowed && !m_typingColorSpaces.contains(space))
            m_typingColorSpaces.append(space);
        else if (!allowed)
            m_typingColorSpaces.removeAll(space);
    };
    // Tone value and tone value increase exclude each other. A tint with neither is offered both;
    // once it holds a tone value, the increase is withdrawn, and the other way round.
    if (m_patchType == Ombrel::Patch::PatchTypeTint) {
        adjust(Ombrel::ColorSpaceToneValue, _IsToneValueColorSpaceAllowed());
        adjust(Ombrel::ColorSpaceToneValueIncrease, _IsToneValueIncreaseColorSpaceAllowed());
    } else if (m_patchType == Ombrel::Patch::PatchTypeOverprint) {
        // Density is not offered for typing on an overprint.
        m_typingColorSpaces.removeOne(Ombrel::ColorSpaceDensity);
    }
}

bool JobTemplateColorEntryDialog::_IsToneValueColorSpaceAllowed() const
{
    const Ombrel::JobTemplateColor* patch = editedPatch();
    // The test looks for data of the other kind, so a tone value already present stays open for
    // editing.
    return patch && !patch->HasDataTypeForFilter(Ombrel::ColorSpaceToneValueIncrease, m_config->DensMeasCond());
}

bool JobTemplateColorEntryDialog::_IsToneValueIncreaseColorSpaceAllowed() const
{
    const Ombrel::JobTemplateColor* patch = editedPatch();
    return patch && !patch->HasDataTypeForFilter(Ombrel::ColorSpaceToneValue, m_config->DensMeasCond());
}

bool JobTemplateColorEntryDialog::_IsToneValueToleranceAllowed() const
{
    const Ombrel::JobTemplateColor* patch = editedPatch();
    return patch
        && (patch->HasDataTypeForFilter(Ombrel::ColorSpaceToneValue, m_config->DensMeasCond())
            || patch->HasDataTypeForFilter(Ombrel::ColorSpaceToneValueIncrease, m_config->DensMeasCond()));
}

void JobTemplateColorEntryDialog::prepareTyping(ManualEntryDialog& typing, Ombrel::EColorSpace editedSpace)
{
    // The allowed spaces depend on the data the patch holds now, so they are brought up to date
    // before they are handed to the typing dialog.
    AdjustColorTypes();
    const auto colorType = Ombrel::EColorType(ColorType());
    // A known space means existing data is edited, so the colour goes along to fill the pages.
    // ColorSpaceUnknown stands for a new entry, which starts without it.
    if (editedSpace != Ombrel::ColorSpaceUnknown)
        typing.Initialize(this, m_color.get(), editedSpace, colorType, Ombrel::ContainerJobTemplate,
                          m_colorimetricConditions, m_densityConditions, m_whiteBases, m_typingDensityStatuses,
                          m_illuminantObserverTexts, m_typingColorSpaces, ui->waveLengthSpinBox->value());
    else
        typing.Initialize(this, colorType, Ombrel::ContainerJobTemplate, m_colorimetricConditions,
                          m_densityConditions, m_whiteBases, m_typingDensityStatuses, m_illuminantObserverTexts,
                          m_typingColorSpaces, ui->waveLengthSpinBox->value());
    typing.SetJobTemplateConfig(*m_config);
}

bool JobTemplateColorEntryDialog::editReplacesWholeSpace() const
{
    return false;
}

// --- Tolerances --------------------------------------------------------------------

bool JobTemplateColorEntryDialog::isG7Template() const
{
    return m_jobTemplate && m_jobTemplate->templateType() == 2;
}

bool JobTemplateColorEntryDialog::_IsTrappingToleranceAllowed() const
{
    // An overprint with a trapping value of 0 is offered the same tolerance kinds as a solid.
    return ui->targetValueIncreaseDoubleSpinBox->value() > 0.0;
}

bool JobTemplateColorEntryDialog::_IsDensityToleranceAllowed()
{
    const Ombrel::JobTemplateColor* patch = editedPatch();
    if (!patch)
        return false;
    // The rules below concern spot colours. A patch that is a process ink both in its stored type
    // and in the dialog's current type passes at once.
    if (patch->patch().patchColorType != Ombrel::ColorTypeSpot && m_colorType != Ombrel::ColorTypeSpot)
        return true;
    const Ombrel::EFilter colorimetric = m_config->ColorMeasCond();
    const Ombrel::EFilter density = m_config->DensMeasCond();
    const auto holds = [patch](Ombrel::EColorSpace space, Ombrel::EFilter filter) {
        return patch->HasDataTypeForFilter(space, filter);
    };
    const auto anywhere = [patch](Ombrel::EColorSpace space) { return patch->HasDataType(space); };
    // A spot colour needs a spectrum, or Lab or LCh values together with a density. With Lab alone
    // the answer is no; adding a density turns it into yes. The template's own conditions are
    // tried first, then any condition.
    return holds(Ombrel::ColorSpaceSpectral, colorimetric)
        || (holds(Ombrel::ColorSpaceLab, colorimetric) && holds(Ombrel::ColorSpaceDensity, density))
        || (holds(Ombrel::ColorSpaceLch, colorimetric) && holds(Ombrel::ColorSpaceDensity, density))
        || anywhere(Ombrel::ColorSpaceSpectral)
        || (anywhere(Ombrel::ColorSpaceLab) && anywhere(Ombrel::ColorSpaceDensity))
        || (anywhere(Ombrel::ColorSpaceLch) && anywhere(Ombrel::ColorSpaceDensity));
}

// Sets the ink label for a solid's tolerance: a spot colour at 520 gives "520", a process ink an
// empty label.
void JobTemplateColorEntryDialog::_IsSolidSpot()
{
    m_firstInkLabel.clear();
    if (ColorType() == Ombrel::ColorTypeSpot)
        m_firstInkLabel = QString::number(ui->waveLengthSpinBox->value());
}

void JobTemplateColorEntryDialog::_IsTint()
{
    m_firstInkLabel.clear();
    // A wavelength of 0 means that no spot solid supplied one, and the label stays empty.
    if (m_solidWavelength > 0)
        m_firstInkLabel = QString::number(m_solidWavelength);
}

void JobTemplateColorEntryDialog::_IsOverprintSpotAndProcess()
{
    // A spot solid is labelled with its wavelength and a process ink with its letter, so cyan with
    // a spot solid at 520 gives "C" and "520". An empty combo box gives an empty label.
    const auto label = [this](const QComboBox* combo) {
        if (combo->currentIndex() < 0)
            return QString();
        switch (combo->currentData().toInt()) {
        case Ombrel::ColorTypeSpot:
            return QString::number(_findSpectralWavelength(combo->currentText()));
        case Ombrel::ColorTypeProcessCyan:
            return tr("C");
        case Ombrel::ColorTypeProcessMagenta:
            return tr("M");
        case Ombrel::ColorTypeProcessYellow:
            return tr("Y");
        case Ombrel::ColorTypeProcessBlack:
            return tr("K");
        default:
            return QString();
        }
    };
    m_firstInkLabel = label(ui->solidComboBox1);
    m_secondInkLabel = label(ui->solidComboBox2);
}

QList<Tolerance::EToleranceType> JobTemplateColorEntryDialog::toleranceKinds(const Tolerance* edited) const
{
    QList<Tolerance::EToleranceType> kinds;
    switch (m_patchType) {
    case Ombrel::Patch::PatchTypeTint:
        // The gray kinds are added for a tint only when it is black and belongs to a G7 template.
        kinds = m_colorType == Ombrel::ColorTypeProcessBlack && isG7Template() ? m_tintWithGreyToleranceKinds
                                                                               : m_tintToleranceKinds;
        break;
    case Ombrel::Patch::PatchTypeOverprint:
        kinds = _IsTrappingToleranceAllowed() ? m_overprintToleranceKinds : m_solidToleranceKinds;
        break;
    case Ombrel::Patch::PatchTypeGrayBalance:
        // A gray balance patch gets the gray kinds in a G7 template and otherwise the kinds of a
        // solid.
        kinds = isG7Template() ? m_solidWithGreyToleranceKinds : m_solidToleranceKinds;
        break;
    default:
        kinds = m_solidToleranceKinds;
        break;
    }
    // An edited tolerance keeps its own kind, whatever may be added now.
    if (edited && !kinds.contains(edited->GetToleranceType()))
        kinds.append(edited->GetToleranceType());
    return kinds;
}

QList<Ombrel::EFilter> JobTemplateColorEntryDialog::toleranceConditions(const Tolerance* edited) const
{
    const Ombrel::EFilter colorimetric = m_config->ColorMeasCond();
    const Ombrel::EFilter density = m_config->DensMeasCond();
    // For a new tolerance the kind is still open, so both conditions are offered, or one when the
    // two are the same.
    if (!edited) {
        QList<Ombrel::EFilter> both{colorimetric};
        if (density != colorimetric)
            both << density;
        return both;
    }
    const Tolerance::EToleranceType type = edited->GetToleranceType();
    // The range relies on the enum order from ToleranceDLab to ToleranceDEcmc; these kinds compare
    // colour coordinates and so use the colorimetric condition.
    if ((type >= Tolerance::ToleranceDLab && type <= Tolerance::ToleranceDEcmc) || type == Tolerance::ToleranceG7Gray)
        return {colorimetric};
    if (usesDensityCondition(type))
        return {density};
    // The remaining kinds have no condition to choose, and the dialog receives an empty list.
    return {};
}

bool JobTemplateColorEntryDialog::runToleranceDialog(const Tolerance* edited, Tolerance& result)
{
    // This value from the combo box serves the solid; the other known patch types replace it in
    // the switch.
    Ombrel::EColorType colorType = Ombrel::EColorType(ColorType());
    bool density = false;
    // The labels are members and would otherwise carry over from an earlier tolerance, because the
    // paper and gray balance cases do not set them.
    m_firstInkLabel.clear();
    m_secondInkLabel.clear();
    switch (m_patchType) {
    case Ombrel::Patch::PatchTypePaper:
        colorType = Ombrel::ColorTypeSubstrate;
        density = _IsDensityToleranceAllowed();
        break;
    case Ombrel::Patch::PatchTypeSolid:
        _IsSolidSpot();
        density = _IsDensityToleranceAllowed();
        break;
    case Ombrel::Patch::PatchTypeTint:
        _IsTint();
        // An edited tolerance keeps its own colour type, while a new one takes that of the tint.
        colorType = edited ? edited->GetToleranceColorType() : Ombrel::EColorType(m_colorType);
        break;
    case Ombrel::Patch::PatchTypeOverprint:
        _IsOverprintSpotAndProcess();
        colorType = Ombrel::ColorTypeOverprint;
        break;
    case Ombrel::Patch::PatchTypeGrayBalance:
        colorType = Ombrel::ColorTypeGrayBalance;
        break;
    default:
        break;
    }
    const bool twoInks = m_patchType == Ombrel::Patch::PatchTypeOverprint
        || m_patchType == Ombrel::Patch::PatchTypeGrayBalance;
    const QString second = twoInks ? m_secondInkLabel : QString();

    ToleranceDialog dialog(this);
    const QList<Ombrel::EFilter> conditions = toleranceConditions(edited);
    if (edited)
        dialog.Initialize(this, *edited, conditions, m_whiteBases, m_typingDensityStatuses, m_illuminantObserverTexts,
                          toleranceKinds(edited), colorType, m_patchType, m_firstInkLabel, second, density, false);
    else
        dialog.Initialize(this, conditions, m_whiteBases, m_typingDensityStatuses, m_illuminantObserverTexts,
                          toleranceKinds(nullptr), colorType, m_patchType, m_firstInkLabel, second, density, false);
    dialog.SetJobTemplateConfig(*m_config);
    // On cancel neither the result nor the patch's labels have been changed.
    if (_execChild(dialog) != QDialog::Accepted)
        return false;
    result = dialog.GetTolerance();
    Ombrel::JobTemplateColor* patch = editedPatch();
    // A new tolerance stores the ink labels in the patch, where labelToleranceTile finds them for
    // the tiles. Editing an existing one leaves the stored labels alone.
    if (!edited && patch) {
        patch->patch().inkOneColorResponse = m_firstInkLabel;
        patch->patch().inkTwoColorResponse = m_secondInkLabel;
    }
    return true;
}

void JobTemplateColorEntryDialog::on_addFromButton_clicked()
{
    if (!m_color || !m_jobTemplate)
        return;
    AddFromOtherSourceDialog dialog(this);
    // The number of tolerances already held goes along with the template.
    dialog.Initialize(Ombrel::ContainerJobTemplate, m_jobTemplate, m_color->tolerances().size());
    if (_execChild(dialog) != QDialog::Accepted)
        return;
    Ombrel::JobTemplateColor* patch = editedPatch();
    // Each tolerance is a copy, so giving it this patch's colour type does not alter the patch it
    // came from.
    for (Tolerance tolerance : dialog.GetTolerances()) {
        if (patch)
            tolerance.SetToleranceColorType(patch->patch().patchColorType);
        m_color->tolerances().append(tolerance);
    }
    // The library dialog's tiles (equal tolerances merge, each takes the
    // patch's colour type), with the patch's ink labels on them.
    ColorEntryDialog::_UpdateTolerances();
}

Ombrel::EColorType JobTemplateColorEntryDialog::toleranceColorType() const
{
    // Both ends are included, and the test relies on the spot and process types lying next to each
    // other in the enum.
    const auto inRange = [](int type) {
        return type >= Ombrel::ColorTypeSpot && type <= Ombrel::ColorTypeProcessBlack;
    };
    // The type chosen in the dialog goes before the one stored in the patch. If neither is a spot
    // or process ink, as for paper, the result is ColorTypeNone.
    if (inRange(m_colorType))
        return Ombrel::EColorType(m_colorType);
    const Ombrel::JobTemplateColor* patch = editedPatch();
    if (patch && inRange(patch->patch().patchColorType))
        return patch->patch().patchColorType;
    return Ombrel::ColorTypeNone;
}

int JobTemplateColorEntryDialog::spotWavelength() const
{
    const Ombrel::JobTemplateColor* patch = editedPatch();
    // The larger of the two numbers is taken, so a patch with no stored wavelength, that is 0,
    // falls back to the spin box.
    return std::max(ui->waveLengthSpinBox->value(), patch ? patch->patch().spectralWavelength : 0);
}

void JobTemplateColorEntryDialog::labelToleranceTile(ToleranceViewButton& tile) const
{
    const Ombrel::JobTemplateColor* patch = editedPatch();
    if (!patch)
        return;
    // A spot patch has its label computed from the current wavelength, while other patches show
    // the labels that runToleranceDialog stored.
    if (patch->patch().patchColorType == Ombrel::ColorTypeSpot) {
        tile.firstInkLabel = QString::number(spotWavelength());
    } else {
        tile.firstInkLabel = patch->patch().inkOneColorResponse;
        tile.secondInkLabel = patch->patch().inkTwoColorResponse;
    }
}

void JobTemplateColorEntryDialog::_UpdateTolerances()
{
    // The grid is emptied before the test, so that no old tiles remain when there is no colour.
    emptyLayout(m_toleranceGrid);
    if (!m_color)
        return;
    const QList<Tolerance> held = m_color->tolerances();
    for (int i = 0; i < held.size(); ++i) {
        auto* tile = new ToleranceViewButton(this);
        tile->Initialize(held.at(i));
        labelToleranceTile(*tile);
        // The tiles fill two columns row by row: the fourth, with index 3, goes to row 1, column
        // 1.
        m_toleranceGrid->addWidget(tile, i / 2, i % 2);
        // Deleting is left to the base dialog's slot, whereas configuring goes to this dialog's
        // own.
        connect(tile, &DeleteableViewButton::sgDeleteTriggered, this, &ColorEntryDialog::_DeleteTolerance);
        connect(tile, &DeleteableViewButton::sgConfigurationTriggered, this,
                &JobTemplateColorEntryDialog::_ConfigureTolerance);
    }
    setShownTolerances(held);
    adjustAddToleranceButton();
    fixTabOrder();
}

void JobTemplateColorEntryDialog::adjustAddToleranceButton()
{
    ColorEntryDialog::adjustAddToleranceButton();
    // Adding from another patch follows the same rule as adding a new tolerance, so the button
    // disappears when no more can be added.
    const bool more = canAddTolerance();
    ui->addFromButton->setVisible(more);
    ui->addFromButton->setEnabled(more);
}
