/*
 * Turns the cached list files into filter combos and palette rows, and keeps them in step with a
 * refresh that runs on a pool thread. Initialize() queues a proxy lookup, its answer reaches
 * _receivedProxy(), and that starts the download task. The task reports through queued signals, so
 * LoadComboBox(), UpdatePaletteListWidget() and ErrorMessageBox() run on the GUI thread. The six
 * list objects are null until LoadComboBox() has built them, and filter changes have no effect
 * before that.
 */
#include "KolvaneDialog.h"

#include "KolvaneCache.h"
#include "KolvaneDownloader.h"
#include "KolvaneList.h"
#include "OnlineLog.h"
#include "Preferences.h"
#include "Prompt.h"
#include "ProxyCredentialsDialog.h"
#include "ProxyReaderRunnable.h"

#include "ui_KolvaneDialog.h"

#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QThreadPool>

// Stands outside the unnamed namespace because Q_INIT_RESOURCE declares an external function and
// cannot be used inside a namespace.
static void initImages()
{
    Q_INIT_RESOURCE(images);
}

namespace {

// One above Qt::UserRole, the role in which the combos keep their OIDs.
const int PaletteIdRole = Qt::UserRole + 1;

// The filter of a combo: its current item's OID, empty for "All" and for an empty combo.
QString filterOf(const QComboBox* combo)
{
    // An item without data gives an invalid QVariant, whose toString() is empty; that is how "All"
    // comes to mean no filter.
    return combo->currentData(Qt::UserRole).toString();
}

} // namespace

KolvaneDialog::KolvaneDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_KolvaneDialog)
{
    // Registered before setupUi(), so that images the form refers to can be found.
    initImages();
    ui->setupUi(this);
    ui->subscribeButton->setEnabled(false);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

KolvaneDialog::~KolvaneDialog()
{
    // A running refresh is asked to stop; it never calls back into this picker.
    if (_DownloadControl)
        _DownloadControl->abort();
    delete _BrandOwnerList;
    delete _PaletteList;
    delete _SubstrateList;
    delete _FinishList;
    delete _PrintingConditionList;
    delete _WorkflowList;
    // Independent of a task still running, since the task made its own copy of the proxy.
    delete _Proxy;
    delete ui;
}

bool KolvaneDialog::_ServiceConfigured() const
{
    return !Preferences().m_KolvaneServer.isEmpty();
}

// Call it once: a second call would connect the combos again, and comboBoxChanged() would then run
// twice per change.
void KolvaneDialog::Initialize()
{
    for (QComboBox* combo : {ui->brandOwnerComboBox, ui->substrateComboBox, ui->finishComboBox,
                             ui->printingProcessComboBox, ui->workflowComboBox})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &KolvaneDialog::comboBoxChanged);

    if (!_ServiceConfigured()) {
        ui->serviceStateLabel->setVisible(true);
        qCDebug(lcOnline) << "Kolvane: no cloud service is configured, nothing is requested";
        return;
    }
    auto* lookup = new ProxyReaderRunnable;
    connect(lookup, &ProxyReaderRunnable::sgGotProxy, this, &KolvaneDialog::_receivedProxy, Qt::QueuedConnection);
    QThreadPool::globalInstance()->start(lookup, 0);
}

// Takes ownership of `proxy`; null means that there is none. Cancelling the credentials box does
// not stop the refresh, which then uses the proxy without a user and password from here.
void KolvaneDialog::_receivedProxy(QNetworkProxy* proxy)
{
    delete _Proxy;
    _Proxy = proxy;
    if (_Proxy) {
        ProxyCredentialsDialog credentials(this);
        if (Prompt::exec(credentials) == QDialog::Accepted) {
            // Held only here, in memory, for the proxy connections.
            _Proxy->setUser(credentials.UserName());
            _Proxy->setPassword(credentials.Password());
        }
    }
    _StartDownload(false);
}

void KolvaneDialog::_StartDownload(bool clearCacheFirst)
{
    if (_DownloadControl)
        _DownloadControl->abort();
    // Texts shown during the last refresh may be shown again in this one.
    _ShownErrors.clear();
    auto* task = new KolvaneDownloadRunnable(this, _Proxy, clearCacheFirst);
    _DownloadRunnable = task;
    // Control and connection are taken before start(), because the pool deletes the task after
    // run() and `task` may then be gone.
    _DownloadControl = task->control();
    // destroyed() is posted from the pool thread after the task's own reports, so sgRefreshEnded()
    // follows the last of them.
    connect(task, &QObject::destroyed, this, &KolvaneDialog::KolvaneDownloadRunnableDestroyed, Qt::QueuedConnection);
    QThreadPool::globalInstance()->start(task, 0);
}

void KolvaneDialog::KolvaneDownloadRunnableDestroyed(QObject* task)
{
    if (task != _DownloadRunnable)
        return;   // an earlier task, stopped for this one
    _DownloadRunnable = nullptr;
    emit sgRefreshEnded();
}

void KolvaneDialog::LoadComboBox(int kind)
{
    // The palette list has no combo of its own: it fills the rows, narrowed by whatever the
    // filters hold now.
    if (kind == KolvaneDownloader::E_PALETTE_LIST) {
        delete _PaletteList;
        _PaletteList = new PaletteList(QStringLiteral("PaletteListNew.xml"));
        _RebuildPaletteList();
        return;
    }
    // One row per filter: the kind announced by the client, the cache file and its element name,
    // and pointers to the members that hold the list and its combo. A new filter needs a row here
    // and a place in the two loops over the combos.
    static const struct
    {
        int kind;
        const char* file;
        const char* element;
        KolvaneList* KolvaneDialog::*member;
        QComboBox* Ui_KolvaneDialog::*combo;
    } filterLists[] = {
        {KolvaneDownloader::E_BRAND_OWNER_LIST, "BrandOwner.xml", "BrandOwner", &KolvaneDialog::_BrandOwnerList,
         &Ui_KolvaneDialog::brandOwnerComboBox},
        {KolvaneDownloader::E_SUBSTRATE_LIST, "SubstrateList.xml", "Substrate", &KolvaneDialog::_SubstrateList,
         &Ui_KolvaneDialog::substrateComboBox},
        {KolvaneDownloader::E_FINISH_LIST, "FinishList.xml", "Finish", &KolvaneDialog::_FinishList,
         &Ui_KolvaneDialog::finishComboBox},
        {KolvaneDownloader::E_PRINTING_CONDITION_LIST, "PrintingConditionList.xml", "PrintingCondition",
         &KolvaneDialog::_PrintingConditionList, &Ui_KolvaneDialog::printingProcessComboBox},
        {KolvaneDownloader::E_WORKFLOW_LIST, "WorkflowList.xml", "Workflow", &KolvaneDialog::_WorkflowList,
         &Ui_KolvaneDialog::workflowComboBox},
    };
    for (const auto& list : filterLists) {
        if (list.kind != kind)
            continue;
        // The new list replaces the old one before the combo is refilled.
        delete (this->*list.member);
        this->*list.member = new KolvaneList(QLatin1String(list.file), QLatin1String(list.element), false);
        _FillComboBox(ui->*list.combo, this->*list.member);
        return;
    }
    // Any other kind does nothing.
}

// Refilling resets the filter to "All". Both clear() and the first addItem() can change the
// current index, so comboBoxChanged() may rebuild the palette rows from here.
void KolvaneDialog::_FillComboBox(QComboBox* combo, KolvaneList* list)
{
    combo->clear();
    combo->addItem(tr("All"));
    for (auto it = list->Entries.cbegin(); it != list->Entries.cend(); ++it)
        combo->addItem(it.value().Name, it.key());
}

void KolvaneDialog::comboBoxChanged(int)
{
    // While the lists arrive one by one, the combos being filled would otherwise rebuild the rows
    // again and again with half the filters.
    if (!_BrandOwnerList || !_PaletteList || !_SubstrateList || !_FinishList || !_PrintingConditionList
        || !_WorkflowList)
        return;
    _RebuildPaletteList();
}

void KolvaneDialog::_RebuildPaletteList()
{
    ui->PaletteListWidget->clear();
    _UpdatePaletteListWidget(_PaletteList);
}

// With no list yet, the widget stays as _RebuildPaletteList() left it, empty.
void KolvaneDialog::_UpdatePaletteListWidget(PaletteList* list)
{
    if (!list)
        return;
    QVector<PaletteList::PaletteCondition> palettes;
    list->DidGetPaletteConditionsWithFilter(palettes, filterOf(ui->brandOwnerComboBox),
                                            filterOf(ui->substrateComboBox), filterOf(ui->finishComboBox),
                                            filterOf(ui->printingProcessComboBox), filterOf(ui->workflowComboBox));
    // Looked up once for all rows, not once per palette.
    const QString cacheFolder = KolvaneCache::folder(Preferences());
    for (const PaletteList::PaletteCondition& palette : qAsConst(palettes)) {
        auto* item = new QListWidgetItem(palette.Name);
        item->setData(PaletteIdRole, palette.PaletteOID);
        _ApplyCacheMark(item, palette.PaletteOID, cacheFolder);
        ui->PaletteListWidget->addItem(item);
    }
}

void KolvaneDialog::_ApplyCacheMark(QListWidgetItem* item, const QString& paletteId, const QString& cacheFolder)
{
    // Only an id that can name a cache file is looked up; nothing outside the cache is probed.
    const bool cached = KolvaneCache::isValidPaletteId(paletteId)
        && QFileInfo::exists(cacheFolder + KolvaneCache::paletteFileName(paletteId));
    if (cached) {
        item->setIcon(QIcon(QStringLiteral(":Images/Images/Kolvane logo-tiny-30px.png")));
        item->setToolTip(QStringLiteral("Kolvane") + QChar(0x2122));
    } else {
        item->setIcon(QIcon(QStringLiteral(":Images/Images/Kolvane logo-BW.png")));
        item->setToolTip(QString());
    }
}

void KolvaneDialog::UpdatePaletteListWidget(QString paletteId)
{
    _UpdateSinglePaletteInListWidget(paletteId);
}

// Goes by the file, not by the report: a palette announced as complete whose file is not in the
// cache keeps the mark of an uncached one. An id that is not shown changes nothing.
void KolvaneDialog::_UpdateSinglePaletteInListWidget(QString paletteId)
{
    const QString cacheFolder = KolvaneCache::folder(Preferences());
    for (int row = 0; row < ui->PaletteListWidget->count(); ++row) {
        QListWidgetItem* item = ui->PaletteListWidget->item(row);
        if (item->data(PaletteIdRole).toString() == paletteId)
            _ApplyCacheMark(item, paletteId, cacheFolder);
    }
}

// setupUi() connects this slot by its name, so it must change together with the widget's object
// name.
void KolvaneDialog::on_PaletteListWidget_itemSelectionChanged()
{
    ui->subscribeButton->setEnabled(!ui->PaletteListWidget->selectedItems().isEmpty());
}

void KolvaneDialog::on_clearCacheButton_clicked()
{
    ui->PaletteListWidget->clear();
    for (QComboBox* combo : {ui->brandOwnerComboBox, ui->substrateComboBox, ui->finishComboBox,
                             ui->printingProcessComboBox, ui->workflowComboBox}) {
        // _PaletteList is still held here; without the block, clearing a combo would call
        // comboBoxChanged() and refill the rows just emptied.
        const bool blocked = combo->blockSignals(true);
        combo->clear();
        combo->blockSignals(blocked);
    }
    if (!_ServiceConfigured()) {
        KolvaneCache::removeAllFiles();   // no refresh can be writing
        return;
    }
    // The running refresh is stopped; the new task removes the files once it
    // has left the folder, then refreshes.
    _StartDownload(true);
}

void KolvaneDialog::ErrorMessageBox(QString text)
{
    if (_ShownErrors.contains(text))
        return;
    // Noted before the box opens: its nested event loop can deliver the same text again, which
    // must not open a second box.
    _ShownErrors.insert(text);
    Prompt::critical(this, tr("Kolvane Error"), text, QMessageBox::Ok);
}

// The records share the five filter OIDs and differ in palette id and name. A filter on "All"
// leaves its OID empty.
void KolvaneDialog::GetSelectedPaletteConditions(QVector<PaletteList::PaletteCondition>& conditions)
{
    PaletteList::PaletteCondition record;
    record.BrandOwnerOID = filterOf(ui->brandOwnerComboBox);
    record.SubstrateOID = filterOf(ui->substrateComboBox);
    record.FinishOID = filterOf(ui->finishComboBox);
    record.PrintingConditionOID = filterOf(ui->printingProcessComboBox);
    record.WorkflowOID = filterOf(ui->workflowComboBox);
    const QList<QListWidgetItem*> selected = ui->PaletteListWidget->selectedItems();
    for (const QListWidgetItem* item : selected) {
        record.PaletteOID = item->data(PaletteIdRole).toString();
        if (!_PaletteList || !_PaletteList->Palettes.contains(record.PaletteOID))
            continue;
        record.Name = _PaletteList->Palettes.value(record.PaletteOID).Name;
        conditions.append(record);
    }
}

void KolvaneDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
