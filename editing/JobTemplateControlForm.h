#pragma once

#include "JobTemplate.h"
#include "JobTemplateConfig.h"
#include "JobTemplateEditor.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVector>

#include <memory>

class ColorDataViewButton;
class HelpBrowser;
class JobTemplateColorEntryDialog;
class DataSourceInterface;
class DeleteableViewButton;
class QListWidget;
class QShortcut;

namespace Ui {
class JobTemplateControlForm;
}

namespace Ombrel {
class JobTemplateColor;
}

// The editor of one job template, shown in the job-template page's builder
// dialog: the process tool type, a summary of the template's configuration
// and the template's patches in five panels (paper, grey balance, solids with
// their tints in a table, overprints). It works on its own copy of the
// template and a working configuration; the host stores them after OK.
//
// Every panel is rebuilt whole from the template and the configuration. The
// rebuilds also derive the patches the configuration asks for: the tints of
// each solid and the grey-balance patches. Patches that no longer fit (tints
// of percentages no longer configured, overprints of a solid that is gone)
// leave the copy; when one of them held colour data or tolerances, one box
// names them, and Cancel of the builder keeps the stored template as it was.
class JobTemplateControlForm : public JobTemplateEditor
{
    Q_OBJECT

public:
    explicit JobTemplateControlForm(QWidget* parent = nullptr);
    ~JobTemplateControlForm() override;

    // Loads a copy of `jobTemplate` with the configuration `source` holds for
    // it, or one guessed from its patches when the source has none (the
    // instrument never has one); then shows it in every panel.
    void Initialize(Ombrel::JobTemplate& jobTemplate, DataSourceInterface* source) override;
    Ombrel::JobTemplate& editedTemplate() override { return m_template; }
    const Ombrel::JobTemplateConfig& editedConfiguration() const override { return m_configuration; }

    // A configuration derived from the patches of `jobTemplate`: the tint and
    // grey-balance percentages in use, the illuminant/observer of the first
    // colour specification, the measurement conditions and density status of
    // the data. Fields it finds nothing for keep their value in `config`.
    void _GetBestGuessJobTemplateConfig(Ombrel::JobTemplateConfig& config, const Ombrel::JobTemplate& jobTemplate) const;
    // Shows the working configuration in the summary labels.
    void _UpdateTemplateConfiguration();

    // The panel rebuilds, in the order they must run: later panels use the
    // paper and the solids the earlier ones found.
    void _UpdatePaper();
    void _UpdateSolids();
    void _UpdateTints();
    void _UpdateOverprints();
    void _UpdateGrayBalances();
    // All five, then one note naming the removed patches that held values.
    void _UpdatePanels();

    // The generators over the editor's template and working configuration.
    void _GenerateTintsForSolid(Ombrel::JobTemplateColor* solid);
    void _GenerateGrayBalances();
    void _SetTintsSpectralWavelength(Ombrel::JobTemplateColor& solid);

    // What the panels found at their last rebuild (pointers into the template).
    Ombrel::JobTemplateColor* paper() const { return m_paper; }
    const QList<Ombrel::JobTemplateColor*>& solids() const { return m_solids; }
    const QMap<Ombrel::JobTemplateColor*, Ombrel::JobTemplateColor*>& tintOwners() const { return m_tintOwners; }
    const QList<Ombrel::JobTemplateColor*>& overprints() const { return m_overprints; }
    const QList<Ombrel::JobTemplateColor*>& grayBalances() const { return m_grayBalances; }
    int maximumSolids() const { return m_maximumSolids; }
    int lastSolidWavelength() const { return m_lastSolidWavelength; }

    // The process colour types a solid may still take: those no solid has,
    // plus the own type of the solid `configured` (null for a new solid).
    QList<Ombrel::EColorType> offeredColorTypes(const Ombrel::JobTemplateColor* configured) const;
    // The template's solids, in template order.
    void _getSolids(QVector<Ombrel::JobTemplateColor*>& solids) const;
    // Every ink one and ink two (of top-level and child patches) naming
    // `oldName` names `newName`.
    void _RebuildInkNames(const QString& oldName, const QString& newName);
    // The help window, once F1 opened it.
    HelpBrowser* helpBrowser() const { return m_help.get(); }

protected:
    void changeEvent(QEvent* event) override;

protected slots:
    // The patch actions behind the tiles: each opens the patch dialog.
    void _SolidConfigurationTriggered(DeleteableViewButton* pPatch);
    void _TintConfigurationTriggered(DeleteableViewButton* pPatch);
    void _PaperConfigurationTriggered(DeleteableViewButton* pPatch);
    void _OverprintConfigurationTriggered(DeleteableViewButton* pPatch);
    void _GrayBalanceConfigurationTriggered(DeleteableViewButton* pPatch);
    void _DeleteTriggered(DeleteableViewButton* pPatch);
    void _DeleteGrayBalanceTriggered(DeleteableViewButton* pPatch);
    void _SolidsLayoutChanged();

private slots:
    void on_addSolidButton_clicked();
    void on_addOverprintButton_clicked();
    void on_editTemplateConfigurationButton_clicked();
    void on_toolTypeComboBox_currentIndexChanged(int index);
    void _showDocumentation();

private:
    // Shows `text` on the warning page of `stack`'s panel.
    static void showWarning(QWidget* stack, QWidget* label, const QString& text);
    // A new tile of the editor, with `patch`'s name as tooltip.
    ColorDataViewButton* newTile(Ombrel::JobTemplateColor& patch, int width);
    // Appends `tiles` to `list`, each in an item its size plus the margins.
    static void addTileItems(QListWidget* list, const QList<ColorDataViewButton*>& tiles, int widthMargin);
    // Notes a patch leaving the copy when it held entered values.
    void noteRemoved(const Ombrel::JobTemplateColor& patch);
    // The patch a tile shows; null for a tile without one.
    static Ombrel::JobTemplateColor* patchOf(DeleteableViewButton* tile);
    // Runs a prepared patch dialog with the instrument in spot mode.
    int runPatchDialog(JobTemplateColorEntryDialog& dialog, bool newSolid = false);
    // Copies the dialog's colour into `patch`, which keeps its patch fields.
    static void takeColor(Ombrel::JobTemplateColor& patch, const JobTemplateColorEntryDialog& dialog);
    // The colour and the dialog's solid fields (colour type, wavelength and
    // its override), or overprint fields (inks, wavelength, trapping target).
    static void takeSolid(Ombrel::JobTemplateColor& solid, const JobTemplateColorEntryDialog& dialog);
    static void takeOverprint(Ombrel::JobTemplateColor& overprint, const JobTemplateColorEntryDialog& dialog);
    // Moves the current solid one row up (-1) or down (1).
    void moveCurrentSolid(int step);

    Ombrel::JobTemplate m_template;
    Ombrel::JobTemplateConfig m_configuration;
    DataSourceInterface* m_source = nullptr;
    Ombrel::JobTemplateColor* m_paper = nullptr;
    QList<Ombrel::JobTemplateColor*> m_solids;
    QMap<Ombrel::JobTemplateColor*, Ombrel::JobTemplateColor*> m_tintOwners;
    QList<Ombrel::JobTemplateColor*> m_overprints;
    QList<Ombrel::JobTemplateColor*> m_grayBalances;
    int m_lastSolidWavelength = 0;
    int m_maximumSolids = 16;
    Ui::JobTemplateControlForm* ui = nullptr;
    QShortcut* m_helpShortcut = nullptr;
    std::unique_ptr<HelpBrowser> m_help;
    // Names of removed patches that held values, since the last note.
    QStringList m_removedWithValues;
    // Set while Initialize selects the tool type: the combo's notice must
    // not overwrite the template's value.
    bool m_loading = false;
};
