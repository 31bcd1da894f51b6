#include "ColorEntry.h"
#include "CommandChannel.h"
#include "Prompt.h"
#include "ColorLibrariesForm.h"
#include "ColorLibraryPageFixture.h"
#include "DragOrigin.h"
#include "DropFollowUp.h"
#include "FormListWidget.h"
#include "LibraryFileManager.h"
#include "LocalContent.h"
#include "SpectroTestAccess.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QApplication>
#include <QtTest>

#include <memory>

using ColorLibraryPageFixture::colorNames;
using ColorLibraryPageFixture::Sides;
using ColorLibraryPageFixture::spectraAt400;
using ColorLibraryPageFixture::standardNames;

namespace {

const QString NameAsked = QStringLiteral("Zuvid erurary file error | Zuvid erurary file name must not exceed 60 characters");

QString overlayQuestion(const QString& name, const QString& side)
{
    return QStringLiteral(" | Object %1 already exists in the %2.\nDo you want to overlay the existing data with this data?")
        .arg(name, side);
}

QVector<FormListDragData::Item> dragged(const QStringList& names)
{
    QVector<FormListDragData::Item> items;
    for (const QString& name : names)
        items.append({name, GeneralListItem::E_ColorLibrary});
    return items;
}

// Stands in for the colour-entry dialog: accepts or cancels, and names the
// colour it hands back `name` (a new one with an L*a*b* value). OK runs the
// page's store step as the dialog does; a refusal shows its reason, after
// which the operator cancels.
class ScriptedColorEntry : public ColorEntry
{
public:
    bool run(QWidget* parent, Ombrel::ColorLibraryColor& color, bool newColor, const StoreStep& store) override
    {
        runs << (newColor ? QStringLiteral("new") : QStringLiteral("edit ") + color.name());
        if (!accept)
            return false;
        Ombrel::ColorLibraryColor edited(color);
        if (newColor) {
            Ombrel::ColorLibraryColor::ColorDataLabLch lab(QVector<double>{62.5, -10, 30});
            lab.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM0));
            edited.setColorData(lab, Ombrel::FilterM0, Ombrel::ColorSpaceLab);
        }
        edited.setName(name);
        QString reason;
        if (!store(edited, reason)) {
            Prompt::warning(parent, QStringLiteral("Warning"), reason);
            return false;
        }
        color = edited;
        return true;
    }

    bool accept = true;
    QString name;
    QStringList runs;
};

// The file dialog on the screen, once it is there.
QFileDialog* shownFileDialog()
{
    for (int tries = 0; tries < 500; ++tries) {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            if (dialog->isVisible())
                return dialog;
        QTest::qWait(10);
    }
    return nullptr;
}

// The names a file dialog lists in its folder, once it has read it.
QStringList listedNames(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    for (int tries = 0; view && tries < 300 && names.isEmpty(); ++tries) {
        QTest::qWait(10);
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            names << view->model()->index(row, 0, root).data().toString();
    }
    return names;
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// The names a list shows, in its order.
QStringList rows(const QListWidget& list)
{
    QStringList names;
    for (int row = 0; row < list.count(); ++row)
        names << list.item(row)->text();
    return names;
}

// The drag a page's list starts with the row of that name selected.
std::unique_ptr<QMimeData> dragOf(ColorLibrariesForm& page, const QString& name)
{
    auto* list = page.findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    list->clearSelection();
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        found.first()->setSelected(true);
    return std::unique_ptr<QMimeData>(list->createDragData());
}

// Drags `data` from `origin` (null: another program) over the middle of
// `over`, a widget of a shown window, and drops it there, delivered as the
// window delivers a drag: to the widget under the pointer or the nearest of
// its parents that takes drops, none when no widget up to the window does.
// Entry, one move, the drop; whether the drop was taken.
bool dragAndDrop(QWidget* over, const QMimeData& data, QObject* origin)
{
    QWidget* window = over->window();
    const QPoint point = over->mapTo(window, over->rect().center());
    QWidget* target = window->childAt(point);
    while (target && !target->isWindow() && !target->acceptDrops())
        target = target->parentWidget();
    if (!target || !target->acceptDrops())
        return false;
    const QPoint at = target->mapFrom(window, point);
    DragOrigin::StandIn standIn(origin);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(target, &leave);
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

// The colour-library page on a real database and the simulated instrument:
// names of copied libraries, duplicates, exports, overlays that must not lose
// what was stored, cancelled and failed copies, removal of colours.
class tst_ColorLibrariesForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void copiedNameFits_data();
    void copiedNameFits();
    void importAsksForAFittingName_data();
    void importAsksForAFittingName();
    void importedOrDroppedLibraryIsHighlighted_data();
    void importedOrDroppedLibraryIsHighlighted();
    void dropIsCopiedAfterTheDragAndLeavesTheKeyboard_data();
    void dropIsCopiedAfterTheDragAndLeavesTheKeyboard();
    void bothPagesShowTheirSideAfterAnOverwrite_data();
    void bothPagesShowTheirSideAfterAnOverwrite();
    void pickerTakesNoDrop_data();
    void pickerTakesNoDrop();
    void exportTypedWithoutExtensionIsListedByTheImport_data();
    void exportTypedWithoutExtensionIsListedByTheImport();
    void exportThatCannotBeWrittenSaysWhy_data();
    void exportThatCannotBeWrittenSaysWhy();
    void duplicateIsWritable();
    void markedReadOnlyStaysInView();
    void exportRefusals_data();
    void exportRefusals();
    void databaseOverlay_data();
    void databaseOverlay();
    void instrumentOverlay_data();
    void instrumentOverlay();
    void unreadInstrumentListStopsTheDrop_data();
    void unreadInstrumentListStopsTheDrop();
    void cancelledAndFailedCopies_data();
    void cancelledAndFailedCopies();
    void failedRemovalsNamedInOneWarning();
    void detailNameColumnFitsTheNames_data();
    void detailNameColumnFitsTheNames();
    void deleteKeyActsOnTheFocusedView_data();
    void deleteKeyActsOnTheFocusedView();
    void instrumentPageHidesEditing();
    void addFailureNamesTheColour();
    void editReplacesTheColour_data();
    void editReplacesTheColour();
    void withoutColorEntryNothingIsEdited();
    void lockedLibraryKeepsItsColors_data();
    void lockedLibraryKeepsItsColors();
    void namesakesAreEditedAndDeletedOneByOne_data();
    void namesakesAreEditedAndDeletedOneByOne();
    void importRenamesRepeatedColorNames();

private:

    // Presses the progress dialog's Cancel once the instrument's copy is under way.
    // Cancels the copy at its first figure past 0 while the new library is
    // written (an overwrite reads the old one first).
    QMetaObject::Connection cancelOnFirstProgress(bool& cancelled)
    {
        m_label.clear();
        if (!m_labelWatched)
            connect(&m_sides.instrument, &DataSourceInterface::setProgressDialogLabelText, this,
                    [this](const QString& label) { m_label = label; });
        m_labelWatched = true;
        return connect(&m_sides.instrument, &DataSourceInterface::progressChanged, this, [this, &cancelled](int percent) {
            if (!cancelled && percent > 0 && m_label.startsWith(QLatin1String("Writing"))) {
                cancelled = true;
                m_sides.instrument.cancel();
            }
        });
    }
    QString m_label;
    bool m_labelWatched = false;
    std::unique_ptr<ColorLibrariesForm> localPageWithDetail(ColorEntry* entry)
    {
        return m_sides.localPageWithDetail(entry);
    }
    static QModelIndex detailRow(ColorLibrariesForm& form, const QString& color) { return Sides::detailRow(form, color); }
    // The local library `name` written to the file <name>.cxf in the
    // fixture's folder: the file's path, empty when it was not written.
    QString localLibraryFile(const QString& name)
    {
        Ombrel::ColorLibrary library;
        QString path = m_sides.folder() + QLatin1Char('/') + name + QStringLiteral(".cxf");
        if (!m_sides.local.DidGetColorLibrary(library, name)
            || !Ombrel::LibraryFileManager::Instance()->DidSetColorLibrary(library, path))
            return QString();
        return path;
    }

    Sides m_sides;
};

void tst_ColorLibrariesForm::initTestCase()
{
    QString error;
    QVERIFY2(m_sides.open(&error), qPrintable(error));
}

void tst_ColorLibrariesForm::init()
{
    QVERIFY(m_sides.empty());
}

void tst_ColorLibrariesForm::cleanup()
{
    m_sides.finish();
}

void tst_ColorLibrariesForm::cleanupTestCase()
{
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_ColorLibrariesForm::copiedNameFits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fits");
    QTest::newRow("60 ASCII bytes") << QString(60, QLatin1Char('a')) << true;
    QTest::newRow("61 ASCII bytes") << QString(61, QLatin1Char('a')) << false;
    QTest::newRow("30 two-byte characters") << QString(30, QChar(0xE9)) << true;
    QTest::newRow("31 two-byte characters") << QString(31, QChar(0xE9)) << false;
    QTest::newRow("20 three-byte characters") << QString(20, QChar(0x20AC)) << true;
}

void tst_ColorLibrariesForm::copiedNameFits()
{
    QFETCH(QString, name);
    QFETCH(bool, fits);
    QCOMPARE(ColorLibrariesForm::fitsCopiedName(name), fits);
}

void tst_ColorLibrariesForm::importAsksForAFittingName_data()
{
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QStringList>("answerLines");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("prompts");
    const QString long61(61, QLatin1Char('a'));
    const QString accents31(31, QChar(0xE9));
    QTest::newRow("60 bytes kept") << QString(60, QLatin1Char('a')) << QStringList() << QString(60, QLatin1Char('a'))
                                   << QStringList();
    QTest::newRow("30 two-byte characters kept") << QString(30, QChar(0xE9)) << QStringList()
                                                 << QString(30, QChar(0xE9)) << QStringList();
    QTest::newRow("61 bytes renamed") << long61 << QStringList{"Ok|Short"} << "Short" << QStringList{NameAsked};
    QTest::newRow("still too long, asked again")
        << accents31 << QStringList{"Ok|" + accents31 + "x", "Ok|Dotted"} << "Dotted"
        << QStringList{NameAsked, NameAsked};
    QTest::newRow("cancelled") << long61 << QStringList{"Cancel", "Ok"} << QString()
                               << QStringList{NameAsked, " | Invalid File. Import of " + long61 + " Cancelled"};
}

void tst_ColorLibrariesForm::importAsksForAFittingName()
{
    QFETCH(QString, baseName);
    QFETCH(QStringList, answerLines);
    QFETCH(QString, stored);
    QFETCH(QStringList, prompts);

    Ombrel::ColorLibrary library;
    ColorLibraryPageFixture::fill(library, QStringLiteral("Filed"), {QStringLiteral("Red"), QStringLiteral("Blue")});
    QString path = m_sides.folder() + QLatin1Char('/') + baseName + QStringLiteral(".cxf");
    QVERIFY(Ombrel::LibraryFileManager::Instance()->DidSetColorLibrary(library, path));

    auto form = m_sides.page(m_sides.local);
    m_sides.answers(answerLines);
    QCOMPARE(form->importItem(path), !stored.isEmpty());
    QCOMPARE(m_sides.prompts(), prompts);
    QVector<GeneralListItem> items;
    m_sides.local.getColorLibraryItems(items);
    if (stored.isEmpty()) {
        QVERIFY(items.isEmpty());
    } else {
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().name, stored);
        QCOMPARE(colorNames(m_sides.local, stored), (QStringList{"Red", "Blue"}));
    }
    QFile::remove(path);
}

void tst_ColorLibrariesForm::importedOrDroppedLibraryIsHighlighted_data()
{
    QTest::addColumn<QString>("how");    // "import": a file Spot.cxf; "drop": Spot dragged from the other side
    QTest::addColumn<bool>("onInstrument"); // the page that receives it
    QTest::addColumn<bool>("taken");     // the receiving side holds a Spot already
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("prompts");
    QTest::newRow("import") << "import" << false << false << "Spot" << QStringList();
    QTest::newRow("import under a taken name")
        << "import" << false << true << "Spot-2"
        << QStringList{"Import Zuvid Erurary | A Zuvid Erurary named Spot already exists. The imported Zuvid Erurary is "
                       "stored as Spot-2."};
    QTest::newRow("import on the instrument page") << "import" << true << false << "Spot" << QStringList();
    QTest::newRow("drop from the instrument") << "drop" << false << false << "Spot" << QStringList();
    QTest::newRow("drop onto the instrument") << "drop" << true << false << "Spot" << QStringList();
}

// After an import or a drop the receiving list highlights the new library and
// shows its colours; a name the database had to change is said once.
void tst_ColorLibrariesForm::importedOrDroppedLibraryIsHighlighted()
{
    QFETCH(QString, how);
    QFETCH(bool, onInstrument);
    QFETCH(bool, taken);
    QFETCH(QString, shown);
    QFETCH(QStringList, prompts);
    const QStringList colors{QStringLiteral("Red"), QStringLiteral("Blue")};
    QVERIFY(m_sides.addLocal(QStringLiteral("Other"), {QStringLiteral("Grey")}));
    if (taken)
        QVERIFY(m_sides.addLocal(QStringLiteral("Spot"), {QStringLiteral("Old")}));
    DataSourceInterface& target = onInstrument ? static_cast<DataSourceInterface&>(m_sides.instrument)
                                               : static_cast<DataSourceInterface&>(m_sides.local);
    auto form = m_sides.page(target);
    form->resize(900, 500);
    form->show();
    form->setViewMode(GeneralListDetailform::DetailView);
    m_sides.answers({});

    if (how == QLatin1String("import")) {
        Ombrel::ColorLibrary library;
        ColorLibraryPageFixture::fill(library, QStringLiteral("Filed"), colors);
        QString path = m_sides.folder() + QStringLiteral("/Spot.cxf");
        QVERIFY(Ombrel::LibraryFileManager::Instance()->DidSetColorLibrary(library, path));
        QVERIFY(form->importItem(path));
        QFile::remove(path);
    } else if (onInstrument) {
        QVERIFY(m_sides.addLocal(QStringLiteral("Spot"), colors));
        form->dropLibraries(&m_sides.local, dragged({QStringLiteral("Spot")}));
    } else {
        QVERIFY(m_sides.addOnInstrument(QStringLiteral("Spot"), colors));
        form->dropLibraries(&m_sides.instrument, dragged({QStringLiteral("Spot")}));
    }

    QCOMPARE(m_sides.prompts(), prompts);
    auto* list = form->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->text(), shown);
    QCOMPARE(list->selectedItems().size(), 1);
    QVERIFY(list->currentItem()->isSelected());
    QVERIFY(form->detailTable()->isVisible());
    QAbstractItemModel* model = form->detailTable()->model();
    QVERIFY(model);
    // The instrument's rows come as the view asks for them.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    QStringList detail;
    for (int row = 0; row < model->rowCount(); ++row)
        detail << model->index(row, 1).data().toString();
    QCOMPARE(sorted(detail), sorted(colors));
}

void tst_ColorLibrariesForm::dropIsCopiedAfterTheDragAndLeavesTheKeyboard_data()
{
    QTest::addColumn<bool>("ontoInstrument");
    QTest::newRow("local list onto the instrument list") << true;
    QTest::newRow("instrument list onto the local list") << false;
}

// A library dragged from one side's list onto the other's is copied once the
// drag has ended, from what the drop read: a copy run within the drag's own
// event loop left the window deaf to the keyboard. Then the receiving list
// highlights the copy and takes the keys at once.
void tst_ColorLibrariesForm::dropIsCopiedAfterTheDragAndLeavesTheKeyboard()
{
    QFETCH(bool, ontoInstrument);
    const QStringList colors{QStringLiteral("Red"), QStringLiteral("Blue")};
    DataSourceInterface& from = ontoInstrument ? static_cast<DataSourceInterface&>(m_sides.local)
                                               : static_cast<DataSourceInterface&>(m_sides.instrument);
    DataSourceInterface& to = ontoInstrument ? static_cast<DataSourceInterface&>(m_sides.instrument)
                                             : static_cast<DataSourceInterface&>(m_sides.local);
    for (const QString& name : {QStringLiteral("Alpha"), QStringLiteral("Zeta")})
        QVERIFY(ontoInstrument ? m_sides.addOnInstrument(name, {QStringLiteral("Grey")})
                               : m_sides.addLocal(name, {QStringLiteral("Grey")}));
    QVERIFY(ontoInstrument ? m_sides.addLocal(QStringLiteral("Spot"), colors)
                           : m_sides.addOnInstrument(QStringLiteral("Spot"), colors));
    auto source = m_sides.page(from);
    auto target = m_sides.page(to);
    target->resize(900, 500);
    target->show();
    target->setViewMode(GeneralListDetailform::DetailView);
    QApplication::setActiveWindow(target.get());
    auto* list = target->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    QCOMPARE(rows(*list), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zeta")}));
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    std::unique_ptr<QMimeData> data = dragOf(*source, QStringLiteral("Spot"));
    m_sides.answers({});

    {
        // The source list's drag runs on until the drop is done.
        DropFollowUp::Drag running;
        QVERIFY(dragAndDrop(list->viewport(), *data, source->findChild<FormListWidget*>()));
        QCoreApplication::processEvents();
        QVERIFY(colorNames(to, QStringLiteral("Spot")).isEmpty());
        QCOMPARE(rows(*list), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zeta")}));
    }
    // The drag's data goes with the drag.
    data.reset();
    QCoreApplication::processEvents();
    QCOMPARE(sorted(colorNames(to, QStringLiteral("Spot"))), sorted(colors));
    QCOMPARE(rows(*list), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Spot"), QStringLiteral("Zeta")}));
    QCOMPARE(m_sides.prompts(), QStringList());
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Spot"));

    // The keys go where the keyboard focus is, as typed.
    QVERIFY(list->hasFocus());
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Down);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Zeta"));
    m_sides.answers({QStringLiteral("Ok")});
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Delete);
    QCOMPARE(m_sides.prompts(),
             QStringList{QStringLiteral("Confirm Delete | Do you really want to delete this item?\nZeta")});
    QCOMPARE(rows(*list), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Spot")}));
    QVERIFY(colorNames(to, QStringLiteral("Zeta")).isEmpty());
}

void tst_ColorLibrariesForm::bothPagesShowTheirSideAfterAnOverwrite_data()
{
    QTest::addColumn<QString>("failing");          // the instrument's commands that fail, none: the copy succeeds
    QTest::addColumn<QStringList>("instrumentRows"); // what each side holds afterwards
    QTest::addColumn<QStringList>("localRows");
    QTest::addColumn<bool>("fromFile"); // the new library from a file Inks.cxf, else from the local page
    for (const bool fromFile : {false, true}) {
        const char* from = fromFile ? ", from a file" : "";
        QTest::addRow("replaced%s", from) << QString() << QStringList{"Alpha", "Inks"} << QStringList{"Inks"}
                                          << fromFile;
        QTest::addRow("new refused, old written back%s", from)
            << "^STANDARD SET NAME Broken$" << QStringList{"Alpha", "Inks"} << QStringList{"Inks"} << fromFile;
        QTest::addRow("nothing stored, old kept locally%s", from)
            << "^LIBRARY STORE$" << QStringList{"Alpha"} << QStringList{"Inks", "Inks (instrument)"} << fromFile;
    }
}

// A library dropped over the instrument's library of its name, its detail
// shown there: when the overwrite fails and the old library cannot go back,
// the instrument no longer holds it and the local database holds it under a
// new name. Both pages show what their side holds once the copy has ended,
// whatever it did and wherever the new library came from: no stale row to
// drag back, no detail of a library gone.
void tst_ColorLibrariesForm::bothPagesShowTheirSideAfterAnOverwrite()
{
    QFETCH(QString, failing);
    QFETCH(QStringList, instrumentRows);
    QFETCH(QStringList, localRows);
    QFETCH(bool, fromFile);
    QVERIFY(m_sides.addOnInstrument(QStringLiteral("Alpha"), {QStringLiteral("Grey")}));
    QVERIFY(m_sides.addOnInstrument(QStringLiteral("Inks"), {QStringLiteral("Old 1"), QStringLiteral("Old 2")}));
    QVERIFY(m_sides.addLocal(QStringLiteral("Inks"), {QStringLiteral("New 1"), QStringLiteral("Broken")}));
    auto local = m_sides.page(m_sides.local);
    auto device = m_sides.page(m_sides.instrument);
    device->resize(900, 500);
    device->show();
    device->setViewMode(GeneralListDetailform::DetailView);
    auto* list = device->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    auto* localList = local->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    list->setCurrentRow(1);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Inks"));
    device->DisplayDetail();
    QVERIFY(device->detailTable()->isVisible());

    std::unique_ptr<QMimeData> data;
    QObject* origin = nullptr;
    const QString file = fromFile ? localLibraryFile(QStringLiteral("Inks")) : QString();
    if (fromFile) {
        QVERIFY(!file.isEmpty());
        data.reset(new QMimeData);
        data->setUrls({QUrl::fromLocalFile(file)});
    } else {
        data = dragOf(*local, QStringLiteral("Inks"));
        origin = local->findChild<FormListWidget*>();
    }
    if (!failing.isEmpty())
        m_sides.sim.FailCommands(failing.toUtf8().constData(), 0);
    m_sides.answers({QStringLiteral("Ok"), QStringLiteral("Ok")});
    {
        DropFollowUp::Drag running;
        QVERIFY(dragAndDrop(list->viewport(), *data, origin));
    }
    if (fromFile)
        QFile::remove(file);
    data.reset();
    QCoreApplication::processEvents();
    m_sides.sim.FailCommands(nullptr, 0);

    // The fault changed the copy's end: the question, then one box when it failed.
    QCOMPARE(m_sides.prompts().size(), failing.isEmpty() ? 1 : 2);
    const QStringList held = SimulatedContent::names(m_sides.sim, QStringLiteral("libraries"));
    QCOMPARE(sorted(held), instrumentRows);
    QCOMPARE(rows(*list), instrumentRows);
    QCOMPARE(rows(*localList), localRows);
    // The library shown is still shown when the instrument holds it; the
    // detail goes with a library that is gone. A file's import reads the
    // list anew, with the library it stored shown.
    const bool inksHeld = instrumentRows.contains(QStringLiteral("Inks"));
    if (fromFile && !failing.isEmpty())
        QVERIFY(!device->detailTable()->isVisible());
    else
        QCOMPARE(device->detailTable()->isVisible(), inksHeld);
    if (inksHeld && !(fromFile && !failing.isEmpty()))
        QCOMPARE(list->currentItem() ? list->currentItem()->text() : QString(), QStringLiteral("Inks"));
}

void tst_ColorLibrariesForm::pickerTakesNoDrop_data()
{
    QTest::addColumn<bool>("picker");
    QTest::addColumn<bool>("file"); // a file Spot.cxf from another program, else Spot from the instrument's list
    QTest::newRow("managing page, a library") << false << false;
    QTest::newRow("picker, a library") << true << false;
    QTest::newRow("picker, a file") << true << true;
}

// The local page that the colour entry dialog shows as a picker takes no
// drop: a library dropped on it would replace the one of that name. The
// managing page asks first.
void tst_ColorLibrariesForm::pickerTakesNoDrop()
{
    QFETCH(bool, picker);
    QFETCH(bool, file);
    const QStringList kept{QStringLiteral("Old")};
    QVERIFY(m_sides.addLocal(QStringLiteral("Spot"), kept));
    QVERIFY(m_sides.addOnInstrument(QStringLiteral("Spot"), {QStringLiteral("New")}));
    auto device = m_sides.page(m_sides.instrument);
    auto target = picker ? m_sides.picker(m_sides.local) : m_sides.page(m_sides.local);
    target->resize(900, 500);
    target->show();
    auto* list = target->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    std::unique_ptr<QMimeData> data;
    QObject* origin = nullptr;
    if (file) {
        Ombrel::ColorLibrary library;
        ColorLibraryPageFixture::fill(library, QStringLiteral("Spot"), {QStringLiteral("New")});
        QString path = m_sides.folder() + QStringLiteral("/Spot.cxf");
        QVERIFY(Ombrel::LibraryFileManager::Instance()->DidSetColorLibrary(library, path));
        data.reset(new QMimeData);
        data->setUrls({QUrl::fromLocalFile(path)});
    } else {
        data = dragOf(*device, QStringLiteral("Spot"));
        origin = device->findChild<FormListWidget*>();
    }
    m_sides.answers({QStringLiteral("Cancel")});

    QCOMPARE(dragAndDrop(list->viewport(), *data, origin), !picker);
    QCoreApplication::processEvents();
    if (picker)
        QCOMPARE(m_sides.prompts(), QStringList());
    else
        QCOMPARE(m_sides.prompts(), QStringList{overlayQuestion(QStringLiteral("Spot"), QStringLiteral("Database"))});
    QCOMPARE(colorNames(m_sides.local, QStringLiteral("Spot")), kept);
    QCOMPARE(rows(*list), QStringList{QStringLiteral("Spot")});
    QFile::remove(m_sides.folder() + QStringLiteral("/Spot.cxf"));
}

void tst_ColorLibrariesForm::exportTypedWithoutExtensionIsListedByTheImport_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("typed without extension") << "Spot Colours Test" << "Spot Colours Test.cxf";
    QTest::newRow("a dot in the name") << "Fogra v2.0" << "Fogra v2.0.cxf";
    QTest::newRow("typed with extension") << "Spot Colours Test.cxf" << "Spot Colours Test.cxf";
}

// The export and import dialogs themselves, typed into as a person would: the
// file the export wrote is the one the import dialog lists.
void tst_ColorLibrariesForm::exportTypedWithoutExtensionIsListedByTheImport()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QSettings().setValue(QStringLiteral("ExportDirectory"), folder.path());
    QSettings().setValue(QStringLiteral("ImportDirectory"), folder.path());
    QVERIFY(m_sides.addLocal(QStringLiteral("Spot"), {QStringLiteral("Red"), QStringLiteral("Blue")}));
    auto form = m_sides.page(m_sides.local);
    form->findChild<QListWidget*>(QStringLiteral("ListWidget"))->setCurrentRow(0);
    Prompt::setAnswerer(nullptr);

    bool typedIn = false;
    QTimer::singleShot(0, this, [&] {
        QFileDialog* dialog = shownFileDialog();
        auto* edit = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!edit) {
            if (dialog)
                dialog->reject();
            return;
        }
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        typedIn = true;
    });
    QVERIFY(QMetaObject::invokeMethod(form.get(), "ItemExportSelected"));
    QVERIFY(typedIn);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{saved});

    QStringList listed;
    QTimer::singleShot(0, this, [&] {
        if (QFileDialog* dialog = shownFileDialog()) {
            listed = listedNames(*dialog);
            dialog->reject();
        }
    });
    form->ImportItem();
    QCOMPARE(listed, QStringList{saved});
    QSettings().remove(QStringLiteral("ExportDirectory"));
    QSettings().remove(QStringLiteral("ImportDirectory"));
}

void tst_ColorLibrariesForm::exportThatCannotBeWrittenSaysWhy_data()
{
    QTest::addColumn<QString>("name"); // the library's
    QTest::addColumn<QString>("chosen"); // the first answer to the save dialog, within the folder; empty: the proposal
    QTest::addColumn<QString>("problem"); // the box; %1: the folder; empty: none
    QTest::addColumn<QString>("written"); // the file written at last, within the folder
    const QString e(QChar(0xE9));
    const QString n238(238, QLatin1Char('n'));
    const QString n239(239, QLatin1Char('n'));
    const QString cxf = QStringLiteral(".cxf");
    const QString tooLong = QStringLiteral("The file name is too long: it takes %1 bytes, and a file name here can take at "
                                           "most 242. A shorter name is proposed.");
    QTest::newRow("a name of 239 bytes: the proposal fits") << n239 << QString() << QString() << n238 + cxf;
    QTest::newRow("130 accented letters: the proposal fits") << e.repeated(130) << QString() << QString()
                                                             << e.repeated(119) + cxf;
    QTest::newRow("239 bytes typed") << "Spot" << n239 + cxf << tooLong.arg(243) << n238 + cxf;
    QTest::newRow("130 accented letters typed") << "Spot" << e.repeated(130) + cxf << tooLong.arg(264)
                                                << e.repeated(119) + cxf;
    QTest::newRow("a folder that is gone") << "Spot" << "gone/Spot.cxf"
                                           << "The folder %1/gone does not exist. Choose another folder." << "Spot.cxf";
    QTest::newRow("gone, and too long") << "Spot" << "gone/deeper/" + n239 + cxf
                                        << "The folder %1/gone/deeper does not exist. Choose another folder.\n"
                                               + tooLong.arg(243)
                                        << n238 + cxf;
}

// An export that cannot be written is not tried: the box says why, and the
// save dialog comes again with a name that can be written, in a folder that
// is there. The name proposed at first fits already.
void tst_ColorLibrariesForm::exportThatCannotBeWrittenSaysWhy()
{
    QFETCH(QString, name);
    QFETCH(QString, chosen);
    QFETCH(QString, problem);
    QFETCH(QString, written);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QSettings().setValue(QStringLiteral("ExportDirectory"), folder.path());
    QVERIFY(m_sides.addLocal(name, {QStringLiteral("Red"), QStringLiteral("Blue")}));
    auto form = m_sides.page(m_sides.local);
    auto* list = form->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    const QList<QListWidgetItem*> rows = list->findItems(name, Qt::MatchExactly);
    QCOMPARE(rows.size(), 1);

    const QString caption = QStringLiteral("Export Zuvid Erurary ") + name;
    const QString firstProposal = chosen.isEmpty() ? folder.filePath(written.chopped(4)) : folder.filePath(name);
    const QString secondProposal = folder.filePath(written.chopped(4));
    QStringList answers{QStringLiteral("Ok|") + (chosen.isEmpty() ? firstProposal : folder.filePath(chosen))};
    QStringList prompts{caption + QStringLiteral(" | ") + firstProposal};
    if (!problem.isEmpty()) {
        answers << QStringLiteral("Ok") << QStringLiteral("Ok|") + secondProposal;
        prompts << QStringLiteral("Export failed | ") + problem.arg(folder.path())
                << caption + QStringLiteral(" | ") + secondProposal;
    }
    m_sides.answers(answers);
    QVERIFY(QMetaObject::invokeMethod(form.get(), "ItemExport", Q_ARG(int, list->row(rows.first()))));
    QCOMPARE(m_sides.prompts(), prompts);
    // The file, whole, and nothing else.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{written});
    Ombrel::ColorLibrary read;
    QVERIFY(Ombrel::LibraryFileManager::Instance()->DidGetColorLibrary(read, folder.filePath(written)));
    QCOMPARE(read.colorCount(), 2);
    QSettings().remove(QStringLiteral("ExportDirectory"));
}

void tst_ColorLibrariesForm::duplicateIsWritable()
{
    QVERIFY(m_sides.addLocal(QStringLiteral("Locked"), {QStringLiteral("Red"), QStringLiteral("Blue")}, true));
    QVERIFY(m_sides.local.getColorLibraryReadOnly(QStringLiteral("Locked")));
    auto form = m_sides.page(m_sides.local);
    QVERIFY(form->_duplicateItem(QStringLiteral("Locked"), QStringLiteral("Copy")));
    QVERIFY(!m_sides.local.getColorLibraryReadOnly(QStringLiteral("Copy")));
    QVERIFY(m_sides.local.getColorLibraryReadOnly(QStringLiteral("Locked")));
    QCOMPARE(colorNames(m_sides.local, QStringLiteral("Copy")), (QStringList{"Red", "Blue"}));
}

// Marking a library read only reads the list anew; the library stays selected
// with its colours shown, now locked.
void tst_ColorLibrariesForm::markedReadOnlyStaysInView()
{
    QVERIFY(m_sides.addLocal(QStringLiteral("Other"), {QStringLiteral("Grey")}));
    QVERIFY(m_sides.addLocal(QStringLiteral("Spot"), {QStringLiteral("Red"), QStringLiteral("Blue")}));
    auto form = m_sides.page(m_sides.local);
    form->resize(900, 500);
    form->show();
    form->setViewMode(GeneralListDetailform::DetailView);
    auto* list = form->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    const QList<QListWidgetItem*> spot = list->findItems(QStringLiteral("Spot"), Qt::MatchExactly);
    QCOMPARE(spot.size(), 1);
    list->setCurrentItem(spot.first());
    form->DisplayDetail();
    m_sides.answers({QStringLiteral("Ok")});

    list->action(FormListWidget::ReadOnlyAction)->trigger();

    QVERIFY(m_sides.local.getColorLibraryReadOnly(QStringLiteral("Spot")));
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Spot"));
    QCOMPARE(list->selectedItems().size(), 1);
    QVERIFY(form->detailTable()->isVisible());
    QVERIFY(detailRow(*form, QStringLiteral("Red")).isValid());
    QVERIFY(detailRow(*form, QStringLiteral("Blue")).isValid());
}

void tst_ColorLibrariesForm::exportRefusals_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("prompts");
    QTest::newRow("cloud library") << int(GeneralListItem::E_KolvaneLibrary) << QStringList();
    QTest::newRow("empty library") << int(GeneralListItem::E_ColorLibrary)
                                   << QStringList{"Invalid Export Operation | Zuvid Erurary does not contain any content"};
}

void tst_ColorLibrariesForm::exportRefusals()
{
    QFETCH(int, type);
    QFETCH(QStringList, prompts);
    QString name = QStringLiteral("Nothing");
    QVERIFY(m_sides.local.DidCreateColorLibrary(name));
    auto form = m_sides.page(m_sides.local);
    m_sides.answers({QStringLiteral("Ok")});
    QString path = m_sides.folder() + QStringLiteral("/Nothing.cxf");
    GeneralListItem item{name, QString(), GeneralListItem::EListItemType(type), false};
    QVERIFY(!form->exportItem(item, path));
    QCOMPARE(m_sides.prompts(), prompts);
    QVERIFY(!QFile::exists(path));
}

void tst_ColorLibrariesForm::databaseOverlay_data()
{
    QTest::addColumn<QStringList>("incoming");
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("replaced") << QStringList{"New 1", "New 2"} << false << QStringList{"New 1", "New 2"};
    QTest::newRow("write fails") << QStringList{"New 1", "Broken"} << true << QStringList{"Old 1", "Old 2"};
}

void tst_ColorLibrariesForm::databaseOverlay()
{
    QFETCH(QStringList, incoming);
    QFETCH(bool, writeFails);
    QFETCH(QStringList, kept);
    QVERIFY(m_sides.addLocal(QStringLiteral("Inks"), {QStringLiteral("Old 1"), QStringLiteral("Old 2")}));
    QVERIFY(m_sides.addOnInstrument(QStringLiteral("Inks"), incoming));
    if (writeFails)
        QVERIFY(Sides::refuseColorInsert(QStringLiteral("Broken")));

    auto form = m_sides.page(m_sides.local);
    m_sides.answers({QStringLiteral("Ok"), QStringLiteral("Ok")});
    form->dropLibraries(&m_sides.instrument, dragged({QStringLiteral("Inks")}));

    QStringList prompts{overlayQuestion(QStringLiteral("Inks"), QStringLiteral("Database"))};
    if (writeFails)
        prompts << QStringLiteral("Error | Zuvid Erurary does not meet the requirements for Database");
    QCOMPARE(m_sides.prompts(), prompts);
    QCOMPARE(Sides::localLibrariesNamed(QStringLiteral("Inks")), 1);
    QCOMPARE(colorNames(m_sides.local, QStringLiteral("Inks")), kept);
}

void tst_ColorLibrariesForm::instrumentOverlay_data()
{
    QTest::addColumn<QStringList>("incoming");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("replaced") << QStringList{"New 1", "New 2"} << QString() << false << QStringList{"New 1", "New 2"}
                              << QStringList();
    // One box: why the copy failed, and where the old library is.
    QTest::newRow("write fails, old written back")
        << QStringList{"New 1", "Broken"} << "^STANDARD SET NAME Broken$" << false << QStringList{"Old 1", "Old 2"}
        << QStringList{"Error | The library Inks was not copied. The instrument refused \"STANDARD SET NAME\" for the "
                       "colour Broken. The previous library Inks was written back to the instrument."};
    QTest::newRow("no library stored, old kept locally")
        << QStringList{"New 1", "New 2"} << "^LIBRARY STORE$" << false << QStringList()
        << QStringList{"Error | The instrument did not accept the library Inks. The previous library Inks could not "
                       "be written back to the instrument; it is kept in the local database as Inks (instrument)."};
    // Without a copy in memory the old library could not come back: it is not touched.
    QTest::newRow("old library unreadable, left alone")
        << QStringList{"New 1", "New 2"} << "^STANDARD GET COUNT" << false << QStringList{"Old 1", "Old 2"}
        << QStringList{"Error | The library Inks on the instrument could not be read, so it was not replaced. Reading "
                       "Inks from the instrument failed at \"STANDARD GET COUNT\": the instrument did not "
                       "answer."};
    // A cancel is the operator's choice: the old library comes back, and the box says so.
    QTest::newRow("cancelled, old written back")
        << QStringList{"New 1", "New 2", "New 3"} << QString() << true << QStringList{"Old 1", "Old 2"}
        << QStringList{"Copy cancelled | The copy of Inks was cancelled. The previous library Inks was written back "
                       "to the instrument."};
}

void tst_ColorLibrariesForm::instrumentOverlay()
{
    QFETCH(QStringList, incoming);
    QFETCH(QString, failing);
    QFETCH(bool, cancel);
    QFETCH(QStringList, left);
    QFETCH(QStringList, boxes);
    QVERIFY(m_sides.addOnInstrument(QStringLiteral("Inks"), {QStringLiteral("Old 1"), QStringLiteral("Old 2")}));
    QVERIFY(m_sides.addLocal(QStringLiteral("Inks"), incoming));
    // Refused by the instrument in its own words (an error code of its own).
    if (!failing.isEmpty())
        m_sides.sim.FailCommands(failing.toUtf8().constData(), 5);
    bool cancelled = false;
    QMetaObject::Connection connection;
    if (cancel)
        connection = cancelOnFirstProgress(cancelled);

    auto form = m_sides.page(m_sides.instrument);
    m_sides.answers({QStringLiteral("Ok"), QStringLiteral("Ok"), QStringLiteral("Ok")});
    form->dropLibraries(&m_sides.local, dragged({QStringLiteral("Inks")}));
    disconnect(connection);
    m_sides.sim.FailCommands(nullptr, 0);

    QCOMPARE(cancelled, cancel);
    QCOMPARE(m_sides.prompts(), QStringList{overlayQuestion(QStringLiteral("Inks"), QStringLiteral("Instrument"))} + boxes);
    QCOMPARE(standardNames(m_sides.sim, QStringLiteral("Inks")), left);
    if (boxes.join(QString()).contains(QLatin1String("Inks (instrument)")))
        QCOMPARE(colorNames(m_sides.local, QStringLiteral("Inks (instrument)")), (QStringList{"Old 1", "Old 2"}));
}

void tst_ColorLibrariesForm::unreadInstrumentListStopsTheDrop_data()
{
    QTest::addColumn<QString>("fault"); // "garbled": carried out, answer garbled; "refused"
    QTest::addColumn<bool>("fromFile"); // the library from a file, else dragged from the local page
    for (const bool fromFile : {false, true}) {
        const char* from = fromFile ? ", a file" : "";
        QTest::addRow("list garbled%s", from) << "garbled" << fromFile;
        QTest::addRow("list refused%s", from) << "refused" << fromFile;
    }
}

// Whether the dropped library would replace one on the instrument is not
// known when the instrument's list does not read: nothing is copied or
// replaced, no overlay is asked, and the box says why. The page showing that
// list says it could not be read rather than showing it empty.
void tst_ColorLibrariesForm::unreadInstrumentListStopsTheDrop()
{
    QFETCH(QString, fault);
    QFETCH(bool, fromFile);
    const QStringList held{QStringLiteral("Cyan"), QStringLiteral("Magenta"), QStringLiteral("Yellow"),
                           QStringLiteral("Black")};
    QVERIFY(m_sides.addOnInstrument(QStringLiteral("Process Colours"), held));
    QVERIFY(m_sides.addLocal(QStringLiteral("Process Colours"), {QStringLiteral("New 1"), QStringLiteral("New 2")}));
    const QString file = fromFile ? localLibraryFile(QStringLiteral("Process Colours")) : QString();
    QCOMPARE(file.isEmpty(), !fromFile);
    auto form = m_sides.page(m_sides.instrument);
    m_sides.answers({QStringLiteral("Ok"), QStringLiteral("Ok")});
    if (fault == QLatin1String("garbled"))
        m_sides.sim.GarbleReplies("^Library Get Names$");
    else
        m_sides.sim.FailCommands("^Library Get Names$", 0);
    if (fromFile) {
        // The import reads the list again itself.
        QVERIFY(!form->importItem(file));
        QFile::remove(file);
    } else {
        form->dropLibraries(&m_sides.local, dragged({QStringLiteral("Process Colours")}));
        form->setListData();
    }
    m_sides.sim.GarbleReplies(nullptr);
    m_sides.sim.FailCommands(nullptr, 0);

    QCOMPARE(standardNames(m_sides.sim, QStringLiteral("Process Colours")), held);
    const QStringList prompts = m_sides.prompts();
    QCOMPARE(prompts.size(), 2);
    QVERIFY2(prompts.at(0).contains(QLatin1String("The list of the Instrument could not be read, so Process Colours "
                                                  "was not copied.")),
             qPrintable(prompts.join(QLatin1Char('\n'))));
    QVERIFY2(prompts.at(1).contains(QLatin1String("could not be read, so what it holds is not shown")),
             qPrintable(prompts.join(QLatin1Char('\n'))));
}

void tst_ColorLibrariesForm::cancelledAndFailedCopies_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QStringList>("onInstrument");
    // A cancel is the operator's choice: the box says what became of the
    // library, and the rest of the drop is not copied.
    QTest::newRow("cancelled") << true
                               << QStringList{"Copy cancelled | The copy of the library A was cancelled: the part "
                                              "already written was removed from the instrument."}
                               << QStringList();
    QTest::newRow("failed") << false
                            << QStringList{"Error | Zuvid Erurary does not meet the requirements for Instrument\n"
                                           "The library A was not copied. The instrument refused "
                                           "\"STANDARD SET NAME\" for the colour A2."}
                            << QStringList{"B"};
}

void tst_ColorLibrariesForm::cancelledAndFailedCopies()
{
    QFETCH(bool, cancel);
    QFETCH(QStringList, prompts);
    QFETCH(QStringList, onInstrument);
    QVERIFY(m_sides.addLocal(QStringLiteral("A"), {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}));
    QVERIFY(m_sides.addLocal(QStringLiteral("B"), {QStringLiteral("B1")}));
    bool cancelled = false;
    QMetaObject::Connection connection;
    if (cancel)
        connection = cancelOnFirstProgress(cancelled);
    else
        m_sides.sim.FailCommands("^STANDARD SET NAME A2$", 5);

    auto form = m_sides.page(m_sides.instrument);
    m_sides.answers({QStringLiteral("Ok")});
    form->dropLibraries(&m_sides.local, dragged({QStringLiteral("A"), QStringLiteral("B")}));
    disconnect(connection);
    m_sides.sim.FailCommands(nullptr, 0);

    QCOMPARE(cancelled, cancel);
    QCOMPARE(m_sides.prompts(), prompts);
    QCOMPARE(SimulatedContent::names(m_sides.sim, QStringLiteral("libraries")), onInstrument);
}

void tst_ColorLibrariesForm::failedRemovalsNamedInOneWarning()
{
    QVERIFY(m_sides.addLocal(QStringLiteral("Inks"), {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")}));
    QVERIFY(Sides::refuseColorDelete({QStringLiteral("C1"), QStringLiteral("C2")}));
    auto form = localPageWithDetail(nullptr);
    QTableView* table = form->detailTable();
    QCOMPARE(table->model()->rowCount(), 3);
    table->selectAll();
    m_sides.answers({QStringLiteral("Ok"), QStringLiteral("Ok")});
    QVERIFY(form->_removeDetailItems());
    QCOMPARE(m_sides.prompts(), (QStringList{"Confirm Delete | Do you really want to delete these items?\nC1\nC2\nC3",
                                                 "Warning | Could not delete C1, C2"}));
    QCOMPARE(colorNames(m_sides.local, QStringLiteral("Inks")), (QStringList{"C1", "C2"}));
}

// The first detail a page shows has its columns fitted to the names, not to
// the width of the table while it was still hidden; and again after a resize.
void tst_ColorLibrariesForm::detailNameColumnFitsTheNames_data()
{
    QTest::addColumn<bool>("onInstrument");
    QTest::newRow("local database") << false;
    // The instrument's rows come in after the table is shown.
    QTest::newRow("instrument") << true;
}

// Every name of the detail shows whole where the table has room for it.
void tst_ColorLibrariesForm::detailNameColumnFitsTheNames()
{
    QFETCH(bool, onInstrument);
    const QString longName = QStringLiteral("Cyan+Magenta overprint 100");
    const QStringList colors{QStringLiteral("Cya"), QStringLiteral("Press Magenta"), longName};
    QVERIFY(onInstrument ? m_sides.addOnInstrument(QStringLiteral("Inks"), colors)
                         : m_sides.addLocal(QStringLiteral("Inks"), colors));
    auto form = m_sides.page(onInstrument ? static_cast<DataSourceInterface&>(m_sides.instrument)
                                          : static_cast<DataSourceInterface&>(m_sides.local));
    form->resize(900, 500);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->setViewMode(GeneralListDetailform::DetailView);
    QTableView* table = form->detailTable();
    form->findChild<QListWidget*>(QStringLiteral("ListWidget"))->setCurrentRow(0);
    QTRY_VERIFY(table->isVisible());
    QTRY_COMPARE(table->model()->rowCount(), colors.size());
    QCoreApplication::processEvents();
    const int needed = table->fontMetrics().horizontalAdvance(longName);
    QVERIFY2(table->columnWidth(1) >= needed,
             qPrintable(QStringLiteral("%1 < %2").arg(table->columnWidth(1)).arg(needed)));
    QVERIFY(table->columnWidth(1) <= table->viewport()->width());
    form->resize(1100, 600);
    QTRY_VERIFY(table->columnWidth(1) >= needed);
    QVERIFY(table->columnWidth(1) <= table->viewport()->width());
}

void tst_ColorLibrariesForm::deleteKeyActsOnTheFocusedView_data()
{
    QTest::addColumn<bool>("inDetail");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QStringList>("libraries");
    QTest::addColumn<QStringList>("colors");

    const QStringList both{"Inks", "Spots"};
    const QStringList all{"C1", "C2", "C3"};
    QTest::newRow("colour row, Ok") << true << "Ok" << "Confirm Delete | Do you really want to delete this item?\nC2"
                                    << both << QStringList{"C1", "C3"};
    QTest::newRow("colour row, Cancel")
        << true << "Cancel" << "Confirm Delete | Do you really want to delete this item?\nC2" << both << all;
    QTest::newRow("library row, Ok") << false << "Ok"
                                     << "Confirm Delete | Do you really want to delete this item?\nInks"
                                     << QStringList{"Spots"} << QStringList();
    QTest::newRow("library row, Cancel")
        << false << "Cancel" << "Confirm Delete | Do you really want to delete this item?\nInks" << both << all;
}

void tst_ColorLibrariesForm::deleteKeyActsOnTheFocusedView()
{
    QFETCH(bool, inDetail);
    QFETCH(QString, answer);
    QFETCH(QString, prompt);
    QFETCH(QStringList, libraries);
    QFETCH(QStringList, colors);
    QVERIFY(m_sides.addLocal(QStringLiteral("Inks"), {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")}));
    QVERIFY(m_sides.addLocal(QStringLiteral("Spots"), {QStringLiteral("S1")}));
    auto form = localPageWithDetail(nullptr);
    QApplication::setActiveWindow(form.get());
    auto* list = form->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    QTableView* table = form->detailTable();
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Inks"));
    table->selectRow(detailRow(*form, QStringLiteral("C2")).row());
    QWidget* focused = inDetail ? static_cast<QWidget*>(table) : list;
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());

    m_sides.answers({answer});
    QTest::keyClick(focused, Qt::Key_Delete);
    QCOMPARE(m_sides.prompts(), QStringList{prompt});

    QStringList listed;
    for (int row = 0; row < list->count(); ++row)
        listed << list->item(row)->text();
    QCOMPARE(sorted(listed), libraries);
    QCOMPARE(colorNames(m_sides.local, QStringLiteral("Inks")), colors);
    if (answer == QLatin1String("Cancel")) {
        // The page stays as it was: the library's detail with the colour highlighted.
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Inks"));
        QVERIFY(table->isVisible());
        QCOMPARE(table->model()->rowCount(), 3);
        QVERIFY(table->selectionModel()->isRowSelected(detailRow(*form, QStringLiteral("C2")).row(), QModelIndex()));
    } else if (inDetail) {
        // The detail shows what is left of the library.
        QVERIFY(table->isVisible());
        QCOMPARE(table->model()->rowCount(), 2);
        QVERIFY(!detailRow(*form, QStringLiteral("C2")).isValid());
    }
}

void tst_ColorLibrariesForm::instrumentPageHidesEditing()
{
    QVERIFY(m_sides.addOnInstrument(QStringLiteral("Inks"), {QStringLiteral("C1")}));
    auto form = m_sides.page(m_sides.instrument);
    auto* list = form->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    QCOMPARE(list->count(), 1);
    form->_CheckReadOnly(list->item(0));
    for (const char* button : {"plusDetailButton", "minusDetailButton", "duplicateButton", "plusButton"})
        QVERIFY2(form->findChild<QWidget*>(QLatin1String(button))->isHidden(), button);
}

void tst_ColorLibrariesForm::addFailureNamesTheColour()
{
    QVERIFY(m_sides.addLocal(QStringLiteral("Inks"), {QStringLiteral("C1")}));
    QVERIFY(Sides::refuseColorInsert(QStringLiteral("Added")));
    ScriptedColorEntry entry;
    entry.name = QStringLiteral("Added");
    auto form = localPageWithDetail(&entry);
    m_sides.answers({QStringLiteral("Ok")});
    QVERIFY(!form->_addDetailItem());
    QCOMPARE(m_sides.prompts(), QStringList{"Warning | Could not add Added"});
    QCOMPARE(colorNames(m_sides.local, QStringLiteral("Inks")), QStringList{"C1"});
}

void tst_ColorLibrariesForm::editReplacesTheColour_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<QStringList>("colors");
    QTest::addColumn<QStringList>("prompts");
    QTest::newRow("renamed") << "Renamed" << false << QStringList{"C2", "Renamed"} << QStringList();
    QTest::newRow("own name") << "C1" << false << QStringList{"C1", "C2"} << QStringList();
    QTest::newRow("write fails") << "Renamed" << true << QStringList{"C1", "C2"}
                                 << QStringList{"Warning | Could not change C1; it was kept as it was."};
    // The instrument addresses colours by name: no second C2 is made.
    QTest::newRow("name of another colour")
        << "C2" << false << QStringList{"C1", "C2"}
        << QStringList{"Warning | Inks already holds a color named C2. Please choose another name."};
}

void tst_ColorLibrariesForm::editReplacesTheColour()
{
    QFETCH(QString, name);
    QFETCH(bool, writeFails);
    QFETCH(QStringList, colors);
    QFETCH(QStringList, prompts);
    QVERIFY(m_sides.addLocal(QStringLiteral("Inks"), {QStringLiteral("C1"), QStringLiteral("C2")}));
    if (writeFails)
        QVERIFY(Sides::refuseColorInsert(QStringLiteral("Renamed")));
    ScriptedColorEntry entry;
    entry.name = name;
    auto form = localPageWithDetail(&entry);
    m_sides.answers({QStringLiteral("Ok")});

    const QModelIndex c1 = detailRow(*form, QStringLiteral("C1"));
    QVERIFY(c1.isValid());
    form->_TableDoubleClicked(c1);
    QCOMPARE(entry.runs, QStringList{"edit C1"});
    QCOMPARE(m_sides.prompts(), prompts);
    QCOMPARE(sorted(colorNames(m_sides.local, QStringLiteral("Inks"))), colors);
    // The edited colour keeps its data.
    Ombrel::ColorLibraryColor stored;
    QVERIFY(m_sides.local.DidGetColorLibraryColorWithName(stored, QStringLiteral("Inks"), colors.last()));
    QVERIFY(stored.colorData(Ombrel::FilterM0, Ombrel::ColorSpaceLab));
}

void tst_ColorLibrariesForm::withoutColorEntryNothingIsEdited()
{
    QVERIFY(m_sides.addLocal(QStringLiteral("Inks"), {QStringLiteral("C1")}));
    auto form = localPageWithDetail(nullptr);
    auto* list = form->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    form->_CheckReadOnly(list->item(0));
    QVERIFY(form->findChild<QWidget*>(QStringLiteral("plusDetailButton"))->isHidden());
    m_sides.sim.ClearCommandLog();
    form->_TableDoubleClicked(detailRow(*form, QStringLiteral("C1")));
    QVERIFY(!form->_addDetailItem());
    QVERIFY(SimulatedInstrument::commands(m_sides.sim).isEmpty());
    QVERIFY(m_sides.prompts().isEmpty());
}

void tst_ColorLibrariesForm::lockedLibraryKeepsItsColors_data()
{
    // library: "read only" (stored so), "marked since" (marked read only
    // after the page listed it writable), "cloud" (beside a local library of
    // the same name), "instrument", "picker" (a read-only library in a page
    // made as the colour entry's picker makes it).
    QTest::addColumn<QString>("library");
    // action: the Delete key in the detail, the detail's minus button, a
    // double click (edit), an added colour.
    QTest::addColumn<QString>("action");
    QTest::newRow("read only, Delete key") << "read only" << "Delete";
    QTest::newRow("read only, minus button") << "read only" << "minus";
    QTest::newRow("read only, double click") << "read only" << "double click";
    QTest::newRow("marked since, Delete key") << "marked since" << "Delete";
    QTest::newRow("marked since, double click") << "marked since" << "double click";
    QTest::newRow("marked since, add") << "marked since" << "add";
    QTest::newRow("cloud, Delete key") << "cloud" << "Delete";
    QTest::newRow("instrument, Delete key") << "instrument" << "Delete";
    QTest::newRow("picker, Delete key") << "picker" << "Delete";
}

// A library the operator cannot change keeps every colour whichever way a
// colour is removed, edited or added, and the page says why; nothing is asked.
void tst_ColorLibrariesForm::lockedLibraryKeepsItsColors()
{
    QFETCH(QString, library);
    QFETCH(QString, action);
    const QString name = QStringLiteral("Locked");
    const QStringList colors{"One", "Two"};
    const bool onInstrument = library == QLatin1String("instrument");
    if (onInstrument) {
        QVERIFY(m_sides.addOnInstrument(name, colors));
    } else if (library == QLatin1String("cloud")) {
        QVERIFY(LocalContent::writeCloudPalette(QStringLiteral("pal-locked"), colors));
        QVERIFY(m_sides.local.addKolvaneLibrary(name, QStringLiteral("pal-locked")));
        // Colours are deleted by library name: this one's must stay too.
        QVERIFY(m_sides.addLocal(name, colors));
    } else {
        QVERIFY(m_sides.addLocal(name, colors, library != QLatin1String("marked since")));
    }

    ScriptedColorEntry entry;
    entry.name = QStringLiteral("Added");
    std::unique_ptr<ColorLibrariesForm> form;
    if (library == QLatin1String("picker")) {
        form = std::make_unique<ColorLibrariesForm>();
        form->Initialize(&m_sides.local, false, false);
        form->setListData();
    } else {
        form = m_sides.page(onInstrument ? static_cast<DataSourceInterface&>(m_sides.instrument) : m_sides.local);
        form->setColorEntry(&entry);
    }
    form->resize(900, 500);
    form->show();
    form->setViewMode(GeneralListDetailform::DetailView);
    // The cloud library is listed after the local ones.
    auto* list = form->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    list->setCurrentRow(list->count() - 1);
    form->DisplayDetail();
    QCOMPARE(list->currentItem()->text(), name);
    if (library == QLatin1String("marked since"))
        QVERIFY(m_sides.local.markColorLibraryReadOnly(name));

    QTableView* table = form->detailTable();
    // The instrument's rows arrive as the view fetches them.
    QModelIndex one;
    QTRY_VERIFY((one = detailRow(*form, QStringLiteral("One"))).isValid());
    table->selectRow(one.row());
    m_sides.answers({QStringLiteral("Ok"), QStringLiteral("Ok")});
    if (action == QLatin1String("Delete")) {
        QApplication::setActiveWindow(form.get());
        table->setFocus();
        QTRY_VERIFY(table->hasFocus());
        QTest::keyClick(table, Qt::Key_Delete);
    } else if (action == QLatin1String("minus")) {
        auto* minus = form->findChild<QPushButton*>(QStringLiteral("minusDetailButton"));
        QVERIFY(minus->isEnabled());
        minus->click();
    } else if (action == QLatin1String("double click")) {
        form->_TableDoubleClicked(one);
    } else {
        QVERIFY(!form->_addDetailItem());
    }

    // A picker deletes nothing whatever the library: it ignores Delete without a word.
    const QStringList said = library == QLatin1String("picker")
        ? QStringList()
        : QStringList{"Warning | Locked is read only: its colors cannot be deleted or changed."};
    QCOMPARE(m_sides.prompts(), said);
    QVERIFY(entry.runs.isEmpty());
    if (onInstrument)
        QCOMPARE(standardNames(m_sides.sim, name), colors);
    else
        QCOMPARE(colorNames(m_sides.local, name), colors);
}

// A database that already holds two colours of one name (from an older
// version, say): each is deleted or edited by its own row, the other stays.
void tst_ColorLibrariesForm::namesakesAreEditedAndDeletedOneByOne_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("prompts");
    const QString confirm = QStringLiteral("Confirm Delete | Do you really want to delete this item?\nRed");
    QTest::newRow("delete the second") << false << 1 << QStringList{"Red|0.2"} << QStringList{confirm};
    QTest::newRow("delete the first") << false << 0 << QStringList{"Red|0.6"} << QStringList{confirm};
    // OK without a change: both as they were.
    QTest::newRow("edit the first") << true << 0 << QStringList{"Red|0.2", "Red|0.6"} << QStringList();
    QTest::newRow("edit the second") << true << 1 << QStringList{"Red|0.2", "Red|0.6"} << QStringList();
}

void tst_ColorLibrariesForm::namesakesAreEditedAndDeletedOneByOne()
{
    QFETCH(bool, edit);
    QFETCH(int, row);
    QFETCH(QStringList, left);
    QFETCH(QStringList, prompts);
    Ombrel::ColorLibrary library;
    ColorLibraryPageFixture::fillSpectral(library, QStringLiteral("Inks"),
                                          {{QStringLiteral("Red"), 0.2}, {QStringLiteral("Red"), 0.6}});
    QString stored = library.name();
    QVERIFY(m_sides.local.DidSetColorLibrary(library, stored));
    QCOMPARE(spectraAt400(m_sides.local, QStringLiteral("Inks")), (QStringList{"Red|0.2", "Red|0.6"}));

    ScriptedColorEntry entry;
    entry.name = QStringLiteral("Red");
    auto form = localPageWithDetail(&entry);
    QTableView* table = form->detailTable();
    QCOMPARE(table->model()->rowCount(), 2);
    // The detail lists the colours of one name in the order they were stored.
    const QModelIndex chosen = table->model()->index(row, 1);
    QCOMPARE(chosen.data().toString(), QStringLiteral("Red"));
    m_sides.answers({QStringLiteral("Ok")});
    if (edit) {
        form->_TableDoubleClicked(chosen);
        QCOMPARE(entry.runs, QStringList{"edit Red"});
    } else {
        table->selectRow(row);
        QVERIFY(form->_removeDetailItems());
    }
    QCOMPARE(m_sides.prompts(), prompts);
    QCOMPARE(spectraAt400(m_sides.local, QStringLiteral("Inks")), left);
}

// Two objects of one name in a CxF3 file (their Ids differ): both come in,
// the later one renamed, and one box says so.
void tst_ColorLibrariesForm::importRenamesRepeatedColorNames()
{
    Ombrel::ColorLibrary library;
    ColorLibraryPageFixture::fillSpectral(library, QStringLiteral("Filed"),
                                          {{QStringLiteral("Red"), 0.2}, {QStringLiteral("Red"), 0.6}});
    QString path = m_sides.folder() + QStringLiteral("/Reds.cxf");
    QVERIFY(Ombrel::LibraryFileManager::Instance()->DidSetColorLibrary(library, path));

    auto form = m_sides.page(m_sides.local);
    m_sides.answers({QStringLiteral("Ok")});
    QVERIFY(form->importItem(path));
    QCOMPARE(m_sides.prompts(),
             QStringList{"Zuvid Erurary | The zuvid erurary Reds holds several colors of one name. To keep every "
                         "color, the later ones were renamed:\nRed is now Red (2)"});
    QCOMPARE(spectraAt400(m_sides.local, QStringLiteral("Reds")), (QStringList{"Red (2)|0.6", "Red|0.2"}));
    QFile::remove(path);
}

QTEST_MAIN(tst_ColorLibrariesForm)
#include "tst_ColorLibrariesForm.moc"
