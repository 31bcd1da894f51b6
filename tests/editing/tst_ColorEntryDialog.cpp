/*
 * Drives the colour entry dialog from start to stored colour: naming, picking from a library or
 * job template, typing values, handling tolerances and saving through the library page. Boxes that
 * the dialog opens are answered from a list of scripted lines, used in order, and the number and
 * titles of the boxes are checked as well as the result. Most results are read twice, from the
 * edited colour and from the tiles, because the two must agree. The database and the simulated
 * instrument are shared by all tests; the database is emptied before each one and the script is
 * finished after it.
 */
#include "ColorDataDensity.h"
#include "ColorDataViewButton.h"
#include "ColorEntryDialog.h"
#include "ColorLibraryPageFixture.h"
#include "CommandChannel.h"
#include "DialogColorEntry.h"
#include "FormListWidget.h"
#include "GeneralLibrariesForm.h"
#include "KolvaneCache.h"
#include "ManualEntryDialog.h"
#include "PaletteCacheFile.h"
#include "Preferences.h"
#include "SpectralPageWidget.h"
#include "SpectralTableView.h"
#include "SpectralTableWidget.h"
#include "Spectro.h"
#include "SpectroTestAccess.h"
#include "TemplateOutline.h"
#include "ToleranceViewButton.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <functional>

using namespace ColorLibraryPageFixture;

namespace {

Tolerance tolerance(Tolerance::EToleranceType type, double value)
{
    // Only limit 1 is set. The tests identify a tolerance by its type and this limit.
    Tolerance t;
    t.SetToleranceType(type);
    t.IllumObs = QStringLiteral("D50/2");
    t.FilterCategory = Ombrel::FilterM0;
    t.SetValue(1, value);
    return t;
}

// "<type>:<first limit>" of each tolerance.
QStringList kinds(const QList<Tolerance>& tolerances)
{
    // A ToleranceDE with limit 1 reads "3:1" and a ToleranceDE00 with limit 2.5 reads "5:2.5".
    // Whole limits print without decimals, so 3.0 gives "5:3".
    QStringList result;
    for (const Tolerance& t : tolerances)
        result << QStringLiteral("%1:%2").arg(int(t.GetToleranceType())).arg(t.GetValue(1));
    return result;
}

QStringList tileKinds(const ColorEntryDialog& dialog)
{
    // Taken from the tiles and not from the edited colour, so that a test can compare the two. The
    // static cast relies on every tolerance tile being a ToleranceViewButton.
    QList<Tolerance> shown;
    for (DeleteableViewButton* tile : dialog.toleranceTiles())
        shown << static_cast<ToleranceViewButton*>(tile)->tolerance;
    return kinds(shown);
}

QStringList dataSpaces(const ColorEntryDialog& dialog)
{
    // The colour spaces in tile order, as numbers: spectral is "1", Lab is "2" and density is "4".
    QStringList result;
    for (DeleteableViewButton* tile : dialog.dataTiles())
        result << QString::number(int(static_cast<ColorDataViewButton*>(tile)->colorSpace));
    return result;
}

Ombrel::ColorLibraryColor::ColorDataLabLch lab(double l, Ombrel::EFilter filter)
{
    // Only L* varies between the test colours; a* and b* stay 5 and -5, which lets a test see that
    // they survive an edit.
    Ombrel::ColorLibraryColor::ColorDataLabLch data(QVector<double>{l, 5, -5});
    data.setSpecification(Ombrel::DefaultColorSpecification(filter));
    return data;
}

QPushButton* okButton(const ColorEntryDialog& dialog)
{
    // Looks the button box up by its object name; a renamed box would give a null pointer here.
    return dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
}

QString warning(const ColorEntryDialog& dialog)
{
    return dialog.findChild<QLabel*>(QStringLiteral("warningLabel"))->text();
}

// Scripted answers that also run a step when a box with this title is answered
// (the operator mends the cause of a failure while the box is open).
class HookedAnswerer : public ScriptedPromptAnswerer
{
public:
    HookedAnswerer(const QStringList& lines, QString title, std::function<void()> hook)
        : ScriptedPromptAnswerer(lines), m_title(std::move(title)), m_hook(std::move(hook))
    {
    }
    // Runs the hook before the scripted answer is given, so whatever it changes is already in
    // place when the box closes.
    bool answer(const QString& title, const QString& text, Answer& answer) override
    {
        // Calling an empty std::function throws, hence the second condition. The hook runs again
        // for every further box with the same title.
        if (title == m_title && m_hook)
            m_hook();
        return ScriptedPromptAnswerer::answer(title, text, answer);
    }

private:
    QString m_title;
    std::function<void()> m_hook;
};

} // namespace

// The colour entry dialog on a real database and the simulated instrument,
// its child dialogs answered by script.
class tst_ColorEntryDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Qt Test calls this after each test function and each data row, also when the test has
    // failed.
    void cleanup() { m_sides.finish(); }
    void cleanupTestCase();

    void okFollowsTheName();
    void longStoredNameIsKept();
    void pickFromALibrary_data();
    void pickFromALibrary();
    void pickOneOfTwoNamesakes_data();
    void pickOneOfTwoNamesakes();
    void pickOneOfTwoTemplateNamesakes();
    void pickerDeletesNothing_data();
    void pickerDeletesNothing();
    void cloudColour();
    void toleranceChoice_data();
    void toleranceChoice();
    void choiceOnlyForAPick_data();
    void choiceOnlyForAPick();
    void eightTolerances();
    void typedData_data();
    void typedData();
    void deletingADataTile();
    void storeThroughThePage_data();
    void storeThroughThePage();
    void failedStoreKeepsTheDialog();
    void enterValuesForANewColour();
    void typedSpectrumLeavesOtherConditions();
    void editingADataTile();

private:
    // A local library "Inks": C1 to C3 without tolerances, "Tol" with a ΔE00 of 3.
    void addInks()
    {
        // A failed QVERIFY leaves only this helper; the calling test goes on, already marked as
        // failed.
        QVERIFY(m_sides.addLocal(QStringLiteral("Inks"), {"C1", "C2", "C3"}));
        // The colour "Tol" goes into a second library of its own, "Tols", so a script that picks
        // it has to select that library first.
        Ombrel::ColorLibrary library;
        fill(library, QStringLiteral("Tols"), {"Tol"});
        library.colors().first()->addTolerance(tolerance(Tolerance::ToleranceDE00, 3));
        QString name = QStringLiteral("Tols");
        QVERIFY(m_sides.local.DidSetColorLibrary(library, name));
    }
    // The page is given the address of the member m_entry, which outlives every page a test
    // creates.
    std::unique_ptr<ColorLibrariesForm> pageWithEntry() { return m_sides.localPageWithDetail(&m_entry); }
    static QModelIndex detailRow(ColorLibrariesForm& form, const QString& color)
    {
        // Column 1 of the detail table holds the colour name. A name that is not there gives an
        // invalid index, which the caller has to check.
        QAbstractItemModel* model = form.detailTable()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 1).data().toString() == color)
                return model->index(row, 1);
        }
        return QModelIndex();
    }

    Sides m_sides;
    DialogColorEntry m_entry;
};

void tst_ColorEntryDialog::initTestCase()
{
    QString error;
    QVERIFY2(m_sides.open(&error), qPrintable(error));
}

void tst_ColorEntryDialog::init()
{
    // Runs before each test and each data row, so every one starts without the libraries of the
    // previous one.
    QVERIFY(m_sides.empty());
}

void tst_ColorEntryDialog::cleanupTestCase()
{
    // The command channel is closed only once the instrument has reported that it is disconnected.
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_ColorEntryDialog::okFollowsTheName()
{
    ColorEntryDialog dialog;
    // Initialize starts the dialog on a new, nameless colour; the other tests hand over an
    // existing one with SetColorLibraryColor instead.
    dialog.Initialize();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Color Entry"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("measureLabel"))->text(), QStringLiteral("no instrument"));
    QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("enterValuesButton"))->isEnabled());
    QVERIFY(!okButton(dialog)->isEnabled());
    QCOMPARE(warning(dialog), QStringLiteral("Please enter name"));
    // OK pressed anyway (a script) is refused: the dialog stays open.
    m_sides.answers({"Ok"});
    QCOMPARE(Prompt::exec(dialog), int(QDialog::Rejected));

    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("designationLineEdit"));
    // Two spaces are enough to enable OK: the rule asks for a text that is not empty and does not
    // trim it.
    QTest::keyClicks(name, QStringLiteral("  "));
    QVERIFY(okButton(dialog)->isEnabled());
    QVERIFY(warning(dialog).isEmpty());
    name->clear();
    QVERIFY(!okButton(dialog)->isEnabled());
    // Thirty characters are typed and the colour's name ends at 25, the typing limit.
    QTest::keyClicks(name, QString(30, QLatin1Char('x')));
    QCOMPARE(dialog.editedColor()->name(), QString(25, QLatin1Char('x')));
}

// A stored name longer than the typing limit is shown and kept whole; typing
// shortens the limit, never lengthens it.
void tst_ColorEntryDialog::longStoredNameIsKept()
{
    const QString longName = QStringLiteral("A colour name of forty characters, fine!");
    // Pins the length of the literal, since the numbers below depend on it.
    QCOMPARE(longName.size(), 40);
    Ombrel::ColorLibraryColor stored;
    stored.setName(longName);
    ColorEntryDialog dialog;
    dialog.SetColorLibraryColor(stored);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("designationLineEdit"));
    QCOMPARE(name->text(), longName);
    m_sides.answers({"Ok"});
    QCOMPARE(Prompt::exec(dialog), int(QDialog::Accepted));
    QCOMPARE(dialog.editedColor()->name(), longName);

    name->setFocus();
    // Moves the cursor to the end without selecting, so that Backspace removes exactly one
    // character.
    name->end(false);
    // After Backspace the name has 39 characters and the limit has followed it down. Neither "x"
    // nor "y" fits any more, and the first 39 characters remain.
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(name, QStringLiteral("xy"));
    QCOMPARE(name->text(), longName.left(39));
}

void tst_ColorEntryDialog::pickFromALibrary_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("spaces");
    // The script selects C3 before C2 although C2 stands higher in the list: the colour selected
    // first counts, not the topmost row. The space "2" says that the picked ink brought Lab data
    // along.
    QTest::newRow("first selected only") << QStringList{"Ok|ListWidget=Inks|detailTable=C3|detailTable=C2"} << "C3"
                                         << QStringList{"2"};
    // OK without a selected row acts like Cancel: the name typed earlier and the empty data stay.
    QTest::newRow("nothing selected") << QStringList{"Ok|ListWidget=Inks"} << "Mine" << QStringList();
    QTest::newRow("cancelled") << QStringList{"Cancel|ListWidget=Inks|detailTable=C2"} << "Mine" << QStringList();
}

void tst_ColorEntryDialog::pickFromALibrary()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, name);
    QFETCH(QStringList, spaces);
    addInks();
    ColorEntryDialog dialog;
    dialog.Initialize();
    dialog.findChild<QLineEdit*>(QStringLiteral("designationLineEdit"))->setText(QStringLiteral("Mine"));
    m_sides.answers(answers);
    // Emptied just before the picker opens, so that the commands checked below can only come from
    // it.
    m_sides.sim.ClearCommandLog();
    dialog.on_colorLibrariesButton_clicked();
    QCOMPARE(dialog.editedColor()->name(), name);
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("designationLineEdit"))->text(), name);
    QCOMPARE(dataSpaces(dialog), spaces);
    // The picker is the one box shown. Neither colour has tolerances, so there is nothing to
    // choose between.
    QCOMPARE(m_sides.prompts().size(), 1);
    // A picker is on neither side of the main window: no screen command.
    for (const QString& command : SimulatedInstrument::commands(m_sides.sim))
        QVERIFY2(!command.startsWith(QLatin1String("menu go"), Qt::CaseInsensitive), qPrintable(command));
    // A wait cursor set during the pick must have been taken back.
    QVERIFY(!QGuiApplication::overrideCursor());
}

// A library of an older database may hold two colours of one name: each
// row picked brings its own spectrum.
void tst_ColorEntryDialog::pickOneOfTwoNamesakes_data()
{
    QTest::addColumn<bool>("cloud");
    QTest::addColumn<QStringList>("spectra");   // the two colours' reflectance at 400 nm
    QTest::newRow("local library of an older database") << false << QStringList{"0.2", "0.6"};
    QTest::newRow("cloud palette") << true << QStringList{"0.05", "0.06"};
}

// A library of an older database or a cloud palette may hold two colours of
// one name: each row picked brings its own data.
void tst_ColorEntryDialog::pickOneOfTwoNamesakes()
{
    QFETCH(bool, cloud);
    QFETCH(QStringList, spectra);
    const QString paletteId = QStringLiteral("P-1");
    const QString paletteFile = KolvaneCache::folder(Preferences()) + KolvaneCache::paletteFileName(paletteId);
    const QString name = cloud ? QStringLiteral("Solid Coated") : QStringLiteral("Inks");
    if (cloud) {
        // The library entry carries the palette id, and the cache file named after the same id
        // supplies the two colours called "Red".
        QVERIFY(m_sides.local.addKolvaneLibrary(name, paletteId));
        QVERIFY(writePaletteCacheFile(paletteFile,
                                      QByteArray::fromStdString(cloudPaletteDocument({"Red", "Red"}, true).writeString())));
    } else {
        Ombrel::ColorLibrary library;
        ColorLibraryPageFixture::fillSpectral(library, name, {{QStringLiteral("Red"), 0.2}, {QStringLiteral("Red"), 0.6}});
        QString stored = library.name();
        QVERIFY(m_sides.local.DidSetColorLibrary(library, stored));
    }
    QStringList picked;
    // Rows are addressed by number, because the name "Red" would fit both.
    for (const QString& row : {QStringLiteral("#0"), QStringLiteral("#1")}) {
        // A fresh dialog for each row, so that the second pick cannot show data left over from the
        // first.
        ColorEntryDialog dialog;
        dialog.Initialize();
        m_sides.answers({QStringLiteral("Ok|ListWidget=%1|detailTable=%2").arg(name, row)});
        dialog.on_colorLibrariesButton_clicked();
        QCOMPARE(dialog.editedColor()->name(), QStringLiteral("Red"));
        QCOMPARE(dialog.editedColor()->isCloudColor(), cloud);
        // The cast gives null both for missing data and for data of another kind, so one check
        // covers the two cases.
        const auto* values = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataDoubles*>(
            dialog.editedColor()->colorData(Ombrel::FilterM0, Ombrel::ColorSpaceSpectral));
        QVERIFY(values && !values->values().isEmpty());
        picked << QString::number(values->values().first());
    }
    // Removed before the comparison, because a failing QCOMPARE returns from the test at once and
    // would leave the file behind.
    QFile::remove(paletteFile);
    // Sorted, so the order of the namesakes does not matter. Picking the same colour twice would
    // still fail, since "0.2" and "0.2" is not "0.2" and "0.6".
    picked.sort();
    QCOMPARE(picked, spectra);
}

// A job template may hold two patches of one name (grey balances,
// overprints, tints of two solids): each row picked brings its own data.
void tst_ColorEntryDialog::pickOneOfTwoTemplateNamesakes()
{
    const QString name = QStringLiteral("Namesakes");
    // Deleted first, so that the outline is stored under a free name, and again at the end of the
    // test.
    m_sides.local.deleteJobTemplate(name);
    // The two greys share their name and differ only in the numbers 48 and 52, so the name alone
    // cannot tell which one was picked.
    TemplateOutline::store(name, QStringLiteral("P Paper;G Gray 48 50;G Gray 52 50"));
    QStringList picked;
    for (const QString& row : {QStringLiteral("#0"), QStringLiteral("#1"), QStringLiteral("#2")}) {
        ColorEntryDialog dialog;
        dialog.Initialize();
        m_sides.answers({QStringLiteral("Ok|ListWidget=%1|detailTable=%2").arg(name, row)});
        dialog.on_jobTemplatesButton_clicked();
        // The patches of the template are read under M1, unlike the library colours above, which
        // are read under M0.
        const auto* lab = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataLabLch*>(
            dialog.editedColor()->colorData(Ombrel::FilterM1, Ombrel::ColorSpaceLab));
        QVERIFY(lab && !lab->values().isEmpty());
        // Name and L* together, for example "Gray:83": the paper is told apart by its name and the
        // greys by their lightness.
        picked << QStringLiteral("%1:%2").arg(dialog.editedColor()->name()).arg(lab->values().first());
    }
    m_sides.local.deleteJobTemplate(name);
    picked.sort();
    QCOMPARE(picked, (QStringList{"Gray:83", "Gray:87", "Paper:91"}));
}

void tst_ColorEntryDialog::pickerDeletesNothing_data()
{
    // picker: the colour-library or the job-template picker.
    QTest::addColumn<QString>("picker");
    // action: Delete with the focus on the list or on a selected colour of
    // the detail, or the list's menu on the row.
    QTest::addColumn<QString>("action");
    QTest::newRow("colour libraries, Delete in the list") << "libraries" << "list";
    QTest::newRow("colour libraries, Delete in the detail") << "libraries" << "detail";
    QTest::newRow("colour libraries, menu") << "libraries" << "menu";
    QTest::newRow("job templates, Delete in the list") << "templates" << "list";
    QTest::newRow("job templates, menu") << "templates" << "menu";
}

// A picker is there to choose a colour: whatever the operator presses in it,
// the library or job template and its colours stay, and nothing is asked.
void tst_ColorEntryDialog::pickerDeletesNothing()
{
    QFETCH(QString, picker);
    QFETCH(QString, action);
    const bool templates = picker == QLatin1String("templates");
    const QString name = templates ? QStringLiteral("Press") : QStringLiteral("Inks");
    m_sides.local.deleteJobTemplate(name);
    if (templates)
        TemplateOutline::store(name, QStringLiteral("P Paper;S Cyan"));
    else
        QVERIFY(m_sides.addLocal(name, {"C1", "C2"}));
    // Reads the stored names from the database and not from the picker, so a colour that vanished
    // from storage but still shows in the list would be noticed.
    const auto storedColors = [&] {
        return templates ? DatabaseFixture::rows(QStringLiteral("SELECT t.name, c.name FROM job_templates t JOIN "
                                                                "job_templates_colors c ON c.job_id = t.id "
                                                                "ORDER BY c.name"))
                         : colorNames(m_sides.local, name);
    };
    const QStringList before = storedColors();
    // Without this check an empty result before and after would count as unchanged.
    QVERIFY(!before.isEmpty());

    ColorEntryDialog dialog;
    dialog.Initialize();
    // Set at the end of the hook. A QVERIFY that fails inside the lambda leaves only the lambda,
    // and the hook might not run at all; in both cases this stays false and the test fails below.
    bool looked = false;
    // The delete question would be answered Ok; the picker is cancelled.
    HookedAnswerer answerer({"Ok", "Cancel"}, QString(), [&] {
        // The hook runs while the picker is open, when its page can be found as a child of the
        // dialog.
        auto* page = dialog.findChild<GeneralLibrariesForm*>();
        QVERIFY(page);
        // The page has to be visible in the active window, or its widgets cannot take the keyboard
        // focus that the Delete key needs.
        page->window()->show();
        QApplication::setActiveWindow(page->window());
        auto* list = page->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
        list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
        QVERIFY(list->currentItem());
        // Called directly so that the detail table is filled for the chosen entry before a row in
        // it is selected.
        page->DisplayDetail();
        if (action == QLatin1String("menu")) {
            const QPoint onRow = list->visualItemRect(list->currentItem()).center();
            // A real right click sends a mouse press ahead of the context menu event, so both are
            // sent here in that order.
            QMouseEvent press(QEvent::MouseButtonPress, onRow, list->viewport()->mapToGlobal(onRow), Qt::RightButton,
                              Qt::RightButton, Qt::NoModifier);
            QCoreApplication::sendEvent(list->viewport(), &press);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, onRow, list->viewport()->mapToGlobal(onRow));
            QCoreApplication::sendEvent(list->viewport(), &menu);
            // Nothing is left to offer on the row: no menu shows.
            const bool shown = list->itemMenu()->isVisible();
            list->itemMenu()->hide();
            QVERIFY(!shown);
            looked = true;
            return;
        }
        QWidget* target = list;
        if (action == QLatin1String("detail")) {
            QTableView* table = page->detailTable();
            table->selectRow(0);
            QVERIFY(table->selectionModel()->hasSelection());
            target = table;
        }
        target->setFocus();
        // The focus may arrive only through the event loop, so the check is repeated for a while
        // instead of being made once.
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Delete);
        looked = true;
    });
    Prompt::setAnswerer(&answerer);
    if (templates)
        dialog.on_jobTemplatesButton_clicked();
    else
        dialog.on_colorLibrariesButton_clicked();

    QCOMPARE(storedColors(), before);
    QVERIFY(looked);
    // One box means the picker alone. A question about deleting would have been a second one.
    QCOMPARE(answerer.prompts().size(), 1);
    if (templates)
        m_sides.local.deleteJobTemplate(name);
}

// A cloud colour's data cannot be typed over: Enter Values off, its tiles not
// deletable, its spectral tile grey and closed; its density tile opens.
void tst_ColorEntryDialog::cloudColour()
{
    Ombrel::ColorLibraryColor cloud;
    cloud.setName(QStringLiteral("Cloud"));
    cloud.setCloudColor(true);
    // Thirty-one equal reflectances; the test needs the presence of a spectrum and not its shape.
    Ombrel::ColorLibraryColor::ColorDataDoubles spectrum(QVector<double>(31, 0.5));
    spectrum.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM0));
    cloud.setColorData(spectrum, Ombrel::FilterM0, Ombrel::ColorSpaceSpectral);
    Ombrel::ColorLibraryColor::ColorDataDensity density;
    density.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM0));
    cloud.setColorData(density, Ombrel::FilterM0, Ombrel::ColorSpaceDensity);
    ColorEntryDialog dialog;
    dialog.SetColorLibraryColor(cloud);
    QVERIFY(!dialog.findChild<QWidget*>(QStringLiteral("enterValuesButton"))->isEnabled());
    const QList<DeleteableViewButton*> tiles = dialog.dataTiles();
    // The colour has a spectral tile first and a density tile second, and the checks by index
    // below depend on this order.
    QCOMPARE(dataSpaces(dialog), (QStringList{"1", "4"}));
    for (DeleteableViewButton* tile : tiles)
        QVERIFY(!tile->IsDeleteable());
    QVERIFY(tiles.at(0)->autoFillBackground());
    QVERIFY(!tiles.at(1)->autoFillBackground());
    // A delete request of a tile that is not deletable changes nothing.
    emit tiles.at(0)->sgDeleteTriggered(tiles.at(0));
    // The spectrum is still there after the delete request just sent, so the dialog itself refuses
    // it and does not rely on the tile keeping quiet.
    QVERIFY(dialog.editedColor()->HasDataType(Ombrel::ColorSpaceSpectral));
}

void tst_ColorEntryDialog::toleranceChoice_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<bool>("asked");
    // "3:1" is the ToleranceDE of the starting colour and "5:3" the ToleranceDE00 of the library
    // colour "Tol".
    const QStringList earlier{"3:1"};
    const QStringList picked{"5:3"};
    QTest::newRow("both, import") << true << "Tol" << "Ok|useImportedStandardTolerancesRadioButton=true" << picked
                                  << true;
    QTest::newRow("both, standard") << true << "Tol" << "Ok|useCurrentStandardTolerancesRadioButtonRadioButton=true"
                                    << earlier << true;
    QTest::newRow("both, none") << true << "Tol" << "Ok|noTolerancesRadioButton=true" << QStringList() << true;
    // Declined: the earlier tolerances stay, in the colour as on the tiles.
    QTest::newRow("both, cancelled") << true << "Tol" << "Cancel" << earlier << true;
    // OK without a chosen option has the same effect as Cancel.
    QTest::newRow("both, nothing chosen") << true << "Tol" << "Ok" << earlier << true;
    // An empty answer means that no second box is expected, so the script holds just the line for
    // the picker.
    QTest::newRow("picked only") << false << "Tol" << "" << picked << false;
    QTest::newRow("earlier only") << true << "C1" << "" << earlier << false;
    QTest::newRow("neither") << false << "C1" << "" << QStringList() << false;
}

void tst_ColorEntryDialog::toleranceChoice()
{
    QFETCH(bool, before);
    QFETCH(QString, picked);
    QFETCH(QString, answer);
    QFETCH(QStringList, kept);
    QFETCH(bool, asked);
    addInks();
    Ombrel::ColorLibraryColor start;
    start.setName(QStringLiteral("Start"));
    if (before)
        start.addTolerance(tolerance(Tolerance::ToleranceDE, 1));
    ColorEntryDialog dialog;
    dialog.SetColorLibraryColor(start);
    // The starting point: the tiles show the tolerances of the colour before anything is picked.
    QCOMPARE(tileKinds(dialog), kinds(start.tolerances()));
    const QString library = picked == QLatin1String("Tol") ? QStringLiteral("Tols") : QStringLiteral("Inks");
    QStringList answers{QStringLiteral("Ok|ListWidget=%1|detailTable=%2").arg(library, picked)};
    if (!answer.isEmpty())
        answers << answer;
    m_sides.answers(answers);
    dialog.on_colorLibrariesButton_clicked();
    // The name comes from the picked colour in every row, also where the choice is cancelled:
    // declining concerns the tolerances and not the pick.
    QCOMPARE(dialog.editedColor()->name(), picked);
    // Two boxes when both colours have tolerances, the picker and the choice; otherwise the picker
    // alone.
    QCOMPARE(m_sides.prompts().size(), asked ? 2 : 1);
    QCOMPARE(kinds(dialog.editedColor()->tolerances()), kept);
    QCOMPARE(tileKinds(dialog), kept);
}

void tst_ColorEntryDialog::choiceOnlyForAPick_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("then"); // "add": Add Tolerance, "edit": the first tile
    QTest::addColumn<QStringList>("kept");
    const QString importing = QStringLiteral("Ok|useImportedStandardTolerancesRadioButton=true");
    const QString standard = QStringLiteral("Ok|useCurrentStandardTolerancesRadioButtonRadioButton=true");
    QTest::newRow("choice cancelled, then add") << "Cancel" << "add" << QStringList{"3:1", "5:2.5"};
    QTest::newRow("import, then add") << importing << "add" << QStringList{"5:3", "5:2.5"};
    QTest::newRow("standard, then add") << standard << "add" << QStringList{"3:1", "5:2.5"};
    // The first tile then shows the imported "5:3". Editing replaces it, which leaves "5:2.5"
    // alone and not both.
    QTest::newRow("import, then edit") << importing << "edit" << QStringList{"5:2.5"};
    QTest::newRow("none, then add") << "Ok|noTolerancesRadioButton=true" << "add" << QStringList{"5:2.5"};
}

// The choice between the picked and the earlier tolerances is asked for the
// pick only: a tolerance added or changed afterwards goes straight in, as
// confirmed in the tolerance dialog.
void tst_ColorEntryDialog::choiceOnlyForAPick()
{
    QFETCH(QString, choice);
    QFETCH(QString, then);
    QFETCH(QStringList, kept);
    addInks();
    Ombrel::ColorLibraryColor start;
    start.setName(QStringLiteral("Start"));
    start.addTolerance(tolerance(Tolerance::ToleranceDE, 1));
    ColorEntryDialog dialog;
    dialog.SetColorLibraryColor(start);
    // Chooses the DE00 type in the tolerance dialog and sets its limit to 2.5, which gives "5:2.5"
    // in the expected lists.
    const QString de00 = QStringLiteral("Ok|functionTypeComboBox=\u0394E00|dE00_limit=2.5");
    // One line per expected box: the picker, the choice and the tolerance dialog. If the choice
    // were asked again later, it would use up the third line and the checks on count and title
    // below would fail.
    m_sides.answers({"Ok|ListWidget=Tols|detailTable=Tol", choice, de00});
    dialog.on_colorLibrariesButton_clicked();
    QCOMPARE(m_sides.prompts().size(), 2);
    if (then == QLatin1String("add")) {
        dialog.findChild<QPushButton*>(QStringLiteral("addToleranceButton"))->click();
    } else {
        // Stands for the operator opening the tile: the signal is sent directly, with the tile
        // itself as its argument.
        DeleteableViewButton* tile = dialog.toleranceTiles().first();
        emit tile->sgConfigurationTriggered(tile);
    }
    QCOMPARE(m_sides.prompts().size(), 3);
    QCOMPARE(m_sides.prompts().last(), QStringLiteral("Tolerance Editing | "));
    QCOMPARE(kinds(dialog.editedColor()->tolerances()), kept);
    QCOMPARE(tileKinds(dialog), kept);
}

// Add Tolerance follows the eight rule at once, also after a delete.
void tst_ColorEntryDialog::eightTolerances()
{
    Ombrel::ColorLibraryColor color;
    color.setName(QStringLiteral("Full"));
    // The limits 1 to 8 make each tolerance recognisable, so the test can tell later which one was
    // deleted.
    for (int i = 1; i <= 8; ++i)
        color.addTolerance(tolerance(Tolerance::ToleranceDE, i));
    ColorEntryDialog dialog;
    dialog.SetColorLibraryColor(color);
    QCOMPARE(dialog.toleranceTiles().size(), 8);
    QVERIFY(!dialog.canAddTolerance());
    // The ninth is refused without a box or an error; the colour keeps its eight.
    dialog.addTolerance(tolerance(Tolerance::ToleranceDE, 9));
    QCOMPARE(dialog.editedColor()->tolerances().size(), 8);
    // The pointer serves this one signal. Afterwards the tiles are read anew from the dialog,
    // since the deleted tile is no longer among them.
    DeleteableViewButton* third = dialog.toleranceTiles().at(2);
    emit third->sgDeleteTriggered(third);
    QVERIFY(dialog.canAddTolerance());
    QCOMPARE(dialog.toleranceTiles().size(), 7);
    // The third tolerance had type 3 and limit 3, so its absence shows that the right one went and
    // not just any.
    QVERIFY(!kinds(dialog.editedColor()->tolerances()).contains(QStringLiteral("3:3")));
    QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("addToleranceButton"))->isEnabled());
    dialog.addTolerance(tolerance(Tolerance::ToleranceDE, 9));
    QCOMPARE(dialog.toleranceTiles().size(), 8);
    QVERIFY(!dialog.canAddTolerance());
}

void tst_ColorEntryDialog::typedData_data()
{
    QTest::addColumn<bool>("wholeSpace");
    QTest::addColumn<QList<int>>("conditions");
    // Typed for M1: measured M0 and M2 stay.
    QTest::newRow("new values") << false << QList<int>{0, 1, 2};
    // A data tile's edit shows every condition: it replaces the colour space.
    QTest::newRow("tile edit") << true << QList<int>{1};
}

void tst_ColorEntryDialog::typedData()
{
    // True stands for the edit of a tile, which replaces all conditions of the colour space; false
    // for new values, which touch only the conditions that were typed.
    QFETCH(bool, wholeSpace);
    QFETCH(QList<int>, conditions);
    Ombrel::ColorLibraryColor color;
    color.setName(QStringLiteral("Typed"));
    color.setColorData(lab(30, Ombrel::FilterM0), Ombrel::FilterM0, Ombrel::ColorSpaceLab);
    color.setColorData(lab(32, Ombrel::FilterM2), Ombrel::FilterM2, Ombrel::ColorSpaceLab);
    ColorEntryDialog dialog;
    dialog.SetColorLibraryColor(color);
    QVERIFY(dialog.editedColor()->guid().isEmpty());
    auto typed = lab(70, Ombrel::FilterM1);
    // The map holds plain pointers, so the typed data must live until the last call that uses the
    // map.
    ColorEntryDialog::ColorDataMap data;
    data[Ombrel::FilterM1][Ombrel::ColorSpaceLab] = &typed;
    // An empty map stands for nothing typed, and such a call must not give the colour a GUID.
    dialog.applyTypedData(ColorEntryDialog::ColorDataMap(), Ombrel::ColorSpaceLab, wholeSpace);
    QVERIFY(dialog.editedColor()->guid().isEmpty());
    dialog.applyTypedData(data, Ombrel::ColorSpaceLab, wholeSpace);
    // Collects the conditions 0 to 3 that hold Lab data. Starting from 0 and 2, typing 1 gives 0,
    // 1, 2 when the others stay and 1 alone when the space is replaced.
    QList<int> held;
    for (int f = 0; f <= 3; ++f) {
        if (dialog.editedColor()->HasDataTypeForFilter(Ombrel::ColorSpaceLab, Ombrel::EFilter(f)))
            held << f;
    }
    QCOMPARE(held, conditions);
    const QString guid = dialog.editedColor()->guid();
    // Thirty-two hexadecimal digits and four hyphens make 36 characters; with braces it would be
    // 38.
    QCOMPARE(guid.size(), 36);
    QVERIFY(!guid.contains(QLatin1Char('{')));
    // Typing again must not change the identity of the colour, so the GUID of the first entry has
    // to survive.
    dialog.applyTypedData(data, Ombrel::ColorSpaceLab, wholeSpace);
    QCOMPARE(dialog.editedColor()->guid(), guid);
    QCOMPARE(dataSpaces(dialog), QStringList{"2"});
}

void tst_ColorEntryDialog::deletingADataTile()
{
    Ombrel::ColorLibraryColor color;
    color.setName(QStringLiteral("Two kinds"));
    color.setColorData(lab(30, Ombrel::FilterM0), Ombrel::FilterM0, Ombrel::ColorSpaceLab);
    color.setColorData(lab(32, Ombrel::FilterM2), Ombrel::FilterM2, Ombrel::ColorSpaceLab);
    Ombrel::ColorLibraryColor::ColorDataDensity density;
    color.setColorData(density, Ombrel::FilterM1, Ombrel::ColorSpaceDensity);
    ColorEntryDialog dialog;
    dialog.SetColorLibraryColor(color);
    // There is one tile per colour space and not per condition: Lab under M0 and M2 shares the
    // tile "2".
    QCOMPARE(dataSpaces(dialog), (QStringList{"2", "4"}));
    DeleteableViewButton* labTile = dialog.dataTiles().first();
    QVERIFY(labTile->IsDeleteable());
    // Deleting the tile therefore removes the Lab data of both conditions, which the check without
    // a filter confirms.
    emit labTile->sgDeleteTriggered(labTile);
    QCOMPARE(dataSpaces(dialog), QStringList{"4"});
    QVERIFY(!dialog.editedColor()->HasDataType(Ombrel::ColorSpaceLab));
}

void tst_ColorEntryDialog::storeThroughThePage_data()
{
    // Empty stands for adding a new colour; otherwise the row of this colour is opened for
    // editing.
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("colors");
    QTest::addColumn<QStringList>("prompts");
    QTest::newRow("renamed") << "C1" << QStringList{"Ok|designationLineEdit=Renamed"}
                             << QStringList{"C2", "C3", "Renamed"} << QStringList{"Color Entry | "};
    // A colour stored under its unchanged name must not be refused as its own duplicate.
    QTest::newRow("own name") << "C1" << QStringList{"Ok"} << QStringList{"C1", "C2", "C3"}
                              << QStringList{"Color Entry | "};
    // The dialog stays open with the refused name; Cancel then discards it.
    QTest::newRow("another colour's name")
        << "C1" << QStringList{"Ok|designationLineEdit=C2", "Ok", "Cancel"} << QStringList{"C1", "C2", "C3"}
        << QStringList{"Color Entry | ", "Warning | Inks already holds a color named C2. Please choose another name.",
                       "Color Entry | "};
    QTest::newRow("refused, then another name")
        << "C1" << QStringList{"Ok|designationLineEdit=C2", "Ok", "Ok|designationLineEdit=C4"}
        << QStringList{"C2", "C3", "C4"}
        << QStringList{"Color Entry | ", "Warning | Inks already holds a color named C2. Please choose another name.",
                       "Color Entry | "};
    QTest::newRow("new colour") << "" << QStringList{"Ok|designationLineEdit=New"}
                                << QStringList{"C1", "C2", "C3", "New"} << QStringList{"Color Entry | "};
    // The script ends after the warning. The dialog opens a third time, finds no answer, and
    // nothing is stored.
    QTest::newRow("new colour, taken name")
        << "" << QStringList{"Ok|designationLineEdit=C3", "Ok"} << QStringList{"C1", "C2", "C3"}
        << QStringList{"Color Entry | ", "Warning | Inks already holds a color named C3. Please choose another name.",
                       "Color Entry | "};
}

void tst_ColorEntryDialog::storeThroughThePage()
{
    QFETCH(QString, edited);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, colors);
    QFETCH(QStringList, prompts);
    addInks();
    auto form = pageWithEntry();
    m_sides.answers(answers);
    // The two ways into the dialog from the page: adding an item, or a double click on an existing
    // row.
    if (edited.isEmpty()) {
        form->_addDetailItem();
    } else {
        const QModelIndex row = detailRow(*form, edited);
        QVERIFY(row.isValid());
        form->_TableDoubleClicked(row);
    }
    QCOMPARE(m_sides.prompts(), prompts);
    // Sorted, because the test asks which colours are stored and not in which order.
    QStringList stored = colorNames(m_sides.local, QStringLiteral("Inks"));
    stored.sort();
    QCOMPARE(stored, colors);
}

// The database refuses the colour while the dialog is open: the reason shows,
// the dialog keeps the edit, and a second OK (the cause mended) stores it once.
void tst_ColorEntryDialog::failedStoreKeepsTheDialog()
{
    addInks();
    // Makes the database refuse this one name, so the failure comes from storing and not from the
    // dialog's own checks.
    QVERIFY(Sides::refuseColorInsert(QStringLiteral("Added")));
    auto form = pageWithEntry();
    // The hook drops the trigger when the warning is answered. The last "Ok" changes no field: the
    // name "Added" must still stand in the dialog for the second attempt to store it.
    HookedAnswerer answerer({"Ok|designationLineEdit=Added", "Ok", "Ok"}, QStringLiteral("Warning"),
                            [] { DatabaseFixture::exec(QStringLiteral("DROP TRIGGER IF EXISTS fail_colour_insert")); });
    Prompt::setAnswerer(&answerer);
    QVERIFY(form->_addDetailItem());
    QCOMPARE(answerer.prompts(),
             (QStringList{"Color Entry | ", "Warning | Could not add Added", "Color Entry | "}));
    // Exactly once: the failed attempt must leave no half-stored colour beside the one from the
    // second attempt.
    QCOMPARE(colorNames(m_sides.local, QStringLiteral("Inks")).count(QStringLiteral("Added")), 1);
    // C1, C2 and C3 and the new colour.
    QCOMPARE(form->detailTable()->model()->rowCount(), 4);
}

// Enter Values for a new colour: its tiles follow, the colour gets a GUID of
// 36 characters without braces, and a second entry keeps it.
void tst_ColorEntryDialog::enterValuesForANewColour()
{
    ColorEntryDialog dialog;
    dialog.Initialize();
    // The fields are set in the order of the line: the type first, then the M0 check, the
    // illuminant and the three values. The entry in the illuminant box ends with a degree sign,
    // which is appended as a character code.
    m_sides.answers({QStringLiteral("Ok|typeComboBox=CIE L*a*b*|labM0Check=true|labM0IllumObs=D55/10")
                         + QChar(0x00B0) + QStringLiteral("|labM0Value1=55|labM0Value2=-20|labM0Value3=10")});
    dialog.on_enterValuesButton_clicked();
    QCOMPARE(m_sides.prompts(), QStringList{"Enter Values | "});
    QCOMPARE(dataSpaces(dialog), QStringList{"2"});
    const auto* typed = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataLabLch*>(
        dialog.editedColor()->colorData(Ombrel::FilterM0, Ombrel::ColorSpaceLab));
    QVERIFY(typed);
    QCOMPARE(typed->values(), (QVector<double>{55, -20, 10}));
    // The specification gives the text back without the degree sign of the box.
    QCOMPARE(typed->specification()->IllumObsText(), QStringLiteral("D55/10"));
    const QString guid = dialog.editedColor()->guid();
    QCOMPARE(guid.size(), 36);
    QVERIFY(!guid.contains(QLatin1Char('{')));

    m_sides.answers({"Ok|typeComboBox=Density|densityM1Check=true|densityM1Value=1.2"});
    dialog.on_enterValuesButton_clicked();
    // The density joins the Lab data entered before and does not replace it, as the two belong to
    // different colour spaces.
    QCOMPARE(dataSpaces(dialog), (QStringList{"2", "4"}));
    QCOMPARE(dialog.editedColor()->guid(), guid);
    // Cancel changes nothing.
    m_sides.answers({"Cancel|typeComboBox=Density|densityM2Check=true"});
    dialog.on_enterValuesButton_clicked();
    QVERIFY(!dialog.editedColor()->HasDataTypeForFilter(Ombrel::ColorSpaceDensity, Ombrel::FilterM2));
}

// A spectrum typed for M1 into a colour measured under M0 to M3 replaces M1
// only.
void tst_ColorEntryDialog::typedSpectrumLeavesOtherConditions()
{
    Ombrel::ColorLibraryColor picked;
    picked.setName(QStringLiteral("Picked"));
    for (int f = 0; f <= 3; ++f) {
        // Each condition gets its own level, 0.1 for M0 up to 0.4 for M3, so a spectrum that ended
        // up under the wrong condition is seen.
        Ombrel::ColorLibraryColor::ColorDataDoubles spectrum(QVector<double>(31, 0.1 + f / 10.0));
        spectrum.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::EFilter(f)));
        picked.setColorData(spectrum, Ombrel::EFilter(f), Ombrel::ColorSpaceSpectral);
    }
    ColorEntryDialog dialog;
    dialog.SetColorLibraryColor(picked);
    // The script can tick M1 but the values go into a table, so the hook fills it while the box is
    // open, just before OK is given.
    HookedAnswerer answerer({"Ok|typeComboBox=Spectral|spectralM1Check=true"}, QStringLiteral("Enter Values"),
                            [&dialog] {
                                auto* table = dialog.findChild<SpectralTableWidget*>(QStringLiteral("spectralM1Table"));
                                QVERIFY(table);
                                table->showValues(QVector<double>(31, 0.9));
                            });
    Prompt::setAnswerer(&answerer);
    dialog.on_enterValuesButton_clicked();
    QCOMPARE(answerer.prompts(), QStringList{"Enter Values | "});
    // Four conditions still make a single spectral tile.
    QCOMPARE(dataSpaces(dialog), QStringList{"1"});
    for (int f = 0; f <= 3; ++f) {
        const auto* data = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataDoubles*>(
            dialog.editedColor()->colorData(Ombrel::EFilter(f), Ombrel::ColorSpaceSpectral));
        QVERIFY(data);
        // M1 must hold 0.9 and the others their old level, for example 0.4 for M3. The level is
        // computed by the same expression as above, so the numbers match exactly.
        QCOMPARE(data->values(), QVector<double>(31, f == 1 ? 0.9 : 0.1 + f / 10.0));
    }
    // The answerer is a local object, so the pointer to it is taken back before it is destroyed.
    Prompt::setAnswerer(nullptr);
}

// A data tile opens its colour space for editing: the type is fixed, the
// stored conditions come checked, and the result replaces the colour space.
void tst_ColorEntryDialog::editingADataTile()
{
    Ombrel::ColorLibraryColor color;
    color.setName(QStringLiteral("Edited"));
    color.setColorData(lab(30, Ombrel::FilterM0), Ombrel::FilterM0, Ombrel::ColorSpaceLab);
    color.setColorData(lab(32, Ombrel::FilterM2), Ombrel::FilterM2, Ombrel::ColorSpaceLab);
    ColorEntryDialog dialog;
    dialog.SetColorLibraryColor(color);
    DeleteableViewButton* tile = dialog.dataTiles().first();
    // The operator unchecks M0 and changes M2's L*.
    m_sides.answers({"Ok|labM0Check=false|labM2Value1=44"});
    emit tile->sgConfigurationTriggered(tile);
    QCOMPARE(m_sides.prompts(), QStringList{"Enter Values | "});
    // M0 was unticked, and since the edit replaces the whole colour space its stored values
    // disappear with it.
    QVERIFY(!dialog.editedColor()->HasDataTypeForFilter(Ombrel::ColorSpaceLab, Ombrel::FilterM0));
    const auto* m2 = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataLabLch*>(
        dialog.editedColor()->colorData(Ombrel::FilterM2, Ombrel::ColorSpaceLab));
    QVERIFY(m2);
    // L* is the typed 44, while 5 and -5 were filled in from the stored data and came back
    // unchanged.
    QCOMPARE(m2->values(), (QVector<double>{44, 5, -5}));
    QCOMPARE(dataSpaces(dialog), QStringList{"2"});
}

QTEST_MAIN(tst_ColorEntryDialog)
#include "tst_ColorEntryDialog.moc"
