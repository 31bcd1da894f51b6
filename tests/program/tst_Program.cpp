/*
 * Starts the built program as a child process in a throwaway home folder and judges it from
 * outside: by exit code, standard error, the files it leaves and the simulator's command log. A
 * fresh home is laid out before each test, the child's environment is pointed at it, and a shared
 * helper carries a start through to its end. Tests that need the program while it is still
 * running, or need its process id, drive the process themselves. Settings files have to be
 * replaced before the start, because the child finds them through that environment.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The whole program as a subprocess: its early exits, the single-instance
// lock, the database refusal and a normal start.
class tst_Program : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so no row meets the lock,
    // database or log of another. If a check fails in here, the test itself is skipped.
    void init();
    void missingDriver();
    void secondInstanceRefusedUntilKilled();
    void diagnosticLinesOnlyWhenAsked();
    void refusedDatabaseKeptAsItWas_data();
    void refusedDatabaseKeptAsItWas();
    void instrumentConnectsAtStart();
    void refusedFirmwareEndsWithZero();
    void unreachableCloudAsksNothingBeforeWindowIsUp();
    void transferFilesLeftBehindGoAtStart();
    void startMapsNoLibraryOfALaterUse_data();
    void startMapsNoLibraryOfALaterUse();

private:
    QProcessEnvironment environment() const;
    QString databasePath() const;
    QString simulatorLog() const { return m_home->path() + QStringLiteral("/sim.log"); }
    QStringList simulatorCommands() const;
    bool writeFile(const QString& name, const QByteArray& bytes) const;
    // Runs the program to its end; its exit code, its standard error in `err`.
    int run(const QString& program, QString* err, bool quitAfterShown = true);

    // Replacing the pointer in init() destroys the previous QTemporaryDir, which deletes that
    // folder with everything the last test left in it.
    std::unique_ptr<QTemporaryDir> m_home;
};

void tst_Program::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    QDir home(m_home->path());
    // XDG_RUNTIME_DIR points here, and the XDG rules want such a folder open to its owner alone,
    // hence the permissions that follow.
    QVERIFY(home.mkpath(QStringLiteral("runtime")));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile answers(home.filePath(QStringLiteral("answers.txt")));
    QVERIFY(answers.open(QIODevice::WriteOnly));
    answers.write("Ok\nOk\nOk\n");
    // Closing flushes the answers to disk before a child can read them. The ini file below is
    // flushed the same way when its QFile goes out of scope at the end of init().
    answers.close();
    // No cloud service and no update server: a start asks nothing of the network.
    QFile ini(home.filePath(QStringLiteral("deployment.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Cloud]\nServer=\n[Update]\nServer=\n[Application]\nDomain=morvex.example\n");
}

// Builds on the test's own environment at each call, so a variable set with qputenv() beforehand
// reaches the child too. diagnosticLinesOnlyWhenAsked() relies on that.
QProcessEnvironment tst_Program::environment() const
{
    const QString home = m_home->path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child create its windows on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("OMBREL_SIM_STATE"), home + QStringLiteral("/sim-state.json"));
    env.insert(QStringLiteral("OMBREL_PROMPT_ANSWERS"), home + QStringLiteral("/answers.txt"));
    env.insert(QStringLiteral("OMBREL_SIM_LOG"), simulatorLog());
    env.insert(QStringLiteral("OMBREL_DEPLOYMENT_FILE"), home + QStringLiteral("/deployment.ini"));
    // An inherited value would end the program as soon as its window is shown, while some tests
    // need it to stay up. run() puts the variable back on request.
    env.remove(QStringLiteral("OMBREL_QUIT_AFTER_SHOWN"));
    return env;
}

// Lies below the XDG_DATA_HOME that environment() sets, so the two must change together.
QString tst_Program::databasePath() const
{
    return m_home->path() + QStringLiteral("/.local/share/Morvex/Ombrel Manager/db.sqlite");
}

// Returns the exit code, -1 when the program did not start or did not finish within 60 seconds,
// and -2 when it crashed. A comparison with 0 therefore fails for all three kinds of trouble.
// `err` is replaced rather than appended to, and keeps its old content when -1 is returned.
int tst_Program::run(const QString& program, QString* err, bool quitAfterShown)
{
    QProcess process;
    QProcessEnvironment env = environment();
    if (quitAfterShown)
        env.insert(QStringLiteral("OMBREL_QUIT_AFTER_SHOWN"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.start(program, QStringList());
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Waits for the killed child to be gone before the QProcess object is destroyed.
        process.waitForFinished();
        return -1;
    }
    *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

void tst_Program::missingDriver()
{
    // The application folder without the driver.
    const QString appDir = m_home->path() + QStringLiteral("/app");
    QVERIFY(QDir().mkpath(appDir));
    const QFileInfo program(QStringLiteral(OMBREL_PROGRAM));
    // Only plain files directly beside the program are copied. The driver is left out by its exact
    // name, the test, bench and shot files by their prefixes.
    for (const QFileInfo& file : program.dir().entryInfoList(QDir::Files)) {
        const QString name = file.fileName();
        if (name == QLatin1String("libOmbrel.so") || name.startsWith(QLatin1String("tst_"))
            || name.startsWith(QLatin1String("bench_")) || name.startsWith(QLatin1String("shot_")))
            continue;
        QVERIFY(QFile::copy(file.filePath(), appDir + QLatin1Char('/') + name));
    }

    QString err;
    // A refused start ends with 0 just like a normal one, so the text on standard error is what
    // tells them apart.
    QCOMPARE(run(appDir + QStringLiteral("/ombrel-manager"), &err), 0);
    QVERIFY2(err.contains(QStringLiteral("prompt: Ombrel Driver Loading Error | The Ombrel Driver did not load "
                                         "properly due to the following error: ")),
             qPrintable(err));
    QVERIFY(!err.contains(QStringLiteral("more than one instance")));
    // With no database file on disk, the exit must have come before the database step.
    QVERIFY(!QFile::exists(databasePath()));
}

void tst_Program::secondInstanceRefusedUntilKilled()
{
    QProcess first;
    QProcessEnvironment env = environment();
    // The running copy says when it hears later starts and what they ask.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("ombrel.app.info=true"));
    first.setProcessEnvironment(env);
    QString firstErr;
    // Output is collected as it arrives, because the waits below look for lines while the first
    // copy is still running.
    connect(&first, &QProcess::readyReadStandardError,
            [&]() { firstErr += QString::fromUtf8(first.readAllStandardError()); });
    first.start(QStringLiteral(OMBREL_PROGRAM), QStringList());
    QVERIFY(first.waitForStarted());
    const QString lockPath = m_home->path() + QStringLiteral("/runtime/ombrel-manager.lock");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lockPath), 30000);
    // The first copy has got past its database step and shows its window.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(databasePath()), 30000);
    // The lock alone is not enough to go on: the second start must find a copy that already hears
    // requests, or the later wait for its answer could fail.
    QTRY_VERIFY2_WITH_TIMEOUT(firstErr.contains(QStringLiteral("Later starts are heard on")), qPrintable(firstErr),
                              30000);

    QString err;
    QCOMPARE(run(QStringLiteral(OMBREL_PROGRAM), &err), 0);
    QVERIFY2(err.contains(QStringLiteral("Can't start more than one instance of the application.")), qPrintable(err));
    QCOMPARE(first.state(), QProcess::Running);
    // The running copy was asked to bring its window to the front.
    QTRY_VERIFY2_WITH_TIMEOUT(firstErr.contains(QStringLiteral("A later start asked for the main window")),
                              qPrintable(firstErr), 30000);

    first.kill(); // SIGKILL: the lock file and the socket stay behind
    QVERIFY(first.waitForFinished());
    // Confirms the setup for the last start, which has to meet the stale lock and socket and not a
    // tidy folder.
    QVERIFY(QFile::exists(lockPath));
    QVERIFY(QFile::exists(m_home->path() + QStringLiteral("/runtime/ombrel-manager.socket")));

    // Exit code 0 would also fit a refusal, so the checks that follow look for the absence of the
    // refusal text and of any prompt.
    QCOMPARE(run(QStringLiteral(OMBREL_PROGRAM), &err), 0);
    QVERIFY2(!err.contains(QStringLiteral("more than one instance")), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("prompt:")), qPrintable(err));
    // The socket left behind does not keep the new copy from hearing later starts.
    QVERIFY2(!err.contains(QStringLiteral("Later starts cannot ask")), qPrintable(err));
}

void tst_Program::diagnosticLinesOnlyWhenAsked()
{
    // A healthy start prints none of its diagnostic lines; the logging rules bring them back.
    const QStringList lines{"libOmbrel.so is here: ", "Application Directory is: ", "dbOpened is true",
                            "Driver supports transactions? true"};
    QString err;
    QCOMPARE(run(QStringLiteral(OMBREL_PROGRAM), &err), 0);
    for (const QString& line : lines)
        QVERIFY2(!err.contains(line), qPrintable(err));

    qputenv("QT_LOGGING_RULES", "ombrel.*.debug=true");
    // The status is kept and compared only after the variable is removed. A failing QCOMPARE
    // returns at once and would leave the logging rules set for the tests that follow.
    const int status = run(QStringLiteral(OMBREL_PROGRAM), &err);
    qunsetenv("QT_LOGGING_RULES");
    QCOMPARE(status, 0);
    for (const QString& line : lines)
        QVERIFY2(err.contains(line), qPrintable(err));
}

void tst_Program::refusedDatabaseKeptAsItWas_data()
{
    // True writes plain text in place of the database; false lets the program create a real one
    // and then raises its release number.
    QTest::addColumn<bool>("textFile");
    QTest::addColumn<QString>("box"); // the start of the box's prompt line
    QTest::newRow("text file") << true
                               << QStringLiteral("Not an Ombrel Manager Database | The database file is not an "
                                                 "Ombrel Manager database. It was left unchanged.");
    QTest::newRow("newer release") << false
                                   << QStringLiteral("Database Conversion Error | The Database Conversion did not "
                                                     "complete successfully. The application will now exit.");
}

void tst_Program::refusedDatabaseKeptAsItWas()
{
    QFETCH(bool, textFile);
    QFETCH(QString, box);
    // Opening a file for writing does not create its folders, and in the text file row the program
    // has not yet run to make them.
    QVERIFY(QDir().mkpath(QFileInfo(databasePath()).path()));
    if (textFile) {
        QFile file(databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("These are somebody's notes, not a database.\n");
    } else {
        // First a normal start creates the database, then it is marked as
        // written by a later release.
        QString err;
        QCOMPARE(run(QStringLiteral(OMBREL_PROGRAM), &err), 0);
        QVERIFY2(QFile::exists(databasePath()), qPrintable(err));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("later"));
            db.setDatabaseName(databasePath());
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY2(query.exec(QStringLiteral("UPDATE system SET releaseVersion = 1.8")), qPrintable(query.lastError().text()));
            db.close();
        }
        // `db` and `query` are gone by the closing brace above. Qt warns that the connection is
        // still in use if it is removed while such objects exist.
        QSqlDatabase::removeDatabase(QStringLiteral("later"));
    }
    // The snapshot is taken after all preparation, so the changed release number is part of the
    // expected bytes.
    QFile before(databasePath());
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();

    QString err;
    QCOMPARE(run(QStringLiteral(OMBREL_PROGRAM), &err), 0);
    QVERIFY2(err.contains(QStringLiteral("prompt: ") + box), qPrintable(err));
    QVERIFY2(err.contains(QDir::toNativeSeparators(databasePath())), qPrintable(err));
    QFile after(databasePath());
    QVERIFY(after.open(QIODevice::ReadOnly));
    // Comparing whole files also catches a write that would leave every table row looking the
    // same.
    QCOMPARE(after.readAll(), bytes);
}

// Reads the whole log anew at each call, so a polling caller sees it grow. A log that does not
// exist yet gives an empty list, and a final newline gives an empty last entry: "a\nb\n" becomes
// "a", "b" and "".
QStringList tst_Program::simulatorCommands() const
{
    QFile log(simulatorLog());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')) : QStringList();
}

// Replaces any earlier content and reports success as a bool for the caller's QVERIFY, since that
// macro returns without a value and cannot be used in here.
bool tst_Program::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(m_home->path() + QLatin1Char('/') + name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void tst_Program::instrumentConnectsAtStart()
{
    // Started without run(), because the program must stay up until the instrument has been found.
    QProcess program;
    program.setProcessEnvironment(environment());
    program.start(QStringLiteral(OMBREL_PROGRAM), QStringList());
    QVERIFY(program.waitForStarted());
    // The poll finds the simulated instrument and the connection checks set its clock.
    const QRegularExpression clock(QStringLiteral("^Clock Set \\d+ \\d+ \\d+ \\d+ \\d+ \\d+$"));
    // The pattern is anchored at both ends and wants six numbers: "Clock Set 1 2 3 4 5 6" matches,
    // a line cut off after the fifth does not.
    QTRY_VERIFY_WITH_TIMEOUT(!simulatorCommands().filter(clock).isEmpty(), 30000);
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    QVERIFY(program.waitForFinished());
    const QStringList commands = simulatorCommands();
    // Case matters here: this command and the "Version Get" below are two different entries in the
    // log.
    QCOMPARE(commands.first(), QStringLiteral("VERSION GET FFS"));
    QVERIFY(commands.contains(QStringLiteral("Version Get")));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(!err.contains(QStringLiteral("prompt: Firmware")), qPrintable(err));
}

void tst_Program::refusedFirmwareEndsWithZero()
{
    QVERIFY(writeFile(QStringLiteral("sim-state.json"), R"({"format":1,"system":{"firmwareVersion":"4.0.6369"}})"));
    QVERIFY(writeFile(QStringLiteral("answers.txt"), "Abort\n"));
    QString err;
    // Passing false keeps the program from quitting merely because its window is shown, so the
    // exit comes from the Abort answer.
    QCOMPARE(run(QStringLiteral(OMBREL_PROGRAM), &err, false), 0);
    QVERIFY2(err.contains(QStringLiteral("prompt: Firmware Version Is Not Compatible | ")), qPrintable(err));
    QVERIFY(simulatorCommands().contains(QStringLiteral("Version Get")));
    // filter() matches part of an entry, so a clock command with any arguments would be found. The
    // version was read, but the refusal came before the clock was set.
    QVERIFY(simulatorCommands().filter(QStringLiteral("Clock Set")).isEmpty());
}

void tst_Program::unreachableCloudAsksNothingBeforeWindowIsUp()
{
    // The cloud on a closed loopback port and no account: its refresh starts
    // only after the window is up, so a run that ends there asks nothing.
    QVERIFY(writeFile(QStringLiteral("deployment.ini"),
                      "[Cloud]\nServer=https://127.0.0.1:9\n[Update]\nServer=\n[Application]\nDomain=morvex.example\n"));
    QString err;
    QCOMPARE(run(QStringLiteral(OMBREL_PROGRAM), &err), 0);
    QVERIFY2(!err.contains(QStringLiteral("prompt:")), qPrintable(err));
}

// A run killed during a template overwrite leaves its transfer files in the
// private transfer folder; the next start removes them, and nothing else.
void tst_Program::transferFilesLeftBehindGoAtStart()
{
    const QString folder = m_home->path() + QStringLiteral("/runtime/ombrel-transfer");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QStringList left{QStringLiteral("templateTransfer.qjb"), QStringLiteral("templateRestore.qjb")};
    // All three files get the same content and permissions, so only the name can decide which are
    // removed; notes.txt is the one that must survive.
    for (const QString& name : left + QStringList{QStringLiteral("notes.txt")}) {
        QFile file(folder + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[FileSettings]\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    QString err;
    QCOMPARE(run(QStringLiteral(OMBREL_PROGRAM), &err), 0);
    // Hidden files are listed too, so a leftover under a dotted name would also fail the
    // comparison.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("notes.txt")});
}

void tst_Program::startMapsNoLibraryOfALaterUse_data()
{
    QTest::addColumn<QString>("library");
    QTest::newRow("print support, loaded with the first print") << QStringLiteral("libQt5PrintSupport.so");
    QTest::newRow("zip, loaded with the first archive") << QStringLiteral("libquazip5.so");
    // Without the ".so" ending this covers every library whose name begins this way, such as
    // libQt5WebEngineCore.so.
    QTest::newRow("web engine, loaded with the first help page") << QStringLiteral("libQt5WebEngine");
}

void tst_Program::startMapsNoLibraryOfALaterUse()
{
    // The dynamic loader writes every object it maps, up to the window shown
    // and the end of the run, into "<prefix>.<pid>".
    QFETCH(QString, library);
    const QString prefix = m_home->path() + QStringLiteral("/loaded");
    QProcess process;
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("OMBREL_QUIT_AFTER_SHOWN"), QStringLiteral("1"));
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    env.insert(QStringLiteral("LD_DEBUG_OUTPUT"), prefix);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(OMBREL_PROGRAM), QStringList());
    QVERIFY(process.waitForStarted());
    // Read while the process is known to have started, because processId() gives 0 once it has
    // finished. With pid 4711 the trace is "loaded.4711".
    const qint64 pid = process.processId();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QFile trace(prefix + QLatin1Char('.') + QString::number(pid));
    QVERIFY2(trace.open(QIODevice::ReadOnly), qPrintable(trace.fileName()));
    const QString mapped = QString::fromUtf8(trace.readAll());
    // Proves the trace was really written. Without it, an empty trace would pass the check for the
    // unwanted library.
    QVERIFY2(mapped.contains(QStringLiteral("libQt5Widgets.so")), "the trace lists what was mapped");
    QVERIFY2(!mapped.contains(library), qPrintable(library));
}

// The test itself shows no windows, so a QCoreApplication is enough; only the child needs a
// platform plugin.
QTEST_GUILESS_MAIN(tst_Program)
#include "tst_Program.moc"
