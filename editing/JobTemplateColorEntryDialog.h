#pragma once

#include "ColorEntryDialog.h"
#include "JobTemplateConfig.h"
#include "Patch.h"

#include <QList>
#include <QString>
#include <QVector>

class QSignalMapper;

namespace Ombrel {
class JobTemplate;
class JobTemplateColor;
} // namespace Ombrel

// The colour entry dialog for one patch of a job template: the paper, a solid
// (spot or process colour), a tint, an overprint of two solids or a
// grey-balance patch. The template's configuration fixes the measurement
// conditions, white base, density status and illuminant/observer that the
// typing, tolerance and measuring steps offer; the patch kind decides which
// tolerance kinds, colour spaces and ink labels they get.
//
// The editor builds it with its working configuration (which outlives the
// dialog), gives it the template, then one patch, and reads the patch and the
// value accessors back when it was accepted.
class JobTemplateColorEntryDialog : public ColorEntryDialog
{
    Q_OBJECT

public:
    JobTemplateColorEntryDialog(const Ombrel::JobTemplateConfig& config, QWidget* parent = nullptr);
    ~JobTemplateColorEntryDialog() override;

    // A new, empty patch.
    void Initialize() override;
    // The template the patch belongs to (not owned; it outlives the dialog).
    void SetJobTemplate(Ombrel::JobTemplate& jobTemplate);

    void SetJobTemplateColorPaper(const Ombrel::JobTemplateColor& patch);
    // `offeredTypes`: the process colour types still free (Spot is always
    // offered). `lastWavelength`: the editor's counter of proposed spot
    // wavelengths, read and advanced here.
    void SetJobTemplateColorSolid(const Ombrel::JobTemplateColor& patch, const QList<Ombrel::EColorType>& offeredTypes,
                                  int& lastWavelength);
    void SetJobTemplateColorTint(const Ombrel::JobTemplateColor& patch, Ombrel::JobTemplateColor* solid,
                                 Ombrel::JobTemplateColor* paper);
    void SetJobTemplateColorGrayBalance(const Ombrel::JobTemplateColor& patch, Ombrel::JobTemplateColor* paper);
    void SetJobTemplateColorOverprint(const Ombrel::JobTemplateColor& patch,
                                      const QVector<Ombrel::JobTemplateColor*>& solids);

    // The edited patch; null when the edited colour is a plain library colour.
    Ombrel::JobTemplateColor* editedPatch() const;
    Ombrel::Patch::EPatchType patchType() const { return m_patchType; }

    // The colour-type choice (0 without one), the spot wavelength and its
    // override, the overprint's two solids, the tint or trapping target.
    int ColorType() const;
    int SpectralWaveLength() const;
    bool SpectralWaveLengthManOvr() const;
    QString Ink1() const;
    QString Ink2() const;
    double TintPercentage() const;

    // The colour spaces offered for typing, narrowed to the patch: a tint
    // takes tone value or its increase, not both; an overprint no density.
    void AdjustColorTypes();
    const QList<Ombrel::EColorSpace>& typingColorSpaces() const { return m_typingColorSpaces; }

    // The tolerance kinds and measurement conditions the next tolerance
    // dialog gets: for a new tolerance (`edited` null) or the edit of one.
    QList<Tolerance::EToleranceType> toleranceKinds(const Tolerance* edited) const;
    QList<Ombrel::EFilter> toleranceConditions(const Tolerance* edited) const;

    // The wavelength of the strongest spectral density of the patch's
    // spectrum under the density condition; -1 without one.
    int _CalcSpectralWavelength() const;
    // The spectral wavelength of the solid named `name`; 0 for none.
    int _findSpectralWavelength(const QString& name) const;
    bool _IsTrappingToleranceAllowed() const;
    bool _IsToneValueColorSpaceAllowed() const;
    bool _IsToneValueIncreaseColorSpaceAllowed() const;
    bool _IsToneValueToleranceAllowed() const;
    bool _IsDensityToleranceAllowed() override;

    // The ink labels the rules below set (a spot wavelength, "C" to "K").
    QString firstInkLabel() const { return m_firstInkLabel; }
    QString secondInkLabel() const { return m_secondInkLabel; }
    void _IsSolidSpot();
    void _IsTint();
    void _IsOverprintSpotAndProcess();

public slots:
    void on_inkColorTypeComboBox_currentIndexChanged(int index);
    void on_manOvrCheckBox_toggled(bool checked);
    void on_addFromButton_clicked();
    void _SolidChangedSlot(int which);

protected:
    bool _IsComplete(QString& message) override;
    void _UpdateColorPatch() override;
    void _MeasureColorPatch() override;
    void _UpdateTolerances() override;
    void labelToleranceTile(ToleranceViewButton& tile) const override;
    // The colour type member when it names one (a solid's choice, a tint's
    // solid), else the patch's own colour type.
    Ombrel::EColorType toleranceColorType() const override;
    void adjustAddToleranceButton() override;
    // Typing offers the template's conditions and the patch's colour
    // spaces; typed data replace only the conditions typed.
    void prepareTyping(ManualEntryDialog& typing, Ombrel::EColorSpace editedSpace) override;
    bool editReplacesWholeSpace() const override;
    // The tolerance dialog as the patch kind wants it; a new tolerance
    // accepted leaves the inks' labels in the patch.
    bool runToleranceDialog(const Tolerance* edited, Tolerance& result) override;

private:
    // Replaces the edited colour by a copy of `patch` and refreshes everything.
    void takePatch(const Ombrel::JobTemplateColor& patch);
    // Whether another solid of the template holds `name`.
    bool solidNameTaken(const QString& name) const;
    // The spot wavelength the ink label of a spot patch's tolerance tiles shows.
    int spotWavelength() const;
    bool isG7Template() const;

    Ombrel::JobTemplate* m_jobTemplate = nullptr;
    // The solid being configured (or the new one being added); its own name is free.
    const Ombrel::JobTemplateColor* m_ownSolid = nullptr;
    QVector<Ombrel::JobTemplateColor*> m_solids;
    Ombrel::Patch::EPatchType m_patchType = Ombrel::Patch::PatchTypeNone;
    int m_colorType = 0;
    int m_solidWavelength = 0;
    Ombrel::JobTemplateColor* m_firstInk = nullptr;
    Ombrel::JobTemplateColor* m_secondInk = nullptr;
    const Ombrel::JobTemplateConfig* m_config = nullptr;
    QString m_firstInkLabel;
    QString m_secondInkLabel;
    QSignalMapper* m_solidMapper = nullptr;
};
