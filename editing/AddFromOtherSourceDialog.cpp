/*
 * Lets the operator gather tolerances from several patches of a job template and hands back
 * copies. Initialize() has to run first: it builds the controls, and its job-template mode is the
 * one that shows the two lists. A type button fills the patch list, a picked patch fills the
 * tolerance list, and the operator's changes there go into m_chosenRows and m_chosenTolerances
 * under the shown type and patch row. Both maps outlive the lists' contents, so earlier choices
 * come back when a patch is shown again and still count towards the limit.
 */
#include "AddFromOtherSourceDialog.h"

#include "ColorDataViewButton.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "Prompt.h"
#include "ToleranceViewButton.h"

#include "ui_AddFromOtherSourceDialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

const char* const TransparentList = "QListWidget{background-color: rgba(0,0,0,0) ;}";

// The width a tile fills in `list`.
int tileWidth(const QListWidget* list)
{
    const QMargins margins = list->contentsMargins();
    return list->width() - margins.left() - margins.right();
}

} // namespace

AddFromOtherSourceDialog::AddFromOtherSourceDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::AddFromOtherSourceDialog)
{
    ui->setupUi(this);
    m_patchList = new QListWidget(this);
    m_patchList->setObjectName(QStringLiteral("patchList"));
    m_patchList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_toleranceList = new QListWidget(this);
    m_toleranceList->setObjectName(QStringLiteral("toleranceList"));
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("hintLabel"));
    // The lists and the hint stay hidden here, as only the job-template mode puts them into a
    // layout.
    m_patchList->hide();
    m_toleranceList->hide();
    m_hint->hide();
}

AddFromOtherSourceDialog::~AddFromOtherSourceDialog()
{
    delete ui;
}

void AddFromOtherSourceDialog::Initialize(Ombrel::EContainerType type, Ombrel::JobTemplate* jobTemplate, int existing)
{
    // Not owned: LoadPatches() reads the template again at each pick of a type, so it must stay
    // alive while the dialog is in use.
    m_jobTemplate = jobTemplate;
    Initialize(type, existing);
}

// Call it once per dialog: in job-template mode every call adds another row of type buttons and
// connects the list signals again. Without a template, picking a type leaves both lists empty.
void AddFromOtherSourceDialog::Initialize(Ombrel::EContainerType type, int existing)
{
    m_existing = existing;
    if (type == Ombrel::ContainerJobTemplate) {
        setWindowTitle(tr("Add From Other Patch"));
        InitializeJobTemplate();
    } else if (type == Ombrel::ContainerColorLibrary) {
        setWindowTitle(tr("Add From Standard"));
        InitializeColorLibrary();
    }
}

void AddFromOtherSourceDialog::InitializeColorLibrary()
{
    ui->addFromSourceLabel->setText(tr("Add Tolerance(s) From Other Standards"));
}

void AddFromOtherSourceDialog::InitializeJobTemplate()
{
    ui->addFromSourceLabel->setText(tr("Add Tolerance(s) From Other Patch"));
    auto* buttons = new QHBoxLayout;
    m_patchTypes = new QButtonGroup(this);
    m_patchTypes->setExclusive(true);
    const struct
    {
        const char* icon;
        const char* name;
        const char* tip;
    } types[] = {
        {":/Images/Images/PatchTypes/Paper.png", "paperButton", QT_TR_NOOP("Paper")},
        {":/Images/Images/PatchTypes/Solids.png", "solidsButton", QT_TR_NOOP("Solids")},
        {":/Images/Images/PatchTypes/Tints.png", "tintsButton", QT_TR_NOOP("Tints")},
        {":/Images/Images/PatchTypes/Overprints.png", "overprintsButton", QT_TR_NOOP("Overprints")},
        {":/Images/Images/PatchTypes/GrayBal.png", "grayBalanceButton", QT_TR_NOOP("Gray Balance")},
    };
    // The group ids follow the table's order from 0, and onPatchButtonClicked() turns id + 1 into
    // the patch type: the third button, id 2, gives type 3. Reordering the table therefore changes
    // what each button lists.
    int id = 0;
    for (const auto& type : types) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(type.name));
        button->setCheckable(true);
        button->setIcon(QIcon(QLatin1String(type.icon)));
        button->setIconSize(QSize(50, 50));
        button->setToolTip(tr(type.tip));
        button->setFocusPolicy(Qt::StrongFocus);
        // The chosen type shows framed, so that the keyboard user sees it too.
        button->setStyleSheet(QStringLiteral("QToolButton{background-color: rgba(0,0,0,0) ;}"
                                             "QToolButton:checked, QToolButton:focus{border: 2px solid rgb(0,120,215);}"));
        m_patchTypes->addButton(button, id++);
        buttons->addWidget(button);
    }
    connect(m_patchTypes, &QButtonGroup::idClicked, this, &AddFromOtherSourceDialog::onPatchButtonClicked);

    m_patchList->setStyleSheet(QLatin1String(TransparentList));
    m_toleranceList->setStyleSheet(QLatin1String(TransparentList));
    DeleteableViewButton::styleTilesIn(m_patchList);
    DeleteableViewButton::styleTilesIn(m_toleranceList);
    m_toleranceList->setSelectionMode(QAbstractItemView::MultiSelection);
    connect(m_patchList, &QListWidget::itemClicked, this,
            qOverload<QListWidgetItem*>(&AddFromOtherSourceDialog::_DisplayTriggered));
    // The arrow keys move the current patch: its tolerances show as on a click.
    connect(m_patchList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { _DisplayTriggered(current); });
    // Clicks and the space key change the choice alike.
    connect(m_toleranceList, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling)
            recordSelection();
    });

    m_hint->setText(tr("Select One or More Tolerances to Add"));
    m_hint->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui->leftVerticalLayout->addLayout(buttons);
    ui->leftVerticalLayout->addWidget(m_patchList);
    auto* hintRow = new QHBoxLayout;
    hintRow->addWidget(m_hint);
    ui->rightVerticalLayout->addLayout(hintRow);
    ui->rightVerticalLayout->addWidget(m_toleranceList);
    m_patchList->show();
    m_toleranceList->show();
    m_hint->hide();
    ui->leftVerticalLayout->activate();
    ui->rightVerticalLayout->activate();
    _AdjustToleranceOkButton();
}

// The index in the result is the patch row under which choices are stored, so the order must not
// change while the dialog is open. With two solids holding 2 and 3 child patches, rows 0 and 1
// belong to the first and rows 2 to 4 to the second.
QList<Ombrel::JobTemplateColor*> AddFromOtherSourceDialog::patchesOfType(const Ombrel::JobTemplate& jobTemplate,
                                                                       Ombrel::Patch::EPatchType type)
{
    QList<Ombrel::JobTemplateColor*> result;
    for (Ombrel::JobTemplateColor* patch : jobTemplate.patches()) {
        if (type == Ombrel::Patch::PatchTypeTint) {
            // Tints sit under their solids.
            if (patch->patch().patchType == Ombrel::Patch::PatchTypeSolid)
                result += patch->childPatches();
        } else if (patch->patch().patchType == type) {
            result << patch;
        }
    }
    return result;
}

void AddFromOtherSourceDialog::onPatchButtonClicked(int id)
{
    LoadPatches(Ombrel::Patch::EPatchType(id + 1));
}

void AddFromOtherSourceDialog::LoadPatches(Ombrel::Patch::EPatchType type)
{
    // Keeps the emptying of the tolerance list from being recorded as a change of the old patch's
    // choice.
    m_filling = true;
    m_patchList->clear();
    m_toleranceList->clear();
    m_filling = false;
    m_hint->hide();
    m_shownType = type;
    // No patch is shown now; _SetTolerance() records nothing while the row is -1.
    m_shownRow = -1;
    if (!m_jobTemplate)
        return;
    // No current-item signal leaves the list while it fills, so no patch's tolerances show before
    // the operator picks one.
    QSignalBlocker blocker(m_patchList);
    for (Ombrel::JobTemplateColor* patch : patchesOfType(*m_jobTemplate, type)) {
        auto* tile = new ColorDataViewButton(this);
        tile->SetDeleteable(false);
        tile->InitializeStandard(*patch);
        // The list keeps the focus: the arrow keys move through the patches.
        tile->setFocusPolicy(Qt::NoFocus);
        tile->setFixedSize(tileWidth(m_patchList), 50);
        auto* item = new QListWidgetItem;
        item->setSizeHint(tile->size());
        connect(tile, &DeleteableViewButton::sgConfigurationTriggered, this,
                qOverload<DeleteableViewButton*>(&AddFromOtherSourceDialog::_DisplayTriggered));
        // The item must be in the list before it can take a widget; the list then owns the tile
        // and deletes it with the item.
        m_patchList->addItem(item);
        m_patchList->setItemWidget(item, tile);
    }
}

void AddFromOtherSourceDialog::_DisplayTriggered(DeleteableViewButton* button)
{
    auto* tile = qobject_cast<ColorDataViewButton*>(button);
    if (!tile)
        return;
    for (int row = 0; row < m_patchList->count(); ++row) {
        QListWidgetItem* item = m_patchList->item(row);
        if (m_patchList->itemWidget(item) == tile) {
            // With signals blocked, making the item current does not run the currentItemChanged
            // handler, so the tolerances are filled once, by the call at the end.
            QSignalBlocker blocker(m_patchList);
            m_patchList->setCurrentItem(item);
            item->setSelected(true);
        }
    }
    _DisplayTolerances(tile);
}

void AddFromOtherSourceDialog::_DisplayTriggered(QListWidgetItem* listWidgetItem)
{
    if (listWidgetItem)
        _DisplayTolerances(qobject_cast<ColorDataViewButton*>(m_patchList->itemWidget(listWidgetItem)));
}

void AddFromOtherSourceDialog::_DisplayTolerances(ColorDataViewButton* colorDataViewButton)
{
    if (!colorDataViewButton || !colorDataViewButton->color)
        return;
    m_shownRow = -1;
    for (int row = 0; row < m_patchList->count(); ++row) {
        if (m_patchList->itemWidget(m_patchList->item(row)) == colorDataViewButton)
            m_shownRow = row;
    }
    // Held until the old choice is reselected: otherwise each setSelected() below would have
    // recordSelection() store a half-restored choice and recount the total.
    m_filling = true;
    m_toleranceList->clear();
    m_hint->hide();
    const QList<Tolerance>& tolerances = colorDataViewButton->color->tolerances();
    for (const Tolerance& tolerance : tolerances) {
        auto* tile = new ToleranceViewButton(this);
        tile->SetDeleteable(false);
        tile->Initialize(tolerance);
        // The list keeps the focus: the space key chooses its current tolerance.
        tile->setFocusPolicy(Qt::NoFocus);
        tile->setFixedSize(tileWidth(m_toleranceList), 120);
        auto* item = new QListWidgetItem;
        item->setSizeHint(tile->size());
        // Each item carries the patch type, from which _SetTolerance() finds the map to update.
        item->setData(Qt::UserRole, m_shownType);
        m_toleranceList->addItem(item);
        m_toleranceList->setItemWidget(item, tile);
        item->setSelected(false);
        connect(tile, &DeleteableViewButton::sgConfigurationTriggered, this,
                &AddFromOtherSourceDialog::_SelectToleranceTriggered);
    }
    // A patch without a stored choice gives an empty list here, so nothing is selected.
    const QList<int> rows = m_chosenRows.value(m_shownType).values(m_shownRow);
    for (int row : rows) {
        if (QListWidgetItem* item = m_toleranceList->item(row))
            item->setSelected(true);
    }
    m_filling = false;
    m_hint->setVisible(!tolerances.isEmpty());
}

void AddFromOtherSourceDialog::_SelectToleranceTriggered(DeleteableViewButton* button)
{
    auto* tile = qobject_cast<ToleranceViewButton*>(button);
    if (!tile)
        return;
    for (int row = 0; row < m_toleranceList->count(); ++row) {
        QListWidgetItem* item = m_toleranceList->item(row);
        if (m_toleranceList->itemWidget(item) != tile)
            continue;
        // Silences the selection signal so that the choice is recorded once, by the call below,
        // and a limit warning does not come twice.
        m_filling = true;
        // NoUpdate moves the current item without touching the selection; the next line then adds
        // this tile to those already chosen.
        m_toleranceList->setCurrentItem(item, QItemSelectionModel::NoUpdate);
        item->setSelected(true);
        m_filling = false;
        _SetTolerance(item);
    }
}

void AddFromOtherSourceDialog::recordSelection()
{
    // The first item only supplies the patch type; _SetTolerance() goes through the whole list. An
    // empty list leaves the stored choice alone.
    if (QListWidgetItem* item = m_toleranceList->item(0))
        _SetTolerance(item);
}

void AddFromOtherSourceDialog::_SetTolerance(QListWidgetItem* item)
{
    if (!item || m_shownRow < 0)
        return;
    const int type = item->data(Qt::UserRole).toInt();
    QMultiMap<int, int>& rows = m_chosenRows[type];
    QMultiMap<int, Tolerance>& tolerances = m_chosenTolerances[type];
    // The patch's stored choice is replaced as a whole, so deselected rows drop out while the
    // choices of other patches and types stay.
    rows.remove(m_shownRow);
    tolerances.remove(m_shownRow);
    for (int row = 0; row < m_toleranceList->count(); ++row) {
        QListWidgetItem* candidate = m_toleranceList->item(row);
        if (!candidate->isSelected())
            continue;
        rows.insert(m_shownRow, row);
        // The tolerance is stored by value, as the tile goes away when the list is next cleared.
        if (auto* tile = qobject_cast<ToleranceViewButton*>(m_toleranceList->itemWidget(candidate)))
            tolerances.insert(m_shownRow, tile->tolerance);
    }
    // Counted afresh over all types and patches: with 6 existing, 1 chosen among solids and 2
    // among tints, the total is 9, over the limit of 8.
    m_total = m_existing;
    for (const QMultiMap<int, Tolerance>& chosen : qAsConst(m_chosenTolerances))
        m_total += chosen.size();
    // A choice over the limit stays recorded and selected; OK is disabled until enough is
    // deselected.
    if (m_total > m_limit)
        TolLimitWarning();
    _AdjustToleranceOkButton();
}

void AddFromOtherSourceDialog::_AdjustToleranceOkButton()
{
    // A total equal to the limit still passes, so 5 existing and 3 chosen can be accepted.
    if (QPushButton* ok = ui->buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(!m_chosenTolerances.isEmpty() && m_total <= m_limit);
}

void AddFromOtherSourceDialog::TolLimitWarning()
{
    Prompt::information(this, tr("Tolerance Selection Error"),
                        tr("The maximum number of eight Tolerances has already been selected for this Patch"));
}

QList<Tolerance> AddFromOtherSourceDialog::GetTolerances() const
{
    QList<Tolerance> result;
    // Types and patch rows come in ascending order, but values() gives the last inserted first:
    // tolerance rows 0 and 2 of a patch come back as 2, 0.
    for (const QMultiMap<int, Tolerance>& chosen : m_chosenTolerances) {
        for (const int row : chosen.uniqueKeys())
            result += chosen.values(row);
    }
    return result;
}
