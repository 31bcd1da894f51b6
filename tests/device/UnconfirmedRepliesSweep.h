#pragma once

// The fault sweep of the device page and the device procedures, shared by
// the test programs that run it (each sweeps some of the paths, so that ctest
// runs them side by side).
//
// Every path is run once per command group of its sequence with that group's
// reply garbled or a readable answer of the wrong form (the command not
// carried out), refused, carried out with its reply garbled, carried out with
// its reply lost, and with the instrument unplugged just before it. Each run:
// - tells success only when the instrument confirmed every command that
//   changes something;
// - leaves the instrument at the user level or says that it may not be;
// - leaves in the instrument, for each stored result (a ratio, a factor, the
//   compensation tables, the completion record, a setting), the clean run's
//   value or the value it held before; a run that does not leave the clean
//   run's results tells no success. A UV scan ratio the run noted to put
//   back counts as put back at the next connection, as the program does then.
//
// A path's sequence is what the instrument receives in a run without faults;
// its commands are grouped by their leading words (the words before the
// first number or value, in their letter case), so that a faulted command is
// every command of that group, and the unplugged instrument misses the group's first command and
// everything after it.

#include "AccessLevelGuard.h"
#include "CommandChannel.h"
#include "DeploymentSettings.h"
#include "DevicePageFixture.h"
#include "Launcher.h"
#include "RecordingLauncher.h"
#include "ScriptedPromptAnswerer.h"
#include "SpectroTestAccess.h"
#include "UvScanRatioJournal.h"
#include "VirtualDeviceClock.h"
#include "m1Part2Calibration.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>

// The faults a command group gets: its reply garbled or a readable wrong
// answer (the command not carried out), refused, carried out with its reply garbled, carried out with its
// reply lost (nothing back, the driver's communication failure), or the
// instrument unplugged before it.
enum class SweepFault { Garbled, WrongAnswer, Refused, CarriedOutGarbled, CarriedOutLost, Unplugged };
Q_DECLARE_METATYPE(SweepFault)

class UnconfirmedRepliesSweep
{
public:
    using Fault = SweepFault;
    // The instrument's stored state, one entry per result: objects are
    // opened member by member, an array is one value ("lamp/tables").
    using Stored = QMap<QString, QJsonValue>;

    // What a run shows and returns, and what the instrument holds afterwards.
    struct Outcome
    {
        QStringList prompts;
        QString output;
        bool returned = false;
        bool looped = false;
        // The access level at the end of the run.
        QString level;
        // Before the run (after the path's preparation) and after it (at the
        // next connection when the run lost it).
        Stored before;
        Stored after;
    };
    struct Path
    {
        QString name;
        // Puts the instrument, the settings and the page in the path's starting state.
        std::function<void(UnconfirmedRepliesSweep&)> prepare;
        // Runs the path; returns what the procedure returned (or false).
        std::function<bool(UnconfirmedRepliesSweep&)> run;
        QStringList answers;
        // Whether the run told success: its success text, or for a path
        // without one, its silence or its return value. Empty for a path
        // that reads and changes nothing but the access level.
        std::function<bool(const UnconfirmedRepliesSweep&, const Outcome&)> succeeded;
        // The success is told in the run's last question, and rests only on
        // the commands before it (the page refresh after a restore is the
        // page load's sequence).
        bool toldInLastPrompt = false;
        // The success is told once this command is answered: what follows
        // it (the page refresh) is the page load's sequence.
        QString toldAfter;
        // Commands whose confirmation the success does not rest on: the
        // restart that follows them puts the instrument where they would.
        QStringList settledByRestart;
        // Commands whose effect the path reads back from the instrument when
        // their reply does not confirm them: carried out with the reply lost,
        // the read shows them done, and the success rests on that read.
        QStringList confirmedByReadBack;
    };

    // Sweeps the paths of these names (all paths: allPaths()).
    explicit UnconfirmedRepliesSweep(const QStringList& names)
    {
        for (const Path& path : allPaths()) {
            if (names.contains(path.name))
                m_paths.append(path);
        }
    }

    static const QStringList& characterisations()
    {
        static const QStringList names{QStringLiteral("UV factor characterisation"),
                                       QStringLiteral("lamp characterisation"),
                                       QStringLiteral("M1 part 2 calibration")};
        return names;
    }
    static QStringList pagePaths()
    {
        QStringList names;
        for (const Path& path : allPaths()) {
            if (!characterisations().contains(path.name))
                names << path.name;
        }
        return names;
    }

    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
        QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
        QVERIFY(m_folder.isValid());
        QString error;
        QVERIFY2(f.load(&error), qPrintable(error));
        Launcher::set(&m_launcher);
    }

    void cleanup()
    {
        Prompt::setAnswerer(nullptr);
        clearFaults();
    }

    void cleanupTestCase()
    {
        Launcher::set(nullptr);
        f.page.reset();
        if (SpectroTestAccess::Disconnect(spectro))
            CommandChannel::disconnect();
    }

    // The rows of the sweep: columns path, key, fault, unplugAt (the index of
    // the group's first command) and lost (a command that changes something
    // went unconfirmed).
    void addRows()
    {
        QTest::addColumn<int>("path");
        QTest::addColumn<QString>("key");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("unplugAt");
        QTest::addColumn<bool>("lost");

        m_clean.clear();
        for (int p = 0; p < m_paths.size(); ++p) {
            const Path& path = m_paths.at(p);
            // The run without faults: it tells success (where it can), is the
            // sequence to sweep, and leaves the results the faulted runs are
            // held to.
            const Outcome clean = runPath(path, QString(), Fault::Garbled, -1);
            m_clean.append(clean.after);
            const QStringList sequence = m_log;
            int successAt = path.toldInLastPrompt && !m_promptAt.isEmpty() ? m_promptAt.last() : sequence.size();
            if (!path.toldAfter.isEmpty()) {
                for (int i = 0; i < sequence.size(); ++i) {
                    if (unframed(sequence.at(i)).compare(path.toldAfter, Qt::CaseInsensitive) == 0) {
                        successAt = i + 1;
                        break;
                    }
                }
            }
            QVERIFY2(!sequence.isEmpty(), qPrintable(path.name));
            QVERIFY2(!path.succeeded || path.succeeded(*this, clean),
                     qPrintable(path.name + QLatin1String(": ") + clean.prompts.join(QLatin1Char('\n'))));
            QCOMPARE(clean.level, QStringLiteral("USER"));

            QStringList keys;
            QVector<int> first;
            for (int i = 0; i < successAt; ++i) {
                const QString key = keyOf(sequence.at(i));
                if (!keys.contains(key) && !key.isEmpty()) {
                    keys << key;
                    first << i;
                }
            }
            const auto claimed = [&path](const QString& command) {
                return changesState(command)
                       && !path.settledByRestart.contains(unframed(command), Qt::CaseInsensitive);
            };
            for (int k = 0; k < keys.size(); ++k) {
                const QString& key = keys.at(k);
                bool later = false;
                for (int i = first.at(k); i < successAt; ++i)
                    later = later || (claimed(sequence.at(i)) && !lossIsItsEffect(sequence.at(i)));
                const QString row = path.name + QLatin1String(": ") + key;
                QTest::newRow(qPrintable(row + QLatin1String(", garbled")))
                    << p << key << Fault::Garbled << first.at(k) << claimed(key);
                QTest::newRow(qPrintable(row + QLatin1String(", wrong answer")))
                    << p << key << Fault::WrongAnswer << first.at(k) << claimed(key);
                QTest::newRow(qPrintable(row + QLatin1String(", refused")))
                    << p << key << Fault::Refused << first.at(k) << claimed(key);
                // A restart that was carried out shows itself: the connection drops.
                QTest::newRow(qPrintable(row + QLatin1String(", carried out, reply garbled")))
                    << p << key << Fault::CarriedOutGarbled << first.at(k)
                    << (claimed(key) && !restarts(key)
                        && !path.confirmedByReadBack.contains(unframed(key), Qt::CaseInsensitive));
                QTest::newRow(qPrintable(row + QLatin1String(", carried out, reply lost")))
                    << p << key << Fault::CarriedOutLost << first.at(k)
                    << (claimed(key) && !restarts(key)
                        && !path.confirmedByReadBack.contains(unframed(key), Qt::CaseInsensitive));
                QTest::newRow(qPrintable(row + QLatin1String(", unplugged")))
                    << p << key << Fault::Unplugged << first.at(k) << later;
            }
        }
    }

    // One row of addRows().
    void checkRow()
    {
        QFETCH(int, path);
        QFETCH(QString, key);
        QFETCH(Fault, fault);
        QFETCH(int, unplugAt);
        QFETCH(bool, lost);

        const Path& run = m_paths.at(path);
        const Outcome outcome = runPath(run, key, fault, unplugAt);
        const QString shown = outcome.prompts.join(QLatin1Char('\n')) + QLatin1Char('\n') + outcome.output;
        QVERIFY2(!outcome.looped, qPrintable(shown));
        const bool toldSuccess = run.succeeded && run.succeeded(*this, outcome);
        if (lost)
            QVERIFY2(!toldSuccess, qPrintable(shown));
        // Back at the user level, or said.
        QVERIFY2(outcome.level == QLatin1String("USER") || told(outcome),
                 qPrintable(outcome.level + QLatin1Char('\n') + shown));

        // Every stored result is the clean run's or the one from before; a
        // run that did not leave the clean run's results tells no success.
        const Stored& clean = m_clean.at(path);
        QStringList foreign;
        QStringList unlikeClean;
        for (const QString& name : names(outcome.before, clean, outcome.after)) {
            const QJsonValue now = outcome.after.value(name);
            if (now != clean.value(name))
                unlikeClean << name;
            if (now != clean.value(name) && now != outcome.before.value(name))
                foreign << name + QLatin1String(" = ") + text(now) + QLatin1String(" (clean run: ")
                               + text(clean.value(name)) + QLatin1String(", before: ")
                               + text(outcome.before.value(name)) + QLatin1Char(')');
        }
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QLatin1Char('\n')) + QLatin1Char('\n') + shown));
        if (!unlikeClean.isEmpty())
            QVERIFY2(!toldSuccess, qPrintable(unlikeClean.join(QLatin1Char('\n')) + QLatin1Char('\n') + shown));
    }

    DevicePageFixture f;
    QTemporaryDir m_folder;

private:
    static constexpr const char* Garbage = "\x7f#?";
    // Readable, and no answer any command of a path expects.
    static constexpr const char* WrongAnswer = "X1 what 42";
    // More questions than any path asks (the UV run asks 17).
    static constexpr int MaximumPrompts = 40;

    static QVector<Path> allPaths();

    // A command as the instrument reads it, without the service frame's mark.
    static QString unframed(const QString& command)
    {
        return command.startsWith(QLatin1Char('|')) ? command.mid(1) : command;
    }

    // Commands that only read or show (a screen, a scan packet fetched): their
    // replies change nothing on the instrument. Every other command does.
    static bool changesState(const QString& command)
    {
        static const QRegularExpression reads(
            QStringLiteral("^(PARAM GET|VERSION GET|BATTERY GET|FILE SUMMARIZE|ERRORLOG GET|SYSTEM TEST FULL|SYSTEM "
                           "QUERY|FILE INFO|MEAS GET|MEAS EXTRACT|CALSTATUS GET|CALUV GET|CALWHITE GET|CALPLAQUE "
                           "GET|INSTRUMENT GET|SCAN GET|MENU GO|GETPROGRESS|SYSTEM SUPPORTS)( |$)"),
            QRegularExpression::CaseInsensitiveOption);
        return !reads.match(unframed(command)).hasMatch();
    }

    // Commands whose own effect a lost connection has: the restart drops it,
    // and a new connection starts at the user level. An instrument that goes
    // away there has not been left half-way.
    static bool lossIsItsEffect(const QString& command)
    {
        const QString line = unframed(command);
        return restarts(line) || line.compare(QLatin1String("Access Set Level User"), Qt::CaseInsensitive) == 0;
    }

    static bool restarts(const QString& command)
    {
        return unframed(command).compare(QLatin1String("SYSTEM RESET"), Qt::CaseInsensitive) == 0;
    }

    // A command's group: its leading words up to the first that is no word (a
    // number, a value, a masked secret) or, after the third, a channel of the
    // scan tables and read-outs (one command on several channels is one group);
    // a word with ";" ends the group after it.
    static QString keyOf(const QString& command)
    {
        static const QRegularExpression word(QStringLiteral("^[A-Za-z!][A-Za-z0-9_?!]*$"));
        static const QRegularExpression channel(QStringLiteral("^(POL|UVX|M[0-3])$"),
                                                QRegularExpression::CaseInsensitiveOption);
        QStringList words;
        for (const QString& part : unframed(command).split(QLatin1Char(' '))) {
            const int semicolon = part.indexOf(QLatin1Char(';'));
            if (semicolon >= 0) {
                words << part.left(semicolon + 1);
                break;
            }
            if (!word.match(part).hasMatch() || (words.size() >= 3 && channel.match(part).hasMatch()))
                break;
            words << part;
        }
        return words.join(QLatin1Char(' '));
    }

    // The simulator's pattern for every command of a group, in the group's
    // letter case: one command spelt differently in two places of a path
    // (the completion record read at the start and at the end) is two groups.
    static QByteArray patternOf(const QString& key)
    {
        QString pattern = QStringLiteral("(?-i)^") + QRegularExpression::escape(key);
        if (!key.endsWith(QLatin1Char(';')))
            pattern += QStringLiteral("( |$)");
        return pattern.toUtf8();
    }

    static bool told(const Outcome& outcome)
    {
        const QString all = outcome.prompts.join(QLatin1Char('\n'));
        return all.contains(AccessLevelGuard::levelText(AccessLevelGuard::Level::Factory))
               || all.contains(AccessLevelGuard::levelText(AccessLevelGuard::Level::Developer));
    }

    // The stored state, one entry per result. Left out: the instrument's
    // event log, which is what happened, not a result. The scan head's
    // working conditions count: a run that leaves them changed has them put
    // back at the next connection. The times the simulator stamps come from
    // the computer's clock, and are left out of a comparison.
    static bool isResult(const QString& name)
    {
        return name != QLatin1String("eventLog");
    }
    static void open(const QString& prefix, const QJsonObject& object, Stored& into)
    {
        static const QRegularExpression time(QStringLiteral("\\b[0-9]{1,2}:[0-9]{2}:[0-9]{2}\\b"));
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString name = prefix.isEmpty() ? it.key() : prefix + QLatin1Char('/') + it.key();
            if (!isResult(name))
                continue;
            if (it.value().isObject())
                open(name, it.value().toObject(), into);
            else if (it.value().isString())
                into.insert(name, QString(it.value().toString()).replace(time, QStringLiteral("hh:mm:ss")));
            else
                into.insert(name, it.value());
        }
    }
    Stored stored() const
    {
        Stored all;
        open(QString(), SimulatedContent::state(f.sim), all);
        return all;
    }
    static QStringList names(const Stored& a, const Stored& b, const Stored& c)
    {
        QStringList all = a.keys() + b.keys() + c.keys();
        all.removeDuplicates();
        return all;
    }
    static QString text(const QJsonValue& value)
    {
        if (value.isUndefined())
            return QStringLiteral("(none)");
        const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray())
                                                       : QJsonDocument(QJsonArray{value});
        return QString::fromUtf8(document.toJson(QJsonDocument::Compact)).left(120);
    }

    void collect()
    {
        m_log += f.commands();
        f.sim.ClearCommandLog();
    }

    void clearFaults()
    {
        f.sim.FailCommands(nullptr, 0);
        f.sim.AnswerCommands(nullptr, nullptr);
        f.sim.GarbleReplies(nullptr);
        f.sim.LoseReplies(nullptr);
        f.sim.DisconnectAfter(-1);
    }

    // The instrument plugged in and connected again, as at the program's
    // next connection, which sets back the UV scan ratios and the scan
    // working settings a run noted.
    void reconnect()
    {
        f.sim.SetAttached(1);
        if (!InstrumentSource::isConnected())
            SimulatedInstrument::connect();
        const QString serial = QString::fromLatin1(SpectroTestAccess::GetSerialNum(spectro)());
        if (UvScanRatioJournal::pending(serial).isEmpty() && !UvScanRatioJournal::scanConditionsPending(serial))
            return;
        ScriptedPromptAnswerer answerer;
        Prompt::setAnswerer(&answerer);
        f.page->restoreInterruptedSettings();
        Prompt::setAnswerer(nullptr);
    }

    // One run of a path, with a fault (or none) on the commands of `key`.
    Outcome runPath(const Path& path, const QString& key, Fault fault, int unplugAt)
    {
        QSettings().clear();
        f.start();
        // Backups and restores without the poll's half-second waits, and a
        // garbled progress given up at once.
        f.sim.SetProgressStep(100);
        f.source->setProgressPollInterval(0);
        f.source->setProgressStallLimit(50);
        path.prepare(*this);
        f.sim.ClearCommandLog();
        m_log.clear();
        m_promptAt.clear();
        Outcome outcome;
        outcome.before = stored();
        if (!key.isEmpty()) {
            if (fault == Fault::Garbled)
                f.sim.AnswerCommands(patternOf(key).constData(), Garbage);
            else if (fault == Fault::WrongAnswer)
                f.sim.AnswerCommands(patternOf(key).constData(), WrongAnswer);
            else if (fault == Fault::Refused)
                f.sim.FailCommands(patternOf(key).constData(), 5);
            else if (fault == Fault::CarriedOutGarbled)
                f.sim.GarbleReplies(patternOf(key).constData());
            else if (fault == Fault::CarriedOutLost)
                f.sim.LoseReplies(patternOf(key).constData());
            else if (unplugAt == 0)
                f.sim.SetAttached(0);
            else
                f.sim.DisconnectAfter(unplugAt);
        }

        // The simulator keeps only its latest commands: the log is collected at
        // every wait and every question.
        struct Clock : VirtualDeviceClock
        {
            // In UTC: a step of local time looks the time zone up every time.
            Clock()
                : VirtualDeviceClock(QDateTime(QDate(2019, 3, 4), QTime(13, 5, 9), Qt::UTC))
            {
            }
            std::function<void()> tick;

        protected:
            void pass(int ms, const std::function<bool()>& cancelled) override
            {
                tick();
                VirtualDeviceClock::pass(ms, cancelled);
            }
        } clock;
        clock.tick = [this] { collect(); };
        struct Answerer : ScriptedPromptAnswerer
        {
            using ScriptedPromptAnswerer::ScriptedPromptAnswerer;
            std::function<void()> tick;
            bool looped = false;
            bool answer(const QString& title, const QString& text, Answer& answer) override
            {
                tick();
                const bool given = ScriptedPromptAnswerer::answer(title, text, answer);
                // A path that asks again and again about a reply that cannot
                // change is ended, and fails.
                if (prompts().size() <= MaximumPrompts)
                    return given;
                looped = true;
                answer.button = QStringLiteral("Abort");
                return true;
            }
        } answerer(QStringList(path.answers).replaceInStrings(QStringLiteral("%1"), m_folder.path()));
        answerer.tick = [this] {
            collect();
            m_promptAt << m_log.size();
        };
        Prompt::setAnswerer(&answerer);
        m_launcher.calls.clear();

        outcome.returned = path.run(*this);
        collect();
        Prompt::setAnswerer(nullptr);
        outcome.prompts = answerer.prompts();
        outcome.looped = answerer.looped;
        outcome.output = f.child<QPlainTextEdit>("outputTextEdit")->toPlainText();
        outcome.level = f.accessLevel();
        clearFaults();
        reconnect();
        outcome.after = stored();
        return outcome;
    }

    QVector<Path> m_paths;
    // The results of each path's clean run.
    QVector<Stored> m_clean;
    RecordingLauncher m_launcher;
    QStringList m_log;
    // The size of the log at each question of the run.
    QVector<int> m_promptAt;
};

// Clicks, procedure calls and the texts each path reports success with.
inline QVector<UnconfirmedRepliesSweep::Path> UnconfirmedRepliesSweep::allPaths()
{
    using T = UnconfirmedRepliesSweep;
    QVector<Path> all;
    // A path that runs `run` with no preparation and no success of its own to tell.
    const auto add = [&all](const QString& name, std::function<bool(T&)> run) -> Path& {
        all.append(Path());
        Path& path = all.last();
        path.name = name;
        path.prepare = [](T&) {};
        path.run = std::move(run);
        return path;
    };
    const auto click = [](const char* button) {
        return [button](T& t) {
            t.f.child<QPushButton>(button)->click();
            return false;
        };
    };
    const auto invoke = [](const char* slot) {
        return [slot](T& t) {
            QMetaObject::invokeMethod(t.f.page.get(), slot);
            return false;
        };
    };
    const auto select = [](const char* combo, int index) {
        return [combo, index](T& t) {
            t.f.child<QComboBox>(combo)->setCurrentIndex(index);
            return false;
        };
    };
    // The last prompt, exactly.
    const auto lastPrompt = [](const QString& prompt) {
        return [prompt](const T& t, const Outcome& outcome) {
            return !outcome.prompts.isEmpty()
                   && outcome.prompts.last() == QString(prompt).replace(QStringLiteral("%1"), t.m_folder.path());
        };
    };
    const auto output = [](const QString& text) {
        return [text](const T&, const Outcome& outcome) { return outcome.output == text; };
    };
    const auto silent = [](const T&, const Outcome& outcome) { return outcome.prompts.isEmpty(); };
    const auto loaded = [](T& t) { t.f.page->setViewData(); };
    const QString backupFile = QStringLiteral("%1/backup.bkq");

    add(QStringLiteral("page load"), [](T& t) {
        t.f.page->setViewData();
        return false;
    });

    Path& tab = add(QStringLiteral("maintenance tab"), [](T& t) {
        t.f.child<QTabWidget>("deviceProfileTabWidget")->setCurrentWidget(t.f.child<QWidget>("MaintenanceTab"));
        return false;
    });
    tab.prepare = [](T& t) {
        auto* tabs = t.f.child<QTabWidget>("deviceProfileTabWidget");
        tabs->setCurrentIndex(tabs->indexOf(t.f.child<QWidget>("MaintenanceTab")) == 0 ? 1 : 0);
    };

    // Each characterisation starts with the other's completion bit set, and
    // the UV scan ratios away from the preset the search starts from: a
    // record or a ratio taken from a reply that was not the value shows.
    Path& uv = add(QStringLiteral("UV factor characterisation"), invoke("on_performuVFactorCharPushButton_clicked"));
    uv.prepare = [](T& t) {
        const QJsonObject ratios{{"uvscanratiolo", 12345}, {"uvscanratiohi", 12346}, {"uvscanratioM1lo", 12347},
                                 {"uvscanratioM1hi", 12348}};
        QVERIFY(t.f.setState({{"scanHead", QJsonObject{{"lampCharacterization", 1}, {"parameters", ratios}}}}));
    };
    uv.succeeded = lastPrompt(QStringLiteral("UV Factor Characterization Completion | The UV Factor Characterization "
                                             "process completed successfully."));
    uv.toldInLastPrompt = true;

    Path& lamp = add(QStringLiteral("lamp characterisation"), invoke("on_performLampCharButton_clicked"));
    lamp.prepare = [](T& t) { QVERIFY(t.f.setState({{"scanHead", QJsonObject{{"lampCharacterization", 2}}}})); };
    lamp.answers = QStringList{QStringLiteral("Apply")};
    lamp.succeeded = lastPrompt(QStringLiteral("Lamp Characterization Completion | The Lamp Characterization process "
                                               "completed successfully."));
    lamp.toldInLastPrompt = true;

    Path& m1 = add(QStringLiteral("M1 part 2 calibration"),
                   [](T& t) { return t.f.page->m1Part2()->PerformM1Part2Calibration(); });
    m1.succeeded = [](const T&, const Outcome& outcome) { return outcome.returned; };

    Path& ratios = add(QStringLiteral("UV scan ratio restore at connection"), [](T& t) {
        t.f.page->restoreInterruptedSettings();
        return false;
    });
    ratios.prepare = [](T& t) {
        QVERIFY(t.f.setState({{"scanHead", QJsonObject{{"parameters", QJsonObject{{"uvscanratiohi", 40000}}}}}}));
        UvScanRatioJournal::note(QString::fromLatin1(SpectroTestAccess::GetSerialNum(spectro)()), QStringLiteral("uvscanratiohi"), 12346);
    };
    ratios.succeeded = lastPrompt(QStringLiteral("UV Scan Ratios Restored | A UV Factor Characterization on this "
                                                 "instrument was interrupted during a scan ratio search.\nThe UV scan "
                                                 "ratio uvscanratiohi was set back to 12346."));
    ratios.toldInLastPrompt = true;

    Path& backup = add(QStringLiteral("backup"), click("backupButton"));
    backup.answers = QStringList{QStringLiteral("Ok|") + backupFile};
    backup.succeeded = lastPrompt(QStringLiteral("Backup complete | The instrument was backed up to %1.").arg(backupFile));
    backup.toldInLastPrompt = true;

    Path& restore = add(QStringLiteral("restore"), click("restoreButton"));
    restore.prepare = [backupFile](T& t) {
        QString error;
        const QString path = QString(backupFile).replace(QStringLiteral("%1"), t.m_folder.path());
        QVERIFY2(t.f.source->BackupInstrument(path, &error), qPrintable(error));
    };
    restore.answers = QStringList{QStringLiteral("Ok|") + backupFile, QStringLiteral("Ok")};
    restore.succeeded =
        lastPrompt(QStringLiteral("Restore complete | The instrument was restored from %1.").arg(backupFile));
    restore.toldInLastPrompt = true;

    Path& date = add(QStringLiteral("date format"), select("dateFormatComboBox", 4));
    date.prepare = loaded;
    date.succeeded = silent;
    date.confirmedByReadBack = QStringList{QStringLiteral("Param Set DateFormat")};

    Path& separator = add(QStringLiteral("decimal separator"), select("decPlaceSepComboBox", 1));
    separator.prepare = loaded;
    separator.succeeded = silent;
    separator.confirmedByReadBack = QStringList{QStringLiteral("Param Set DecimalSeparator")};

    Path& password = add(QStringLiteral("security password"), [](T& t) {
        auto* field = t.f.child<QLineEdit>("securityPwEdit");
        field->setText(QStringLiteral("4711"));
        emit field->returnPressed();
        return false;
    });
    password.prepare = loaded;
    password.succeeded = lastPrompt(QStringLiteral("Set security password | Security password updated"));
    password.toldInLastPrompt = true;

    Path& firmware = add(QStringLiteral("internal firmware restore"), click("internalFirmwareRestorePushButton"));
    firmware.answers = QStringList{QStringLiteral("Ok"), QStringLiteral("Ok|") + DeploymentSettings::serviceAccessCode()};
    // The password question is the last prompt of a restore that went through.
    firmware.succeeded = [](const T&, const Outcome& outcome) {
        return outcome.prompts.size() == 2
               && outcome.prompts.last().startsWith(QLatin1String("Internal Firmware Restore Password"));
    };
    firmware.settledByRestart = QStringList{QStringLiteral("Access Set Level User")};

    Path& factory = add(QStringLiteral("restore factory settings"), click("factorySettingsPushButton"));
    factory.answers = QStringList{QStringLiteral("Ok")};
    factory.succeeded = output(QStringLiteral("Restored to factory settings. Please wait for the instrument to perform "
                                              "its power-on cycle."));

    Path& samples = add(QStringLiteral("delete samples"), click("clearSamplesPushButton"));
    samples.answers = QStringList{QStringLiteral("Ok")};
    samples.succeeded = output(QStringLiteral("All samples deleted from instrument"));
    samples.toldAfter = QStringLiteral("Sample Clear All");
    return all;
}
