#include "JobForm.h"

#include "DataSourceInterface.h"
#include "FormListWidget.h"
#include "GeneralLibrariesForm.h"
#include "Helpers.h"
#include "InstrumentSource.h"
#include "Prompt.h"
#include "ui_GeneralListDetailform.h"

#include <QMap>
#include <QMimeData>
#include <QUrl>

JobForm::JobForm(QWidget* parent)
    : GeneralListDetailform(parent)
{
    ui->splitter->setStretchFactor(0, 1);
    ui->splitter->setStretchFactor(1, 2);
    ui->plusMinusDetailButtonBox->hide();
    ui->duplicateButton->hide();
    ui->jobTemplatesUpdatePushButton->hide();
    ui->ListWidget->setDropEventHandler(this);
    ui->ListWidget->removeCopyAction();
    ui->ListWidget->removeExportAction();
    ui->ListWidget->removeReadOnlyAction();
}

void JobForm::Initialize(DataSourceInterface* source)
{
    GeneralListDetailform::Initialize(true);
    m_source = source;
}

AppExtensions::PageMaker JobForm::pageMaker()
{
    return [](QWidget* parent, DataSourceInterface* source, DataSourceInterface*) {
        auto* page = new JobForm(parent);
        page->Initialize(source);
        return AppPage::of(page);
    };
}

void JobForm::setDetailData(const QString&, GeneralListItem::EListItemType) {}

bool JobForm::deleteItem(const GeneralListItem& item)
{
    return m_source && m_source->deleteJob(item.name);
}

bool JobForm::deleteAllItems()
{
    return m_source && m_source->deleteAllJobs();
}

bool JobForm::exportItem(const GeneralListItem&, QString&)
{
    return false;
}

bool JobForm::importItem(const QString&)
{
    return false;
}

bool JobForm::renameItem(const QList<QString>& names)
{
    return m_source && m_source->renameJob(names);
}

bool JobForm::markReadOnlyItem(const GeneralListItem&)
{
    return false;
}

void JobForm::GetListItems(QVector<GeneralListItem>& items)
{
    if (!m_source)
        return;
    QStringList names;
    m_source->GetJobNames(names);
    tellUnreadList(m_source);
    // Rows are not marked read-only: a job is renamed from its row like any
    // writable item, and nothing else on this page reads the mark.
    for (const QString& name : qAsConst(names))
        items.append(GeneralListItem{name, QString(), GeneralListItem::E_Job, false});
}

QString JobForm::FileExtension()
{
    return QStringLiteral(".job");
}

bool JobForm::_DidCreateItemWithName(QString& name)
{
    return m_source && m_source->addJob(name);
}

QString JobForm::ItemTypeDisplayName()
{
    return tr("Job/Project");
}

QString JobForm::CopyInstructions(QString name)
{
    return tr("Copy job %1 to new job with name:").replace(QStringLiteral("%1"), name);
}

bool JobForm::_verifyNewItem(const QString& name, QString& error)
{
    if (name.size() > nameLimit()) {
        error = nameTooLong();
        return false;
    }
    QStringList names;
    if (m_source)
        m_source->GetJobNames(names);
    if (names.contains(name, Qt::CaseSensitive)) {
        error = tr("New job name already in use");
        return false;
    }
    return true;
}

int JobForm::nameLimit() const
{
    return MaxJobNameLength;
}

QString JobForm::nameTooLong()
{
    return tr("Job Name must not exceed %1 characters").arg(MaxJobNameLength);
}

QWidget* JobForm::DetailViewContent()
{
    return nullptr;
}

bool JobForm::externalDropEventOccurred(int, const QMimeData* data, Qt::DropAction)
{
    if (!data)
        return true;
    for (const QUrl& url : data->urls()) {
        const QString path = Helpers::fromNSUrl(url).toLocalFile();
        const QString refusal = GeneralLibrariesForm::fileDropRefusal(path, FileExtension());
        if (refusal.isEmpty())
            importItem(path);   // jobs are not imported from files
        else
            Prompt::message(QMessageBox::NoIcon, nullptr, QString(), refusal, QString());
    }
    return true;
}

bool JobForm::dropItems(DataSourceInterface* source, const QVector<FormListDragData::Item>& items)
{
    return dropJobs(source, items);
}

bool JobForm::dropJobs(DataSourceInterface* source, const QVector<FormListDragData::Item>& items)
{
    if (!source || !m_source || source == m_source)
        return false;
    // Names in plain string order; a name dragged twice counts once.
    QMap<QString, GeneralListItem::EListItemType> names;
    for (const FormListDragData::Item& item : items)
        names.insert(item.name, item.type);
    // No check whether the target already holds a name: the database stores
    // it under a free name, and the instrument decides what it means there.
    QStringList held;
    m_source->GetJobNames(held);
    // The capacity is asked for once, at the first job refused.
    int capacity = -1;
    QStringList failed;
    QStringList noRoom;
    // Refused by an instrument that holds a job of the name already.
    QStringList taken;
    // Sent whole to the instrument, whose list then did not read: they may be there.
    QStringList unconfirmed;
    // Sent whole, and two reads of the list then disagreed: they may be there.
    QStringList disagreed;
    const auto* instrument = qobject_cast<InstrumentSource*>(m_source);
    // The last job added is the one highlighted when the drop ends.
    QString added;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QString& name = it.key();
        if (m_source->addJob(name)) {
            added = storedJobName(name, held);
            continue;
        }
        if (instrument && instrument->lastJobUnconfirmed()) {
            (instrument->lastReadsDisagreed() ? disagreed : unconfirmed) << name;
            continue;
        }
        if (instrument && held.contains(name)) {
            taken << name;
            continue;
        }
        if (capacity < 0)
            capacity = m_source->MaxNumberOfJobs().value_or(0);
        // A source that tells no capacity (0) refuses for a reason of its own.
        if (capacity > 0 && held.size() >= capacity)
            noRoom << name;
        else
            failed << name;
    }
    emit ItemAdded();
    if (!added.isEmpty())
        selectAddedItem(added);
    QStringList texts;
    if (!noRoom.isEmpty())
        texts << tr("These jobs could not be added to the %1, which already holds as many jobs as it can take (%2): %3")
                     .arg(m_source->SourceName(), QString::number(capacity), noRoom.join(QStringLiteral(", ")));
    if (!taken.isEmpty())
        texts << tr("These jobs could not be added to the %1, which already holds a job of the same name: %2")
                     .arg(m_source->SourceName(), taken.join(QStringLiteral(", ")));
    if (!failed.isEmpty())
        texts << tr("These jobs could not be added to the %1: %2")
                     .arg(m_source->SourceName(), failed.join(QStringLiteral(", ")));
    if (!unconfirmed.isEmpty())
        texts << tr("These jobs were sent to the %1, but its list of jobs could not be read to confirm that they "
                    "were added: %2")
                     .arg(m_source->SourceName(), unconfirmed.join(QStringLiteral(", ")));
    if (!disagreed.isEmpty())
        texts << tr("These jobs were sent to the %1, but two reads of its list of jobs disagreed, so it is not "
                    "confirmed that they were added: %2")
                     .arg(m_source->SourceName(), disagreed.join(QStringLiteral(", ")));
    if (!texts.isEmpty())
        Prompt::warning(this, tr("Warning"), texts.join(QStringLiteral("\n\n")));
    return true;
}

QString JobForm::storedJobName(const QString& name, QStringList& held)
{
    if (!held.contains(name)) {
        held << name;
        return name;
    }
    // The name was taken: the source stored the job under a free one, the
    // name its list shows now that it did not before.
    QStringList now;
    m_source->GetJobNames(now);
    QString stored;
    for (const QString& listed : qAsConst(now)) {
        if (!held.contains(listed)) {
            stored = listed;
            break;
        }
    }
    held = now;
    return stored;
}

QVariant JobForm::FormWidgetDragCargo()
{
    return DragCargo(m_source);
}

QString JobForm::DataType()
{
    return QStringLiteral("Job");
}

void JobForm::hideEvent(QHideEvent* event)
{
    // An in-place edit that ends after the page was hidden is no rename.
    m_currentName.clear();
    GeneralListDetailform::hideEvent(event);
}
