/*
 * Exercises the storing, reading, renaming and deleting of whole user profiles through DBSource,
 * together with the table models the profile editor works on. A profile is spread over a user row,
 * a row of single values, its own colour and function settings and its tools, and a store must
 * write all of it or nothing. The login password is enciphered on its way into the database and
 * deciphered on its way out, so tests look at the raw cell as well as at the profile and the
 * model. The key comes from a deployment file that an environment variable can redirect. Each test
 * has a new database; the DBSource object is shared.
 */
#include "DBSource.h"
#include "DataAccessor.h"
#include "LocalContent.h"
#include "LogCapture.h"
#include "MySqlTableModel.h"
#include "NameLimit.h"
#include "ProfilePasswordCipher.h"
#include "SettingsContent.h"
#include "SettingsRowColumns.h"
#include "UserProfile.h"

#include <QSignalSpy>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

using namespace LocalContent;
using namespace SettingsContent;

namespace {

// A space and a letter outside ASCII make the round trip cover the text encoding too.
const QString Password = QStringLiteral("Pr3ss-Room pw é");

// The tables that hold some part of a profile. A failed store is judged by these, so a further
// profile table would have to be added here to be covered.
const QStringList ProfileTables = {QStringLiteral("user_profiles_users"), QStringLiteral("user_profiles_single_values"),
                                   QStringLiteral("user_profiles_tools"),
                                   QStringLiteral("user_profiles_tools_active_settings"),
                                   QStringLiteral("color_settings"), QStringLiteral("function_settings")};

// The table name in column 1 keeps equal rows of different tables apart, and ORDER BY 2 sorts by
// the table's own first column, so that two dumps can be compared as lists.
QStringList dump()
{
    QStringList result;
    for (const QString& table : ProfileTables)
        result += DatabaseFixture::rows(QStringLiteral("SELECT '%1', * FROM %1 ORDER BY 2").arg(table));
    return result;
}

// Reads the cell as it lies in the table, past the deciphering that DBSource and the editor model
// do.
QString storedPassword(int userId)
{
    return DatabaseFixture::value(
               QStringLiteral("SELECT loginPw FROM user_profiles_single_values WHERE user_profile_user_id = %1")
                   .arg(userId))
        .toString();
}

// The name is placed between quotes in the SQL text, so it must not contain an apostrophe. A name
// without a row gives no id above 0, which the tests use to ask whether a profile exists.
int profileId(const QString& name)
{
    return DatabaseFixture::value(QStringLiteral("SELECT id FROM user_profiles_users WHERE name = '%1'").arg(name))
        .toInt();
}

// A profile whose single values and settings all differ from the defaults,
// with tools at menu positions 7 and 12.
UserProfile makeProfile()
{
    UserProfile profile;
    // DidSetUserProfile() stores under the name passed beside the profile, so this one must not
    // turn up in the database. Where a test creates a profile instead, it sets the name itself.
    profile.setName(QStringLiteral("ignored"));
    profile.setLoginPw(Password);
    profile.setSecurityLevel(UserProfile::LevelHigh);
    profile.setHandPref(UserProfile::RightHanded);
    profile.setBlueToothActive(true);
    profile.setBeeperVolume(UserProfile::LevelLow);
    profile.setPowerMode(UserProfile::PowerTimeoutTwentyMinutes);
    profile.setLanguage(QStringLiteral("de_DE"));
    profile.setAvatar(UserProfile::Avatar(9));
    profile.colorSettings = distinctive(SettingsRowColumns::color(), 3);
    profile.functionSettings = distinctive(SettingsRowColumns::function(), 3);
    // The key is the menu position, which is stored with the tool and is the key again when the
    // profile is read.
    profile.tools.insert(7, makeTool(Tool::E_Basic, QStringLiteral("Seven"), 1));
    profile.tools.insert(12, makeTool(Tool::E_QuickCIELab, QStringLiteral("Twelve"), 2));
    return profile;
}

// A profile row with its single values as an earlier release wrote them:
// the password in clear.
int addLegacyProfile(const QString& name, const QString& clearPassword)
{
    run(QStringLiteral("INSERT INTO user_profiles_users (name) VALUES (?)"), {name});
    // Taken before the second insert, which adds a row of its own; the single values need the id
    // of the user row.
    const int id = lastId();
    // Power mode 3 and the language fr_FR are the values the legacy test expects back. No settings
    // rows are written, so such a profile also shows that reading works without them.
    run(QStringLiteral("INSERT INTO user_profiles_single_values (loginPw, securityLevel, handPref, blueToothActive, "
                       "beeperVolume, powerMode, language, avatar, user_profile_user_id) "
                       "VALUES (?, 1, 0, 0, 2, 3, 'fr_FR', 4, ?)"),
        {clearPassword, id});
    return id;
}

// The stored form of a cell of a settings row, read through that column's
// descriptor as the program reads the row.
template <class Model>
QVariant readThrough(const QVector<SettingsColumn<Model>>& columns, const QString& name, const QVariant& cell)
{
    for (const auto& column : columns) {
        if (column.name == name) {
            // Setting the cell on a fresh model and reading it again brings it into the form get()
            // gives for the profile's own settings. Without that step the two could differ merely
            // in how the database typed the cell.
            Model model;
            column.set(model, cell);
            return column.get(model);
        }
    }
    return QVariant();
}

using Store = std::function<bool(DBSource&, UserProfile&, QString&)>;

} // namespace

// Lets a std::function travel through QTest::addColumn and QFETCH as a column type. The macro
// specialises a Qt template and therefore has to stand at global scope, after the alias and
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Store)

// User profiles in the local database: names, whole profiles, the login
// password at rest and the profile editor's table models.
class tst_UserProfiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namesListWithoutCaseThenExactlyAndRebuildTheMap();
    void storedProfileReadsBackWhole();
    void takenNameIsMadeUniqueAndHandedBack_data();
    void takenNameIsMadeUniqueAndHandedBack();
    void namesOverTheInstrumentsLimitAreRefused_data();
    void namesOverTheInstrumentsLimitAreRefused();
    void failedStoreLeavesNoTrace_data();
    void failedStoreLeavesNoTrace();
    void unknownProfileReadsNothing();
    void passwordIsNeverStoredInClear();
    void legacyClearPasswordReadsAndIsEncipheredAtTheNextWrite_data();
    void legacyClearPasswordReadsAndIsEncipheredAtTheNextWrite();
    void noPasswordReachesTheLog();
    void passwordUnderAnotherKeyIsNoPassword();
    void editorModelsBindTheFixedPositions_data();
    void editorModelsBindTheFixedPositions();
    void editorModelsFollowTheProfileAndWriteEachField();
    void supportedLanguagesInStoredOrder();

private:
    std::unique_ptr<TestDatabase> _database;
    // Shared by the tests, so the name map and the editor models it hands out may outlive the test
    // that first asked for them.
    DBSource _source;
};

void tst_UserProfiles::init()
{
    _database.reset(new TestDatabase);
    QVERIFY(_database->open());
}

void tst_UserProfiles::cleanup()
{
    // Has to run while the database is still there, so before reset(). The failing tests give
    // their trigger this common name, and IF EXISTS covers the tests that create none.
    DatabaseFixture::exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.fail_insert"));
    _database.reset();
}

void tst_UserProfiles::namesListWithoutCaseThenExactlyAndRebuildTheMap()
{
    for (const char* name : {"beta", "Alpha", "gamma", "alpha"})
        run(QStringLiteral("INSERT INTO user_profiles_users (name) VALUES (?)"), {QString::fromLatin1(name)});
    // The list starts with a foreign entry and is filled twice: the call has to replace the
    // contents, not add to them.
    QStringList names{QStringLiteral("left over")};
    _source.GetUserProfileNames(names);
    _source.GetUserProfileNames(names);
    // Ignoring case, both spellings of alpha come before beta; between the two the exact
    // comparison decides, and a capital A sorts before a small one.
    const QStringList expected{QStringLiteral("Alpha"), QStringLiteral("alpha"), QStringLiteral("beta"),
                               QStringLiteral("gamma")};
    QCOMPARE(names, expected);

    QMap<QString, int>* map = _source.UserProfileMap();
    QVERIFY(map);
    QCOMPARE(map->keys(), QStringList({"Alpha", "alpha", "beta", "gamma"}));
    QCOMPARE(map->value(QStringLiteral("alpha")), profileId(QStringLiteral("alpha")));
    // Names that differ just in case are two profiles with an id each, so the map must not fold
    // them together.
    QVERIFY(map->value(QStringLiteral("Alpha")) != map->value(QStringLiteral("alpha")));

    // The next load holds the current rows and nothing else.
    QVERIFY(_source.deleteUserProfile(QStringLiteral("beta")));
    // This call also rebuilds the map. The pointer fetched earlier stays in use and must show the
    // new contents, without beta.
    _source.GetUserProfileNames(names);
    QCOMPARE(map->keys(), QStringList({"Alpha", "alpha", "gamma"}));
}

// The round trip of a complete profile: stored, checked in the tables, read into an empty profile,
// compared field by field and deleted.
void tst_UserProfiles::storedProfileReadsBackWhole()
{
    UserProfile profile = makeProfile();
    QString name = QStringLiteral("Press Room");
    QVERIFY(_source.DidSetUserProfile(profile, name));
    QCOMPARE(name, QStringLiteral("Press Room"));
    const int id = profileId(name);
    QVERIFY(id > 0);
    // Despite its name the function gives the id just handed out to this profile and not the one
    // after it.
    QCOMPARE(_source.NextFreeUserProfileSequenceNumber().toInt(), id);
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT position, label FROM user_profiles_tools "
                                                  "WHERE user_profile_user_id = %1 ORDER BY position")
                                       .arg(id)),
             QStringList({"7|Seven", "12|Twelve"}));
    // Storing writes the new ids back into the tools of the caller's profile.
    QVERIFY(profile.tools.value(7).getId() > 0);

    UserProfile read;
    QVERIFY(_source.DidGetUserProfile(read, name));
    // The stored name is the argument of the store, not the "ignored" that the profile object
    // carried.
    QCOMPARE(read.getName(), name);
    QCOMPARE(read.getLoginPw(), Password);
    QCOMPARE(read.getSecurityLevel(), profile.getSecurityLevel());
    QCOMPARE(read.getHandPref(), profile.getHandPref());
    QCOMPARE(read.getBlueToothActive(), true);
    QCOMPARE(read.getBeeperVolume(), profile.getBeeperVolume());
    QCOMPARE(read.getPowerMode(), profile.getPowerMode());
    QCOMPARE(read.getLanguage(), profile.getLanguage());
    QCOMPARE(read.getAvatar(), profile.getAvatar());
    compareEveryField(SettingsRowColumns::color(), read.colorSettings, profile.colorSettings);
    compareEveryField(SettingsRowColumns::function(), read.functionSettings, profile.functionSettings);
    QCOMPARE(read.tools.keys(), QList<int>({7, 12}));
    compareTools(read.tools.value(7), profile.tools.value(7));
    compareTools(read.tools.value(12), profile.tools.value(12));

    // Deleting it leaves no row of it behind.
    QVERIFY(_source.deleteUserProfile(name));
    // An empty dump covers the tool rows and their settings as well as the profile's own rows.
    QCOMPARE(dump(), QStringList());
}

// Brings two ways of storing into one signature, so that the test can treat them alike: the bool
// tells success, and the name parameter carries the wish in and the final name out.
void tst_UserProfiles::takenNameIsMadeUniqueAndHandedBack_data()
{
    QTest::addColumn<Store>("store");
    QTest::newRow("store a whole profile") << Store([](DBSource& source, UserProfile& profile, QString& name) {
        return source.DidSetUserProfile(profile, name);
    });
    // Creating hands the final name back inside the profile, so it is copied to the parameter. The
    // id handed back must be that of the row with this name; if it is not, the function reports
    // failure.
    QTest::newRow("create a new profile") << Store([](DBSource& source, UserProfile& profile, QString& name) {
        profile.setName(name);
        QVariant id;
        const bool created = source.DidCreateUserProfile(id, profile);
        if (id.toInt() != profileId(profile.getName()))
            return false;
        name = profile.getName();
        return created;
    });
}

void tst_UserProfiles::takenNameIsMadeUniqueAndHandedBack()
{
    QFETCH(Store, store);
    UserProfile first = makeProfile();
    QString name = QStringLiteral("Press");
    QVERIFY(store(_source, first, name));
    QCOMPARE(name, QStringLiteral("Press"));
    // Taken while the first profile is alone, so these rows are its complete state.
    const QStringList firstRows = dump();

    UserProfile second = makeProfile();
    second.setLoginPw(QStringLiteral("other"));
    // The variable still holds "Press" from the first store, so the same name is asked for again
    // and comes back as "Press-2".
    QVERIFY(store(_source, second, name));
    QCOMPARE(name, QStringLiteral("Press-2"));
    // The first profile's rows are untouched.
    for (const QString& row : firstRows)
        QVERIFY2(dump().contains(row), qPrintable(row));
    UserProfile read;
    QVERIFY(_source.DidGetUserProfile(read, QStringLiteral("Press")));
    // The two profiles differ in their password, which shows that each name leads to its own rows.
    QCOMPARE(read.getLoginPw(), Password);
    QVERIFY(_source.DidGetUserProfile(read, QStringLiteral("Press-2")));
    QCOMPARE(read.getLoginPw(), QStringLiteral("other"));
    // The new profile's rows carry its id.
    const int id = profileId(name);
    // One row per table, although a whole profile brings settings for its tools too: those rows
    // belong to the tool and do not carry the profile's id.
    for (const QString& table : {QStringLiteral("user_profiles_single_values"), QStringLiteral("color_settings"),
                                 QStringLiteral("function_settings")})
        QCOMPARE(DatabaseFixture::value(
                     QStringLiteral("SELECT count(*) FROM %1 WHERE user_profile_user_id = %2").arg(table).arg(id))
                     .toInt(),
                 1);
}

// Crosses three ways a name can enter the database with three lengths around the limit.
void tst_UserProfiles::namesOverTheInstrumentsLimitAreRefused_data()
{
    QTest::addColumn<Store>("store");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("stored");
    const Store whole([](DBSource& source, UserProfile& profile, QString& name) {
        return source.DidSetUserProfile(profile, name);
    });
    const Store created([](DBSource& source, UserProfile& profile, QString& name) {
        profile.setName(name);
        QVariant id;
        return source.DidCreateUserProfile(id, profile);
    });
    // The profile is first stored under a short name, so what is put to the test is the rename. If
    // that is refused, the profile stays in the list as "Short".
    const Store renamed([](DBSource& source, UserProfile& profile, QString& name) {
        QString first = QStringLiteral("Short");
        return source.DidSetUserProfile(profile, first) && source.renameUserProfile({first, name});
    });
    // Exactly as many UTF-16 units as the limit allows, so it must still be accepted.
    const QString longest(Ombrel::MaxUserProfileNameLength, QLatin1Char('n'));
    const QString over = longest + QLatin1Char('n');
    // A character beyond the first plane counts as two.
    const QString overByAPair = longest.left(Ombrel::MaxUserProfileNameLength - 1) + QString::fromUcs4(U"\U0001F600");
    const std::pair<const char*, Store> ways[] = {{"store", whole}, {"create", created}, {"rename", renamed}};
    for (const auto& way : ways) {
        QTest::addRow("%s, at the limit", way.first) << way.second << longest << true;
        QTest::addRow("%s, one over", way.first) << way.second << over << false;
        // One unit less than the limit plus a pair of two units makes one too many, though a count
        // of characters would find the name exactly at the limit.
        QTest::addRow("%s, over by a surrogate pair", way.first) << way.second << overByAPair << false;
    }
}

// The instrument takes a longer profile name and then lists its profiles so
// that no list reads: such a name never enters the database, whichever way.
void tst_UserProfiles::namesOverTheInstrumentsLimitAreRefused()
{
    QFETCH(Store, store);
    QFETCH(QString, name);
    QFETCH(bool, stored);
    UserProfile profile = makeProfile();
    // A copy, because the store may change the name it is given, while the checks below need the
    // name that was asked for.
    QString given = name;
    QCOMPARE(store(_source, profile, given), stored);
    // A refused name must not be found as a row, even if the call had reported the refusal
    // correctly.
    QCOMPARE(profileId(name) > 0, stored);
    QStringList names;
    // Looks at the whole list and not just at the name asked for, so a name altered on its way in
    // and still too long would be caught as well.
    _source.GetUserProfileNames(names);
    for (const QString& listed : names)
        QVERIFY2(listed.size() <= Ombrel::MaxUserProfileNameLength, qPrintable(listed));
}

void tst_UserProfiles::failedStoreLeavesNoTrace_data()
{
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("trigger");

    // %1 is the table and %2 an optional WHEN clause. RAISE(ABORT) undoes just the failing
    // statement, so the rows written before it remain unless the store rolls its transaction back.
    const QString failing = QStringLiteral("CREATE TEMP TRIGGER fail_insert BEFORE INSERT ON %1 %2 "
                                           "BEGIN SELECT RAISE(ABORT, 'forced'); END");
    QTest::newRow("second tool's settings")
        << true
        << failing.arg(QStringLiteral("function_settings"),
                       QStringLiteral("WHEN NEW.tool_id IS NOT NULL AND "
                                      "(SELECT count(*) FROM function_settings WHERE tool_id IS NOT NULL) >= 1"));
    QTest::newRow("single values") << true << failing.arg(QStringLiteral("user_profiles_single_values"), QString());
    // A profile's own settings row has no tool_id. The condition lets the colour settings of the
    // tools pass and stops at the row of the profile itself.
    QTest::newRow("default colour settings")
        << true << failing.arg(QStringLiteral("color_settings"), QStringLiteral("WHEN NEW.tool_id IS NULL"));
    QTest::newRow("create: default function settings")
        << false << failing.arg(QStringLiteral("function_settings"), QString());
    QTest::newRow("create: default colour settings")
        << false << failing.arg(QStringLiteral("color_settings"), QString());
}

// Runs a store that is bound to fail beside an existing profile, then checks that the database,
// the id sequence and the objects of the caller are as they were.
void tst_UserProfiles::failedStoreLeavesNoTrace()
{
    QFETCH(bool, whole);
    QFETCH(QString, trigger);

    UserProfile existing = makeProfile();
    QString existingName = QStringLiteral("Press");
    // Stored before the trigger exists, since the trigger would stop this one as well.
    QVERIFY(_source.DidSetUserProfile(existing, existingName));
    QVERIFY(DatabaseFixture::exec(trigger));
    const QStringList before = dump();
    const QVariant sequenceBefore = _source.NextFreeUserProfileSequenceNumber();

    UserProfile profile = makeProfile();
    // The name is already taken, so a successful store would have changed it to "Press-2". After a
    // failure the caller must still hold "Press".
    QString name = QStringLiteral("Press");
    if (whole) {
        QVERIFY(!_source.DidSetUserProfile(profile, name));
        QCOMPARE(name, QStringLiteral("Press"));
        // The id is not left on the tool, so it does not point to a row that was rolled back.
        QCOMPARE(profile.tools.value(7).getId(), 0);
    } else {
        profile.setName(name);
        // A value no stored profile has, which makes it visible whether the failed call touched
        // the id.
        QVariant id(-1);
        QVERIFY(!_source.DidCreateUserProfile(id, profile));
        QCOMPARE(id, QVariant(-1));
        QCOMPARE(profile.getName(), name);
    }
    QCOMPARE(dump(), before);
    // The id given out during the failed attempt is taken back too, so the next profile leaves no
    // gap.
    QCOMPARE(_source.NextFreeUserProfileSequenceNumber(), sequenceBefore);
}

void tst_UserProfiles::unknownProfileReadsNothing()
{
    UserProfile profile = makeProfile();
    QString name = QStringLiteral("Known");
    QVERIFY(_source.DidSetUserProfile(profile, name));
    // Filled beforehand, so that the checks can tell an untouched object from one that was cleared
    // or half read.
    UserProfile read = makeProfile();
    // Names are compared exactly.
    QVERIFY(!_source.DidGetUserProfile(read, QStringLiteral("known")));
    QCOMPARE(read.getName(), QStringLiteral("ignored"));
    QCOMPARE(read.getLoginPw(), Password);
}

// First looks for the password in the raw cell, then takes the key away and expects storing,
// creating and editing to be refused.
void tst_UserProfiles::passwordIsNeverStoredInClear()
{
    UserProfile profile = makeProfile();
    QString name = QStringLiteral("P");
    QVERIFY(_source.DidSetUserProfile(profile, name));
    const QString stored = storedPassword(profileId(name));
    QVERIFY(!stored.isEmpty());
    // Searches for a piece of the password, so a cell that holds it with something added would
    // also fail.
    QVERIFY(!stored.contains(QStringLiteral("Pr3ss")));
    QCOMPARE(ProfilePasswordCipher::decipher(stored), Password);

    // Without a deployed key nothing is stored, rather than the password in clear.
    QTemporaryDir folder;
    const QString noKeys = folder.filePath(QStringLiteral("deployment.ini"));
    // The file has the section but no key in it, so the program finds a deployment without a key
    // for passwords.
    QVERIFY(DatabaseFixture::writeFile(noKeys, "[Cipher]\n"));
    qputenv("OMBREL_DEPLOYMENT_FILE", noKeys.toLocal8Bit());
    const QStringList before = dump();
    QString other = QStringLiteral("Q");
    QVariant id;
    UserProfile created = makeProfile();
    created.setName(other);
    // The results are kept and checked after the variable is unset. A failing QVERIFY leaves the
    // function at once and would otherwise let the later tests run without a key.
    const bool stores = _source.DidSetUserProfile(profile, other);
    const bool creates = _source.DidCreateUserProfile(id, created);
    QAbstractItemModel* model = _source.UserProfilesDetailItemModel(profileId(name));
    // Column 1 of this model is loginPw, see editorModelsBindTheFixedPositions_data().
    const bool edits = model->setData(model->index(0, 1), QStringLiteral("new"));
    qunsetenv("OMBREL_DEPLOYMENT_FILE");
    QVERIFY(!stores);
    QVERIFY(!creates);
    QVERIFY(!edits);
    QCOMPARE(dump(), before);
}

// Stored texts that have to be taken for what they are, a password in clear, and not for a
// ciphertext.
void tst_UserProfiles::legacyClearPasswordReadsAndIsEncipheredAtTheNextWrite_data()
{
    QTest::addColumn<QString>("clear");
    QTest::newRow("words") << "open sesame";
    // Base64 of the right length, but no ciphertext of this key.
    QTest::newRow("Base64-like") << "QUJDRA==";
    // "AwIAAAA=" (the cipher's version byte and checksum flag) is no longer
    // taken for a clear password: it reads as a ciphertext under another key,
    // which is no password (passwordUnderAnotherKeyIsNoPassword).
    QTest::newRow("empty") << "";
}

// A clear password is read as it stands by the profile and by the editor model, and it is
// enciphered once something writes it, be it a copy of the profile or an edit of the cell.
void tst_UserProfiles::legacyClearPasswordReadsAndIsEncipheredAtTheNextWrite()
{
    QFETCH(QString, clear);
    const int id = addLegacyProfile(QStringLiteral("Old"), clear);

    UserProfile read;
    QVERIFY(_source.DidGetUserProfile(read, QStringLiteral("Old")));
    QCOMPARE(read.getLoginPw(), clear);
    QCOMPARE(read.getLanguage(), QStringLiteral("fr_FR"));
    // The value 3 that addLegacyProfile() wrote.
    QCOMPARE(read.getPowerMode(), UserProfile::PowerTimeout(3));
    QAbstractItemModel* model = _source.UserProfilesDetailItemModel(id);
    QCOMPARE(model->data(model->index(0, 1)).toString(), clear);
    // Reading alone changes nothing: after the profile and the model have both read it, the cell
    // still holds the clear text.
    QCOMPARE(storedPassword(id), clear);

    // Copied as a whole, and edited in place: enciphered both times.
    QString copy = QStringLiteral("Copy");
    // The profile just read is written under a new name, which takes the clear password through
    // the enciphering of a normal store.
    QVERIFY(_source.DidSetUserProfile(read, copy));
    const QString copied = storedPassword(profileId(copy));
    QVERIFY(!copied.isEmpty());
    QVERIFY(copied != clear);
    QCOMPARE(ProfilePasswordCipher::decipher(copied), clear);

    model = _source.UserProfilesDetailItemModel(id);
    // The added character makes the edit a real change: "open sesame" becomes "open sesame2".
    QVERIFY(model->setData(model->index(0, 1), clear + QStringLiteral("2")));
    // The model goes on showing the clear text after the write, while the cell read below must
    // hold something else.
    QCOMPARE(model->data(model->index(0, 1)).toString(), clear + QStringLiteral("2"));
    const QString edited = storedPassword(id);
    QVERIFY(edited != clear + QStringLiteral("2"));
    QCOMPARE(ProfilePasswordCipher::decipher(edited), clear + QStringLiteral("2"));
}

void tst_UserProfiles::noPasswordReachesTheLog()
{
    // Opened before the first store, so that the messages of each step below are collected.
    LogCapture::Scope capture;
    UserProfile profile = makeProfile();
    QString name = QStringLiteral("P");
    QVERIFY(_source.DidSetUserProfile(profile, name));
    const int id = profileId(name);
    // With this row the two reads that follow cover both an enciphered password and one in clear.
    addLegacyProfile(QStringLiteral("Old"), QStringLiteral("legacy-secret"));
    UserProfile read;
    QVERIFY(_source.DidGetUserProfile(read, name));
    QVERIFY(_source.DidGetUserProfile(read, QStringLiteral("Old")));
    QAbstractItemModel* model = _source.UserProfilesDetailItemModel(id);
    QVERIFY(model->setData(model->index(0, 1), QStringLiteral("edited-secret")));
    // Failures log their statements, never the values bound to them.
    QVERIFY(DatabaseFixture::exec(QStringLiteral(
        "CREATE TEMP TRIGGER fail_insert BEFORE INSERT ON color_settings BEGIN SELECT RAISE(ABORT, 'forced'); END")));
    QString other = QStringLiteral("Q");
    // Fails at the colour settings, so the log receives the error of a store whose profile carries
    // the password.
    QVERIFY(!_source.DidSetUserProfile(profile, other));

    // The ciphertext is looked for too. It is read after the edit and so belongs to the edited
    // password.
    const QStringList secrets{Password, QStringLiteral("legacy-secret"), QStringLiteral("edited-secret"),
                              storedPassword(id)};
    // Without a single message the loop below would pass and prove nothing.
    QVERIFY(!capture.lines().isEmpty());
    for (const QString& message : capture.lines()) {
        for (const QString& secret : secrets)
            QVERIFY2(!message.contains(secret), qPrintable(message));
    }
}

// A password enciphered under a key the deployment no longer holds is no
// password: neither its ciphertext nor anything of it reaches the profile or
// the log, and the log says why the password is gone.
void tst_UserProfiles::passwordUnderAnotherKeyIsNoPassword()
{
    UserProfile profile = makeProfile();
    QString name = QStringLiteral("P");
    QVERIFY(_source.DidSetUserProfile(profile, name));
    const int id = profileId(name);
    // Enciphered under the usual key, before the deployment file is exchanged.
    const QString stored = storedPassword(id);

    QTemporaryDir folder;
    const QString otherKey = folder.filePath(QStringLiteral("deployment.ini"));
    QVERIFY(DatabaseFixture::writeFile(otherKey, "[Cipher]\nProfilePasswordKey=0x1122334455667788\n"));
    qputenv("OMBREL_DEPLOYMENT_FILE", otherKey.toLocal8Bit());
    // Starts after the store, so the messages come from the reading under the other key.
    LogCapture::Scope capture;
    UserProfile read;
    // As with the missing key, results are collected first and checked once the variable is unset,
    // so that a failing check does not leave the other key in force for later tests.
    const bool got = _source.DidGetUserProfile(read, name);
    QAbstractItemModel* model = _source.UserProfilesDetailItemModel(id);
    const QVariant shown = model->data(model->index(0, 1));
    qunsetenv("OMBREL_DEPLOYMENT_FILE");

    // The profile as a whole still reads; the password is the part that is given up.
    QVERIFY(got);
    QCOMPARE(read.getLoginPw(), QString());
    QCOMPARE(shown.toString(), QString());
    QVERIFY(!capture.lines().isEmpty());
    bool warned = false;
    for (const QString& message : capture.lines()) {
        QVERIFY2(!message.contains(stored) && !message.contains(Password), qPrintable(message));
        // One message with this wording is enough, whichever of the two reads wrote it.
        warned = warned || message.contains(QLatin1String("does not decipher"));
    }
    QVERIFY(warned);
}

// The editor addresses fields by column number, so a column moved in a table or query would make
// it show and write the wrong field. The number in the first column picks the model: 0 for the
// single values, 1 for the function settings and 2 for the colour settings.
void tst_UserProfiles::editorModelsBindTheFixedPositions_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("position");

    const QStringList singleValues{"loginPw",      "securityLevel", "handPref", "blueToothActive",
                                   "beeperVolume", "powerMode",     "language", "avatar"};
    // The single values follow each other from position 1, so language, the seventh, is at 7 and
    // avatar at 8.
    for (int i = 0; i < singleValues.size(); ++i)
        QTest::newRow(qPrintable(singleValues.at(i))) << 0 << singleValues.at(i) << i + 1;
    QTest::newRow("bestMatchValue") << 1 << "bestMatchValue" << 1;
    QTest::newRow("GrayBalanceQC") << 1 << "GrayBalanceQC" << 35;
    QTest::newRow("toneValueCyan") << 1 << "toneValueCyan" << 38;
    QTest::newRow("printingPress") << 1 << "printingPress" << 45;
    QTest::newRow("de2000L") << 2 << "de2000L" << 14;
    QTest::newRow("SubstrateCompensation") << 2 << "SubstrateCompensation" << 37;
    QTest::newRow("densityLchWhiteBase") << 2 << "densityLchWhiteBase" << 53;
}

void tst_UserProfiles::editorModelsBindTheFixedPositions()
{
    QFETCH(int, model);
    QFETCH(QString, column);
    QFETCH(int, position);

    UserProfile profile = makeProfile();
    QString name = QStringLiteral("P");
    QVERIFY(_source.DidSetUserProfile(profile, name));
    const int id = profileId(name);
    // The order has to match the model numbers of the data rows.
    QAbstractItemModel* models[] = {_source.UserProfilesDetailItemModel(id),
                                    _source.UserProfilesDefaultFunctionSettingsModelForUser(id),
                                    _source.UserProfilesDefaultColorSettingsModelForUser(id)};
    auto* table = qobject_cast<MySqlTableModel*>(models[model]);
    QVERIFY(table);
    QCOMPARE(table->record().indexOf(column), position);
    // The model is filtered to the one profile, so row 0 is its row.
    QCOMPARE(table->rowCount(), 1);
    // Every field reads as the profile holds it, the password deciphered.
    const QVariant shown = table->data(table->index(0, position));
    if (model == 0) {
        // Apart from the password the cells are shown as stored, so the raw value is the
        // expectation. The query needs no condition, as the test stores a single profile.
        const QVariant expected = column == QLatin1String("loginPw")
            ? QVariant(Password)
            : DatabaseFixture::value(QStringLiteral("SELECT %1 FROM user_profiles_single_values").arg(column));
        QCOMPARE(shown, expected);
    } else if (model == 1) {
        // The shown cell and the profile's settings go through the same column descriptor, which
        // makes them comparable whatever type the cell has.
        QCOMPARE(readThrough(SettingsRowColumns::function(), column, shown),
                 SettingsRowColumns::values(SettingsRowColumns::function(), profile.functionSettings).value(column));
    } else {
        QCOMPARE(readThrough(SettingsRowColumns::color(), column, shown),
                 SettingsRowColumns::values(SettingsRowColumns::color(), profile.colorSettings).value(column));
    }
}

// Points a model from one profile to another, then edits one field in each of the three models and
// reads the profiles again through DBSource to see what reached the database.
void tst_UserProfiles::editorModelsFollowTheProfileAndWriteEachField()
{
    UserProfile first = makeProfile();
    QString firstName = QStringLiteral("First");
    QVERIFY(_source.DidSetUserProfile(first, firstName));
    // Apart from the password this profile keeps its defaults, so its settings can be told from
    // the distinctive ones of the first.
    UserProfile second;
    second.setLoginPw(QStringLiteral("second"));
    QString secondName = QStringLiteral("Second");
    QVERIFY(_source.DidSetUserProfile(second, secondName));
    const int firstId = profileId(firstName);
    const int secondId = profileId(secondName);

    auto* function = qobject_cast<MySqlTableModel*>(_source.UserProfilesDefaultFunctionSettingsModelForUser(firstId));
    QVERIFY(function);
    // Connected after the first call, so it counts the selection caused by the change of profile
    // and not the initial one.
    QSignalSpy selected(function, &MySqlTableModel::selected);
    // The same object, re-pointed: a view on it follows.
    QCOMPARE(_source.UserProfilesDefaultFunctionSettingsModelForUser(secondId), function);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(function->rowCount(), 1);
    // Position 35 is GrayBalanceQC; the value must now be that of the second profile.
    QCOMPARE(function->data(function->index(0, 35)).toInt(), int(second.functionSettings.getGrayBalanceQC()));

    // An edit is written at once, to this profile's row only.
    const int grayBalance = second.functionSettings.getGrayBalanceQC() == FunctionSettingsModel::GrayBalanceQCLabE
        ? FunctionSettingsModel::GrayBalanceQCLECh
        : FunctionSettingsModel::GrayBalanceQCLabE;
    QVERIFY(function->setData(function->index(0, 35), grayBalance));
    UserProfile read;
    QVERIFY(_source.DidGetUserProfile(read, secondName));
    QCOMPARE(int(read.functionSettings.getGrayBalanceQC()), grayBalance);
    QVERIFY(_source.DidGetUserProfile(read, firstName));
    // An update without a condition on the profile would show up here, in the row of the first
    // one.
    compareEveryField(SettingsRowColumns::function(), read.functionSettings, first.functionSettings);

    QAbstractItemModel* values = _source.UserProfilesDetailItemModel(secondId);
    // Position 7 is the language.
    QVERIFY(values->setData(values->index(0, 7), QStringLiteral("it_IT")));
    QAbstractItemModel* color = _source.UserProfilesDefaultColorSettingsModelForUser(secondId);
    // Position 14 is de2000L.
    QVERIFY(color->setData(color->index(0, 14), 2.5));
    UserProfile edited;
    QVERIFY(_source.DidGetUserProfile(edited, secondName));
    QCOMPARE(edited.getLanguage(), QStringLiteral("it_IT"));
    // Editing another field of the same row must leave the password as it was, neither emptied nor
    // enciphered a second time.
    QCOMPARE(edited.getLoginPw(), QStringLiteral("second"));
    QCOMPARE(edited.colorSettings.getDe2000L(), 2.5);
}

void tst_UserProfiles::supportedLanguagesInStoredOrder()
{
    DataAccessor* accessor = DataAccessor::Instance();
    // Clears what the table may hold from the start, so that the list below consists of the
    // entries added here.
    QVERIFY(DatabaseFixture::exec(QStringLiteral("DELETE FROM user_profiles_supported_languages")));
    QCOMPARE(accessor->getSupportedLanguages(), QStringList());
    for (const char* language : {"fr_FR", "de_DE", "en_US"})
        QVERIFY(accessor->setUserProfileLang(QString::fromLatin1(language)));
    // The order is that of storing; sorted by name, de_DE would come first.
    QCOMPARE(accessor->getSupportedLanguages(), QStringList({"fr_FR", "de_DE", "en_US"}));
}

QTEST_GUILESS_MAIN(tst_UserProfiles)
#include "tst_UserProfiles.moc"
