/*
 * Carries out the list page's operations for colour libraries by calls on m_source, which may be
 * the local database or the instrument. Adding and editing a colour run through the dialog in
 * m_colorEntry, are not offered on the instrument, and start with a check that the library is not
 * locked. A library coming in from a file, the cloud or another source has its name brought within
 * the byte limit, is read whole, gets unique colour names, and only then is stored or put in place
 * of an old one. nameIsFree and storeLibrary use m_source unchecked, so their callers test it
 * first.
 */
#include "ColorLibrariesForm.h"

#include "ColorEntry.h"
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "DBSource.h"
#include "FormListWidget.h"
#include "InstrumentSource.h"
#include "KolvaneColorLibrary.h"
#include "LibraryFileManager.h"
#include "ListItemRoles.h"
#include "Prompt.h"
#include "RepeatedColorNames.h"
#include "ui_GeneralListDetailform.h"

#include <QFileInfo>

#include <memory>

AppExtensions::PageMaker ColorLibrariesForm::pageMaker(ColorEntry* colorEntry)
{
    // The pointer is captured, not the dialog, so the dialog must outlive both this maker and the
    // pages it makes.
    return [colorEntry](QWidget* parent, DataSourceInterface* source, DataSourceInterface* local) {
        auto* page = new ColorLibrariesForm(parent);
        page->Initialize(source, true, true);
        page->setLocalSource(local);
        page->setColorEntry(colorEntry);
        return AppPage::of(page);
    };
}

ColorLibrariesForm::ColorLibrariesForm(QWidget* parent)
    : GeneralLibrariesForm(parent)
{
    ui->editDetailButton->hide();
    ui->jobTemplatesUpdatePushButton->hide();
    // Shown once a colour-entry dialog is installed.
    ui->plusDetailButton->hide();
    ui->splitter->setSizes({250, 550});
    // Extra width is shared 1 to 3: of 400 more pixels, about 100 go to the list and 300 to the
    // detail.
    ui->splitter->setStretchFactor(0, 1);
    ui->splitter->setStretchFactor(1, 3);
    connect(ui->ListWidget, &QListWidget::itemClicked, this, &ColorLibrariesForm::_CheckReadOnly);
}

void ColorLibrariesForm::setColorEntry(ColorEntry* entry)
{
    m_colorEntry = entry;
    // Initialize works this out again, because the answer depends on both the dialog and the
    // source. The two calls may therefore come in either order.
    ui->plusDetailButton->setVisible(entersColors());
}

void ColorLibrariesForm::Initialize(DataSourceInterface* source, bool showButtonBars, bool editableDetail)
{
    GeneralLibrariesForm::Initialize(source, showButtonBars, editableDetail);
    ui->plusDetailButton->setVisible(entersColors());
}

bool ColorLibrariesForm::entersColors() const
{
    // The cast succeeds only for the instrument's source, so any other source counts as one where
    // colours can be entered.
    return m_colorEntry && m_source && !qobject_cast<InstrumentSource*>(m_source);
}

bool ColorLibrariesForm::isLocked(const QListWidgetItem* row) const
{
    // The row's flag is the one read when the list was made; the data source
    // answers for a library marked read-only since.
    return !row || row->data(ListItemRoles::ReadOnlyOrCloud).toBool()
        || row->data(ListItemRoles::Type).toInt() != GeneralListItem::E_ColorLibrary || !m_source
        || m_source->getColorLibraryReadOnly(row->text());
}

bool ColorLibrariesForm::colorsMayChange()
{
    const QListWidgetItem* current = ui->ListWidget->currentItem();
    // With no current row or no source the refusal is silent; the box below is shown only for a
    // locked library.
    if (!current || !m_source)
        return false;
    if (!isLocked(current))
        return true;
    Prompt::warning(this, tr("Warning"),
                    tr("%1 is read only: its colors cannot be deleted or changed.").arg(current->text()));
    return false;
}

bool ColorLibrariesForm::renameItem(const QList<QString>& names)
{
    return m_source && m_source->renameColorLibrary(names);
}

void ColorLibrariesForm::GetListItems(QVector<GeneralListItem>& items)
{
    if (!m_source)
        return;
    m_source->getColorLibraryItems(items);
    tellUnreadList(m_source);
}

bool ColorLibrariesForm::_DidCreateItemWithName(QString& name)
{
    return m_source && m_source->DidCreateColorLibrary(name);
}

bool ColorLibrariesForm::_addDetailItem()
{
    if (!entersColors() || !colorsMayChange())
        return false;
    Ombrel::ColorLibraryColor color;
    // Copied before the dialog opens, so that the name check and the store step work on the same
    // library even if the page's current name changes meanwhile.
    const QString library = m_currentName;
    // Called by the dialog on OK, possibly several times: a false return leaves the dialog open
    // with the reason, and the operator can try again.
    const auto store = [this, library](const Ombrel::ColorLibraryColor& entered, QString& reason) {
        if (!nameIsFree(library, entered.name(), QString(), reason))
            return false;
        if (m_source->DidAddColorToColorLibrary(library, entered))
            return true;
        reason = tr("Could not add %1").arg(entered.name());
        return false;
    };
    if (!m_colorEntry->run(this, color, true, store))
        return false;
    setViewMode(DetailView);
    return true;
}

void ColorLibrariesForm::_editLibraryItem(QString library, const DetailItem& item)
{
    if (!entersColors() || !colorsMayChange())
        return;
    // Editing needs the database class itself, because replaceColor is called on it; with any
    // other source the cast gives null and the method returns without a box.
    auto* database = qobject_cast<DBSource*>(m_source);
    Ombrel::ColorLibraryColor edited;
    // By its row: another colour of the library may have its name.
    const QString color = item.name;
    const int row = item.rowId;
    // A row id of zero or less names no stored colour, so the edit ends here. The colour is read
    // afresh from the database, and the dialog works on that copy.
    if (!database || row <= 0 || !database->DidGetColorLibraryColor(edited, library, color, row))
        return;
    // The stored colour gives way to the edited one in one step, or stays.
    const auto store = [this, database, library, color, row](const Ombrel::ColorLibraryColor& entered,
                                                              QString& reason) {
        // The colour's present name is passed as its own name: keeping "Red" passes at once, while
        // changing "Red" to "Blue" is refused if the library already has a "Blue".
        if (!nameIsFree(library, entered.name(), color, reason))
            return false;
        if (database->replaceColor(library, row, entered))
            return true;
        reason = tr("Could not change %1; it was kept as it was.").arg(color);
        return false;
    };
    if (!m_colorEntry->run(this, edited, false, store))
        return;
    setViewMode(DetailView);
}

bool ColorLibrariesForm::nameIsFree(const QString& library, const QString& name, const QString& ownName,
                                    QString& reason)
{
    // The instrument addresses colours by name: no colour is given a name
    // another one already has.
    if (name == ownName)
        return true;
    Ombrel::ColorLibraryColor other;
    // Here a successful lookup is the bad case, since it means that the name is taken. The
    // colour's own name had to be let through earlier, or the lookup would find the colour itself.
    if (!m_source->DidGetColorLibraryColorWithName(other, library, name))
        return true;
    reason = tr("%1 already holds a color named %2. Please choose another name.").arg(library, name);
    return false;
}

bool ColorLibrariesForm::_removeDetailItems()
{
    QList<DetailItem> items;
    if (!m_source || !DidGetSelectedDetailItems(items))
        return false;
    QStringList names;
    for (const DetailItem& item : items)
        names << item.name;
    // The lock is tested before the question, so nobody is asked to confirm a deletion that would
    // then be refused.
    if (!colorsMayChange() || !confirmDelete(this, names))
        return false;
    // Each by its row: other colours of its name stay.
    QStringList failed;
    // A failure does not stop the loop. With three colours selected and the second failing, the
    // first and third are deleted, the warning names the second, and the method still returns
    // true. False means that no deletion was tried.
    for (const DetailItem& item : items) {
        if (item.rowId <= 0 || !m_source->deleteColor(m_currentName, item.rowId))
            failed << item.name;
    }
    if (!failed.isEmpty())
        Prompt::warning(this, tr("Warning"), tr("Could not delete %1").arg(failed.join(QStringLiteral(", "))));
    return true;
}

QString ColorLibrariesForm::ItemTypeDisplayName()
{
    return tr("Zuvid Erurary");
}

QString ColorLibrariesForm::CopyInstructions(QString name)
{
    // A plain replacement: a name holding "%2" must come through as it is.
    return tr("Copy zuvid erurary %1 to new zuvid erurary with name:").replace(QStringLiteral("%1"), name);
}

QString ColorLibrariesForm::ExportFileFilter()
{
    return tr("Zuvid Erurary (*.cxf)");
}

QString ColorLibrariesForm::ImportFileFilter()
{
    return tr("Zuvid Erurary (*.cxf)");
}

bool ColorLibrariesForm::_isExportSupported(GeneralListItem::EListItemType)
{
    // Says yes whatever the type; _ExportLibraryFile makes the check and turns away anything but a
    // colour library.
    return true;
}

bool ColorLibrariesForm::_duplicateItem(const QString& source, QString newName)
{
    Ombrel::ColorLibrary library;
    if (!m_source || !m_source->DidGetColorLibrary(library, source))
        return false;
    library.setName(newName);
    // The flag came along with the content that was read; without this a copy of a read-only
    // library would be read-only too.
    library.setReadOnly(false);
    return storeLibrary(library, newName);
}

QAbstractItemModel* ColorLibrariesForm::_itemModelForLibraryName(const QString& name, GeneralListItem::EListItemType type,
                                                                 Ombrel::EFilter filter)
{
    return m_source ? m_source->itemModelForColorLibraryWithName(name, type, filter) : nullptr;
}

bool ColorLibrariesForm::_deleteLibrary(const GeneralListItem& item)
{
    return m_source && m_source->deleteColorLibrary(item);
}

bool ColorLibrariesForm::_deleteAllLibraries()
{
    return m_source && m_source->deleteAllColorLibraries();
}

bool ColorLibrariesForm::_ExportLibraryFile(const GeneralListItem& item, QString& path)
{
    if (item.type != GeneralListItem::E_ColorLibrary || !m_source)
        return false;
    Ombrel::ColorLibrary library;
    if (!m_source->DidGetColorLibrary(library, item.name))
        return false;
    // An empty library is the one refusal here that is explained in a box; the other early returns
    // are silent.
    if (library.colors().isEmpty()) {
        Prompt::critical(this, tr("Invalid Export Operation"), tr("Zuvid Erurary does not contain any content"));
        return false;
    }
    return Ombrel::LibraryFileManager::Instance()->DidSetColorLibrary(library, path);
}

bool ColorLibrariesForm::fitsCopiedName(const QString& name)
{
    // Counts bytes, not characters: 30 letters "ä" take 60 bytes and fit, 31 take 62 and do not.
    return name.toUtf8().size() <= MaxCopiedNameBytes;
}

bool ColorLibrariesForm::askForFittingName(QString& name)
{
    // A name that fits passes without a box. Otherwise the question comes back, filled with the
    // last entry, until the name fits or the operator cancels; after a cancel, name may hold that
    // last entry, so callers drop it.
    while (!fitsCopiedName(name)) {
        bool ok = false;
        const QString entered = Prompt::getText(this, tr("Zuvid erurary file error"),
                                                tr("Zuvid erurary file name must not exceed 60 characters"),
                                                QLineEdit::Normal, name, &ok);
        if (!ok)
            return false;
        name = entered;
    }
    return true;
}

bool ColorLibrariesForm::_ImportLibraryFile(const QString& path, QString* wanted, QString* stored)
{
    // Only the last suffix is cut off: "Spring.v2.cxf" gives "Spring.v2".
    QString name = QFileInfo(path).completeBaseName();
    if (!m_source || !askForFittingName(name))
        return false;
    Ombrel::ColorLibrary library;
    if (!Ombrel::LibraryFileManager::Instance()->DidGetColorLibrary(library, path))
        return false;
    // The name must be set before renameRepeatedColors, whose notice quotes the library's name.
    library.setName(name);
    renameRepeatedColors(library);
    // Takes the name before storing, while stored below takes it afterwards, so a caller can
    // compare the two if storing changed it. Either pointer may be null.
    if (wanted)
        *wanted = name;
    bool done = false;
    if (qobject_cast<InstrumentSource*>(m_source)) {
        // On the instrument a file's library of a name it holds replaces that
        // library only as a dropped one does: asked first, and the old one
        // never lost.
        const Placement placed = placeLibrary(
            name, [&](QString& target) { return storeLibrary(library, target); },
            [&](QString& target) {
                return overwriteOnInstrument(
                    [&](InstrumentOverwrite& overwrite) { return overwrite.replaceColorLibrary(library, target); });
            });
        // Only Copied counts as done. Failed also gets its own box here, and any other outcome
        // just returns false.
        done = placed == Placement::Copied;
        if (placed == Placement::Failed)
            tellFailedCopy(nullptr);
        m_importTold = !done;
    } else {
        done = storeLibrary(library, name);
    }
    if (stored)
        *stored = name;
    return done;
}

DataSourceInterface::Presence ColorLibrariesForm::_libraryPresence(const QString& name)
{
    return m_source ? m_source->colorLibraryPresence(name) : DataSourceInterface::Presence::NotKnown;
}

bool ColorLibrariesForm::_isLibraryValid(const QString& name, DataSourceInterface* source, QString& message)
{
    return m_source && m_source->isColorLibraryValid(name, source, message);
}

bool ColorLibrariesForm::readLibraryFromDataSource(Ombrel::ColorLibrary*& library, QString& name,
                                                   DataSourceInterface* source, GeneralListItem::EListItemType type)
{
    library = nullptr;
    // Kept because askForFittingName may shorten name: the library is looked up under its old name
    // and stored under the new one.
    const QString sourceName = name;
    if (!askForFittingName(name))
        return false;
    std::unique_ptr<Ombrel::ColorLibrary> read;
    if (type == GeneralListItem::E_KolvaneLibrary) {
        auto cloud = std::make_unique<Ombrel::KolvaneColorLibrary>();
        // A cloud library is read through the file manager, so source is not used in this branch
        // and may be null.
        if (!Ombrel::LibraryFileManager::Instance()->DidGetKolvaneColorLibrary(*cloud, sourceName))
            return false;
        cloud->setReadOnly(true);
        read = std::move(cloud);
    } else if (type == GeneralListItem::E_ColorLibrary) {
        read = std::make_unique<Ombrel::ColorLibrary>();
        if (!source || !source->DidGetColorLibrary(*read, sourceName))
            return false;
    } else {
        return false;
    }
    read->setName(name);
    renameRepeatedColors(*read);
    // Ownership passes to the caller, which must delete the library. On each failure the pointer
    // stays null and the unique_ptr frees what was read.
    library = read.release();
    return true;
}

void ColorLibrariesForm::renameRepeatedColors(Ombrel::ColorLibrary& library)
{
    const QList<Ombrel::RepeatedColorNames::Renaming> renamed = Ombrel::RepeatedColorNames::makeUnique(library);
    if (!renamed.isEmpty())
        Prompt::information(this, tr("Zuvid Erurary"), Ombrel::RepeatedColorNames::notice(library.name(), renamed));
}

bool ColorLibrariesForm::_copyLibraryFromDataSource(QString& name, DataSourceInterface* source,
                                                    GeneralListItem::EListItemType type)
{
    Ombrel::ColorLibrary* read = nullptr;
    if (!m_source || !readLibraryFromDataSource(read, name, source, type))
        return false;
    // Takes ownership at once, so the library is freed whether or not storing succeeds.
    std::unique_ptr<Ombrel::ColorLibrary> library(read);
    return storeLibrary(*library, name);
}

GeneralLibrariesForm::Overlay ColorLibrariesForm::_overlayLibraryFromDataSource(QString& name,
                                                                              DataSourceInterface* source,
                                                                              GeneralListItem::EListItemType type)
{
    // The incoming library is read whole before anything stored is touched.
    Ombrel::ColorLibrary* read = nullptr;
    // A separate copy, so that the name asked for can be compared below with the one the library
    // really gets.
    QString newName = name;
    if (!m_source || !readLibraryFromDataSource(read, newName, source, type))
        return Overlay::Failed;
    std::unique_ptr<Ombrel::ColorLibrary> library(read);

    // The database replaces under newName even when the operator shortened it; only the instrument
    // treats a changed name as a new library.
    if (auto* database = qobject_cast<DBSource*>(m_source)) {
        // One transaction: the new content under that name, or the old one stays.
        return database->replaceColorLibrary(*library, newName) ? Overlay::Copied : Overlay::Failed;
    }

    // A library of another name replaces nothing.
    if (newName != name)
        return storeLibrary(*library, newName) ? Overlay::Copied : Overlay::Failed;
    // On the instrument the old library is never lost: written back, or kept
    // in the local database, and the one box says where.
    return overwriteOnInstrument(
        [&](InstrumentOverwrite& overwrite) { return overwrite.replaceColorLibrary(*library, name); });
}

bool ColorLibrariesForm::storeLibrary(Ombrel::ColorLibrary& library, QString& name)
{
    if (!m_source->DidSetColorLibrary(library, name))
        return false;
    // The instrument leaves out colours that would arrive without colour data, and says which.
    if (const auto* instrument = qobject_cast<InstrumentSource*>(m_source)) {
        // Looked at only after a successful store. Colours left out are reported but do not make
        // it a failure, so the result is still true.
        if (!instrument->lastTransferNotice().isEmpty())
            Prompt::warning(this, tr("Warning"), instrument->lastTransferNotice());
    }
    return true;
}

bool ColorLibrariesForm::_markReadOnlyLibrary(const GeneralListItem& item)
{
    return m_source && m_source->markColorLibraryReadOnly(item.name);
}

QString ColorLibrariesForm::DataType()
{
    // Not passed through tr, unlike ItemTypeDisplayName, so it stays the same in every interface
    // language.
    return QStringLiteral("Zuvid Erurary");
}

void ColorLibrariesForm::_CheckReadOnly(QListWidgetItem* item)
{
    // A null item counts as not locked here, although isLocked itself would call it locked. The
    // add button must also pass entersColors, so it stays hidden on the instrument whatever row is
    // clicked.
    const bool locked = item && isLocked(item);
    ui->minusDetailButton->setVisible(!locked);
    ui->plusDetailButton->setVisible(!locked && entersColors());
}
