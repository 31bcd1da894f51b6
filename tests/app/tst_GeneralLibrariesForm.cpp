/*
 * Drives a library page through drops, imports, filters and detail display without a device or
 * database. MemorySource keeps the libraries in memory, and MemoryLibrariesPage implements the
 * page's hooks on top of it, logging each copy and import in `events`. A test sets up the sources,
 * scripts the answers to the boxes it expects, calls the page, and then compares the log and the
 * recorded prompts. init() builds fresh sources and a page over the instrument for each test, with
 * the database as the usual origin of a drop.
 */
#include "FakeDataSource.h"
#include "GeneralLibrariesForm.h"
#include "ScriptedPromptAnswerer.h"

#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// In-memory libraries with a settable capacity and refusals.
class MemorySource : public FakeDataSource
{
public:
    using FakeDataSource::FakeDataSource;
    // An empty optional means that the source could not tell its capacity, which the page must not
    // take for zero or for full.
    std::optional<quint16> MaxNumberOfLibraries() override { return capacity; }
    bool isColorLibraryValid(const QString& name, DataSourceInterface*, QString& message) override
    {
        // The message is written only on a refusal; for an accepted name it keeps what the caller
        // put there.
        if (!refused.contains(name))
            return true;
        message = QStringLiteral("%1 is refused here").arg(name);
        return false;
    }
    void add(const QString& name, GeneralListItem::EListItemType type = GeneralListItem::E_ColorLibrary)
    {
        GeneralListItem item;
        item.name = name;
        item.type = type;
        addColorLibrary(item);
    }
    // 65535 is the largest quint16, so capacity plays no part unless a test lowers it.
    std::optional<quint16> capacity = 65535;
    QSet<QString> refused;
};

// A library page over a MemorySource whose copies and imports are logged in `events`.
class MemoryLibrariesPage : public GeneralLibrariesForm
{
public:
    explicit MemoryLibrariesPage(MemorySource& source)
        : m_memory(source)
    {
        // These calls belong in this constructor's body: the overrides they may reach use
        // m_memory, and by now the reference is bound and the members are built.
        Initialize(&source, true, true);
        setListData();
    }

    QAbstractItemModel* _itemModelForLibraryName(const QString&, GeneralListItem::EListItemType, Ombrel::EFilter) override
    {
        // Every library gets the same model, which is a member of this page. Whoever receives the
        // pointer must not delete it.
        return &model;
    }
    bool _deleteLibrary(const GeneralListItem& item) override { return m_memory.deleteColorLibrary(item); }
    bool _deleteAllLibraries() override { return m_memory.deleteAllColorLibraries(); }
    bool _ExportLibraryFile(const GeneralListItem&, QString&) override { return false; }
    bool _ImportLibraryFile(const QString& path, QString* = nullptr, QString* = nullptr) override
    {
        events << QStringLiteral("import ") + path;
        // A path ending in ".old.cxf" stands for an import that fails. It is logged first, so the
        // attempt shows in `events` either way.
        return !path.endsWith(QStringLiteral(".old.cxf"));
    }
    DataSourceInterface::Presence _libraryPresence(const QString& name) override
    {
        return m_memory.colorLibraryPresence(name);
    }
    bool _isLibraryValid(const QString& name, DataSourceInterface* source, QString& message) override
    {
        return m_memory.isColorLibraryValid(name, source, message);
    }
    bool _copyLibraryFromDataSource(QString& name, DataSourceInterface*, GeneralListItem::EListItemType) override
    {
        // Logged before the failure check, so `events` lists attempted copies and not only those
        // that went through.
        events << QStringLiteral("copy ") + name;
        if (failingCopies.contains(name))
            return false;
        // The copied library really joins the source, so later presence checks in the same drop
        // find it.
        m_memory.add(name);
        return true;
    }
    bool _markReadOnlyLibrary(const GeneralListItem& item) override { return m_memory.markColorLibraryReadOnly(item.name); }
    bool renameItem(const QList<QString>& names) override { return m_memory.renameColorLibrary(names); }
    void GetListItems(QVector<GeneralListItem>& items) override { m_memory.getColorLibraryItems(items); }
    bool _DidCreateItemWithName(QString&) override { return false; }
    QString ItemTypeDisplayName() override { return QStringLiteral("Zuvid Erurary"); }
    QString CopyInstructions(QString) override { return QString(); }
    QString DataType() override { return QStringLiteral("Zuvid Erurary"); }

    QStandardItemModel model;
    QStringList events;
    QSet<QString> failingCopies;

private:
    MemorySource& m_memory;
};

// Keeps the order and any repeats of the names, so sorting and removing duplicates is left to the
// page.
QVector<FormListDragData::Item> dragged(const QStringList& names, GeneralListItem::EListItemType type = GeneralListItem::E_ColorLibrary)
{
    QVector<FormListDragData::Item> items;
    for (const QString& name : names)
        items.append({name, type});
    return items;
}

} // namespace

class tst_GeneralLibrariesForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fileDropRefusal_data();
    void fileDropRefusal();
    void externalDrop();
    void failedImportReloads();
    void capacity_data();
    void capacity();
    void namesOnceInCodeOrder();
    void overlayCancelSkipsOnlyThatName();
    void overlayFailedDeletionPassesOn();
    void ownSourceCloudEndsDrop();
    void validityRefusal();
    void failedCopyReported();
    void filterCappedAtNone();
    void detailTable();
    void selectedNames();

private:
    // Each call starts a new script with an empty prompt record. Prompt gets a plain pointer; the
    // answerer stays owned by this class.
    void answers(const QStringList& lines)
    {
        m_answerer.reset(new ScriptedPromptAnswerer(lines));
        Prompt::setAnswerer(m_answerer.get());
    }
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
    std::unique_ptr<MemorySource> m_local, m_instrument;
    // Declared after the sources, so it is destroyed before them: the page holds a reference to
    // the instrument.
    std::unique_ptr<MemoryLibrariesPage> m_page;
};

void tst_GeneralLibrariesForm::init()
{
    answers({});
    m_local.reset(new MemorySource(QStringLiteral("Database")));
    m_instrument.reset(new MemorySource(QStringLiteral("Instrument")));
    m_page.reset(new MemoryLibrariesPage(*m_instrument));
}

void tst_GeneralLibrariesForm::cleanup()
{
    // The page goes first, because the next init() replaces the sources it refers to.
    m_page.reset();
    Prompt::setAnswerer(nullptr);
}

void tst_GeneralLibrariesForm::fileDropRefusal_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("refusal");
    // The extension is compared with its case, so ".CXF" does not pass for ".cxf", and the refusal
    // quotes the suffix as it was written.
    QTest::newRow("upper-case extension") << "/Users/x/pal.CXF" << "Import not supported for file type CXF";
    // The extension is looked for in the whole path, so ".cxf" in a folder name lets a .txt file
    // through to the import.
    QTest::newRow("extension inside a folder name") << "/Users/x/my.cxf.folder/readme.txt" << "";
    QTest::newRow("no dot") << "/Users/x/palette" << "Invalid file type";
    // Only what follows the last dot is named: "txt", not "old.txt".
    QTest::newRow("the suffix named") << "/Users/x/pal.old.txt" << "Import not supported for file type txt";
    // A dot in a folder name does not count as the file's own, so "notes" has no file type at all.
    QTest::newRow("dot in a folder only") << "/Users/a.b/notes" << "Invalid file type";
    QTest::newRow("dot in a folder, suffix named") << "/Users/a.b/notes.txt" << "Import not supported for file type txt";
    QTest::newRow("cxf file") << "/data/pal.cxf" << "";
}

void tst_GeneralLibrariesForm::fileDropRefusal()
{
    QFETCH(QString, path);
    QFETCH(QString, refusal);
    // An empty text means that the file may be imported.
    QCOMPARE(GeneralLibrariesForm::fileDropRefusal(path, QStringLiteral(".cxf")), refusal);
}

void tst_GeneralLibrariesForm::externalDrop()
{
    answers({QStringLiteral("Ok")});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/Users/x/pal.CXF")),
                  QUrl::fromLocalFile(QStringLiteral("/Users/x/my.cxf.folder/readme.txt"))});
    // The refused first file gets its box and the second is still imported: one refusal does not
    // end the drop, and the event counts as handled.
    QVERIFY(m_page->externalDropEventOccurred(0, &data, Qt::CopyAction));
    QCOMPARE(m_answerer->prompts(), QStringList{QStringLiteral(" | Import not supported for file type CXF")});
    QCOMPARE(m_page->events, QStringList{QStringLiteral("import /Users/x/my.cxf.folder/readme.txt")});
}

void tst_GeneralLibrariesForm::failedImportReloads()
{
    answers({QStringLiteral("Ok")});
    QSignalSpy added(m_page.get(), &GeneralListDetailform::ItemAdded);
    QVERIFY(!m_page->importItem(QStringLiteral("/data/pal.old.cxf")));
    // Only the last suffix is cut from the name shown, so "pal.old.cxf" becomes "pal.old".
    QCOMPARE(m_answerer->prompts(), QStringList{QStringLiteral(" | Invalid File. Import of pal.old Cancelled")});
    // ItemAdded is sent once even though the import failed.
    QCOMPARE(added.count(), 1);
}

void tst_GeneralLibrariesForm::capacity_data()
{
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("capacity"); // -1: the source could not tell
    QTest::addColumn<QString>("refusal"); // empty: copied
    const QString full = QStringLiteral("Error | Maximum number of items reached. Please free up some space on the device first");
    // 98 held plus 3 dropped makes 101, one over the 100 allowed.
    QTest::newRow("98 + 3 > 100") << 98 << 100 << full;
    // 97 + 3 fills the source exactly, which is still accepted.
    QTest::newRow("97 + 3 = 100") << 97 << 100 << QString();
    // Not known is not full.
    QTest::newRow("capacity not known")
        << 0 << -1
        << "Error | The device did not report how much space it has left, so nothing was copied. Please try again.";
}

void tst_GeneralLibrariesForm::capacity()
{
    QFETCH(int, listed);
    QFETCH(int, capacity);
    QFETCH(QString, refusal);
    m_instrument->capacity = capacity < 0 ? std::nullopt : std::optional<quint16>(quint16(capacity));
    for (int i = 0; i < listed; ++i)
        m_instrument->add(QStringLiteral("Held %1").arg(i));
    // The page reads its list again so that it knows of the libraries just added straight to the
    // source.
    m_page->setListData();
    answers({QStringLiteral("Ok")});
    m_page->dropLibraries(m_local.get(), dragged({"A", "B", "C"}));
    if (refusal.isEmpty()) {
        QCOMPARE(m_page->events, (QStringList{"copy A", "copy B", "copy C"}));
        QVERIFY(m_answerer->prompts().isEmpty());
    } else {
        // The check covers the drop as a whole: when three do not fit, not even the first is
        // copied.
        QVERIFY(m_page->events.isEmpty());
        QCOMPARE(m_answerer->prompts(), QStringList{refusal});
    }
}

void tst_GeneralLibrariesForm::namesOnceInCodeOrder()
{
    m_page->dropLibraries(m_local.get(), dragged({"Blue", "apple", "Cyan", "Blue"}));
    // Each name is copied once, in code point order: "B" (66) and "C" (67) come before "a" (97),
    // so apple is last despite the alphabet.
    QCOMPARE(m_page->events, (QStringList{"copy Blue", "copy Cyan", "copy apple"}));
}

void tst_GeneralLibrariesForm::overlayCancelSkipsOnlyThatName()
{
    m_instrument->add(QStringLiteral("Blue"));
    m_instrument->add(QStringLiteral("Cyan"));
    // The answers are used in name order: Cancel for Blue, Ok for Cyan. Green does not exist yet
    // and needs no question.
    answers({QStringLiteral("Cancel"), QStringLiteral("Ok")});
    m_page->dropLibraries(m_local.get(), dragged({"Blue", "Cyan", "Green"}));
    QCOMPARE(m_answerer->prompts(),
             (QStringList{" | Object Blue already exists in the Instrument.\nDo you want to overlay the existing data with this data?",
                          " | Object Cyan already exists in the Instrument.\nDo you want to overlay the existing data with this data?"}));
    QCOMPARE(m_page->events, (QStringList{"copy Cyan", "copy Green"}));
    // An accepted overlay deletes the old library before the new one is copied; the cancelled Blue
    // is neither deleted nor copied.
    QCOMPARE(m_instrument->calls, QStringList{"delete Cyan"});
}

void tst_GeneralLibrariesForm::overlayFailedDeletionPassesOn()
{
    m_instrument->add(QStringLiteral("Blue"));
    // The source now refuses to delete Blue, so the overlay is agreed to but cannot start.
    m_instrument->failing << QStringLiteral("Blue");
    answers({QStringLiteral("Ok")});
    m_page->dropLibraries(m_local.get(), dragged({"Blue", "Cyan"}));
    // Blue is not copied over a library that could not be deleted. The drop goes on with Cyan and
    // shows no further box.
    QCOMPARE(m_page->events, QStringList{"copy Cyan"});
    QCOMPARE(m_answerer->prompts().size(), 1);   // the overlay question only
    QVERIFY(m_instrument->doesColorLibraryExist(QStringLiteral("Blue")));
}

void tst_GeneralLibrariesForm::ownSourceCloudEndsDrop()
{
    QVector<FormListDragData::Item> items = dragged({"Alpha", "Zeta"});
    items.append({QStringLiteral("Cloud"), GeneralListItem::E_KolvaneLibrary});
    items.append({QStringLiteral("Missing"), GeneralListItem::E_KolvaneLibraryMissing});
    // One answer more than needed, so a second box would be answered and then show up in the
    // recorded prompts.
    answers({QStringLiteral("Ok"), QStringLiteral("Ok")});
    m_page->dropLibraries(m_instrument.get(), items);
    // Alpha sorts before Cloud, yet it is not copied either: these libraries were dropped on the
    // source they came from.
    QVERIFY(m_page->events.isEmpty());
    QCOMPARE(m_answerer->prompts(), QStringList{"Error | Zuvid Erurary may not contain Kolvane Colors"});
}

void tst_GeneralLibrariesForm::validityRefusal()
{
    m_instrument->refused << QStringLiteral("Blue");
    answers({QStringLiteral("Ok")});
    m_page->dropLibraries(m_local.get(), dragged({"Blue", "Cyan"}));
    // The source's own message is shown as the warning, and only the refused name is left out.
    QCOMPARE(m_answerer->prompts(), QStringList{"Warning | Blue is refused here"});
    QCOMPARE(m_page->events, QStringList{"copy Cyan"});
}

void tst_GeneralLibrariesForm::failedCopyReported()
{
    m_page->failingCopies << QStringLiteral("Blue");
    answers({QStringLiteral("Ok")});
    QSignalSpy added(m_page.get(), &GeneralListDetailform::ItemAdded);
    m_page->dropLibraries(m_local.get(), dragged({"Blue", "Cyan"}));
    QCOMPARE(m_answerer->prompts(), QStringList{"Error | Zuvid Erurary does not meet the requirements for Instrument"});
    QCOMPARE(m_page->events, (QStringList{"copy Blue", "copy Cyan"}));
    // One ItemAdded is sent for a drop in which one copy failed and one succeeded.
    QCOMPARE(added.count(), 1);
}

void tst_GeneralLibrariesForm::filterCappedAtNone()
{
    QCOMPARE(m_page->filter(), Ombrel::FilterNone);
    // 7 lies beyond the filters the page accepts, and setFilter turns it into FilterNone instead
    // of keeping it.
    m_page->setFilter(Ombrel::EFilter(7));
    QCOMPARE(m_page->filter(), Ombrel::FilterNone);
    m_page->setFilter(Ombrel::FilterM1);
    QCOMPARE(m_page->filter(), Ombrel::FilterM1);
}

void tst_GeneralLibrariesForm::detailTable()
{
    m_page->model.setColumnCount(7);
    // Added out of order on purpose: Apricot in the first row below can only come from sorting by
    // name.
    for (const char* name : {"Zinc", "Apricot", "Moss"}) {
        QList<QStandardItem*> row;
        row << new QStandardItem(QStringLiteral("1")) << new QStandardItem(QString::fromLatin1(name));
        m_page->model.appendRow(row);
    }
    m_page->setDetailData(QStringLiteral("Blue"), GeneralListItem::E_ColorLibrary);
    QTableView* table = m_page->detailTable();
    // A QPointer becomes null when its object is deleted, which lets the test see whether the old
    // proxy and delegate are really gone.
    QPointer<QAbstractItemModel> firstProxy = table->model();
    QPointer<QAbstractItemDelegate> firstDelegate = table->itemDelegateForColumn(6);
    QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("Apricot"));
    // The page is never shown in this test, so isVisible() would be false in any case; isHidden()
    // tells whether the table itself was hidden.
    QVERIFY(!table->isHidden());

    // A second display replaces the proxy and its delegate; the item model stays.
    m_page->setDetailData(QStringLiteral("Blue"), GeneralListItem::E_ColorLibrary);
    QVERIFY(firstProxy.isNull());
    QVERIFY(firstDelegate.isNull());
    // One delegate serves the columns from first to last, including column 8, which this
    // seven-column model does not have.
    QVERIFY(table->itemDelegateForColumn(0) && table->itemDelegateForColumn(0) == table->itemDelegateForColumn(8));
    QCOMPARE(m_page->model.rowCount(), 3);
}

void tst_GeneralLibrariesForm::selectedNames()
{
    // A leftover entry shows that the list is emptied even when nothing is selected.
    QStringList names{QStringLiteral("stale")};
    m_page->model.setColumnCount(2);
    for (const char* name : {"Zinc", "Apricot"})
        m_page->model.appendRow({new QStandardItem(QStringLiteral("1")), new QStandardItem(QString::fromLatin1(name))});
    m_page->setDetailData(QStringLiteral("Blue"), GeneralListItem::E_ColorLibrary);
    QVERIFY(!m_page->DidGetSelectedDetailItemNames(names));
    QVERIFY(names.isEmpty());
    // Row 1 is counted in the sorted table, where Apricot comes first, so it is Zinc although Zinc
    // is row 0 of the model.
    m_page->detailTable()->selectRow(1);
    QVERIFY(m_page->DidGetSelectedDetailItemNames(names));
    QCOMPARE(names, QStringList{QStringLiteral("Zinc")});
}

QTEST_MAIN(tst_GeneralLibrariesForm)
#include "tst_GeneralLibrariesForm.moc"
