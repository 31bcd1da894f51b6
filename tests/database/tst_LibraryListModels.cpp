/*
 * Checks the item models that DataAccessor builds for colour libraries and job templates, and the
 * signal MySqlTableModel sends after a selection. Before each test row init() fills a fresh
 * database; the test adds what else it needs, asks for a model and compares the displayed cells
 * with expected text. The cloud colour tests also load a palette through KolvaneController. There
 * a row takes over its cached copy once its type cell has been read, so column 0 has to be read
 * before the others.
 */
#include "ColorDataLabLch.h"
#include "ColorLibraryColor.h"
#include "DBSource.h"
#include "DataAccessor.h"
#include "KolvaneController.h"
#include "LocalContent.h"
#include "MySqlTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace LocalContent;

namespace {

// Every row of a model as its display values joined with '|'.
QStringList displayRows(const QAbstractItemModel& model)
{
    // Reads each row from column 0 rightwards. The cloud colour tests rely on this, because
    // reading the type first lets the later cells of that row show the cached copy. A model
    // without rows gives an empty list.
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList values;
        for (int column = 0; column < model.columnCount(); ++column) {
            const QVariant value = model.index(row, column).data();
            values.append(value.isNull() ? QStringLiteral("NULL") : value.toString());
        }
        rows.append(values.join(QLatin1Char('|')));
    }
    return rows;
}

} // namespace

// QtTest runs the private slots in declaration order. A slot ending in _data fills the table for
// the slot of the same name, and init() and cleanup() run around every row of that table, so no
// row sees what another one stored.
class tst_LibraryListModels : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void colorLibraryRowsByFilter_data();
    void colorLibraryRowsByFilter();
    void jobTemplateRowsAndMasks_data();
    void jobTemplateRowsAndMasks();
    void headersAndToolTips();
    void cloudColorTakesTheCachedCopysKindsAndColour();
    void cloudNamesakesShowTheirOwnCachedCopies();
    void modelsPassTheModelTester();
    void tableModelAnnouncesEverySelection();

private:
    std::unique_ptr<TestDatabase> _database;
    // The shared instance, borrowed and not deleted here.
    DataAccessor* _db = DataAccessor::Instance();
};

void tst_LibraryListModels::init()
{
    _database.reset(new TestDatabase);
    QVERIFY(_database->open());
    // The three colours of Lib differ in which of the kinds for M0 to M3 are filled. beta is
    // stored first but expected last, so insertion order cannot pass for sorting.
    const int library = addLibrary(QStringLiteral("Lib"));
    addLibraryColor(library, {QStringLiteral("beta"), {QStringLiteral("SPECTRAL"), QString(), QStringLiteral("LAB"), QString()}, 255});
    addLibraryColor(library, {QStringLiteral("Alpha"), {QStringLiteral("LAB"), QStringLiteral("LCH"), QString(), QString()}, 65280});
    // m2type NULL: no data for M2.
    const int gamma = addLibraryColor(library, {QStringLiteral("Gamma"), {QString(), QString(), QString(), QStringLiteral("SPECTRAL")}, 7});
    // Alpha keeps an empty text for M2 while Gamma gets NULL. The M2 filter has to drop both,
    // which leaves beta alone.
    QVERIFY(run(QStringLiteral("UPDATE colors SET m2type = NULL WHERE id = ?"), {gamma}));
    const int other = addLibrary(QStringLiteral("Other"));
    addLibraryColor(other, {QStringLiteral("Elsewhere")});
}

void tst_LibraryListModels::cleanup()
{
    // Destroys the database before the next init() constructs another; the reset(new ...) there
    // would otherwise build the new one while the old one still existed.
    _database.reset();
}

void tst_LibraryListModels::colorLibraryRowsByFilter_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("rows");
    // The cells are type, name, the kinds for M0 to M3 and the colour. Alpha has LAB for M0, LCH
    // for M1 and nothing for M2 and M3, hence the two empty cells before 65280.
    const QString alpha = QStringLiteral("1|Alpha|LAB|LCH|||65280");
    const QString gamma = QStringLiteral("1|Gamma||||SPECTRAL|7");
    const QString beta = QStringLiteral("1|beta|SPECTRAL||LAB||255");
    // Ordered by the column's own collation: capitals first.
    QTest::newRow("all") << 4 << QStringList{alpha, gamma, beta};
    // A filter keeps the colours that have a kind for that condition: Alpha and beta for M0, but
    // not Gamma, which has one for M3 alone. A kept row still shows its other kinds.
    QTest::newRow("M0") << 0 << QStringList{alpha, beta};
    QTest::newRow("M1") << 1 << QStringList{alpha};
    QTest::newRow("M2") << 2 << QStringList{beta};
    QTest::newRow("M3") << 3 << QStringList{gamma};
    // A number that is no known filter yields no rows instead of falling back to the full list.
    QTest::newRow("unknown filter") << 5 << QStringList{};
}

void tst_LibraryListModels::colorLibraryRowsByFilter()
{
    QFETCH(int, filter);
    QFETCH(QStringList, rows);
    std::unique_ptr<QAbstractItemModel> model(
        _db->itemModelForColorLibraryWithName(QStringLiteral("Lib"), static_cast<Ombrel::EFilter>(filter)));
    QCOMPARE(model->columnCount(), 7);
    // NULL and empty text count as equal here, so Gamma's NULL for M2 matches an empty cell. The
    // rows are compared in the order they come, which also checks the sorting.
    QCOMPARE(displayRows(*model).replaceInStrings(QStringLiteral("NULL"), QString()), rows);
}

void tst_LibraryListModels::jobTemplateRowsAndMasks_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("includeTints");
    QTest::addColumn<QStringList>("rows");

    // The cells are type, name, M0 to M3, colour, tolerance and patch type. Solid reads as
    // SPECTRAL for M0, LAB for M1, nothing for M2 and M3, then colour 2, tolerance 1 and patch
    // type 2.
    const QString paper = QStringLiteral("1|Paper|SPECTRAL|NULL|NULL|NULL|1|1|1");
    const QString solid = QStringLiteral("1|Solid|SPECTRAL|LAB|NULL|NULL|2|1|2");
    const QString tint = QStringLiteral("1|Tint|SPECTRAL|NULL|NULL|NULL|3|1|3");
    // Under the M0 filter the tint's colour comes out as 0 although 3 is stored; without a filter
    // it shows 3.
    const QString tintUncoloured = QStringLiteral("1|Tint|SPECTRAL|NULL|NULL|NULL|0|1|3");
    // Odd is stored with SPECTRAL and colour 4. The unfiltered list masks the kind as NULL and the
    // colour as 0, whereas the M0 list shows the stored kind and still masks the colour.
    const QString odd = QStringLiteral("1|Odd|NULL|NULL|NULL|NULL|0|NULL|7");
    const QString oddStored = QStringLiteral("1|Odd|SPECTRAL|NULL|NULL|NULL|0|NULL|7");
    QTest::newRow("all conditions, tints") << 4 << true << QStringList{paper, solid, tint, odd};
    // Leaving out tints drops Odd with its patch type 7 as well as Tint.
    QTest::newRow("all conditions, no tints") << 4 << false << QStringList{paper, solid};
    QTest::newRow("M0, tints") << 0 << true << QStringList{paper, solid, tintUncoloured, oddStored};
    QTest::newRow("M0, no tints") << 0 << false << QStringList{paper, solid};
    QTest::newRow("M1, tints") << 1 << true << QStringList{solid};
    QTest::newRow("M2") << 2 << true << QStringList{};
    QTest::newRow("M3, no tints") << 3 << false << QStringList{};
    QTest::newRow("unknown filter") << 5 << true << QStringList{};
}

void tst_LibraryListModels::jobTemplateRowsAndMasks()
{
    QFETCH(int, filter);
    QFETCH(bool, includeTints);
    QFETCH(QStringList, rows);
    const int id = addTemplate(QStringLiteral("T"));
    addPatch(id, {QStringLiteral("Paper"), {QStringLiteral("SPECTRAL")}, 1}, 1);
    addPatch(id, {QStringLiteral("Solid"), {QStringLiteral("SPECTRAL"), QStringLiteral("LAB")}, 2}, 2);
    addPatch(id, {QStringLiteral("Tint"), {QStringLiteral("SPECTRAL")}, 3}, 3);
    addPatch(id, {QStringLiteral("Odd"), {QStringLiteral("SPECTRAL")}, 4}, 7);
    // This template's name differs from T only in case, so its patch would appear in the result if
    // names were matched without regard to case.
    addPatch(addTemplate(QStringLiteral("t")), {QStringLiteral("Elsewhere")}, 2);
    // Solid keeps its LAB for M1, because the condition touches empty values only. That makes it
    // the one patch the M1 filter finds.
    QVERIFY(run(QStringLiteral("UPDATE job_templates_colors SET m1type = NULL WHERE m1type = ''")));
    QVERIFY(run(QStringLiteral("UPDATE job_templates_colors SET m2type = NULL, m3type = NULL")));

    std::unique_ptr<QAbstractItemModel> model(
        _db->itemModelForJobTemplateWithName(QStringLiteral("T"), includeTints, static_cast<Ombrel::EFilter>(filter)));
    QCOMPARE(model->columnCount(), 9);
    QStringList shown = displayRows(*model);
    shown.sort();   // the database chooses the row order
    rows.sort();
    QCOMPARE(shown, rows);
}

void tst_LibraryListModels::headersAndToolTips()
{
    const int id = addTemplate(QStringLiteral("T"));
    addPatch(id, {QStringLiteral("Solid")}, 2);
    std::unique_ptr<QAbstractItemModel> library(_db->itemModelForColorLibraryWithName(QStringLiteral("Lib"), Ombrel::FilterNone));
    std::unique_ptr<QAbstractItemModel> jobTemplate(_db->itemModelForJobTemplateWithName(QStringLiteral("T"), true, Ombrel::FilterNone));

    const QStringList titles{QStringLiteral("Type"), QStringLiteral("Name"), QStringLiteral("M0"), QStringLiteral("M1"),
                             QStringLiteral("M2"), QStringLiteral("M3"), QStringLiteral("Color"),
                             QStringLiteral("Tolerance"), QStringLiteral("Patch Type")};
    const QStringList tips{QString(), QString(), QStringLiteral("M0 - No-Filter"), QStringLiteral("M1 - Daylight"),
                           QStringLiteral("M2 - UV-Cut Filter"), QStringLiteral("M3 - Polarization Filter"), QString()};
    // tips ends before the loop does, and value() returns an empty string past the end, so
    // sections 7 and 8 are expected to have no tool tip. titles.at() needs an entry for every
    // section.
    for (int section = 0; section < 9; ++section) {
        const QString tip = tips.value(section);
        if (section < 7) {
            QCOMPARE(library->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString(), titles.at(section));
            // The models differ in the edit role: the library has no title there, while the job
            // template repeats its display title.
            QCOMPARE(library->headerData(section, Qt::Horizontal, Qt::EditRole).toString(), QString());
            QCOMPARE(library->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString(), tip);
        }
        QCOMPARE(jobTemplate->headerData(section, Qt::Horizontal, Qt::EditRole).toString(), titles.at(section));
        QCOMPARE(jobTemplate->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString(), titles.at(section));
        QCOMPARE(jobTemplate->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString(), tip);
    }
    // Cells: only the patch type has a tool tip, the number itself.
    QCOMPARE(jobTemplate->index(0, 8).data(Qt::ToolTipRole).toInt(), 2);
    QVERIFY(!jobTemplate->index(0, 1).data(Qt::ToolTipRole).isValid());
    QVERIFY(!library->index(0, 1).data(Qt::ToolTipRole).isValid());
}

void tst_LibraryListModels::cloudColorTakesTheCachedCopysKindsAndColour()
{
    const int library = addLibrary(QStringLiteral("With cloud colours"));
    addLibraryColor(library, {QStringLiteral("Cloud red"), {QStringLiteral("LCH"), QStringLiteral("LCH"), QString(), QString()}, 5, 1,
                              QStringLiteral("GUID-RED")});
    // Shares the GUID but is not marked as a cloud colour, so it has to stay type 1 with its own
    // colour 9 even when the cache holds that GUID.
    addLibraryColor(library, {QStringLiteral("Plain"), {QStringLiteral("LAB")}, 9, 0, QStringLiteral("GUID-RED")});

    Ombrel::ColorLibraryColor cached;
    // Lower case here and upper case in the table, so the lookup has to ignore case.
    cached.setGuid(QStringLiteral("guid-red"));
    cached.setCloudColor(true);
    // The copy has data for M1 alone. The row therefore later keeps its stored LCH for M0 and
    // changes from LCH to LAB for M1.
    cached.setColorData(Ombrel::ColorLibraryColor::ColorDataLabLch({48.0, 70.0, 40.0}), Ombrel::FilterM1,
                        Ombrel::ColorSpaceLab);
    QVERIFY(cached.RGBValue() != 0u);

    KolvaneController controller;
    bool available = false;
    controller.setPaletteLoader([&](Ombrel::KolvaneColorLibrary& palette, const QString&) {
        if (!available)
            return false;
        palette.AddColor(new Ombrel::ColorLibraryColor(cached));
        return true;
    });
    std::unique_ptr<QAbstractItemModel> model(
        _db->itemModelForColorLibraryWithName(QStringLiteral("With cloud colours"), Ombrel::FilterNone));
    // While no copy is cached, the cloud colour shows type 3 with its stored kinds and colour.
    QCOMPARE(displayRows(*model).replaceInStrings(QStringLiteral("NULL"), QString()),
             (QStringList{QStringLiteral("3|Cloud red|LCH|LCH|||5"), QStringLiteral("1|Plain|LAB||||9")}));

    available = true;
    // available must be true by now, since the loader reads it by reference when it runs. The
    // cells are read after waitForLoads() so that the result does not depend on when the load
    // finishes.
    controller.PaletteComplete(QStringLiteral("P1"));
    controller.waitForLoads();
    // Columns 2 to 6 keep the stored values until the row's type was shown.
    QCOMPARE(model->index(0, 6).data().toInt(), 5);
    QCOMPARE(model->index(0, 0).data().toInt(), 2);
    QCOMPARE(displayRows(*model).replaceInStrings(QStringLiteral("NULL"), QString()),
             (QStringList{QStringLiteral("2|Cloud red|LCH|LAB|||%1").arg(cached.RGBValue()),
                          QStringLiteral("1|Plain|LAB||||9")}));

    // A local colour of the same name, stored later, does not hide the cloud
    // colour's GUID.
    addLibraryColor(library, {QStringLiteral("Cloud red"), {QStringLiteral("LAB")}, 9, 0, QStringLiteral("OTHER")});
    model.reset(_db->itemModelForColorLibraryWithName(QStringLiteral("With cloud colours"), Ombrel::FilterNone));
    QStringList types;
    for (int row = 0; row < model->rowCount(); ++row)
        types.append(model->index(row, 0).data().toString() + model->index(row, 1).data().toString());
    types.sort();
    QCOMPARE(types, (QStringList{QStringLiteral("1Cloud red"), QStringLiteral("1Plain"), QStringLiteral("2Cloud red")}));
}

// Two cloud colours of one name, in a colour library and in a job template:
// each row shows the cached copy of its own GUID.
void tst_LibraryListModels::cloudNamesakesShowTheirOwnCachedCopies()
{
    // QMap keeps its keys sorted, so first() is guid-blue and last() is guid-red.
    QMap<QString, Ombrel::ColorLibraryColor> cached;
    for (const auto& entry : {qMakePair(QStringLiteral("guid-red"), QVector<double>{48.0, 70.0, 40.0}),
                              qMakePair(QStringLiteral("guid-blue"), QVector<double>{40.0, 10.0, -50.0})}) {
        Ombrel::ColorLibraryColor& color = cached[entry.first];
        color.setGuid(entry.first);
        color.setCloudColor(true);
        color.setColorData(Ombrel::ColorLibraryColor::ColorDataLabLch(entry.second), Ombrel::FilterM1,
                           Ombrel::ColorSpaceLab);
    }
    // If both copies had the same colour, a row showing the wrong one would go unnoticed.
    QVERIFY(cached.first().RGBValue() != cached.last().RGBValue());
    KolvaneController controller;
    controller.setPaletteLoader([&](Ombrel::KolvaneColorLibrary& palette, const QString&) {
        for (const Ombrel::ColorLibraryColor& color : cached)
            palette.AddColor(new Ombrel::ColorLibraryColor(color));
        return true;
    });
    controller.PaletteComplete(QStringLiteral("P1"));
    controller.waitForLoads();

    const int library = addLibrary(QStringLiteral("Namesakes"));
    const int jobTemplate = addTemplate(QStringLiteral("Namesakes"));
    // Name, kind and stored colour are the same in both rows, so the GUID alone tells them apart.
    // A 5 in the result would mean that the cached copy was not used.
    for (const QString& guid : {QStringLiteral("GUID-RED"), QStringLiteral("GUID-BLUE")}) {
        addLibraryColor(library, {QStringLiteral("Cloud"), {QStringLiteral("LAB")}, 5, 1, guid});
        addPatch(jobTemplate, {QStringLiteral("Cloud"), {QStringLiteral("LAB")}, 5, 1, guid}, 4);
    }
    const QStringList expected{QStringLiteral("2|%1").arg(cached.value(QStringLiteral("guid-blue")).RGBValue()),
                               QStringLiteral("2|%1").arg(cached.value(QStringLiteral("guid-red")).RGBValue())};
    for (const bool colorLibrary : {true, false}) {
        std::unique_ptr<QAbstractItemModel> model(
            colorLibrary ? _db->itemModelForColorLibraryWithName(QStringLiteral("Namesakes"), Ombrel::FilterNone)
                         : _db->itemModelForJobTemplateWithName(QStringLiteral("Namesakes"), true, Ombrel::FilterNone));
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row) {
            // The type first: the cached copy is found when it is shown.
            const QString type = model->index(row, 0).data().toString();
            shown << type + QLatin1Char('|') + model->index(row, 6).data().toString();
        }
        shown.sort();
        QStringList sortedExpected = expected;
        sortedExpected.sort();
        QCOMPARE(shown, sortedExpected);
    }
}

void tst_LibraryListModels::modelsPassTheModelTester()
{
    const int id = addTemplate(QStringLiteral("T"));
    addPatch(id, {QStringLiteral("Solid")}, 2);
    addPatch(id, {QStringLiteral("Tint")}, 3);
    std::unique_ptr<QAbstractItemModel> library(_db->itemModelForColorLibraryWithName(QStringLiteral("Lib"), Ombrel::FilterNone));
    std::unique_ptr<QAbstractItemModel> jobTemplate(_db->itemModelForJobTemplateWithName(QStringLiteral("T"), true, Ombrel::FilterNone));
    // The tester checks the model on construction and again when the model sends signals, and
    // reports a violation as a test failure. Declared after the models, the testers are destroyed
    // before them.
    QAbstractItemModelTester libraryTester(library.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester templateTester(jobTemplate.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(library->rowCount(), 3);
    QCOMPARE(jobTemplate->rowCount(), 2);
}

void tst_LibraryListModels::tableModelAnnouncesEverySelection()
{
    MySqlTableModel model;
    // The spy has to exist before the first select(), because it records only signals sent after
    // its creation.
    QSignalSpy selected(&model, &MySqlTableModel::selected);
    model.setTable(QStringLiteral("color_libraries"));
    QVERIFY(model.select());
    QCOMPARE(selected.count(), 1);
    QCOMPARE(model.rowCount(), 2);

    model.setTable(QStringLiteral("no_such_table"));
    QVERIFY(!model.select());
    // The failed selection is announced too, which takes the total from 1 to 2. A listener cannot
    // take the signal as proof of success.
    QCOMPARE(selected.count(), 2);
}

QTEST_GUILESS_MAIN(tst_LibraryListModels)
#include "tst_LibraryListModels.moc"
