/*
 * Tests DBSource against a temporary database, mostly through its DataSourceInterface pointer.
 * init() opens a new TestDatabase before each test row and cleanup() drops it, while the one
 * DBSource lives through the whole run. Tests put content in by SQL, by the LocalContent helpers
 * or through DataAccessor, call the source, and then check the tables as well as the returned
 * value. Cloud libraries need two things in place: a registry row that gives the palette id, and a
 * cached palette file found by that id.
 */
#include "ColorDataLabLch.h"
#include "ColorLibraryColor.h"
#include "DBSource.h"
#include "DataAccessor.h"
#include "DeploymentSettings.h"
#include "KolvaneCache.h"
#include "LibraryContent.h"
#include "LocalContent.h"
#include "NameLimit.h"
#include "Preferences.h"
#include "SimpleCryptDevice.h"
#include "UserProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QPointer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace LocalContent;

using Ask = std::function<QVariant(DataSourceInterface*)>;
using Rename = std::function<bool(DataSourceInterface*, QList<QString>)>;
// Stores a new item under the name, or under a unique one made of it.
using Add = std::function<bool(DataSourceInterface*, const QString&)>;
// The names of the items of that kind.
using Names = std::function<QStringList(DataSourceInterface*)>;
// Qt Test keeps column values as QVariant, which can hold these function types only once they are
// declared as metatypes.
Q_DECLARE_METATYPE(Ask)
Q_DECLARE_METATYPE(Rename)
Q_DECLARE_METATYPE(Add)
Q_DECLARE_METATYPE(Names)

// Tests the local data source as the pages see it: through DataSourceInterface*.
class tst_DBSource : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fixedAnswers_data();
    void fixedAnswers();
    void renamesRefuseWhatWouldLoseOrMergeNames_data();
    void renamesRefuseWhatWouldLoseOrMergeNames();
    void deleteColorLibraryByItemType();
    void colorLibraryModelsByItemType();
    void addJobMakesTheNameUniqueAndLeavesTheCallersText();
    void uniqueNameFitsTheLimitOfItsKind_data();
    void uniqueNameFitsTheLimitOfItsKind();
    void overlongJobNameIsRefused();
    void jobsAndTemplatesListWithoutCaseThenExactly();
    void copyFromASourceThatCannotReadWritesNothing();
    void cloudColourByName_data();
    void cloudColourByName();
    void copyOnANameClashStoresUnderAUniqueNameWithItsConfiguration();
    void cloudPalettesFromThePickerAreRefusedWhenTheirIdCannotNameAFile_data();
    void cloudPalettesFromThePickerAreRefusedWhenTheirIdCannotNameAFile();

private:
    std::unique_ptr<TestDatabase> _database;
    // Outlives the databases: each test row puts a new one underneath, so the source must not
    // depend on content from an earlier row.
    DBSource _dbSource;
    DataSourceInterface* _source = &_dbSource;
};

void tst_DBSource::init()
{
    // cleanup() has emptied the pointer by now. Without that, the new database would be built
    // before reset() destroys the old one, and two would exist for a moment.
    _database.reset(new TestDatabase);
    QVERIFY(_database->open());
}

void tst_DBSource::cleanup()
{
    _database.reset();
}

void tst_DBSource::fixedAnswers_data()
{
    // Each question returns a QVariant, so that text, numbers and booleans fit into one column.
    QTest::addColumn<Ask>("ask");
    QTest::addColumn<QVariant>("answer");

    QTest::newRow("SourceName") << Ask([](DataSourceInterface* s) { return QVariant(s->SourceName()); })
                                << QVariant(QStringLiteral("Database"));
    // A source that states no maximum would give 0 here and fail, so the row also proves that a
    // limit is reported.
    QTest::newRow("MaxNumberOfUserProfiles")
        << Ask([](DataSourceInterface* s) { return QVariant(int(s->MaxNumberOfUserProfiles().value_or(0))); }) << QVariant(65535);
    QTest::newRow("MaxNumberOfLibraries")
        << Ask([](DataSourceInterface* s) { return QVariant(int(s->MaxNumberOfLibraries().value_or(0))); }) << QVariant(65535);
    QTest::newRow("deleteAllJobs") << Ask([](DataSourceInterface* s) { return QVariant(s->deleteAllJobs()); })
                                   << QVariant(false);
    QTest::newRow("deleteAllJobLibraries")
        << Ask([](DataSourceInterface* s) { return QVariant(s->deleteAllJobLibraries()); }) << QVariant(false);
    QTest::newRow("deleteAllColorLibraries")
        << Ask([](DataSourceInterface* s) { return QVariant(s->deleteAllColorLibraries()); }) << QVariant(false);
    QTest::newRow("deleteAllUserProfiles")
        << Ask([](DataSourceInterface* s) { return QVariant(s->deleteAllUserProfiles()); }) << QVariant(false);
    QTest::newRow("isColorLibraryValid") << Ask([](DataSourceInterface* s) {
        QString m;
        return QVariant(s->isColorLibraryValid(QStringLiteral("x"), nullptr, m));
    }) << QVariant(true);
    QTest::newRow("isJobTemplateValid") << Ask([](DataSourceInterface* s) {
        QString m;
        return QVariant(s->isJobTemplateValid(QStringLiteral("x"), nullptr, m));
    }) << QVariant(true);
    QTest::newRow("storeJobTemplate")
        << Ask([](DataSourceInterface* s) { return QVariant(s->storeJobTemplate(QStringLiteral("T"))); })
        << QVariant(false);
    QTest::newRow("DidSelectUserProfileWithName")
        << Ask([](DataSourceInterface* s) { return QVariant(s->DidSelectUserProfileWithName(QStringLiteral("U"))); })
        << QVariant(true);
    QTest::newRow("DidGetScanData") << Ask([](DataSourceInterface* s) {
        QVector<double> v;
        return QVariant(s->DidGetScanData(v));
    }) << QVariant(false);
    QTest::newRow("DidSetSpotData") << Ask([](DataSourceInterface* s) {
        QVector<double> v{1.0};
        return QVariant(s->DidSetSpotData(v));
    }) << QVariant(false);
    // The values go beyond sensible tool types on purpose: the source accepts whatever number it
    // gets. The lambda copies type because it runs in fixedAnswers(), long after this loop has
    // ended.
    for (int type : {0, 1, 256, 512, 0x7fffffff, -1})
        QTest::newRow(qPrintable(QStringLiteral("AcceptsToolType %1").arg(type)))
            << Ask([type](DataSourceInterface* s) {
                   return QVariant(static_cast<CopyToolValidator*>(s)->AcceptsToolType(static_cast<Tool::EToolType>(type)));
               })
            << QVariant(true);
}

void tst_DBSource::fixedAnswers()
{
    QFETCH(Ask, ask);
    QFETCH(QVariant, answer);
    // One job and one template give the deleteAll calls something they could remove. They must
    // answer false and leave both in place.
    QVERIFY(run(QStringLiteral("INSERT INTO jobs (name) VALUES ('Job')")));
    addTemplate(QStringLiteral("T"));
    QCOMPARE(ask(_source), answer);
    // None of them touches the stored content.
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT name FROM jobs UNION ALL SELECT name FROM job_templates")),
             (QStringList{QStringLiteral("Job"), QStringLiteral("T")}));
}

void tst_DBSource::renamesRefuseWhatWouldLoseOrMergeNames_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<Rename>("rename");
    QTest::addColumn<QList<QString>>("names");
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<QStringList>("after");

    // The same rows are made for each of these four kinds, with the table to check and the call to
    // make. A limit of 0 leaves out the two rows about name length.
    const struct
    {
        const char* kind;
        const char* table;
        Rename rename;
        int limit; // the instrument's name limit of the kind, when it is short
    } kinds[] = {
        {"library", "color_libraries", [](DataSourceInterface* s, QList<QString> n) { return s->renameColorLibrary(n); }, 0},
        {"template", "job_templates", [](DataSourceInterface* s, QList<QString> n) { return s->renameJobTemplate(n); }, 0},
        {"job", "jobs", [](DataSourceInterface* s, QList<QString> n) { return s->renameJob(n); }, Ombrel::MaxJobNameLength},
        {"profile", "user_profiles_users",
         [](DataSourceInterface* s, QList<QString> n) { return s->renameUserProfile(n); },
         Ombrel::MaxUserProfileNameLength},
    };
    // Written in the order of the query in the test: first without case, then exactly. "Mix" comes
    // before "mix" because capitals have the lower character codes.
    const QStringList before{QStringLiteral("Mix"), QStringLiteral("mix"), QStringLiteral("Other")};
    for (const auto& kind : kinds) {
        // Takes kind by reference, which is fine because it is called only within this turn of the
        // loop. The row itself stores copies.
        auto row = [&](const char* name, QList<QString> names, bool renamed, QStringList after) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(kind.kind), QLatin1String(name))))
                << QString::fromLatin1(kind.table) << kind.rename << names << renamed << after;
        };
        // A rename needs the old and the new name, so a list with one entry is refused.
        row("one entry", {QStringLiteral("Mix")}, false, before);
        row("onto an existing name", {QStringLiteral("Mix"), QStringLiteral("Other")}, false, before);
        // "mix" is an item of its own here, so this is a clash like any other and not a mere
        // change of case.
        row("onto the other case", {QStringLiteral("Mix"), QStringLiteral("mix")}, false, before);
        row("unknown old name", {QStringLiteral("Absent"), QStringLiteral("New")}, false, before);
        // The old name is matched exactly: "mix" becomes "Blend" while "Mix" stays. A third entry
        // has no effect.
        row("free new name", {QStringLiteral("mix"), QStringLiteral("Blend"), QStringLiteral("ignored")}, true,
            {QStringLiteral("Blend"), QStringLiteral("Mix"), QStringLiteral("Other")});
        // The new name differs from the old one only in case. The item must not count as a clash
        // with itself.
        row("case change to a free name", {QStringLiteral("Other"), QStringLiteral("OTHER")}, true,
            {QStringLiteral("Mix"), QStringLiteral("mix"), QStringLiteral("OTHER")});
        // The apostrophe must arrive in the table as plain text and not end an SQL literal.
        row("apostrophe", {QStringLiteral("Other"), QStringLiteral("O'Neil")}, true,
            {QStringLiteral("Mix"), QStringLiteral("mix"), QStringLiteral("O'Neil")});
        if (kind.limit > 0) {
            // Over the instrument's limit: the instrument would list it unreadably.
            const QString longest(kind.limit, QLatin1Char('n'));
            // The limit itself is still allowed. The name consists of n's and therefore sorts
            // after both spellings of "mix".
            row("at the instrument's limit", {QStringLiteral("Other"), longest}, true,
                {QStringLiteral("Mix"), QStringLiteral("mix"), longest});
            // One character more is refused outright; the name is not cut to fit.
            row("over the instrument's limit", {QStringLiteral("Other"), longest + QLatin1Char('n')}, false, before);
        }
    }
}

void tst_DBSource::renamesRefuseWhatWouldLoseOrMergeNames()
{
    QFETCH(QString, table);
    QFETCH(Rename, rename);
    QFETCH(QList<QString>, names);
    QFETCH(bool, renamed);
    QFETCH(QStringList, after);
    // Direct SQL puts in the exact names, past any renaming by the source. The table name goes
    // into the text because SQL cannot bind an identifier, while the item name is bound.
    for (const QString& name : {QStringLiteral("Mix"), QStringLiteral("mix"), QStringLiteral("Other")})
        QVERIFY(run(QStringLiteral("INSERT INTO %1 (name) VALUES (?)").arg(table), {name}));
    QCOMPARE(rename(_source, names), renamed);
    // Reads the whole table, so a refused rename that still changed some item would show up too.
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT name FROM %1 ORDER BY name COLLATE NOCASE, name").arg(table)),
             after);
}

// A local library and a cloud library share one name here, so only the item type tells the source
// which of them to delete.
void tst_DBSource::deleteColorLibraryByItemType()
{
    const int library = addLibrary(QStringLiteral("Shared"));
    addLibraryColor(library, {QStringLiteral("Red")});
    QVERIFY(DataAccessor::Instance()->addKolvaneLibrary(QStringLiteral("Shared"), QStringLiteral("P1")));
    // This setting and the palette file written next belong to the cloud library as well. Both
    // must survive the deletion of its registry row.
    QVERIFY(DataAccessor::Instance()->DidSetKolvaneColorLibraryDesignationReset(QStringLiteral("Shared")));
    QVERIFY(writePaletteFile(QStringLiteral("P1")));

    // A missing palette (type 3) goes from the registry only.
    QVERIFY(_source->deleteColorLibrary({QStringLiteral("Shared"), {}, GeneralListItem::E_KolvaneLibraryMissing, false}));
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT count(*) FROM KV_color_libraries")).toInt(), 0);
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT count(*) FROM KV_color_libraries_KV_designation_reset")).toInt(), 1);
    QVERIFY(QFile::exists(paletteFile(QStringLiteral("P1"))));
    // The local library of the same name must not go along with the cloud entry.
    QVERIFY(_source->doesColorLibraryExist(QStringLiteral("Shared")));

    // A local library (type 1) goes with its colours.
    QVERIFY(_source->deleteColorLibrary({QStringLiteral("Shared"), {}, GeneralListItem::E_ColorLibrary, false}));
    QVERIFY(!_source->doesColorLibraryExist(QStringLiteral("Shared")));
    // The colour added above was the only one in the table, so 0 means that the deletion left no
    // orphan behind.
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT count(*) FROM colors")).toInt(), 0);
}

// The item type decides where a name is looked up. "Lib" is both a library and a template, but
// only a request for the library gives a model.
void tst_DBSource::colorLibraryModelsByItemType()
{
    const int library = addLibrary(QStringLiteral("Lib"));
    addLibraryColor(library, {QStringLiteral("Red")});
    addTemplate(QStringLiteral("Lib"));
    // The source keeps each model until its next request.
    QPointer<QAbstractItemModel> local(
        _source->itemModelForColorLibraryWithName(QStringLiteral("Lib"), GeneralListItem::E_ColorLibrary, Ombrel::FilterNone));
    QVERIFY(local);
    QCOMPARE(local->rowCount(), 1);
    QVERIFY(!_source->itemModelForColorLibraryWithName(QStringLiteral("Lib"), GeneralListItem::E_JobTemplate,
                                                       Ombrel::FilterNone));
    // QPointer turns null when its object is destroyed. The request for a template gave no model
    // but still released the earlier one, so a caller must not use a model after asking for
    // another.
    QVERIFY(local.isNull());
    QVERIFY(!_source->itemModelForColorLibraryWithName(QStringLiteral("Lib"), GeneralListItem::E_KolvaneLibraryMissing,
                                                       Ombrel::FilterNone));

    // A cloud library previews its cached palette, found by its palette id.
    QVERIFY(DataAccessor::Instance()->addKolvaneLibrary(QStringLiteral("Cloud"), QStringLiteral("P7")));
    // The library is registered, but its palette file does not exist yet, so there is nothing to
    // preview.
    QVERIFY(!_source->itemModelForColorLibraryWithName(QStringLiteral("Cloud"), GeneralListItem::E_KolvaneLibrary,
                                                       Ombrel::FilterNone));
    const QString palette = KolvaneCache::folder(Preferences()) + KolvaneCache::paletteFileName(QStringLiteral("P7"));
    // Opening a file for writing does not create its folder, so that must be there first.
    QVERIFY(QDir().mkpath(QFileInfo(palette).path()));
    QFile file(palette);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The XML goes through this device, with the key for cached palettes, instead of straight into
    // the file. The source has to read it back the same way.
    SimpleCryptDevice cipher(DeploymentSettings::paletteCacheKey(), &file);
    QVERIFY(cipher.open(QIODevice::WriteOnly));
    // A well-formed palette without colours. It separates an empty preview, which is a model with
    // no rows, from a missing one, which is null.
    cipher.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">"
                 "<cc:Resources><cc:ObjectCollection/></cc:Resources></cc:CxF>");
    // The cipher writes into file, so it is closed first. Both must be closed before the source
    // reads the palette, or part of the text might still be in a buffer.
    cipher.close();
    file.close();
    QAbstractItemModel* cloud = _source->itemModelForColorLibraryWithName(
        QStringLiteral("Cloud"), GeneralListItem::E_KolvaneLibrary, Ombrel::FilterNone);
    QVERIFY(cloud);
    // The columns are there even when the palette holds no colours.
    QCOMPARE(cloud->columnCount(), 7);
    QCOMPARE(cloud->rowCount(), 0);
    QFile::remove(palette);
}

void tst_DBSource::addJobMakesTheNameUniqueAndLeavesTheCallersText()
{
    const QString name = QStringLiteral("Job");
    QVERIFY(_source->addJob(name));
    // The same name again is no error: the second job is stored as "Job-2".
    QVERIFY(_source->addJob(name));
    QCOMPARE(name, QStringLiteral("Job"));
    QStringList names;
    _source->GetJobNames(names);
    QCOMPARE(names, (QStringList{QStringLiteral("Job"), QStringLiteral("Job-2")}));
    QVERIFY(_source->deleteJob(QStringLiteral("Job")));
    // The list still holds both names from the first call. The result is right only if
    // GetJobNames() replaces the content instead of adding to it.
    _source->GetJobNames(names);
    QCOMPARE(names, QStringList{QStringLiteral("Job-2")});
}

void tst_DBSource::uniqueNameFitsTheLimitOfItsKind_data()
{
    // Each kind brings its own way to store and to list, so that one test body serves them all.
    // The limits are written as numbers here, so a changed constant in the program makes the test
    // fail.
    QTest::addColumn<Add>("add");
    QTest::addColumn<Names>("names");
    QTest::addColumn<int>("limit");

    QTest::newRow("job") << Add([](DataSourceInterface* source, const QString& name) { return source->addJob(name); })
                         << Names([](DataSourceInterface* source) {
                                QStringList names;
                                source->GetJobNames(names);
                                return names;
                            })
                         << 20;
    QTest::newRow("user profile") << Add([](DataSourceInterface* source, const QString& name) {
        UserProfile profile;
        profile.setDefaultForRegion(Preferences::Europe);
        // The call gets a copy. Whatever it does to its argument, the second store starts from the
        // full name again.
        QString stored = name;
        return source->DidSetUserProfile(profile, stored);
    }) << Names([](DataSourceInterface* source) {
        QStringList names;
        source->GetUserProfileNames(names);
        return names;
    }) << 20;
    // Goes straight to the DataAccessor, so the source passed in is not used for this kind.
    QTest::newRow("colour library") << Add([](DataSourceInterface*, const QString& name) {
        QString stored = name;
        return DataAccessor::Instance()->addColorLibrary(stored);
    }) << Names([](DataSourceInterface*) {
        QVector<GeneralListItem> items;
        DataAccessor::Instance()->getColorLibraryItems(items);
        QStringList names;
        for (const GeneralListItem& item : items)
            names << item.name;
        return names;
    }) << 255;
}

// A name of the longest length an item of its kind takes, stored twice: the
// second one is made unique within that length, so that it can go to the
// instrument too.
void tst_DBSource::uniqueNameFitsTheLimitOfItsKind()
{
    QFETCH(Add, add);
    QFETCH(Names, names);
    QFETCH(int, limit);
    const QString name(limit, QLatin1Char('n'));
    QVERIFY(add(_source, name));
    QVERIFY(add(_source, name));
    // With a limit of 20 the second name is 18 n's and "-2", again 20 characters. It is listed
    // first because "-" sorts before "n".
    QCOMPARE(names(_source), (QStringList{QString(limit - 2, QLatin1Char('n')) + QStringLiteral("-2"), name}));
}

// A job named longer than the instrument keeps never enters the database:
// the instrument would take it and list it unreadably. (Profiles: tst_UserProfiles.)
void tst_DBSource::overlongJobNameIsRefused()
{
    // One character over the limit. Unlike a name that is taken, a name that is too long is not
    // adapted, and the job is refused.
    QVERIFY(!_source->addJob(QString(Ombrel::MaxJobNameLength + 1, QLatin1Char('j'))));
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT name FROM jobs")), QStringList());
}

void tst_DBSource::jobsAndTemplatesListWithoutCaseThenExactly()
{
    // Stored out of order, so that the listing has to sort. By character codes alone the result
    // would be Alpha, Mix, beta, mix; without case alone, the order of "mix" and "Mix" would be
    // open.
    for (const QString& name : {QStringLiteral("beta"), QStringLiteral("mix"), QStringLiteral("Alpha"), QStringLiteral("Mix")}) {
        QVERIFY(run(QStringLiteral("INSERT INTO jobs (name) VALUES (?)"), {name}));
        // Only "mix" is read-only, and its flag is stored as the text TRUE instead of a number.
        // The source must understand both forms.
        addTemplate(name, name == QLatin1String("mix") ? QVariant(QStringLiteral("TRUE")) : QVariant(0));
    }
    const QStringList expected{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Mix"),
                               QStringLiteral("mix")};
    // Starts with an entry that must be gone after the call. The item list below starts with one
    // empty item for the same reason.
    QStringList jobs{QStringLiteral("left over")};
    _source->GetJobNames(jobs);
    QCOMPARE(jobs, expected);

    QVector<GeneralListItem> items(1);
    _source->getJobTemplateItems(items);
    QStringList texts;
    // Puts each item into one text of name, description, type and read-only flag, so that a single
    // comparison covers order and content. The description repeats the name.
    for (const GeneralListItem& item : items)
        texts.append(QStringLiteral("%1|%2|%3|%4").arg(item.name, item.description).arg(item.type).arg(item.readOnly));
    QCOMPARE(texts, (QStringList{QStringLiteral("Alpha|Alpha|4|0"), QStringLiteral("beta|beta|4|0"),
                                 QStringLiteral("Mix|Mix|4|0"), QStringLiteral("mix|mix|4|1")}));

    // Each of "Mix" and "mix" is deleted alone.
    QVERIFY(_source->deleteJobTemplate(QStringLiteral("Mix")));
    QVERIFY(_source->doesJobTemplateExist(QStringLiteral("mix")));
    QVERIFY(_source->getJobTemplateReadOnly(QStringLiteral("mix")));
    QVERIFY(!_source->doesJobTemplateExist(QStringLiteral("Mix")));
    // Jobs are matched exactly too: "mix" goes and "Mix" stays in the list.
    QVERIFY(_source->deleteJob(QStringLiteral("mix")));
    _source->GetJobNames(jobs);
    QCOMPARE(jobs, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Mix")}));
}

// A copy must first read the template from the other source. If that fails, or if there is no
// source, nothing may be stored and the caller's name stays as it was.
void tst_DBSource::copyFromASourceThatCannotReadWritesNothing()
{
    // A second DBSource reads the same database through the shared DataAccessor, where no template
    // called "Absent" exists.
    DBSource other;
    QString name = QStringLiteral("Absent");
    QVERIFY(!_source->copyJobLibraryFromDataSource(name, &other, GeneralListItem::E_JobTemplate));
    QVERIFY(!_source->copyJobLibraryFromDataSource(name, nullptr, GeneralListItem::E_JobTemplate));
    QCOMPARE(name, QStringLiteral("Absent"));
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT count(*) FROM job_templates")).toInt(), 0);
}

void tst_DBSource::cloudColourByName_data()
{
    // "Solid Coated" is registered and has a palette file, "Gone" is registered without a file,
    // and "Unknown" is not registered at all. Library and colour must both be found, and the
    // colour name must match in case.
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("color");
    QTest::addColumn<bool>("found");
    QTest::newRow("held") << "Solid Coated" << "Blue 072" << true;
    QTest::newRow("same name, other case") << "Solid Coated" << "blue 072" << false;
    QTest::newRow("not held") << "Solid Coated" << "Green" << false;
    QTest::newRow("palette file missing") << "Gone" << "Blue 072" << false;
    QTest::newRow("not registered") << "Unknown" << "Blue 072" << false;
}

// A cloud colour by library and colour name, read from the cached palette
// through the palette id the database holds for the library.
void tst_DBSource::cloudColourByName()
{
    QFETCH(QString, library);
    QFETCH(QString, color);
    QFETCH(bool, found);

    QVERIFY(_dbSource.addKolvaneLibrary(QStringLiteral("Solid Coated"), QStringLiteral("P-1")));
    QVERIFY(_dbSource.addKolvaneLibrary(QStringLiteral("Gone"), QStringLiteral("P-2")));
    // Only P-1 gets a file. P-2 is left without one for the row with the missing palette.
    QVERIFY(writeCloudPalette(QStringLiteral("P-1"), {QStringLiteral("Red 032"), QStringLiteral("Blue 072")}));

    Ombrel::ColorLibraryColor out;
    // A marker that shows whether a failed lookup left the caller's colour alone.
    out.setName(QStringLiteral("before"));
    QCOMPARE(_dbSource.DidGetKVColorLibraryColorWithName(out, library, color), found);
    if (!found) {
        QCOMPARE(out.name(), QStringLiteral("before"));
        QVERIFY(out.colorDataMap().isEmpty());
        return;
    }
    QCOMPARE(out.name(), color);
    QVERIFY(out.isCloudColor());
    // The cast gives null both when the colour has no Lab data for M0 and when the data is of
    // another type, so the check below covers both cases.
    const auto* lab = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataLabLch*>(
        out.colorData(Ombrel::FilterM0, Ombrel::ColorSpaceLab));
    QVERIFY(lab);
    QCOMPARE(lab->values().first(), 50.0);
    QVERIFY(lab->specification());   // kept alive beyond the library read
}

namespace {

// A source that holds one job template, whatever name is asked for.
class OneTemplateSource : public DBSource
{
public:
    // Ignores the name, so the copy always finds a template to read. Density status T and the
    // tints 25, 50 and 75 differ from what the stored template has, so the rows read back later
    // show whose configuration each of them carries.
    bool DidGetJobTemplate(Ombrel::JobTemplate& jobTemplate, const QString&) override
    {
        LibraryContent::fillTemplate(jobTemplate);
        jobTemplate.config().SetDensSts(Ombrel::DensityStatusT);
        jobTemplate.config().TintPercentages() = {25, 50, 75};
        return true;
    }
};

} // namespace

// The target already has a template "T" with density status E. The copy must be stored beside it
// as "T-2" with its own configuration and patches, and "T" must stay as it was.
void tst_DBSource::copyOnANameClashStoresUnderAUniqueNameWithItsConfiguration()
{
    const int existing = addTemplate(QStringLiteral("T"));
    Ombrel::JobTemplateConfig config;
    config.SetDensSts(Ombrel::DensityStatusE);
    QVERIFY(_source->DidSetJobTemplateConfig(config, QStringLiteral("T")));

    OneTemplateSource other;
    QString name = QStringLiteral("T");
    QVERIFY(_source->copyJobLibraryFromDataSource(name, &other, GeneralListItem::E_JobTemplate));
    // The caller's text is not changed to "T-2", so a caller cannot learn the stored name from it.
    QCOMPARE(name, QStringLiteral("T"));
    // The first row is the old template with status E and no tint, the second is the copy with
    // status T and a first tint of 25. The inner join would drop a template without a
    // configuration, so two rows also prove that both have one.
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT jt.name, c.densStatus, c.tintPercOne FROM job_templates jt "
                                                  "JOIN job_templates_configuration c ON c.job_template_id = jt.id "
                                                  "ORDER BY jt.id")),
             (QStringList{"T|2|0", "T-2|5|25"}));
    // No colour of the copy may end up under the id of the old template, which had none.
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT count(*) FROM job_templates_colors WHERE job_id = %1")
                                        .arg(existing))
                 .toInt(),
             0);
    // Read back through the source, the copy has both patches of the template it was made from.
    Ombrel::JobTemplate copy;
    QVERIFY(_source->DidGetJobTemplate(copy, QStringLiteral("T-2")));
    QCOMPARE(copy.patches().size(), 2);
}

void tst_DBSource::cloudPalettesFromThePickerAreRefusedWhenTheirIdCannotNameAFile_data()
{
    // The palette id becomes part of a file name in the cache, so an id with a slash or a step to
    // the parent folder must be refused. Braces and dashes are accepted.
    QTest::addColumn<QString>("paletteId");
    QTest::addColumn<bool>("registered");
    QTest::newRow("plain id") << "{4c1a-77}" << true;
    QTest::newRow("parent folder") << "../x" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_DBSource::cloudPalettesFromThePickerAreRefusedWhenTheirIdCannotNameAFile()
{
    QFETCH(QString, paletteId);
    QFETCH(bool, registered);
    PaletteList::PaletteCondition palette;
    palette.Name = QStringLiteral("Picked");
    palette.PaletteOID = paletteId;
    palette.BrandOwnerOID = QStringLiteral("not stored");
    QCOMPARE(_dbSource.addKolvaneLibrary(palette), registered);
    // A refused palette leaves no row at all. An accepted one is stored with its id unchanged, and
    // rows() joins the two columns with a bar.
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT name, PaletteOID FROM KV_color_libraries")),
             registered ? QStringList{QStringLiteral("Picked|") + paletteId} : QStringList());
}

// Runs with a QCoreApplication and no GUI, which is enough for the item models because their base
// class belongs to QtCore.
QTEST_GUILESS_MAIN(tst_DBSource)
#include "tst_DBSource.moc"
