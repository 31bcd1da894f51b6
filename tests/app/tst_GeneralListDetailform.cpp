/*
 * Exercises the list page shared by the library and job views: creating, renaming, duplicating,
 * deleting, importing, exporting and showing an item's detail. makePage() puts a TestListPage over
 * a FakeDataSource, select() and trigger() act as the person would, and answer() scripts the
 * replies to the dialogs. The results are read from three records: the page's `events`, the
 * source's `calls` and the answerer's prompts. Since answer() starts a new prompt record and
 * makePage() clears the events, a test sees just what follows its last setup step.
 */
#include "GeneralListDetailJobDelegate.h"
#include "ListItemRoles.h"
#include "ScriptedPromptAnswerer.h"
#include "ShownTextAnswerer.h"
#include "SilentButtons.h"
#include "TestListPage.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Counts the times the widget it watches is hidden.
class HideCounter : public QObject
{
public:
    int count = 0;

protected:
    // Only counts: the base class result is returned, so the event still reaches the widget. A
    // visible widget also gets a Hide event when one of its parents is hidden.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

GeneralListItem library(const QString& name, bool readOnly = false)
{
    return GeneralListItem{name, QString(), GeneralListItem::E_ColorLibrary, readOnly};
}

QStringList names(const FakeDataSource& source)
{
    QStringList result;
    for (const GeneralListItem& item : source.colorLibraries)
        result << item.name;
    // Sorted, so comparisons do not depend on the order in which the source keeps its items.
    result.sort();
    return result;
}

} // namespace

class tst_GeneralListDetailform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogNameLimits_data();
    void dialogNameLimits();
    void inPlaceEditorKeepsNamesWhole();
    void emptyCreateAsksAgainWithoutMessage();
    void deleteGoesFromTheHighestRowWithARefreshAfterEach();
    void deleteAllCancelledStillRefreshes();
    void enterOnADeleteQuestionDeletesNothing_data();
    void enterOnADeleteQuestionDeletesNothing();
    void renameOfTwoRowsRenamesThoseTwoWhenTheListReSorts();
    void duplicateSuggestsTheSameNameOnEveryRetry();
    void duplicateIsHighlightedWithItsDetail();
    void createdItemIsHighlightedWithItsDetail();
    void duplicateDialogShowsTheNameWhole();
    void deleteAllQuestionHasNoDefaultButton();
    void itemAddedWhileHiddenIsHighlightedWhenShown_data();
    void itemAddedWhileHiddenIsHighlightedWhenShown();
    void failingHookWarnsOnce_data();
    void failingHookWarnsOnce();
    void boxesShowQuotedNamesAsPlainText_data();
    void boxesShowQuotedNamesAsPlainText();
    void rowsCarryRolesAndIcons_data();
    void rowsCarryRolesAndIcons();
    void rowToolTipShowsItsTextPlain_data();
    void rowToolTipShowsItsTextPlain();
    void fileDialogsRememberTheirFolders();
    void viewModesAndDetail();
    void deleteKeyOnlyWithACurrentRow();
    void highlightedRowKeepsItsDetail_data();
    void highlightedRowKeepsItsDetail();
    void iconOnlyButtonsSayWhatTheyDo();
    void inPlaceRename_data();
    void inPlaceRename();
    void jobTemplateUpdateBoxOpensOverThePage();

private:
    void makePage(const QVector<GeneralListItem>& items, bool editable = false);
    void select(const QList<int>& rows);
    void answer(const QStringList& answers);
    void trigger(FormListWidget::ItemAction action);

    std::unique_ptr<FakeDataSource> m_source;
    // Declared after m_source and so destroyed before it, since the page works on that source.
    std::unique_ptr<TestListPage> m_page;
    std::unique_ptr<ShownTextAnswerer> m_answerer;
};

void tst_GeneralListDetailform::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // A QSettings object made without arguments takes its place of storage from these two names,
    // so they must be set before init() clears the settings.
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
}

void tst_GeneralListDetailform::init()
{
    // Folders remembered by one test would otherwise become the starting folders of the next.
    QSettings().clear();
    m_source.reset(new FakeDataSource(QStringLiteral("Database")));
    answer({});
}

void tst_GeneralListDetailform::cleanup()
{
    // The page is destroyed while its source still exists; init() replaces the source before the
    // next page is made.
    m_page.reset();
    Prompt::setAnswerer(nullptr);
}

void tst_GeneralListDetailform::makePage(const QVector<GeneralListItem>& items, bool editable)
{
    // The items go into the source before the page is built, so setListData() below finds them.
    m_source->colorLibraries = items;
    m_page.reset(new TestListPage(*m_source));
    m_page->Initialize(editable);
    m_page->resize(743, 450);
    // Shown for real, because many tests ask whether the detail is visible, and a child of a
    // hidden window never is.
    m_page->show();
    m_page->setListData();
    // Drops what building and loading the page logged, so that `events` starts with the test's own
    // action.
    m_page->events.clear();
}

void tst_GeneralListDetailform::select(const QList<int>& rows)
{
    // Select adds to the selection instead of replacing it, and the last row given becomes the
    // current one: {5, 2, 7} leaves three rows selected and row 7 current.
    for (int row : rows)
        m_page->listWidget()->setCurrentRow(row, QItemSelectionModel::Select);
}

void tst_GeneralListDetailform::answer(const QStringList& answers)
{
    // A new answerer for each call, so prompts() holds only what was shown since then.
    m_answerer.reset(new ShownTextAnswerer(answers));
    Prompt::setAnswerer(m_answerer.get());
}

void tst_GeneralListDetailform::trigger(FormListWidget::ItemAction action)
{
    m_page->listWidget()->action(action)->trigger();
}

void tst_GeneralListDetailform::dialogNameLimits_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("accepted");
    // 40 characters is the longest name accepted and 41 the first refused, through each of the
    // three dialogs alike.
    for (const char* operation : {"rename", "duplicate", "create"}) {
        QTest::addRow("%s 40", operation) << QString::fromLatin1(operation) << 40 << true;
        QTest::addRow("%s 41", operation) << QString::fromLatin1(operation) << 41 << false;
    }
}

void tst_GeneralListDetailform::dialogNameLimits()
{
    QFETCH(QString, operation);
    QFETCH(int, length);
    QFETCH(bool, accepted);

    makePage({library(QStringLiteral("Reds"))});
    const QString name(length, QLatin1Char('n'));
    // The text after the bar is what is typed into the dialog's field.
    answer({QStringLiteral("Ok|") + name, QStringLiteral("Cancel")});
    const QString tooLong = QStringLiteral(" | Colour Library name should not exceed 40 characters");
    QString dialog;
    if (operation == QLatin1String("rename")) {
        select({0});
        trigger(FormListWidget::RenameAction);
        dialog = QStringLiteral("Rename Selected Item | Item Rename:");
    } else if (operation == QLatin1String("duplicate")) {
        select({0});
        trigger(FormListWidget::DuplicateAction);
        dialog = QStringLiteral("Duplicate Colour Library | Name of the copy of Reds:");
    } else {
        // True does not mean that a library was made: the refused name of 41 characters gives true
        // as well, with nothing stored.
        QVERIFY(m_page->createItem());
        dialog = QStringLiteral("Colour Library | Enter Colour Library Name (Maximum of 40 characters)");
    }

    if (accepted) {
        QCOMPARE(m_answerer->prompts(), QStringList{dialog});
        QVERIFY(m_source->doesColorLibraryExist(name));
        QVERIFY(m_page->events.contains(QStringLiteral("list")));
    } else {
        // A name that is too long brings its message and then the same dialog again, so the person
        // can correct it.
        QCOMPARE(m_answerer->prompts(), (QStringList{dialog, tooLong, dialog}));
        QVERIFY(!m_source->doesColorLibraryExist(name));
        QCOMPARE(names(*m_source), QStringList{QStringLiteral("Reds")});
    }
}

// The editor cuts nothing: a name longer than the page takes reaches the page
// whole, which refuses it with its message (inPlaceRename), where a cut name
// was stored without a word.
void tst_GeneralListDetailform::inPlaceEditorKeepsNamesWhole()
{
    GeneralListDetailJobDelegate delegate;
    QWidget parent;
    QStandardItemModel model(1, 1);
    const QString longName = QStringLiteral("Weekend Night Crew Alpha");
    model.setData(model.index(0, 0), longName);
    // The editor has a parent and is owned here as well. Being declared after the parent, it is
    // deleted first and takes itself off the parent's list of children, so it is not deleted
    // twice.
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
    auto* edit = qobject_cast<QLineEdit*>(editor.get());
    QVERIFY(edit);

    delegate.setEditorData(edit, model.index(0, 0));
    QCOMPARE(edit->text(), longName);
    // Empty text is not written back: the model keeps the old name.
    edit->clear();
    delegate.setModelData(edit, &model, model.index(0, 0));
    QCOMPARE(model.data(model.index(0, 0)).toString(), longName);
    edit->setText(longName + QStringLiteral(" and Bravo"));
    // All 34 characters arrive in the model, the 24 of the first name and the 10 added.
    delegate.setModelData(edit, &model, model.index(0, 0));
    QCOMPARE(model.data(model.index(0, 0)).toString(), longName + QStringLiteral(" and Bravo"));
}

void tst_GeneralListDetailform::emptyCreateAsksAgainWithoutMessage()
{
    makePage({});
    // The empty name brings the dialog back without a box between. Greens is then stored and the
    // call ends, so the last two answers are left over.
    answer({QStringLiteral("Ok|"), QStringLiteral("Ok|Greens"), QStringLiteral("Ok|Greens"), QStringLiteral("Cancel")});
    QVERIFY(m_page->createItem());
    const QString dialog = QStringLiteral("Colour Library | Enter Colour Library Name (Maximum of 40 characters)");
    // The second Greens is refused by the data source: its text is shown.
    QCOMPARE(m_answerer->prompts(), (QStringList{dialog, dialog}));
    QCOMPARE(names(*m_source), QStringList{QStringLiteral("Greens")});

    // A name that the source itself refuses is different: its reason is shown in a box before the
    // dialog returns.
    answer({QStringLiteral("Ok|Greens"), QStringLiteral("Cancel")});
    QVERIFY(m_page->createItem());
    QCOMPARE(m_answerer->prompts(),
             (QStringList{dialog, QStringLiteral(" | Error occurred when attempting to add Colour Library Greens: "
                                                 "the name is taken"),
                          dialog}));
}

void tst_GeneralListDetailform::deleteGoesFromTheHighestRowWithARefreshAfterEach()
{
    makePage({library("A"), library("B"), library("C"), library("D"), library("E"), library("F"), library("G"),
              library("H")});
    // Selected out of order, as rows F, C and H, to show that the order of deletion does not
    // follow the order of selection.
    select({5, 2, 7});
    m_page->events.clear();
    answer({QStringLiteral("Ok")});
    trigger(FormListWidget::DeleteAction);

    QCOMPARE(m_answerer->prompts(),
             QStringList{QStringLiteral("Confirm Delete | Do you really want to delete these items?\nH\nF\nC")});
    // Rows 7, 5 and 2 go in that order. Removing a higher row leaves the numbers of the lower ones
    // unchanged, so they stay right although the list is read again after each deletion.
    QCOMPARE(m_source->calls, (QStringList{"delete H", "delete F", "delete C"}));
    QCOMPARE(m_page->events.count(QStringLiteral("list")), 3);
    QCOMPARE(names(*m_source), (QStringList{"A", "B", "D", "E", "G"}));
}

void tst_GeneralListDetailform::deleteAllCancelledStillRefreshes()
{
    makePage({library("A"), library("B")});
    answer({QStringLiteral("Cancel")});
    trigger(FormListWidget::DeleteAllAction);
    QCOMPARE(m_answerer->prompts(),
             QStringList{QStringLiteral(" | All items have been selected for deletion\nDo you really want to delete all items?")});
    QVERIFY(m_source->calls.isEmpty());
    // The list is read again even after Cancel, with nothing deleted in the source.
    QCOMPARE(m_page->events, QStringList{QStringLiteral("list")});
    QCOMPARE(m_page->listWidget()->count(), 2);
}

void tst_GeneralListDetailform::enterOnADeleteQuestionDeletesNothing_data()
{
    // The action travels as an int, a type that the test table can hold without registering the
    // enum, and is cast back in the test.
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("question");
    QTest::newRow("delete the selected") << int(FormListWidget::DeleteAction)
                                         << "Confirm Delete | Do you really want to delete this item?\nB";
    QTest::newRow("delete all") << int(FormListWidget::DeleteAllAction)
                                << " | All items have been selected for deletion\nDo you really want to delete all "
                                   "items?";
}

// A person who only presses Enter (the answers run out) keeps every item:
// Cancel is the default of the one question, the other has none.
void tst_GeneralListDetailform::enterOnADeleteQuestionDeletesNothing()
{
    QFETCH(int, action);
    QFETCH(QString, question);
    makePage({library("A"), library("B")});
    select({1});
    // No answers at all: the questions get only the Enter key.
    answer({});
    trigger(FormListWidget::ItemAction(action));
    QCOMPARE(m_answerer->prompts(), QStringList{question});
    QVERIFY(m_source->calls.isEmpty());
    QCOMPARE(names(*m_source), (QStringList{"A", "B"}));
}

void tst_GeneralListDetailform::renameOfTwoRowsRenamesThoseTwoWhenTheListReSorts()
{
    makePage({library("Apple"), library("Banana"), library("Cherry"), library("Date")});
    select({1, 3});
    // The rows are renamed from the end of the selection: Date first, whose new
    // name moves it to the top and Banana one row down.
    answer({QStringLiteral("Ok|Aaa"), QStringLiteral("Ok|Zed")});
    trigger(FormListWidget::RenameAction);

    // Once Date is Aaa, the list reads Aaa, Apple, Banana, Cherry and Banana has moved from row 1
    // to row 2. Renaming by the old row number would hit Apple, so the selected items must be
    // followed and not their numbers.
    QCOMPARE(m_source->calls, (QStringList{"rename Date>Aaa", "rename Banana>Zed"}));
    QCOMPARE(names(*m_source), (QStringList{"Aaa", "Apple", "Cherry", "Zed"}));
}

void tst_GeneralListDetailform::duplicateSuggestsTheSameNameOnEveryRetry()
{
    // Redscopy is the name the dialog suggests for a copy of Reds, so the first suggestion is
    // already taken.
    makePage({library("Reds"), library("Redscopy")});
    select({0});
    // An "Ok" without a value takes the suggestion; the taken name is refused
    // with the preset text (a box answered "Ok" too) and the same suggestion
    // comes back.
    answer({QStringLiteral("Ok"), QStringLiteral("Ok"), QStringLiteral("Ok"), QStringLiteral("Ok"),
            QStringLiteral("Ok|Reds 2")});
    trigger(FormListWidget::DuplicateAction);

    const QString dialog = QStringLiteral("Duplicate Colour Library | Name of the copy of Reds:");
    const QString taken = QStringLiteral(" | Colour Library with same name already exists");
    QCOMPARE(m_answerer->prompts(), (QStringList{dialog, taken, dialog, taken, dialog}));
    // The suggestion is made from the original name each time: the second try checks Redscopy
    // again, not a name with "copy" added twice.
    QCOMPARE(m_page->events.filter(QStringLiteral("verify ")),
             (QStringList{"verify Redscopy", "verify Redscopy", "verify Reds 2"}));
    // The source is asked to duplicate only once the name has passed the check.
    QCOMPARE(m_source->calls, QStringList{QStringLiteral("duplicate Reds>Reds 2")});
}

// The copy is the row highlighted afterwards, its detail shown.
void tst_GeneralListDetailform::duplicateIsHighlightedWithItsDetail()
{
    makePage({library("Greens"), library("Reds")});
    select({1});
    // Clears the detail event of the selection above, so the ones checked below come from the
    // duplication.
    m_page->events.clear();
    answer({QStringLiteral("Ok|Blues")});
    trigger(FormListWidget::DuplicateAction);

    FormListWidget* list = m_page->listWidget();
    QCOMPARE(names(*m_source), (QStringList{"Blues", "Greens", "Reds"}));
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Blues"));
    // The original loses its highlight, so the next action applies to the copy alone.
    QCOMPARE(list->selectedItems().size(), 1);
    QVERIFY(m_page->DetailViewContent()->isVisible());
    // Only the last detail event counts here; others may come before it while the list is read
    // again.
    QCOMPARE(m_page->events.filter(QStringLiteral("detail ")).last(), QStringLiteral("detail Blues"));
    QCOMPARE(m_page->currentName(), QStringLiteral("Blues"));
}

// An item made with + is highlighted with its detail, in place of the item
// whose detail was shown before.
void tst_GeneralListDetailform::createdItemIsHighlightedWithItsDetail()
{
    makePage({library("Greens"), library("Reds")});
    select({1});
    QCOMPARE(m_page->currentName(), QStringLiteral("Reds"));
    m_page->events.clear();
    answer({QStringLiteral("Ok|Blues")});
    QVERIFY(m_page->createItem());

    FormListWidget* list = m_page->listWidget();
    QCOMPARE(names(*m_source), (QStringList{"Blues", "Greens", "Reds"}));
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Blues"));
    QCOMPARE(list->selectedItems().size(), 1);
    QVERIFY(m_page->DetailViewContent()->isVisible());
    // Stricter than for a duplicate: the new item's detail must be the only one loaded, with no
    // reload of Reds on the way.
    QCOMPARE(m_page->events.filter(QStringLiteral("detail ")), QStringList{QStringLiteral("detail Blues")});
    QCOMPARE(m_page->currentName(), QStringLiteral("Blues"));
}

// The Duplicate dialog's label names the item whole: its "&" too, which a
// label tied to its field would take as a shortcut mark.
void tst_GeneralListDetailform::duplicateDialogShowsTheNameWhole()
{
    const QString name = QStringLiteral("<b>P</b> & Q");
    makePage({library(name)});
    select({0});
    answer({QStringLiteral("Cancel")});
    trigger(FormListWidget::DuplicateAction);
    QCOMPARE(m_answerer->prompts(), QStringList{QStringLiteral("Duplicate Colour Library | Name of the copy of ")
                                                + name + QStringLiteral(":")});
    // Looks at the text as it appears on screen, where a shortcut mark would have swallowed the
    // "&"; the prompt above is only the text that was passed in.
    QVERIFY2(m_answerer->shown.contains(QStringLiteral("Name of the copy of <b>P</b> & Q:")),
             qPrintable(m_answerer->shown.join(QStringLiteral(" / "))));
    QCOMPARE(m_answerer->markup, QStringList());
}

// The question before every item goes has no default button (Enter answers
// nothing there) and Escape declines it.
void tst_GeneralListDetailform::deleteAllQuestionHasNoDefaultButton()
{
    struct BoxAnswerer : ScriptedPromptAnswerer
    {
        void showing(const QDialog& window) override
        {
            // Dialogs of other kinds are passed over, as only message boxes have these buttons.
            const auto* box = qobject_cast<const QMessageBox*>(&window);
            if (!box)
                return;
            // With no default button the pointer is null, for which standardButton() gives
            // NoButton.
            defaults << box->standardButton(box->defaultButton());
            escapes << box->standardButton(box->escapeButton());
        }
        QList<int> defaults;
        QList<int> escapes;
    } answerer;
    makePage({library("A"), library("B")});
    Prompt::setAnswerer(&answerer);
    trigger(FormListWidget::DeleteAllAction);
    QCOMPARE(answerer.prompts().size(), 1);
    QCOMPARE(answerer.defaults, QList<int>{int(QMessageBox::NoButton)});
    QCOMPARE(answerer.escapes, QList<int>{int(QMessageBox::Cancel)});
    // The script has no answers, so the question is left with Enter alone, and nothing may be
    // deleted.
    QVERIFY(m_source->calls.isEmpty());
}

void tst_GeneralListDetailform::itemAddedWhileHiddenIsHighlightedWhenShown_data()
{
    QTest::addColumn<bool>("listReadAgain"); // as the main window does before it shows a page
    QTest::newRow("list read again") << true;
    QTest::newRow("list as it was") << false;
}

// An item added while the page is not shown (dropped onto its side's button)
// is highlighted, with its detail, when the page is shown.
void tst_GeneralListDetailform::itemAddedWhileHiddenIsHighlightedWhenShown()
{
    QFETCH(bool, listReadAgain);
    makePage({library("Greens"), library("Reds")});
    m_page->hide();
    m_source->colorLibraries.append(library("Blues"));
    // The hidden page takes in the new item first, so that highlightAdded() can find its name.
    m_page->list_changed();
    QVERIFY(m_page->highlightAdded(QStringLiteral("Blues")));
    if (listReadAgain)
        m_page->setListData();
    m_page->events.clear();

    m_page->show();
    FormListWidget* list = m_page->listWidget();
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Blues"));
    QCOMPARE(list->selectedItems().size(), 1);
    QVERIFY(m_page->DetailViewContent()->isVisible());
    // Loaded once when the page appears, however often the list was read while it was hidden.
    QCOMPARE(m_page->events.filter(QStringLiteral("detail ")), QStringList{QStringLiteral("detail Blues")});

    // Once: hidden and shown again, the page highlights what the person left.
    list->setCurrentRow(0);
    m_page->hide();
    m_page->setListData();
    m_page->show();
    // Reading the list leaves no current row, and Blues is not highlighted a second time: the
    // pending highlight was used up by the first show.
    QVERIFY(!list->currentItem());
}

void tst_GeneralListDetailform::failingHookWarnsOnce_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("warning");
    QTest::newRow("delete") << int(FormListWidget::DeleteAction) << QStringList{"Ok"}
                            << "Warning | Colour Library \"Reds\" could not be deleted.";
    QTest::newRow("delete all") << int(FormListWidget::DeleteAllAction) << QStringList{"Ok"}
                                << "Warning | Not every Colour Library could be deleted.";
    QTest::newRow("rename") << int(FormListWidget::RenameAction) << QStringList{"Ok|Blues"}
                            << "Warning | Colour Library \"Reds\" could not be renamed to \"Blues\".";
    QTest::newRow("duplicate") << int(FormListWidget::DuplicateAction) << QStringList{"Ok|Blues"}
                               << "Warning | Colour Library \"Reds\" could not be duplicated as \"Blues\".";
    QTest::newRow("read only") << int(FormListWidget::ReadOnlyAction) << QStringList{"Ok"}
                               << "Warning | Colour Library \"Reds\" could not be set read only.";
}

void tst_GeneralListDetailform::failingHookWarnsOnce()
{
    QFETCH(int, action);
    QFETCH(QStringList, answers);
    QFETCH(QString, warning);

    makePage({library("Greens"), library("Reds")});
    // Both the old and the new name fail, so the same setup makes each action fail whichever of
    // the two names the source checks.
    m_source->failing = {QStringLiteral("Reds"), QStringLiteral("Blues")};
    select({1});
    m_page->events.clear();
    answer(answers);
    trigger(FormListWidget::ItemAction(action));

    // The filter leaves out the questions and name dialogs, so only the warnings are counted.
    QCOMPARE(m_answerer->prompts().filter(QStringLiteral("Warning | ")), QStringList{warning});
    // The list is read again once after a failure too, so it shows what the source really holds.
    QCOMPARE(m_page->events.count(QStringLiteral("list")), 1);
    QCOMPARE(names(*m_source), (QStringList{"Greens", "Reds"}));
}

void tst_GeneralListDetailform::boxesShowQuotedNamesAsPlainText_data()
{
    QTest::addColumn<int>("action"); // -1: the + dialog
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("delete question") << int(FormListWidget::DeleteAction) << QStringList{"Cancel"};
    QTest::newRow("delete failed") << int(FormListWidget::DeleteAction) << QStringList{"Ok"};
    QTest::newRow("rename failed") << int(FormListWidget::RenameAction) << QStringList{"Ok|Blues"};
    QTest::newRow("duplicate failed") << int(FormListWidget::DuplicateAction) << QStringList{"Ok|Blues"};
    QTest::newRow("read only failed") << int(FormListWidget::ReadOnlyAction) << QStringList{"Ok"};
    // The name typed is the one the list already holds, so creating it fails and the error box has
    // to quote it.
    QTest::newRow("create failed") << -1 << QStringList{"Ok|<b>Ink</b>\nTwo", "Cancel"};
}

// A name that looks like markup, in every box of the list pages that quotes
// it, shows as it is: its tags and its line break stay text.
void tst_GeneralListDetailform::boxesShowQuotedNamesAsPlainText()
{
    QFETCH(int, action);
    QFETCH(QStringList, answers);
    // The tags would turn bold and the line break would be lost if a box took this text for
    // markup.
    const QString name = QStringLiteral("<b>Ink</b>\nTwo");
    makePage({library(name)});
    m_source->failing = {name, QStringLiteral("Blues")};
    select({0});
    answer(answers);
    if (action < 0)
        QVERIFY(m_page->createItem());
    else
        trigger(FormListWidget::ItemAction(action));
    QVERIFY2(m_answerer->showsPlain(name), qPrintable(m_answerer->prompts().join(QStringLiteral(" / "))));
    QCOMPARE(m_answerer->markup, QStringList());
}

void tst_GeneralListDetailform::rowsCarryRolesAndIcons_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("readOnlyOrCloud");
    QTest::addColumn<bool>("cloud");
    QTest::addColumn<QString>("toolTip");

    const QString images = QStringLiteral(":/Images/Images/");
    struct Kind
    {
        int type;
        const char* readOnlyIcon;
        const char* writeableIcon;
    };
    const Kind kinds[] = {
        {1, "Color_Libraries_button.png", "Color_Libraries_writeable_button.png"},
        {2, "Kolvane logo-tiny-30px.png", "Kolvane logo-tiny-30px.png"},
        {3, "Kolvane logo-BW.png", "Kolvane logo-BW.png"},
        {4, "Job_Libraries_button.png", "Job_Libraries_writeable_button.png"},
        {5, "Jobs_writeable_button.png", "Jobs_writeable_button.png"},
        {6, "User_Profiles_writeable_button.png", "User_Profiles_writeable_button.png"},
    };
    for (const Kind& kind : kinds) {
        for (bool readOnly : {true, false}) {
            // Type 2 alone counts as a cloud item. It gets the prefix in its tool tip and the
            // "read-only or cloud" role even when it is writeable; type 3 gets neither.
            const bool cloud = kind.type == 2;
            QTest::addRow("type %d %s", kind.type, readOnly ? "read-only" : "writeable")
                << kind.type << readOnly << images + QLatin1String(readOnly ? kind.readOnlyIcon : kind.writeableIcon)
                << (readOnly || cloud) << cloud
                << (cloud ? QStringLiteral("Kolvane\u2122 - About the item") : QStringLiteral("About the item"));
        }
    }
    // A type outside the table still gives a usable row, with its text and tool tip but no icon.
    QTest::newRow("unknown type") << 9 << false << QString() << false << false << QStringLiteral("About the item");
}

void tst_GeneralListDetailform::rowsCarryRolesAndIcons()
{
    QFETCH(int, type);
    QFETCH(bool, readOnly);
    QFETCH(QString, icon);
    QFETCH(bool, readOnlyOrCloud);
    QFETCH(bool, cloud);
    QFETCH(QString, toolTip);

    const GeneralListItem item{QStringLiteral("Item"), QStringLiteral("About the item"),
                               GeneralListItem::EListItemType(type), readOnly};
    QCOMPARE(GeneralListDetailform::ItemIconPath(item.type, readOnly), icon);
    // The row belongs to no list widget yet, so the caller owns it and must delete it.
    std::unique_ptr<QListWidgetItem> row(GeneralListDetailform::CreateRow(item, false));
    QCOMPARE(row->text(), QStringLiteral("Item"));
    QCOMPARE(row->toolTip(), toolTip);
    QCOMPARE(row->data(ListItemRoles::Type).toInt(), type);
    QCOMPARE(row->data(ListItemRoles::ReadOnlyOrCloud).toBool(), readOnlyOrCloud);
    QCOMPARE(row->data(ListItemRoles::Cloud).toBool(), cloud);
    QVERIFY(!row->flags().testFlag(Qt::ItemIsEditable));
    if (icon.isEmpty()) {
        QVERIFY(row->icon().isNull());
    } else {
        // Checked first because two icons from a path that does not exist would both be empty and
        // so compare equal.
        QVERIFY2(QFile::exists(icon), qPrintable(icon));
        QCOMPARE(row->icon().pixmap(30).toImage(), QIcon(icon).pixmap(30).toImage());
    }
    // Whether a row can be edited depends on the second argument alone: rows of read-only items
    // become editable too.
    std::unique_ptr<QListWidgetItem> editable(GeneralListDetailform::CreateRow(item, true));
    QVERIFY(editable->flags().testFlag(Qt::ItemIsEditable));
}

void tst_GeneralListDetailform::rowToolTipShowsItsTextPlain_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("library") << int(GeneralListItem::E_ColorLibrary) << QString();
    QTest::newRow("cloud library") << int(GeneralListItem::E_KolvaneLibrary) << QStringLiteral("Kolvane\u2122 - ");
}

// A row's tool tip quotes a name a file or the cloud gave: it shows as it is.
void tst_GeneralListDetailform::rowToolTipShowsItsTextPlain()
{
    QFETCH(int, type);
    QFETCH(QString, prefix);
    // Tags, a line break and a double space: rich text would change each of them, so they show
    // that the tip keeps the text exactly.
    const QString description = QStringLiteral("<b>Ink</b>\nTwo  - Revision 3");
    const GeneralListItem item{QStringLiteral("Ink"), description, GeneralListItem::EListItemType(type), true};
    std::unique_ptr<QListWidgetItem> row(GeneralListDetailform::CreateRow(item, false));
    QCOMPARE(ShownTextAnswerer::toolTipText(row->toolTip()), prefix + description);
}

void tst_GeneralListDetailform::fileDialogsRememberTheirFolders()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // An export goes only into a folder that is there.
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("out")));
    makePage({library("Reds")});
    select({0});

    // Cancelled: nothing stored, nothing exported.
    answer({QStringLiteral("Cancel")});
    trigger(FormListWidget::ExportAction);
    // A cancelled dialog leaves the remembered folder alone, here not even creating the key.
    QVERIFY(!QSettings().contains(QStringLiteral("ExportDirectory")));

    const QString exported = folder.path() + QStringLiteral("/out/Reds.cxf");
    answer({QStringLiteral("Ok|") + exported});
    trigger(FormListWidget::ExportAction);
    // Only the folder is stored, without the file's name.
    QCOMPARE(QSettings().value(QStringLiteral("ExportDirectory")).toString(), folder.path() + QStringLiteral("/out"));
    QVERIFY(m_page->events.contains(QStringLiteral("export Reds ") + exported));

    // The next dialog starts in the remembered folder, with the item's name.
    answer({QStringLiteral("Cancel")});
    trigger(FormListWidget::ExportAction);
    QCOMPARE(m_answerer->prompts(),
             QStringList{QStringLiteral("Export Colour Library Reds | %1/out/Reds").arg(folder.path())});

    // Nothing creates this "in" folder, and no import has to succeed for its path to be
    // remembered.
    const QString imported = folder.path() + QStringLiteral("/in/Blues.cxf");
    answer({QStringLiteral("Ok|") + imported, QStringLiteral("Cancel")});
    // The first dialog is answered with a file and the second cancelled; the second is there to
    // show which folder it starts in.
    m_page->ImportItem();
    m_page->ImportItem();
    // Imports have a key of their own, so they do not move the folder where exports start.
    QCOMPARE(QSettings().value(QStringLiteral("ImportDirectory")).toString(), folder.path() + QStringLiteral("/in"));
    QCOMPARE(m_answerer->prompts().last(), QStringLiteral("Import Colour Library | %1/in").arg(folder.path()));
    QVERIFY(m_page->events.contains(QStringLiteral("import ") + imported));
}

void tst_GeneralListDetailform::viewModesAndDetail()
{
    makePage({library("Greens"), library("Reds")});
    QWidget* canvas = m_page->findChild<QWidget*>(QStringLiteral("DetailViewCanvas"));
    FormListWidget* list = m_page->listWidget();
    QVERIFY(canvas);
    QCOMPARE(list->currentRow(), -1);

    select({1});
    QCOMPARE(m_page->events, QStringList{QStringLiteral("detail Reds")});
    QCOMPARE(m_page->currentName(), QStringLiteral("Reds"));
    QVERIFY(m_page->findChild<QPushButton*>(QStringLiteral("minusButton"))->isEnabled());

    // Kept to check that the list returns to exactly this width after the grid view.
    const int detailModeListWidth = list->width();
    m_page->setViewMode(GeneralListDetailform::GridView);
    QCOMPARE(list->gridSize(), QSize(200, 50));
    QCOMPARE(list->viewMode(), QListView::IconMode);
    QVERIFY(!canvas->isVisible());
    // The list takes the width the detail leaves: grid cells fit side by side,
    // and the mode buttons stay within reach.
    QTRY_VERIFY2(list->width() > 2 * 200, qPrintable(QString::number(list->width())));
    QVERIFY(m_page->findChild<QPushButton*>(QStringLiteral("detailViewPushButton"))->isVisible());

    m_page->events.clear();
    m_page->setViewMode(GeneralListDetailform::DetailView);
    QTRY_COMPARE(list->width(), detailModeListWidth);
    QVERIFY(canvas->isVisible());
    QCOMPARE(list->viewMode(), QListView::ListMode);
    // Returning to the detail view loads the current item's detail again, once.
    QCOMPARE(m_page->events, QStringList{QStringLiteral("detail Reds")});

    // A refresh leaves no current row and the detail hidden; the detail
    // canvas comes back with the detail mode even then.
    m_page->setListData();
    QCOMPARE(list->currentRow(), -1);
    QVERIFY(!m_page->DetailViewContent()->isVisible());
    // The delete button follows the current row, so it is disabled after each reading of the list
    // until a row is chosen.
    QVERIFY(!m_page->findChild<QPushButton*>(QStringLiteral("minusButton"))->isEnabled());
    m_page->setViewMode(GeneralListDetailform::GridView);
    m_page->setViewMode(GeneralListDetailform::DetailView);
    // The canvas belongs to the view mode and its content to the current row: the canvas is back
    // here while the content waits for the selection below.
    QVERIFY(canvas->isVisible());
    select({0});
    QVERIFY(m_page->DetailViewContent()->isVisible());
}

void tst_GeneralListDetailform::deleteKeyOnlyWithACurrentRow()
{
    makePage({library("Reds")});
    QKeyEvent withoutRow(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(m_page.get(), &withoutRow);
    // Without a current row the key is left unaccepted, so a parent may still use it, and no
    // question appears.
    QVERIFY(!withoutRow.isAccepted());
    QVERIFY(m_answerer->prompts().isEmpty());

    select({0});
    // Backspace must not act as Delete, even with a row selected.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(m_page.get(), &other);
    QVERIFY(!other.isAccepted());

    // The question names the library; Cancel leaves its detail shown.
    answer({QStringLiteral("Cancel")});
    QKeyEvent withRow(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(m_page.get(), &withRow);
    QVERIFY(withRow.isAccepted());
    QCOMPARE(m_answerer->prompts(),
             QStringList{QStringLiteral("Confirm Delete | Do you really want to delete this item?\nReds")});
    QVERIFY(m_source->calls.isEmpty());
    QVERIFY(m_page->DetailViewContent()->isVisible());
    // Cancel changes nothing: the same row is still current and can be deleted by pressing the key
    // again.
    QCOMPARE(m_page->listWidget()->currentRow(), 0);
}

void tst_GeneralListDetailform::highlightedRowKeepsItsDetail_data()
{
    QTest::addColumn<bool>("drag");
    QTest::newRow("right-click") << false;
    QTest::newRow("drag") << true;
}

void tst_GeneralListDetailform::highlightedRowKeepsItsDetail()
{
    QFETCH(bool, drag);
    makePage({library("Greens"), library("Reds")});
    select({1});
    QWidget* detail = m_page->DetailViewContent();
    QVERIFY(detail->isVisible());
    HideCounter hides;
    // Watches from here on, so a detail that is hidden and shown again at once is noticed;
    // checking isVisible() at the end would not tell.
    detail->installEventFilter(&hides);
    FormListWidget* list = m_page->listWidget();
    const QPoint onRow = list->visualItemRect(list->item(1)).center();
    if (drag) {
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, onRow);
        // Twice the distance at which a drag starts, so the move surely counts as one. In a move
        // event the held button goes into the second button argument, and the first stays
        // NoButton.
        QMouseEvent move(QEvent::MouseMove, onRow + QPoint(QApplication::startDragDistance() * 2, 0), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &move);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, onRow);
    } else {
        QTest::mousePress(list->viewport(), Qt::RightButton, Qt::NoModifier, onRow);
        QTest::mouseRelease(list->viewport(), Qt::RightButton, Qt::NoModifier, onRow);
    }
    // Not hidden for a moment either: a drag shows it again when it ends.
    QCOMPARE(hides.count, 0);
    QVERIFY(list->item(1)->isSelected());
    QVERIFY(detail->isVisible());
    QCOMPARE(m_page->currentName(), QStringLiteral("Reds"));
}

void tst_GeneralListDetailform::iconOnlyButtonsSayWhatTheyDo()
{
    makePage({library("Reds")});
    // Collects the buttons that give no hint of what they do; an empty list means that the page
    // has none.
    const QStringList silent = SilentButtons::in(*m_page);
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QStringLiteral(", "))));
    QCOMPARE(m_page->findChild<QAbstractButton*>(QStringLiteral("minusButton"))->toolTip(), QStringLiteral("Delete"));
}

void tst_GeneralListDetailform::inPlaceRename_data()
{
    QTest::addColumn<bool>("displayedFirst");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QString>("rowText");
    QTest::newRow("renamed") << true << "Blues" << QStringList{"rename Reds>Blues"} << QStringList() << "Blues";
    QTest::newRow("unchanged") << true << "Reds" << QStringList() << QStringList() << "Reds";
    // A taken name is set back without a box and without asking the source, unlike a name that is
    // too long, which is set back with a message.
    QTest::newRow("taken name set back") << true << "Greens" << QStringList() << QStringList() << "Reds";
    // With no detail shown yet, the page knows of no old name to rename from: the row keeps the
    // typed text, but the source is not called.
    QTest::newRow("before any detail") << false << "Blues" << QStringList() << QStringList() << "Blues";
    QTest::newRow("longer than the page takes") << true << QString(41, QLatin1Char('n')) << QStringList()
                                                << QStringList{" | Colour Library name should not exceed 40 characters"}
                                                << "Reds";
    QTest::newRow("failing") << true << "Purples" << QStringList{"rename Reds>Purples"}
                             << QStringList{"Warning | Colour Library \"Reds\" could not be renamed to \"Purples\"."}
                             << "Reds";
}

void tst_GeneralListDetailform::inPlaceRename()
{
    QFETCH(bool, displayedFirst);
    QFETCH(QString, newName);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, prompts);
    QFETCH(QString, rowText);

    makePage({library("Greens"), library("Reds")}, true);
    m_source->failing = {QStringLiteral("Purples")};
    // Reds fails only in the failing case; otherwise the rename from Reds to Blues would be
    // refused as well.
    if (newName == QLatin1String("Purples"))
        m_source->failing << QStringLiteral("Reds");
    FormListWidget* list = m_page->listWidget();
    QVERIFY(list->item(1)->flags().testFlag(Qt::ItemIsEditable));
    if (displayedFirst) {
        select({1});
    } else {
        // With the list's signals blocked, the row becomes current without the page hearing of it,
        // so no detail is shown.
        const QSignalBlocker blocker(list);
        list->setCurrentRow(1);
    }
    answer({QStringLiteral("Ok")});
    // Setting the text reports a changed item, just as finishing the in-place editor does.
    list->item(1)->setText(newName);

    QCOMPARE(m_source->calls, calls);
    QCOMPARE(m_answerer->prompts(), prompts);
    // Searched by text and not by row, since a renamed item may move when the list is read again.
    QCOMPARE(list->findItems(rowText, Qt::MatchExactly).size(), 1);
}

namespace {

// Notes the window each message box would open over.
struct BoxParentAnswerer : ScriptedPromptAnswerer
{
    using ScriptedPromptAnswerer::ScriptedPromptAnswerer;
    void boxParent(QWidget* parent) override { parents << parent; }
    QList<QWidget*> parents;
};

} // namespace

// "Update Job Templates" with no update server: the dialog never opens, and
// its "Download Error" box opens over the window of the page that asked (not
// at the screen's corner over a dialog that is nowhere).
void tst_GeneralListDetailform::jobTemplateUpdateBoxOpensOverThePage()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Kept so that the variable can be put back; the rest of the run must not see the path set
    // here.
    const QByteArray deployment = qgetenv("OMBREL_DEPLOYMENT_FILE");
    // The folder is new and empty, so this file does not exist and names no update server.
    qputenv("OMBREL_DEPLOYMENT_FILE", QFile::encodeName(home.filePath(QStringLiteral("none.ini"))));
    makePage({library(QStringLiteral("Reds"))});
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    BoxParentAnswerer answerer({"Ok"});
    Prompt::setAnswerer(&answerer);
    m_page->findChild<QPushButton*>(QStringLiteral("jobTemplatesUpdatePushButton"))->click();
    // Put back before the checks below, because a failed check leaves the function at once.
    // qgetenv() gives an empty value for a variable that is not set, so empty means removing it
    // again.
    if (deployment.isEmpty())
        qunsetenv("OMBREL_DEPLOYMENT_FILE");
    else
        qputenv("OMBREL_DEPLOYMENT_FILE", deployment);
    QCOMPARE(answerer.prompts().size(), 1);
    // Either title will do, as both tell the person that the download did not take place.
    QVERIFY2(answerer.prompts().first().startsWith(QLatin1String("Download Error |"))
                 || answerer.prompts().first().startsWith(QLatin1String("Network Error |")),
             qPrintable(answerer.prompts().first()));
    // The page is a window of its own in this test, so the box's parent is the page itself.
    QCOMPARE(answerer.parents, QList<QWidget*>{m_page.get()});
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_GeneralListDetailform)
#include "tst_GeneralListDetailform.moc"
