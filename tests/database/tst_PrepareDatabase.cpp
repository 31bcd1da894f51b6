/*
 * Runs DataAccessor::prepareDatabase on files that are absent, current, unusable or of an older
 * release. A case takes an unused path from newPath(), builds the file if it needs one, hands the
 * path to the shared accessor with setDatabasePath and then calls prepareDatabase. A refusal is
 * judged by its message and by what is left on disk, a conversion by comparing its schema with
 * that of a newly created database. The script folder is state of the accessor, so it has to be
 * chosen before prepareDatabase and is reset around each case.
 */
#include "DataAccessor.h"
#include "DatabaseFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace DatabaseFixture;

// The database step of start-up: open or create, check, convert, or refuse.
class tst_PrepareDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void missingDatabaseIsCreatedAtTheCurrentRelease();
    void missingSchemaLeavesNoFile();
    void refusedFilesKeepTheirBytes_data();
    void refusedFilesKeepTheirBytes();
    void recordedReleaseIsConvertedToTheCurrentLayout_data();
    void recordedReleaseIsConvertedToTheCurrentLayout();

private:
    QString newPath();

    // Removed with everything in it when the test object is destroyed.
    QTemporaryDir _dir;
    // Never reset, so each row of a data-driven test gets a folder of its own too.
    int _count = 0;
};

void tst_PrepareDatabase::initTestCase()
{
    // Points QStandardPaths at test locations, so that nothing here touches the real data of the
    // user running the tests.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_dir.isValid());
}

void tst_PrepareDatabase::init()
{
    // The accessor is one shared instance: a folder chosen by one case would otherwise still be in
    // force in the next.
    DataAccessor::Instance()->setScriptFolder(QString());
}

void tst_PrepareDatabase::cleanup()
{
    DataAccessor::Instance()->setScriptFolder(QString());
}

QString tst_PrepareDatabase::newPath()
{
    // The first call gives "case-1/Ombrel Manager/db.sqlite". Neither folder exists yet, so a case
    // must either create them or rely on prepareDatabase to do so. The space in the folder name is
    // part of what is tested.
    return _dir.filePath(QStringLiteral("case-%1/Ombrel Manager/db.sqlite").arg(++_count));
}

void tst_PrepareDatabase::missingDatabaseIsCreatedAtTheCurrentRelease()
{
    const QString path = newPath();
    DataAccessor* accessor = DataAccessor::Instance();
    accessor->setDatabasePath(path);
    QString reason;
    QVERIFY2(accessor->prepareDatabase(&reason), qPrintable(reason));
    QVERIFY(accessor->isOpen());
    QVERIFY(accessor->foreignKeysOn());
    double version = 0.0;
    // The first argument is the release expected, the second receives the one found in the
    // database.
    QVERIFY(accessor->isValidVersion(1.7, version));
    // The folder is the user's alone, and only the database is left in it.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    // Masks out the owner's bits and requires the rest to be empty, so a single group or other
    // permission fails the comparison.
    QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther
                                     | QFile::ExeGroup | QFile::ExeOther),
             QFile::Permissions());
    // A journal or a temporary copy left behind would show up as a second entry.
    QCOMPARE(QDir(folder.absoluteFilePath()).entryList(QDir::Files), QStringList{"db.sqlite"});
    QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());

    // A second start finds it current and changes nothing.
    const QByteArray bytes = fileBytes(path);
    // Setting the path again closes the connection, so the next call goes through the whole
    // start-up step once more.
    accessor->setDatabasePath(path);
    QVERIFY2(accessor->prepareDatabase(&reason), qPrintable(reason));
    // Compares the whole file, so even a write that leaves all rows as they were would be noticed
    // if it altered a single byte.
    QCOMPARE(fileBytes(path), bytes);
}

void tst_PrepareDatabase::missingSchemaLeavesNoFile()
{
    const QString path = newPath();
    // A new, empty folder: the lookup of the schema script has to fail.
    QTemporaryDir noScripts;
    DataAccessor* accessor = DataAccessor::Instance();
    accessor->setScriptFolder(noScripts.path());
    accessor->setDatabasePath(path);
    QString reason;
    QVERIFY(!accessor->prepareDatabase(&reason));
    // The message is meant for the user, so it must show the path with the separators of the
    // platform.
    QVERIFY2(reason.contains(QDir::toNativeSeparators(path)), qPrintable(reason));
    QVERIFY2(reason.contains(QLatin1String("OmbrelSchema.sql")), qPrintable(reason));
    // A file left here would block the next start: an empty one is refused, as the "empty file"
    // row below shows, instead of being created again.
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!accessor->isOpen());
}

void tst_PrepareDatabase::refusedFilesKeepTheirBytes_data()
{
    // Statements on a new database; "@legacy" and shipped "@scripts": an older
    // layout; "damage": a page overwritten; empty: `content` is written.
    QTest::addColumn<QStringList>("setup");
    // Used only when `setup` is empty; the other rows leave it blank.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("scriptsKept"); // copied into the script folder; empty: all shipped
    QTest::addColumn<QString>("expected");    // part of the message
    QTest::addColumn<bool>("foreign");        // refused as no database of this program

    QTest::newRow("text file") << QStringList() << QByteArray("name;colour\nCyan;0 55 100\n") << QString()
                               << QStringLiteral("no SQLite database") << true;
    // "@other" is only a marker for the test function, which drops it and runs the remaining
    // statements on a database without the program's schema.
    QTest::newRow("another program's database")
        << QStringList{"@other", "CREATE TABLE places (id INTEGER PRIMARY KEY, url TEXT)",
                       "INSERT INTO places (url) VALUES ('https://example.org')"}
        << QByteArray() << QString() << QStringLiteral("not a database of Ombrel Manager") << true;
    QTest::newRow("empty file") << QStringList() << QByteArray() << QString() << QStringLiteral("empty") << false;
    // The layout is the current one and only the recorded number is changed, so the refusal can
    // come from nothing but that number.
    QTest::newRow("1.8") << QStringList{"UPDATE system SET releaseVersion = 1.8"} << QByteArray() << QString()
                         << QStringLiteral("newer release") << false;
    // Lies between 1.6 and 1.7: a number below the current release is not enough, it must be one
    // that was released.
    QTest::newRow("1.65") << QStringList{"UPDATE system SET releaseVersion = 1.65"} << QByteArray() << QString()
                          << QStringLiteral("no release") << false;
    QTest::newRow("no version recorded") << QStringList{"DELETE FROM system"} << QByteArray() << QString()
                                         << QStringLiteral("no release version") << false;
    QTest::newRow("damaged page") << QStringList{"damage"} << QByteArray() << QString()
                                  << QStringLiteral("damaged|malformed") << false;
    // The two scripts bring the legacy layout to 1.5, so 1-5to1-6 and 1-6to1-7 are still needed.
    // Only the first of them is in the folder, and the message must name the second. The bytes
    // must stay the same although one step could have been run.
    QTest::newRow("conversion script missing")
        << QStringList{"@legacy", "@OmbrelSchema1-3to1-4conversion.sql", "@OmbrelSchema1-4to1-5conversion.sql"}
        << QByteArray() << QStringLiteral("OmbrelSchema1-5to1-6conversion.sql")
        << QStringLiteral("OmbrelSchema1-6to1-7conversion.sql") << false;
    // Only the step from 1.6 to 1.7 is due. Its script runs without an error but leaves 1.6
    // recorded, so success of the SQL alone must not count as a conversion.
    QTest::newRow("script that records no release")
        << QStringList{"UPDATE system SET releaseVersion = 1.6"} << QByteArray() << QStringLiteral("empty 1-6to1-7")
        << QStringLiteral("did not record release 1.7") << false;
}

void tst_PrepareDatabase::refusedFilesKeepTheirBytes()
{
    QFETCH(QStringList, setup);
    QFETCH(QByteArray, content);
    QFETCH(QString, scriptsKept);
    QFETCH(QString, expected);
    QFETCH(bool, foreign);

    const QString path = newPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    // Has to be tested first, because the branches below call first(), which needs a list that is
    // not empty.
    if (setup.isEmpty()) {
        QVERIFY(writeFile(path, content));
    } else if (setup == QStringList{"damage"}) {
        QVERIFY(build(path, {QLatin1Char('@') + shippedScriptPath(QStringLiteral("OmbrelSchema.sql")),
                             "INSERT INTO color_libraries (name) VALUES ('Proof')"}));
        // Overwrite the fourth page with a pattern that is no b-tree page.
        QByteArray bytes = fileBytes(path);
        // The default page size of SQLite. The overwritten range is a whole page only if the file
        // was built with this size.
        const int pageSize = 4096;
        // The fourth page covers bytes 12288 to 16383. Requiring 20480 bytes keeps the damage
        // inside the file, with at least one page after it.
        QVERIFY(bytes.size() >= 5 * pageSize);
        // Replaces as many bytes as it removes, so the file keeps its length and only the content
        // of the page is wrong.
        bytes.replace(3 * pageSize, pageSize, QByteArray(pageSize, '\x5a'));
        QVERIFY(writeFile(path, bytes));
    } else if (setup.first() == QLatin1String("@other")) {
        QVERIFY(build(path, setup.mid(1)));
    } else if (setup.first() == QLatin1String("@legacy")) {
        // An older layout: the legacy one brought forward by the shipped scripts.
        QStringList parts{QLatin1Char('@') + legacySchemaPath()};
        // mid(1) is used twice for different things: here it skips the "@legacy" marker, in the
        // loop body it strips the "@" from a script name.
        for (const QString& script : setup.mid(1))
            parts.append(QLatin1Char('@') + shippedScriptPath(script.mid(1)));
        QVERIFY(build(path, parts));
    } else {
        // The schema goes in front, since the statements of the row change tables that it creates.
        QVERIFY(build(path, QStringList{QLatin1Char('@') + shippedScriptPath(QStringLiteral("OmbrelSchema.sql"))} + setup));
    }

    QTemporaryDir scripts;
    DataAccessor* accessor = DataAccessor::Instance();
    if (scriptsKept.startsWith(QLatin1String("empty "))) {
        // For "empty 1-6to1-7", mid(6) leaves "1-6to1-7", which gives the file name
        // "OmbrelSchema1-6to1-7conversion.sql".
        QVERIFY(writeFile(scripts.filePath(QStringLiteral("OmbrelSchema%1conversion.sql").arg(scriptsKept.mid(6))),
                          "SELECT 1;"));
        accessor->setScriptFolder(scripts.path());
    } else if (!scriptsKept.isEmpty()) {
        // The folder then holds this one script, so each other script the conversion asks for is
        // missing.
        QVERIFY(QFile::copy(shippedScriptPath(scriptsKept), scripts.filePath(scriptsKept)));
        accessor->setScriptFolder(scripts.path());
    }

    const QByteArray before = fileBytes(path);
    accessor->setDatabasePath(path);
    QString reason;
    // Starts as the opposite of the expected value, so the comparison fails if prepareDatabase
    // does not write the flag.
    bool refusedAsForeign = !foreign;
    QVERIFY(!accessor->prepareDatabase(&reason, &refusedAsForeign));
    QCOMPARE(refusedAsForeign, foreign);
    QVERIFY2(reason.contains(QDir::toNativeSeparators(path)), qPrintable(reason));
    bool named = false;
    // The bar separates alternatives: with "damaged|malformed" either word in the message is
    // enough.
    for (const QString& part : expected.split(QLatin1Char('|')))
        named = named || reason.contains(part);
    QVERIFY2(named, qPrintable(reason));
    accessor->setDatabasePath(path); // closes the connection
    QCOMPARE(fileBytes(path), before);
    // A refusal must not leave a backup, a journal or a half-converted copy beside the file
    // either.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{"db.sqlite"});
}

void tst_PrepareDatabase::recordedReleaseIsConvertedToTheCurrentLayout_data()
{
    QTest::addColumn<QStringList>("scripts"); // shipped scripts run on the old layout
    // Each list starts at the legacy layout and has no gap, because a script expects the layout
    // that the one before it left. The row name is the release reached by the last script.
    QTest::newRow("1.4") << QStringList{"OmbrelSchema1-3to1-4conversion.sql"};
    QTest::newRow("1.5") << QStringList{"OmbrelSchema1-3to1-4conversion.sql", "OmbrelSchema1-4to1-5conversion.sql"};
    QTest::newRow("1.6") << QStringList{"OmbrelSchema1-3to1-4conversion.sql", "OmbrelSchema1-4to1-5conversion.sql",
                                        "OmbrelSchema1-5to1-6conversion.sql"};
}

void tst_PrepareDatabase::recordedReleaseIsConvertedToTheCurrentLayout()
{
    QFETCH(QStringList, scripts);
    const QString fresh = newPath();
    QVERIFY(openNewDatabase(fresh));
    // Taken now, while the new database is the open one; the accessor is moved to the old file
    // further down.
    const QStringList current = schemaDump();

    const QString path = newPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    // The rows are inserted before the conversion scripts are added to the list, so they are
    // stored in the legacy layout and have to survive every later step.
    QStringList parts{QLatin1Char('@') + legacySchemaPath(),
                      "INSERT INTO user_profiles_users (id, name) VALUES (1, 'Press 2')",
                      "INSERT INTO color_settings (user_profile_user_id, whiteBase) VALUES (1, 'MINUSPAPER')",
                      "INSERT INTO function_settings (user_profile_user_id) VALUES (1)"};
    for (const QString& script : scripts)
        parts.append(QLatin1Char('@') + shippedScriptPath(script));
    QVERIFY(build(path, parts));

    DataAccessor* accessor = DataAccessor::Instance();
    accessor->setDatabasePath(path);
    QString reason;
    QVERIFY2(accessor->prepareDatabase(&reason), qPrintable(reason));
    double version = 0.0;
    QVERIFY(accessor->isValidVersion(1.7, version));
    // A converted database must not differ from a new one, or code written for the current layout
    // would depend on the history of the file.
    QCOMPARE(schemaDump(), current);
    // Rows written before the newest columns existed take a new profile's defaults.
    QCOMPARE(rows(QStringLiteral("SELECT c.whiteBase, c.densityLchWhiteBase, f.printingPress "
                                 "FROM color_settings c, function_settings f "
                                 "WHERE c.user_profile_user_id = 1 AND f.user_profile_user_id = 1")),
             QStringList{"MINUSPAPER|ABSOLUTE|0"});
    // Start-up gave the profile its two default quick tools, with copies of those rows.
    QCOMPARE(rows(QStringLiteral("SELECT t.toolType, t.position, c.whiteBase, c.DefaultTolDDensitySpotWavelength "
                                 "FROM user_profiles_tools t JOIN color_settings c ON c.tool_id = t.id "
                                 "JOIN function_settings f ON f.tool_id = t.id "
                                 "WHERE t.user_profile_user_id = 1 ORDER BY t.position")),
             (QStringList{"256|1|MINUSPAPER|400", "512|2|MINUSPAPER|400"}));
}

// Creates an application object without a GUI, which the SQL drivers of Qt need.
QTEST_GUILESS_MAIN(tst_PrepareDatabase)
#include "tst_PrepareDatabase.moc"
