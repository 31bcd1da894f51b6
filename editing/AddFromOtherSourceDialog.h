#pragma once

#include "MeasurementEnums.h"
#include "Patch.h"
#include "Tolerance.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QMultiMap>

class ColorDataViewButton;
class DeleteableViewButton;
class QButtonGroup;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace Ui {
class AddFromOtherSourceDialog;
}

namespace Ombrel {
class JobTemplate;
class JobTemplateColor;
} // namespace Ombrel

// Takes over tolerances that other patches of the same job template carry:
// the operator picks a patch type, then a patch, and chooses any of its
// tolerances; choices of every patch and type add up until OK, within eight
// tolerances per patch, counting those the edited patch has already. The
// dialog reads only the in-memory template; the caller adds the copies that
// GetTolerances() hands back. The colour-library mode offers nothing.
class AddFromOtherSourceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddFromOtherSourceDialog(QWidget* parent = nullptr);
    ~AddFromOtherSourceDialog() override;

    void Initialize(Ombrel::EContainerType type, Ombrel::JobTemplate* jobTemplate, int existing);
    void Initialize(Ombrel::EContainerType type, int existing);

    // Copies of the chosen tolerances: by patch type, then patch row, then
    // the last tolerance row of a patch first.
    QList<Tolerance> GetTolerances() const;

    // The tolerances a patch may have.
    static constexpr int Limit = 8;

    // The patches listed for a patch type, in their rows: the template's own
    // patches of that type, and for tints every solid's tints, solid by solid.
    static QList<Ombrel::JobTemplateColor*> patchesOfType(const Ombrel::JobTemplate& jobTemplate,
                                                          Ombrel::Patch::EPatchType type);

private slots:
    void onPatchButtonClicked(int id);
    void _DisplayTriggered(DeleteableViewButton* button);
    void _DisplayTriggered(QListWidgetItem* listWidgetItem);
    void _DisplayTolerances(ColorDataViewButton* colorDataViewButton);
    void _SelectToleranceTriggered(DeleteableViewButton* button);
    void _AdjustToleranceOkButton();
    void _SetTolerance(QListWidgetItem* item);

private:
    void InitializeColorLibrary();
    void InitializeJobTemplate();
    void LoadPatches(Ombrel::Patch::EPatchType type);
    void TolLimitWarning();
    // Records the choice of the shown patch after its tolerance list changed.
    void recordSelection();

    Ui::AddFromOtherSourceDialog* ui;
    QListWidget* m_patchList;
    QListWidget* m_toleranceList;
    QLabel* m_hint;
    QButtonGroup* m_patchTypes = nullptr;
    Ombrel::JobTemplate* m_jobTemplate = nullptr;
    int m_existing = 0;
    int m_total = 0;
    int m_limit = Limit;
    int m_shownType = 0;
    int m_shownRow = -1;
    // Set while the dialog itself fills or reselects the tolerance list.
    bool m_filling = false;
    QMap<int, QMultiMap<int, int>> m_chosenRows;
    QMap<int, QMultiMap<int, Tolerance>> m_chosenTolerances;
};
