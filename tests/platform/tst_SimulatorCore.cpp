/*
 * Tests the engine of the simulator from below: each test builds the small objects it needs and
 * calls them directly. A text line goes through a CommandTable, which fills a Request and returns
 * the entry whose handler answers with a Reply; handlers and jobs reach the instrument through a
 * CommandContext over an InstrumentState and a JobRunner. The state is checked as JSON sections
 * that load all together or not at all, and as a file on disk. The last tests cover the counter
 * that simulates an unplugged cable and the cipher against known values. No test shares objects
 * with another, so each can run alone.
 */
#include "CommandFamily.h"
#include "DeviceState.h"
#include "FaultInjection.h"
#include "InstrumentState.h"
#include "NameCodec.h"
#include "ServiceCipher.h"
#include "StateFile.h"
#include "SystemState.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace OmbrelSim;

// The simulator's engine on its own: command matching, state sections, jobs.
class tst_SimulatorCore : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot named like a test plus _data first, then the test once per row of the
    // table; the _data slots do not count as tests themselves. A new test must be declared among
    // these slots or it will not run.
    void commandLinesFindTheirHandler_data();
    void commandLinesFindTheirHandler();
    void namesAreDecoded();
    void clashingKeysAreReported();
    void registeredFamiliesDoNotClash();
    void nameCodecRoundTrip();
    void stateRoundTrip();
    void badSectionLeavesTheStateAlone();
    void deviceStateKeepsItsTable_data();
    void deviceStateKeepsItsTable();
    void jobsRunToCompletion();
    void abortedAndFailedJobs();
    void stateFileWritesWhole();
    void stateFileTemporaryIsNeverAnExistingFile();
    void unpluggingCountsCommands();
    void serviceCipherKnownAnswers_data();
    void serviceCipherKnownAnswers();
};

namespace {

// The keys are given in mixed case on purpose: the rows below expect them back in upper case, so
// add() has to normalise them. Several keys are the beginning of others, which makes the choice
// between them testable.
CommandTable sampleTable()
{
    CommandTable table;
    // One handler serves all keys because these tests look at which entry is found and never call
    // it.
    const auto nothing = [](CommandContext&, const Request&) { return Reply::success(); };
    for (const char* key : {"MENU GO", "VERSION GET", "VERSION GET FFS", "start backup;", "AddLibrary;",
                            "LIBRARY SET", "LIBRARY SET NAME", "SYSTEM SUPPORTS? FEATURES", "GetProgress"})
        table.add(QString::fromLatin1(key), nothing);
    return table;
}

} // namespace

// An empty key column means that no command may match the line; the arguments column is then not
// looked at.
void tst_SimulatorCore::commandLinesFindTheirHandler_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("arguments");
    QTest::newRow("mixed case") << "Menu Go Sync" << "MENU GO" << "Sync";
    QTest::newRow("upper case") << "MENU GO SYNC" << "MENU GO" << "SYNC";
    QTest::newRow("lower-case word") << "Menu go sync" << "MENU GO" << "sync";
    // Both VERSION GET and VERSION GET FFS fit this line. Taking the shorter one would leave FFS
    // behind as an argument.
    QTest::newRow("longest key wins") << "Version Get FFS" << "VERSION GET FFS" << "";
    QTest::newRow("shorter key with an argument") << "VERSION GET now" << "VERSION GET" << "now";
    // A key that ends in a semicolon has its argument directly behind it, with no blank between.
    // The argument keeps its case and its escapes, since a path must not be changed by the
    // matching.
    QTest::newRow("key ending in ;") << "start backup;/home/u/My\\u0020Backup.bkq" << "START BACKUP;"
                                     << "/home/u/My\\u0020Backup.bkq";
    QTest::newRow("; in one word") << "AddLibrary;/tmp/x.qjb" << "ADDLIBRARY;" << "/tmp/x.qjb";
    // One blank separates the key from its arguments and is dropped; the second blank belongs to
    // the argument text and stays in front of Two.
    QTest::newRow("arguments exact") << "LIBRARY SET NAME  Two\\u0020Blanks" << "LIBRARY SET NAME"
                                     << " Two\\u0020Blanks";
    // LIBRARY SET NAME shares two words with this line but not the third, so the search has to
    // fall back to LIBRARY SET and pass READONLY 1 on as arguments.
    QTest::newRow("a key's prefix") << "LIBRARY SET READONLY 1" << "LIBRARY SET" << "READONLY 1";
    QTest::newRow("question mark") << "system supports? features" << "SYSTEM SUPPORTS? FEATURES" << "";
    // Keys match word by word: joining the two words of MENU GO gives a word that no key has.
    QTest::newRow("unknown") << "MENUGO Sync" << "" << "";
    QTest::newRow("a longer word is another word") << "GetProgressNow" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
}

// Looks up one line on the text channel and compares what the table and the request say about it.
void tst_SimulatorCore::commandLinesFindTheirHandler()
{
    QFETCH(QString, line);
    QFETCH(QString, key);
    QFETCH(QString, arguments);
    const CommandTable table = sampleTable();
    Request request;
    const CommandTable::Entry* entry = table.find(line, Request::Channel::Text, &request);
    // For an unknown line a null entry is the whole result, and the test ends before it would read
    // the request.
    if (key.isEmpty()) {
        QVERIFY(!entry);
        return;
    }
    QVERIFY(entry);
    QCOMPARE(entry->key, key);
    QCOMPARE(request.key(), key);
    QCOMPARE(request.argumentText(), arguments);
    // Upper-casing is for the comparison alone; the request keeps the line as it was sent.
    QCOMPARE(request.line(), line);
}

// A request offers its arguments twice: argument() gives the raw text, name() the decoded one.
// Splitting at blanks happens before decoding, so an escaped blank stays inside its argument.
void tst_SimulatorCore::namesAreDecoded()
{
    const CommandTable table = sampleTable();
    Request request;
    QVERIFY(table.find(QStringLiteral("LIBRARY SET NAME Gr\\u00FCn\\u0020100% \\u00e9t\\u00E9"), Request::Channel::Text,
                       &request));
    QCOMPARE(request.argumentCount(), 2);
    QCOMPARE(request.argument(0), QStringLiteral("Gr\\u00FCn\\u0020100%"));
    QCOMPARE(request.name(0), QStringLiteral("Gr\u00fcn 100%"));
    // The second argument has one escape with a small e and one with a capital E; hex digits are
    // accepted in both cases.
    QCOMPARE(request.name(1), QStringLiteral("\u00e9t\u00e9"));
    // An index past the last argument reads as an empty string, so a handler can ask for an
    // optional name without counting first.
    QCOMPARE(request.name(2), QString());
    QCOMPARE(request.nameText(), QStringLiteral("Gr\u00fcn 100% \u00e9t\u00e9"));
    // The first word is that of the whole line, hence part of the key, and not the first argument.
    QCOMPARE(request.firstWord(), QStringLiteral("LIBRARY"));

    // The request of the first lookup is used again, so find() has to replace its contents,
    // including the channel.
    QVERIFY(table.find(QStringLiteral("Menu Go 12"), Request::Channel::Binary, &request));
    qint64 number = 0;
    QVERIFY(request.intArgument(0, &number));
    QCOMPARE(number, qint64(12));
    // There is one argument, so index 1 has nothing to convert and the call reports failure by its
    // return value.
    QVERIFY(!request.intArgument(1, &number));
    QCOMPARE(request.channel(), Request::Channel::Binary);
}

// A key that is already taken is refused, reported in its normalised form, and the earlier handler
// stays in place.
void tst_SimulatorCore::clashingKeysAreReported()
{
    CommandTable table;
    const auto first = [](CommandContext&, const Request&) { return Reply::text(QStringLiteral("first")); };
    const auto second = [](CommandContext&, const Request&) { return Reply::text(QStringLiteral("second")); };
    // Two blanks and mixed case are normalised to LIBRARY GET NAMES, which is why the next add()
    // meets the same key.
    QVERIFY(table.add(QStringLiteral("Library  Get Names"), first));
    QVERIFY(!table.add(QStringLiteral("LIBRARY GET NAMES"), second));
    QCOMPARE(table.clashes(), QStringList{QStringLiteral("LIBRARY GET NAMES")});
    QCOMPARE(table.keys(), QStringList{QStringLiteral("LIBRARY GET NAMES")});

    InstrumentState state;
    JobRunner jobs;
    CommandContext context(state, jobs);
    Request request;
    const CommandTable::Entry* entry = table.find(QStringLiteral("library get names"), Request::Channel::Text, &request);
    QVERIFY(entry);
    // Each handler answers with its own word, so calling the found entry shows which of the two
    // registrations is in force.
    QCOMPARE(entry->handler(context, request).data(), QByteArray("first"));
}

// Puts the commands of all registered families into one table. Two families that claim the same
// key would make one of the handlers unreachable.
void tst_SimulatorCore::registeredFamiliesDoNotClash()
{
    CommandTable table;
    // The vector owns the families until the end of the test. A family dropped inside the loop
    // would leave any handler that refers to it dangling while the table is still in use.
    std::vector<std::unique_ptr<CommandFamily>> families;
    for (const CommandFamilyFactory& factory : CommandFamilyRegistry::factories()) {
        families.push_back(factory());
        families.back()->addCommands(table);
    }
    QCOMPARE(table.clashes(), QStringList());
    // An empty registry would have no clashes either. These keys show that families were really
    // registered and added their commands.
    for (const char* key : {"SYSTEM SUPPORTS? FEATURES", "VERSION GET", "PARAM GET MODEL", "FILE SUMMARIZE",
                            "GETPROGRESS", "ABORT", "MENU GO"})
        QVERIFY2(table.keys().contains(QString::fromLatin1(key)), key);
}

// Encoding has to make a name fit into one argument of a command line, and decoding has to undo it
// exactly.
void tst_SimulatorCore::nameCodecRoundTrip()
{
    QString every;
    // Covers the 1023 characters from U+0001 to U+03FF, among them the control characters, the
    // blank, the semicolon and the backslash. Zero is left out.
    for (ushort u = 1; u < 0x0400; ++u)
        every += QChar(u);
    const QString encoded = NameCodec::encode(every);
    // Blanks separate arguments, so a blank left in an encoded name would cut it in two.
    QVERIFY(!encoded.contains(QLatin1Char(' ')));
    QCOMPARE(NameCodec::decode(encoded), every);
    QCOMPARE(NameCodec::encode(QStringLiteral("My Job")), QStringLiteral("My\\u0020Job"));
    // A name that spells an escape, or holds ";", travels escaped and comes back as it was.
    const QString literal = QStringLiteral("back\\u0041slash;x");
    QCOMPARE(NameCodec::encode(literal), QStringLiteral("back\\u005Cu0041slash\\u003Bx"));
    QCOMPARE(NameCodec::decode(NameCodec::encode(literal)), literal);
    // An escape with fewer than four hex digits is no escape and stays as it is, both with two
    // digits and with three at the end of the text.
    QCOMPARE(NameCodec::decode(QStringLiteral("a\\u12")), QStringLiteral("a\\u12"));
    QCOMPARE(NameCodec::decode(QStringLiteral("\\u004")), QStringLiteral("\\u004"));
}

// Saving and loading must keep known sections, and sections this program does not know as well.
void tst_SimulatorCore::stateRoundTrip()
{
    InstrumentState state;
    state.part<SystemState>().serialNumber = QStringLiteral("3141592");
    state.part<SystemState>().capacities[QStringLiteral("profiles")] = 7;
    QJsonObject json = state.toJson();
    // Stands for a section that no part claims. It has to survive the load and come out again in
    // toJson(), or saving would lose data from the file.
    json.insert(QStringLiteral("laterPart"), QJsonObject{{QStringLiteral("x"), 1}});

    InstrumentState loaded;
    QString error;
    QVERIFY2(loaded.fromJson(json, &error), qPrintable(error));
    QCOMPARE(loaded.toJson(), json);
    QCOMPARE(loaded.part<SystemState>().serialNumber, QStringLiteral("3141592"));
    // Loading sets the parts but does not count as a change, so a state that was just read does
    // not ask to be saved.
    QVERIFY(!loaded.isChanged());

    // A file without a section gives that section its default content.
    json.remove(QStringLiteral("system"));
    // The state still holds serial number 3141592 from the first load. The second load has to
    // reset the section and not merely skip it, which the comparison with a fresh InstrumentState
    // shows.
    QVERIFY(loaded.fromJson(json, &error));
    QCOMPARE(loaded.part<SystemState>().serialNumber, InstrumentState().part<SystemState>().serialNumber);
}

// A load is all or nothing: after a refusal the state must be what it was before.
void tst_SimulatorCore::badSectionLeavesTheStateAlone()
{
    InstrumentState state;
    state.part<SystemState>().model = QStringLiteral("Ombrel_Mirel");
    const QJsonObject before = state.toJson();
    QString error;
    QJsonObject bad = before;
    // The features entry is a plain string here, a type the section does not accept.
    bad.insert(QStringLiteral("system"), QJsonObject{{QStringLiteral("features"), QStringLiteral("xyz")}});
    QVERIFY(!state.fromJson(bad, &error));
    // The message starts with the name of the section, so the reader of a long file knows where to
    // look.
    QVERIFY(error.startsWith(QLatin1String("system")));
    QVERIFY(!state.fromJson(QJsonObject{{QStringLiteral("system"), QJsonObject()}}, &error)); // no format
    // The model was set by hand before. Had either refused load already reset the system section,
    // the model would have gone back to its default and this comparison would fail.
    QCOMPARE(state.toJson(), before);
}

// Each row is the content of the device section alone, with the answer whether a load may accept
// it.
void tst_SimulatorCore::deviceStateKeepsItsTable_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("accepted");
    // The password is a string and not a number, because 0042 would lose its leading zeros as a
    // number.
    QTest::newRow("a date format by its index") << R"({"DateFormat": 2, "SecurityPassword": "0042"})" << true;
    QTest::newRow("an index beyond the words") << R"({"DateFormat": 5})" << false;
    QTest::newRow("a word for an index") << R"({"TimeFormat": "12_HOURS"})" << false;
    QTest::newRow("a separator out of range") << R"({"DecimalSeparator": 2})" << false;
    QTest::newRow("a password with a letter") << R"({"SecurityPassword": "12a"})" << false;
    QTest::newRow("a password of eleven digits") << R"({"SecurityPassword": "12345678901"})" << false;
    QTest::newRow("an unknown battery state") << R"({"battery": {"reading": 8.0, "state": "HALF"}})" << false;
    QTest::newRow("a negative sample count") << R"({"samples": -1})" << false;
}

void tst_SimulatorCore::deviceStateKeepsItsTable()
{
    QFETCH(QString, json);
    QFETCH(bool, accepted);
    InstrumentState state;
    const QJsonObject before = state.toJson();
    QString error;
    // Starts from a complete valid state and replaces one section, so a refusal can have no other
    // cause than the device section.
    QJsonObject changed = before;
    changed.insert(QStringLiteral("device"), QJsonDocument::fromJson(json.toUtf8()).object());
    QCOMPARE(state.fromJson(changed, &error), accepted);
    if (accepted) {
        // In the file the setting is the index 2; in memory it is asked for by name and answers
        // with the word at that index.
        QCOMPARE(state.part<DeviceState>().value(QStringLiteral("DateFormat")), QStringLiteral("DMY_DOTS"));
        QCOMPARE(state.part<DeviceState>().value(QStringLiteral("SecurityPassword")), QStringLiteral("0042"));
        // Saved as it was read: the word by its index.
        QCOMPARE(state.toJson().value(QStringLiteral("device")).toObject().value(QStringLiteral("DateFormat")).toInt(), 2);
    } else {
        QVERIFY(error.startsWith(QLatin1String("device")));
        QCOMPARE(state.toJson(), before);
    }
}

// A job advances by being polled, not by time: each poll adds the step and reports the new
// percentage, and the one that reaches 100 runs the completion function.
void tst_SimulatorCore::jobsRunToCompletion()
{
    InstrumentState state;
    JobRunner jobs;
    CommandContext context(state, jobs);
    // With nothing running there is no progress to report.
    QCOMPARE(jobs.poll(context).code(), ErrorCode::NotFound);
    int completed = 0;
    QVERIFY(jobs.start(QStringLiteral("backup"), [&](CommandContext&) {
        ++completed;
        return Reply::success();
    }));
    // One job at a time: while the backup runs, another start is refused and leaves it untouched.
    QVERIFY(!jobs.start(QStringLiteral("restore")));
    QStringList seen;
    for (int i = 0; i < 4; ++i)
        seen << QString::fromUtf8(jobs.poll(context).data());
    // The default step is 25. It is added before the answer is given, so the first poll says 25
    // and the fourth 100.
    QCOMPARE(seen, (QStringList{"25", "50", "75", "100"}));
    QCOMPARE(completed, 1);
    QVERIFY(!jobs.isRunning());
    // The 100 came once; a later poll finds no job and is refused.
    const Reply after = jobs.poll(context);
    QCOMPARE(after.code(), ErrorCode::NotFound);
    QVERIFY(after.data().isEmpty());
    QCOMPARE(completed, 1);

    // A step of 0 would never finish a job, so it is raised to 1.
    jobs.setStep(0);
    QCOMPARE(jobs.step(), 1);
    jobs.setStep(40);
    QVERIFY(jobs.start(QStringLiteral("transmission")));
    QCOMPARE(jobs.poll(context).data(), QByteArray("40"));
    QCOMPARE(jobs.poll(context).data(), QByteArray("80"));
    // The third step of 40 would give 120; the answer is held at 100.
    QCOMPARE(jobs.poll(context).data(), QByteArray("100"));
}

// A job can end without success in two ways: it is aborted from outside, or its completion
// function returns an error.
void tst_SimulatorCore::abortedAndFailedJobs()
{
    InstrumentState state;
    JobRunner jobs;
    CommandContext context(state, jobs);
    bool aborted = false;
    bool completed = false;
    QVERIFY(jobs.start(QStringLiteral("backup"), [&](CommandContext&) {
        completed = true;
        return Reply::success();
    }, [&](CommandContext&) { aborted = true; }));
    // One poll brings the job to 25, so the abort meets a job that has begun but not finished.
    jobs.poll(context);
    QVERIFY(!jobs.abort(context).isError());
    QVERIFY(aborted);
    // The poll after an abort tells the caller that the job was aborted, which differs from the
    // NotFound given when no job ever ran.
    QCOMPARE(jobs.poll(context).code(), ErrorCode::Aborted);
    QVERIFY(!completed);
    QVERIFY(!jobs.abort(context).isError()); // nothing to stop

    // With a step of 100 the first poll already completes the job and returns the reply of its
    // completion function.
    jobs.setStep(100);
    QVERIFY(jobs.start(QStringLiteral("restore"), [](CommandContext&) {
        return Reply::error(ErrorCode::NotFound, QStringLiteral("Backup file not found"));
    }));
    QCOMPARE(jobs.poll(context).message(), QStringLiteral("Backup file not found"));
    // This is a further poll. With no job left NotFound is the answer too, as in
    // jobsRunToCompletion.
    QCOMPARE(jobs.poll(context).code(), ErrorCode::NotFound);
}

void tst_SimulatorCore::stateFileWritesWhole()
{
    QTemporaryDir dir;
    // Neither folder exists yet, so write() has to create both.
    const StateFile file(dir.filePath(QStringLiteral("new/folder/state.json")));
    QVERIFY(!file.exists());
    QJsonObject json;
    QString error;
    QVERIFY(!file.read(&json, &error));
    InstrumentState state;
    QVERIFY(file.write(state.toJson()));
    QVERIFY(file.exists());
    // The temporary name must be gone after a successful write.
    QVERIFY(!QFileInfo::exists(file.path() + QStringLiteral(".saving")));
    QVERIFY(file.read(&json, &error));
    QCOMPARE(json, state.toJson());
    // Masks out all but the rights of other users and expects none of them to be left.
    QCOMPARE(QFileInfo(file.path()).permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
}

void tst_SimulatorCore::stateFileTemporaryIsNeverAnExistingFile()
{
    // Links planted where a temporary could be expected must not redirect the
    // write: the temporary is a new file beside the state file, owner-only.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state.json"));
    const QString victim = dir.filePath(QStringLiteral("victim"));
    QFile victimFile(victim);
    QVERIFY(victimFile.open(QIODevice::WriteOnly));
    victimFile.write("untouched");
    victimFile.close();
    for (const QString& suffix : {QStringLiteral(".saving"), QStringLiteral(".tmp"), QStringLiteral("~")})
        QVERIFY(QFile::link(victim, path + suffix));

    // With a mask of 0 the rights seen below are those the code asked for itself. An ordinary mask
    // could hide a file created with rights that are too wide.
    const mode_t previousMask = ::umask(0);
    const StateFile file(path);
    InstrumentState state;
    const bool written = file.write(state.toJson());
    ::umask(previousMask);
    // Checked after the old mask is back: QVERIFY returns from the function on failure and would
    // otherwise leave the mask at 0 for the tests that follow.
    QVERIFY(written);

    QVERIFY(victimFile.open(QIODevice::ReadOnly));
    QCOMPARE(victimFile.readAll(), QByteArray("untouched"));
    // lstat does not follow links, so a link standing in the place of the state file would show as
    // a link and fail the next check.
    struct stat info {};
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
    QVERIFY(S_ISREG(info.st_mode));
    QCOMPARE(int(info.st_mode & 07777), 0600);
    // Nothing but the state file, the victim and the planted links.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 5);
}

// disconnectAfter(3) makes the third counted command answer true; the two before it still pass,
// and so do those after it.
void tst_SimulatorCore::unpluggingCountsCommands()
{
    FaultInjection faults;
    QVERIFY(!faults.countCommand());
    faults.disconnectAfter(3);
    QVERIFY(!faults.countCommand());
    QVERIFY(!faults.countCommand());
    QVERIFY(faults.countCommand());
    QVERIFY(!faults.countCommand()); // once
}

// Creates a QCoreApplication without a GUI, so the test needs no display. The moc file has to be
// included here because the class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_SimulatorCore)
#include "tst_SimulatorCore.moc"

void tst_SimulatorCore::serviceCipherKnownAnswers_data()
{
    // An empty cipher column means that encrypt() must refuse the input by returning an empty
    // array.
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    // AES-128 of FIPS-197; with a zero vector the first CBC block is the plain cipher.
    const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    // The same key and block serve most rows, so a row that fails points to the one thing it
    // changes.
    const QByteArray block = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray enciphered = QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
    QTest::newRow("one block") << key << block << enciphered;
    // The second block is chained on the first: this one, XORed with the first
    // cipher block, is the first plain block again.
    QTest::newRow("two blocks chained") << key << block + QByteArray::fromHex("69d5c2eb2e2e624750541d3bbc692ba5")
                                        << enciphered + enciphered;
    // 15 bytes are one short of a block. The input is not padded but refused, and so is a key of
    // 15 bytes in the next row.
    QTest::newRow("partial block") << key << QByteArray(15, 'x') << QByteArray();
    QTest::newRow("short key") << key.left(15) << block << QByteArray();
    QTest::newRow("empty") << key << QByteArray() << QByteArray();
}

void tst_SimulatorCore::serviceCipherKnownAnswers()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    // Compared as hex so that a failure prints readable bytes.
    QCOMPARE(ServiceCipher::encrypt(key, plain).toHex(), cipher.toHex());
    // Rows that expect a refusal have no cipher text to decrypt. For the others decryption gives
    // back the plain text at its exact length.
    if (!cipher.isEmpty())
        QCOMPARE(ServiceCipher::decrypt(key, cipher).toHex(), plain.toHex());
}
