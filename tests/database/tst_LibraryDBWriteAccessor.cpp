#include "ColorLibraryDBWriteAccessor.h"
#include "DBSource.h"
#include "DataAccessor.h"
#include "JobTemplateDBWriteAccessor.h"
#include "LibraryContent.h"
#include "LocalContent.h"
#include "LogCapture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

#include <unistd.h>

using namespace LocalContent;
using namespace LibraryContent;

using Setup = std::function<bool()>;
// Qt Test carries column values as QVariant, so a callback type has to be a registered metatype
// before addColumn and QFETCH accept it.
Q_DECLARE_METATYPE(Setup)
using ColorChange = std::function<bool(DBSource&)>;
Q_DECLARE_METATYPE(ColorChange)

// Storing whole colour libraries and job templates: the rows written, the
// unique name, progress, and that a store which fails anywhere leaves the
// database exactly as it was.
class tst_LibraryDBWriteAccessor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void failedStoreLeavesTheDatabaseAsItWas_data();
    void failedStoreLeavesTheDatabaseAsItWas();
    void operationStartedInsideAStoreIsRefused();
    void nonFiniteValueFailsTheStore_data();
    void nonFiniteValueFailsTheStore();
    void progress_data();
    void progress();
    void equalSpecificationsShareOneRow();
    void addedColorReusesAnIdenticalSpecificationRow_data();
    void addedColorReusesAnIdenticalSpecificationRow();
    void addColorToAMissingLibraryWritesNothing();
    void templateTolerancesTakeTheConfiguredDefaults();
    void templateToleranceValuesFallBackToCoefficients_data();
    void templateToleranceValuesFallBackToCoefficients();
    void templatePatchesAreStoredDepthFirstWithoutRecipes();
    void replaceKeepsTheOldContentWhenTheNewFails();
    void readOnlyLibraryKeepsEveryColor_data();
    void readOnlyLibraryKeepsEveryColor();

private:
    static QString templateFailsAt(const QString& table, const QString& condition);
    // Held by pointer so that it can be destroyed and rebuilt around each data row, not only once
    // per test class.
    std::unique_ptr<TestDatabase> _database;
    QTemporaryDir _dir;
};

void tst_LibraryDBWriteAccessor::init()
{
    // Runs before each data row. The tests that expect absolute counts, such as two rows in
    // colorspecification, depend on this fresh start.
    _database.reset(new TestDatabase);
    QVERIFY(_database->open());
}

void tst_LibraryDBWriteAccessor::cleanup()
{
    _database.reset();
}

// Builds a trigger that makes a chosen insert fail. RAISE(ABORT) undoes just the failing statement
// and leaves earlier rows of the transaction in place, so a clean result afterwards has to come
// from the rollback of the store. The condition may refer to NEW. The trigger name is fixed, so a
// second one on the same connection needs the first dropped.
QString tst_LibraryDBWriteAccessor::templateFailsAt(const QString& table, const QString& condition)
{
    // TEMP keeps the trigger in the connection's temporary schema, outside the database file.
    return QStringLiteral("CREATE TEMP TRIGGER injected BEFORE INSERT ON %1 WHEN %2 "
                          "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
        .arg(table, condition);
}

// Each row names a point of failure, the setup that causes it and the name the caller should be
// left with. "Lib-2" means that the unique name was already chosen when the store failed: "Lib" is
// taken by earlier content. "Lib" means that the store gave up before choosing one.
void tst_LibraryDBWriteAccessor::failedStoreLeavesTheDatabaseAsItWas_data()
{
    QTest::addColumn<bool>("jobTemplate");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("nameAfter");

    // Captures by value, because the returned setup runs long after the arguments of this call are
    // gone.
    auto trigger = [](const QString& table, const QString& condition) {
        return Setup([=] { return DatabaseFixture::exec(templateFailsAt(table, condition)); });
    };
    QTest::newRow("1st of 5 colours") << false << trigger("colors", "NEW.name = 'C1'") << "Lib-2";
    QTest::newRow("3rd of 5 colours") << false << trigger("colors", "NEW.name = 'C3'") << "Lib-2";
    QTest::newRow("a reflectance row") << false << trigger("reflectances", "NEW.FilterCategory = 'M2'") << "Lib-2";
    QTest::newRow("a recipe row") << false << trigger("recipeColorants", "NEW.name = 'Base'") << "Lib-2";
    // The tolerance row holds only a color_id, so the condition looks the patch name up. It can
    // match only if the patch row was inserted before its tolerances; otherwise the subquery gives
    // NULL and the trigger stays silent.
    QTest::newRow("a child patch's tolerance row")
        << true
        << trigger("job_templates_tolerances",
                   "(SELECT name FROM job_templates_colors WHERE id = NEW.color_id) = 'Spot 50'")
        << "Lib-2";
    // Patch type 3 belongs to the child patch "Spot 50", so the parent patches are already written
    // when this insert fails.
    QTest::newRow("a child patch's row") << true << trigger("patch_types", "NEW.patchType = 3") << "Lib-2";
    // The tolerance column of a patch is set by an UPDATE after the row exists, so this case needs
    // an update trigger where the others use an insert trigger.
    QTest::newRow("the tolerance mark")
        << true
        << Setup([] {
               return DatabaseFixture::exec(QStringLiteral(
                   "CREATE TEMP TRIGGER injected BEFORE UPDATE OF tolerance ON job_templates_colors "
                   "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
           })
        << "Lib-2";
    // Capping the page count at its present value stops the file from growing. Inserts still
    // succeed while existing pages have room, which is why the test stores 300 colours for this
    // row instead of 5.
    QTest::newRow("a full database") << false << Setup([] {
        const int pages = DatabaseFixture::value(QStringLiteral("PRAGMA page_count")).toInt();
        return DatabaseFixture::exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    }) << "Lib-2";
    // SQLite does not nest BEGIN, so the store cannot open its own transaction here and the name
    // stays as given.
    QTest::newRow("inside an open transaction")
        << false << Setup([] { return DatabaseFixture::exec(QStringLiteral("BEGIN")); }) << "Lib";
    // Changing the permission does not affect a handle that is already open, so the path is set
    // again and the database initialised once more to get a connection under the new permission.
    QTest::newRow("a read-only file") << false << Setup([] {
        DataAccessor* db = DataAccessor::Instance();
        const QString path = db->databasePath();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        db->setDatabasePath(path);
        db->initDb();
        // The owner of every file: the permission alone does not stop it.
        if (::geteuid() == 0)
            return DatabaseFixture::exec(QStringLiteral("PRAGMA query_only = ON"));
        return true;
    }) << "Lib";
}

// Stores one library and one template as earlier content, takes a snapshot, arms the failure and
// then stores a second object of the kind under test. Both the return value and the full content
// are checked, since a store could report failure and still leave rows behind.
void tst_LibraryDBWriteAccessor::failedStoreLeavesTheDatabaseAsItWas()
{
    QFETCH(bool, jobTemplate);
    QFETCH(Setup, setup);
    QFETCH(QString, nameAfter);

    // Earlier content of both kinds under the wanted name.
    DBSource source;
    Ombrel::ColorLibrary earlierLibrary;
    fillLibrary(earlierLibrary);
    QString name = QStringLiteral("Lib");
    QVERIFY(source.DidSetColorLibrary(earlierLibrary, name));
    Ombrel::JobTemplate earlierTemplate;
    fillTemplate(earlierTemplate);
    // The library store may have rewritten the name, so it is reset. Libraries and templates can
    // both be called "Lib", because uniqueness is per kind.
    name = QStringLiteral("Lib");
    QVERIFY(source.DidSetJobTemplate(earlierTemplate, name));
    const QStringList before = dump();

    // Armed only after the snapshot: the earlier stores use the same colour and patch names and
    // would otherwise hit the trigger themselves.
    QVERIFY(setup());
    name = QStringLiteral("Lib");
    bool stored = true;
    if (jobTemplate) {
        Ombrel::JobTemplate next;
        fillTemplate(next);
        stored = source.DidSetJobTemplate(next, name);
    } else {
        Ombrel::ColorLibrary next;
        // Enough colours to need new pages of every table.
        fillLibrary(next, QTest::currentDataTag() == QLatin1String("a full database") ? 300 : 5);
        stored = source.DidSetColorLibrary(next, name);
        // When a new name was chosen, the library object carries it too, even though the store
        // failed.
        if (name != QLatin1String("Lib"))
            QCOMPARE(next.name(), name);
    }
    QVERIFY(!stored);
    // The result is ignored on purpose, because SQLite reports an error when no transaction is
    // open. In the open-transaction case this must come before dump(), so that the comparison sees
    // the content outside that transaction.
    DatabaseFixture::exec(QStringLiteral("ROLLBACK")); // ends the test's own open transaction
    // With a read-only file the failure may come before or after the name is chosen, so either
    // name is accepted.
    if (QTest::currentDataTag() != QLatin1String("a read-only file"))
        QCOMPARE(name, nameAfter);
    else
        QVERIFY(name == QLatin1String("Lib") || name == QLatin1String("Lib-2"));
    QCOMPARE(dump(), before);
}

// A whole-library store processes events inside its open transaction: what
// those events start (here a queued call, as a click would be) is refused,
// the store itself completes, and afterwards the same operations run.
void tst_LibraryDBWriteAccessor::operationStartedInsideAStoreIsRefused()
{
    DBSource source;
    Ombrel::ColorLibrary earlier;
    fillLibrary(earlier);
    QString earlierName = QStringLiteral("Earlier");
    QVERIFY(source.DidSetColorLibrary(earlier, earlierName));

    // Created after the earlier store, so that the signals of that store are not counted.
    QSignalSpy running(DataAccessor::Instance(), &DataAccessor::operationRunningChanged);
    bool ran = false;
    bool runningInside = false;
    // These start as true, so a false afterwards can only come from a refused call.
    bool stored = true;
    bool read = true;
    bool renamed = true;
    // A zero timer fires the next time events are processed. Nothing else in this test processes
    // events before the checks, so ran becomes true only if the store does so itself. The captures
    // by reference hold because the locals outlive that store.
    QTimer::singleShot(0, this, [&] {
        ran = true;
        runningInside = DataAccessor::Instance()->operationRunning();
        Ombrel::ColorLibrary second;
        fillLibrary(second);
        QString secondName = QStringLiteral("Second");
        stored = source.DidSetColorLibrary(second, secondName);
        Ombrel::ColorLibrary copy;
        read = source.DidGetColorLibrary(copy, QStringLiteral("Earlier"));
        renamed = source.renameColorLibrary({QStringLiteral("Earlier"), QStringLiteral("Renamed")});
    });
    Ombrel::ColorLibrary library;
    fillLibrary(library, 5);
    QString name = QStringLiteral("Lib");
    QVERIFY(source.DidSetColorLibrary(library, name));
    QVERIFY(ran);
    QVERIFY(runningInside);
    QVERIFY(!stored);
    QVERIFY(!read);
    QVERIFY(!renamed);
    // One change to true and one to false: the three refused calls emit nothing, and in particular
    // do not end the running state early.
    QCOMPARE(running.count(), 2);
    QCOMPARE(running.at(0).at(0).toBool(), true);
    QCOMPARE(running.at(1).at(0).toBool(), false);
    QVERIFY(!DataAccessor::Instance()->operationRunning());

    Ombrel::ColorLibrary copy;
    QVERIFY(source.DidGetColorLibrary(copy, QStringLiteral("Lib")));
    QCOMPARE(copy.colorCount(), 5);
    // Succeeds only if "Earlier" still exists, which also shows that the refused rename changed
    // nothing.
    QVERIFY(source.renameColorLibrary({QStringLiteral("Earlier"), QStringLiteral("Renamed")}));
}

using Spoil = std::function<void(ColorLibraryColor&)>;
Q_DECLARE_METATYPE(Spoil)

void tst_LibraryDBWriteAccessor::nonFiniteValueFailsTheStore_data()
{
    QTest::addColumn<Spoil>("spoil");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto m0 = Ombrel::DefaultColorSpecification(Ombrel::FilterM0);
    QTest::newRow("L*a*b* NaN") << Spoil([=](ColorLibraryColor& c) {
        setLab(c, Ombrel::FilterM0, Ombrel::ColorSpaceLab, {nan, 0, 0}, m0);
    });
    QTest::newRow("spectrum INF") << Spoil([=](ColorLibraryColor& c) {
        QVector<double> values = spectrum(0.5);
        values[3] = inf;
        setSpectrum(c, Ombrel::FilterM0, values, m0);
    });
    // The density data is reached by a downcast, so the row depends on fillLibrary() giving each
    // colour an M0 density entry.
    QTest::newRow("density -INF") << Spoil([=](ColorLibraryColor& c) {
        auto* density = dynamic_cast<ColorLibraryColor::ColorDataDensity*>(
            c.colorData(Ombrel::FilterM0, Ombrel::ColorSpaceDensity));
        QVERIFY(density);
        density->setDensityValue(-inf);
    });
    // Needs at least one tolerance on the colour, since element 0 is changed in place.
    QTest::newRow("tolerance NaN") << Spoil([=](ColorLibraryColor& c) { c.tolerances()[0].SetValue(2, nan); });
    QTest::newRow("recipe INF") << Spoil([=](ColorLibraryColor& c) {
        c.setRecipes({{Ombrel::FilterM0, {{QStringLiteral("Cyan"), inf}}}});
    });
}

// SQLite keeps NaN as NULL, read back as 0: a colour with a value that is not
// finite fails the store, which leaves the database as it was and logs why.
void tst_LibraryDBWriteAccessor::nonFiniteValueFailsTheStore()
{
    QFETCH(Spoil, spoil);
    DBSource source;
    const QStringList before = dump();
    Ombrel::ColorLibrary library;
    fillLibrary(library, 3);
    // The middle one of three colours is spoiled, so a valid colour precedes it and the store has
    // something to take back.
    spoil(*library.colors().at(1));
    QString name = QStringLiteral("Lib");
    // Has to be registered before the call. Qt Test compares the whole text and fails the test if
    // the message never arrives.
    QTest::ignoreMessage(QtWarningMsg,
                         "LibraryDBWriteAccessor::_storeColorLibraryColor error: a value that is not a finite number");
    QVERIFY(!source.DidSetColorLibrary(library, name));
    QCOMPARE(dump(), before);
}

// Percentages are given before each colour as whole numbers: with three colours 0 * 100 / 3 = 0,
// 100 / 3 = 33 and 200 / 3 = 66, then 100 at the end. An empty library goes straight to 100, with
// no division by its count.
void tst_LibraryDBWriteAccessor::progress_data()
{
    QTest::addColumn<int>("colors");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no colour") << 0 << QStringList{"label", "reset", "100", "reset"};
    QTest::newRow("three colours") << 3 << QStringList{"label", "reset", "0", "33", "66", "100", "reset"};
}

void tst_LibraryDBWriteAccessor::progress()
{
    QFETCH(int, colors);
    QFETCH(QStringList, expected);
    Ombrel::ColorLibrary library;
    fillLibrary(library, colors);
    // The writer is used directly instead of through DBSource, because the progress signals are
    // connected on this object. All three append to one list, so their order relative to each
    // other is checked as well.
    ColorLibraryDBWriteAccessor writer;
    QStringList seen;
    connect(&writer, &LibraryDBAccessor::sgSetProgressDialogLabelText, this, [&](QString) { seen << "label"; });
    connect(&writer, &LibraryDBAccessor::sgProgressReset, this, [&] { seen << "reset"; });
    connect(&writer, &LibraryDBAccessor::sgProgressChanged, this, [&](int p) { seen << QString::number(p); });
    QString name = QStringLiteral("P");
    QVERIFY(writer.DidSetLibrary(library, name));
    QCOMPARE(seen, expected);
}

// Specifications are shared by value, not by object. The first colour accounts for both expected
// rows; the twin brings an equal M0 specification in another object and must not add a third.
void tst_LibraryDBWriteAccessor::equalSpecificationsShareOneRow()
{
    Ombrel::ColorLibrary library;
    fillLibrary(library, 1);
    // A second object equal to the M0 specification, used by a second colour.
    auto* color = new ColorLibraryColor;
    color->setName(QStringLiteral("Twin"));
    setSpectrum(*color, Ombrel::FilterM0, spectrum(0.5), Ombrel::DefaultColorSpecification(Ombrel::FilterM0));
    library.AddColor(color);
    QString name = QStringLiteral("S");
    DBSource source;
    QVERIFY(source.DidSetColorLibrary(library, name));
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT count(*) FROM colorspecification")).toInt(), 2);
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT count(DISTINCT color_spec_id) FROM reflectances "
                                                  "WHERE FilterCategory = 'M0'")),
             QStringList{"1"});
    // Sharing must not leave a reflectance pointing at a specification row that was never written.
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT count(*) FROM reflectances WHERE color_spec_id NOT IN "
                                                   "(SELECT id FROM colorspecification)"))
                 .toInt(),
             0);
}

// storedSerial is SQL text pasted into the INSERT, hence NULL and '' with its quotes, while serial
// is the plain value set on the object. An empty serial equals both stored forms. The last row
// guards against treating observer 0 as unset: stored 0 against 2 must give a new row.
void tst_LibraryDBWriteAccessor::addedColorReusesAnIdenticalSpecificationRow_data()
{
    QTest::addColumn<QString>("storedSerial");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("observer");
    QTest::addColumn<bool>("reused");
    QTest::newRow("empty matches NULL") << "NULL" << "" << 0 << true;
    QTest::newRow("empty matches ''") << "''" << "" << 0 << true;
    QTest::newRow("a serial never matches NULL") << "NULL" << "S1" << 0 << false;
    QTest::newRow("observer 0 is compared") << "NULL" << "" << 2 << false;
}

void tst_LibraryDBWriteAccessor::addedColorReusesAnIdenticalSpecificationRow()
{
    QFETCH(QString, storedSerial);
    QFETCH(QString, serial);
    QFETCH(int, observer);
    QFETCH(bool, reused);

    // The quote and the percent sign in the name check that the library is still found by its
    // exact name.
    const int libraryId = addLibrary(QStringLiteral("It's 100%"));
    // Method, measurement type and several other columns are NULL or '' here and are left unset on
    // the object below, so the reused cases also require unset fields to match both forms.
    QVERIFY(DatabaseFixture::exec(
        QStringLiteral("INSERT INTO colorspecification (parent_id, illum, observer, method, measurementType, "
                       "singleAngleConfig, illumAngle, measAngle, startWL, incrementWL, deviceModel, filter, "
                       "serialNo, calibrationStandard) VALUES (%1, 'D50', 0, NULL, '', NULL, 0, 0, 400, 10, NULL, 0, "
                       "%2, NULL)")
            .arg(libraryId)
            .arg(storedSerial)));
    auto spec = QSharedPointer<Ombrel::ColorSpecification>::create();
    spec->setIllum(QStringLiteral("D50"));
    spec->setObserver(observer);
    spec->setStartWL(400);
    spec->setIncrementWL(10);
    spec->setFilter(Ombrel::FilterM0);
    spec->setSerialNo(serial);
    ColorLibraryColor color;
    color.setName(QStringLiteral("Added"));
    setSpectrum(color, Ombrel::FilterM0, spectrum(0.4), spec);

    DBSource source;
    QVERIFY(source.DidAddColorToColorLibrary(QStringLiteral("It's 100%"), color));
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT count(*) FROM colorspecification")).toInt(),
             reused ? 1 : 2);
    // The reflectance has to point at the right row: the existing one has the lowest id, a newly
    // inserted one the highest.
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT color_spec_id FROM reflectances")).toInt(),
             DatabaseFixture::value(QStringLiteral("SELECT %1(id) FROM colorspecification")
                                        .arg(reused ? QStringLiteral("min") : QStringLiteral("max")))
                 .toInt());
}

void tst_LibraryDBWriteAccessor::addColorToAMissingLibraryWritesNothing()
{
    ColorLibraryColor color;
    color.setName(QStringLiteral("Lost"));
    const QStringList before = dump();
    DBSource source;
    // The quotes belong to the name. Pasted unescaped into a condition they would make it true for
    // every row, whereas as a value they match no library.
    QVERIFY(!source.DidAddColorToColorLibrary(QStringLiteral("x' OR '1'='1"), color));
    QCOMPARE(dump(), before);
}

// The store fills in the density status and white base of each tolerance from the template's
// configuration. An unknown white base becomes paper.
void tst_LibraryDBWriteAccessor::templateTolerancesTakeTheConfiguredDefaults()
{
    Ombrel::JobTemplate jobTemplate;
    fillTemplate(jobTemplate);
    jobTemplate.config().SetDensSts(Ombrel::DensityStatusM);
    jobTemplate.config().SetWhiteBase(Ombrel::WhiteBaseUnknown);
    QString name = QStringLiteral("T");
    DBSource source;
    QVERIFY(source.DidSetJobTemplate(jobTemplate, name));

    // The caller's template, children included, keeps the change and the order.
    Ombrel::JobTemplateColor* solid = jobTemplate.patches().at(1);
    for (const Ombrel::JobTemplateColor* patch : {solid, solid->childPatches().first()}) {
        QCOMPARE(patch->tolerances().size(), 2);
        QCOMPARE(patch->tolerances().at(0).GetToleranceType(), Tolerance::ToleranceDE00);
        QCOMPARE(patch->tolerances().at(1).GetToleranceType(), Tolerance::ToleranceDLab);
        for (const Tolerance& t : patch->tolerances()) {
            QCOMPARE(t.DensityStatus, Ombrel::DensityStatusM);
            QCOMPARE(t.WhiteBase, Ombrel::WhiteBasePaper);
        }
    }
    // DISTINCT reduces all tolerances to one line only if each has the same pair, here status M
    // stored as 4 and paper as 1.
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT DISTINCT DensityStatus, WhiteBase FROM job_templates_tolerances")),
             QStringList{"4|1"});
}

// Value 2 falls back to coefficient 1, one index lower, and 0 counts as unset: 0.0 is stored as
// 1.5, while 0.8 is kept.
void tst_LibraryDBWriteAccessor::templateToleranceValuesFallBackToCoefficients_data()
{
    QTest::addColumn<double>("value2");
    QTest::addColumn<double>("stored");
    QTest::newRow("unset value takes coefficient 1") << 0.0 << 1.5;
    QTest::newRow("set value stays") << 0.8 << 0.8;
}

void tst_LibraryDBWriteAccessor::templateToleranceValuesFallBackToCoefficients()
{
    QFETCH(double, value2);
    QFETCH(double, stored);
    Ombrel::JobTemplate jobTemplate;
    auto* patch = new Ombrel::JobTemplateColor;
    patch->setName(QStringLiteral("P"));
    Tolerance t = tolerance(Tolerance::ToleranceDE94, 0);
    t.SetValue(2, value2);
    t.SetCoefficient(1, 1.5);
    patch->addTolerance(t);
    jobTemplate.AddColor(patch);
    QString name = QStringLiteral("T");
    QVERIFY(DBSource().DidSetJobTemplate(jobTemplate, name));
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT value2 FROM job_templates_tolerances")).toDouble(), stored);
    // The patch row is marked as having a tolerance, which is the update that the "tolerance mark"
    // failure case intercepts.
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT tolerance FROM job_templates_colors")).toInt(), 1);
}

void tst_LibraryDBWriteAccessor::templatePatchesAreStoredDepthFirstWithoutRecipes()
{
    Ombrel::JobTemplate jobTemplate;
    fillTemplate(jobTemplate);
    // Gives a patch a recipe, so that the zero count of recipe rows below shows that it was left
    // out and not merely absent.
    jobTemplate.patches().at(1)->setRecipes({{Ombrel::FilterM0, {{QStringLiteral("Ink"), 1.0}}}});
    QString name = QStringLiteral("T");
    QVERIFY(DBSource().DidSetJobTemplate(jobTemplate, name));
    // Ordering by id shows the order of insertion: a child patch follows its parent.
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT c.name, p.patchType FROM job_templates_colors c "
                                                  "JOIN patch_types p ON p.color_id = c.id ORDER BY c.id")),
             (QStringList{"Paper|1", "Spot|2", "Spot 50|3"}));
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT count(*) FROM recipeColorants")).toInt(), 0);
}

void tst_LibraryDBWriteAccessor::replaceKeepsTheOldContentWhenTheNewFails()
{
    DBSource source;
    Ombrel::ColorLibrary old;
    fillLibrary(old);
    QString name = QStringLiteral("R");
    QVERIFY(source.DidSetColorLibrary(old, name));
    const QStringList before = dump();

    // The first new colour passes and the second fails, so the replacement is already under way
    // when it has to be undone.
    QVERIFY(DatabaseFixture::exec(templateFailsAt(QStringLiteral("colors"), QStringLiteral("NEW.name = 'C2'"))));
    Ombrel::ColorLibrary failing;
    fillLibrary(failing, 3);
    QVERIFY(!source.replaceColorLibrary(failing, QStringLiteral("R")));
    QCOMPARE(dump(), before);

    QVERIFY(DatabaseFixture::exec(QStringLiteral("DROP TRIGGER injected")));
    Ombrel::ColorLibrary next;
    fillLibrary(next, 1);
    QVERIFY(source.replaceColorLibrary(next, QStringLiteral("R")));
    // The name is still "R" with no suffix, and C1 is the only colour left, so the old content
    // went with the replacement.
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT l.name, c.name FROM color_libraries l "
                                                  "JOIN colors c ON c.color_library_id = l.id")),
             QStringList{"R|C1"});
}

void tst_LibraryDBWriteAccessor::readOnlyLibraryKeepsEveryColor_data()
{
    QTest::addColumn<QVariant>("readOnly");
    QTest::addColumn<ColorChange>("change");
    QTest::addColumn<bool>("refused");

    // The stored row of the colour "C1" of "Inks".
    const auto c1 = [] {
        // Looked up when the change runs, because neither the library nor its ids exist while the
        // data function is running. A missing colour gives 0.
        return DatabaseFixture::rows(QStringLiteral("SELECT c.id FROM colors c JOIN color_libraries l "
                                                    "ON c.color_library_id = l.id WHERE l.name = 'Inks' AND c.name = 'C1'"))
            .value(0)
            .toInt();
    };
    const ColorChange remove = [c1](DBSource& source) { return source.deleteColor(QStringLiteral("Inks"), c1()); };
    // Passing the present name replaces the colour's content; passing another one renames it as
    // well.
    const auto replace = [c1](const QString& newName) {
        return ColorChange([newName, c1](DBSource& source) {
            Ombrel::ColorLibrary library;
            fillLibrary(library, 1);
            ColorLibraryColor color(*library.colors().first());
            color.setName(newName);
            return source.replaceColor(QStringLiteral("Inks"), c1(), color);
        });
    };
    const ColorChange add = [](DBSource& source) {
        Ombrel::ColorLibrary library;
        fillLibrary(library, 1);
        ColorLibraryColor color(*library.colors().first());
        color.setName(QStringLiteral("Added"));
        return source.DidAddColorToColorLibrary(QStringLiteral("Inks"), color);
    };
    // A library marked read only holds the text 'true'; one stored read only, 1.
    QTest::newRow("delete, marked read only") << QVariant(QStringLiteral("true")) << remove << true;
    QTest::newRow("delete, stored read only") << QVariant(1) << remove << true;
    QTest::newRow("replace, marked read only") << QVariant(QStringLiteral("true")) << replace(QStringLiteral("C1")) << true;
    QTest::newRow("rename, stored read only") << QVariant(1) << replace(QStringLiteral("Renamed")) << true;
    // The text mark is recognised regardless of case.
    QTest::newRow("add, marked read only") << QVariant(QStringLiteral("TRUE")) << add << true;
    QTest::newRow("delete, writable") << QVariant(0) << remove << false;
    // The text 'false' leaves the library writable, so having some text in the column is not
    // enough to count as read only.
    QTest::newRow("rename, writable") << QVariant(QStringLiteral("false")) << replace(QStringLiteral("Renamed")) << false;
}

// Under every page, the database itself keeps a read-only library's colours:
// a deletion, replacement, rename or addition is refused with a warning that
// names the library, and nothing changes.
void tst_LibraryDBWriteAccessor::readOnlyLibraryKeepsEveryColor()
{
    QFETCH(QVariant, readOnly);
    QFETCH(ColorChange, change);
    QFETCH(bool, refused);

    Ombrel::ColorLibrary library;
    fillLibrary(library);
    QString name = QStringLiteral("Inks");
    DBSource source;
    QVERIFY(source.DidSetColorLibrary(library, name));
    // The flag is written straight into the table after the store, which lets each row choose the
    // exact stored form, text or number.
    QVERIFY(run(QStringLiteral("UPDATE color_libraries SET IsReadOnly = ? WHERE name = 'Inks'"), {readOnly}));
    const QStringList before = dump();

    // Starts after the preparation, so that only messages from the change itself are captured.
    LogCapture::Scope capture;
    QCOMPARE(change(source), !refused);
    if (refused) {
        QCOMPARE(dump(), before);
        QVERIFY2(capture.text().contains(QStringLiteral("refused: the colour library \"Inks\" is read only")),
                 qPrintable(capture.text()));
    } else {
        // The writable rows keep the test honest: a guard that refused everything, or warned
        // without cause, would fail here.
        QVERIFY(dump() != before);
        QVERIFY(!capture.text().contains(QStringLiteral("read only")));
    }
}

// Creates a QCoreApplication, so the tests have timers and event processing but need no display.
QTEST_GUILESS_MAIN(tst_LibraryDBWriteAccessor)
#include "tst_LibraryDBWriteAccessor.moc"
